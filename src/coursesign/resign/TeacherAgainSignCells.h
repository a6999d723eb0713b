#pragma once
// The rows of the teacher's re-sign lists and the course-only rows of the request detail.
// - TeacherNowAgainSignTableViewCell (110 pt): name, class, course, lesson time, the sign state
//   when asked, and the agree button, which goes to the delegate.
// - TeacherThenAgainSignTableViewCell (110 pt): the same with the handling state instead.
// - AgainSignApplicationContentInfoTableViewCell: the course, lesson time, classroom and reason.
// - AgainSignApplicationKeNowSignStateTableViewCell: the state when asked and the two sign times.
// - AgainSignApplicationKeThenSignStateTableViewCell: the same and the state after handling.
// The sign-time setters write their own label only: the moment "yyyy/MM dd 上午 HH:mm", or
// "未签到" for an empty or absent time.
#include "sign/resign/AgainSignCells.h"

class TeacherNowAgainSignTableViewCell : public AgainSignRowCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 110;
    static inline const QString kReuseIdentifier = QStringLiteral("TeacherNowAgainSignTableViewCell");
    explicit TeacherNowAgainSignTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                              const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
};

class TeacherThenAgainSignTableViewCell : public AgainSignRowCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 110;
    static inline const QString kReuseIdentifier = QStringLiteral("TeacherThenAgainSignTableViewCell");
    explicit TeacherThenAgainSignTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                               const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
};

class AgainSignApplicationContentInfoTableViewCell : public AgainSignDetailCell {
    Q_OBJECT
public:
    explicit AgainSignApplicationContentInfoTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                          const QString& reuseIdentifier = QString(),
                                                          QWidget* parent = nullptr);
    UILabel* courseNameL() const { return m_course.value; }
    UILabel* shangTimeL() const { return m_time.caption; }
    UILabel* shangTimeTextL() const { return m_time.value; }
    UILabel* shangAddressL() const { return m_address.caption; }
    UILabel* shangAddressTextL() const { return m_address.value; }
    UILabel* appResonL() const { return m_reason.caption; }
    UILabel* appResonTextL() const { return m_reason.value; }

    // "yyyy/MM dd HH:mm-HH:mm" into shangTimeTextL; "" when a time does not read.
    void getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin, const std::optional<QString>& end);

private:
    Line m_course, m_time, m_address, m_reason;
};

class AgainSignApplicationKeNowSignStateTableViewCell : public AgainSignDetailCell {
    Q_OBJECT
public:
    explicit AgainSignApplicationKeNowSignStateTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                             const QString& reuseIdentifier = QString(),
                                                             QWidget* parent = nullptr);
    UILabel* appQSignStateL() const { return m_before.caption; }
    UILabel* appQSignStateTextL() const { return m_before.value; }
    UILabel* shangSignL() const { return m_start.caption; }
    UILabel* shangSignTextL() const { return m_start.value; }
    UILabel* xiaSignL() const { return m_end.caption; }
    UILabel* xiaSignTextL() const { return m_end.value; }

    void setBeginTimeSign(const std::optional<QString>& time);
    void setEndTimeSign(const std::optional<QString>& time);
    // The moment text of a time, "未签到" when it is empty or absent.
    static QString getTheStringWithTheString(const std::optional<QString>& time);

protected:
    AgainSignApplicationKeNowSignStateTableViewCell(bool withAfter, UITableViewCellStyle style,
                                                    const QString& reuseIdentifier, QWidget* parent);
    Line m_before, m_start, m_end;
};

class AgainSignApplicationKeThenSignStateTableViewCell : public AgainSignApplicationKeNowSignStateTableViewCell {
    Q_OBJECT
public:
    explicit AgainSignApplicationKeThenSignStateTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                              const QString& reuseIdentifier = QString(),
                                                              QWidget* parent = nullptr);
    UILabel* curSignStateL() const { return m_after.caption; }
    UILabel* curSignStateTextL() const { return m_after.value; }
    void setBeginTime_s(const std::optional<QString>& time) { setBeginTimeSign(time); }
    void setEndTime_s(const std::optional<QString>& time) { setEndTimeSign(time); }

private:
    Line m_after;
};
