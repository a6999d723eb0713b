#pragma once
// The rows of the counselor's dormitory re-sign lists and the dormitory-only rows of the request
// detail.
// - CounselorNowAgainSignTableViewCell (90 pt): name, class, the check's window, the sign state
//   when asked, and the agree button, which goes to the delegate.
// - CounseloThenAgainSignTableViewCell (90 pt): the same with the handling state instead.
// - AgainSignApplicationDorContentInfoTableViewCell: the check's window, its place and the reason.
// - AgainSignApplicationDorNowSignStateTableViewCell: the sign state when asked.
// - AgainSignApplicationDorThenSignStateTableViewCell: the same and the sign state now.
#include "sign/resign/AgainSignCells.h"

class CounselorNowAgainSignTableViewCell : public AgainSignRowCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;
    static inline const QString kReuseIdentifier = QStringLiteral("CounselorNowAgainSignTableViewCell");
    explicit CounselorNowAgainSignTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
};

class CounseloThenAgainSignTableViewCell : public AgainSignRowCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 90;
    static inline const QString kReuseIdentifier = QStringLiteral("CounseloThenAgainSignTableViewCell");
    explicit CounseloThenAgainSignTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    // The handling state by its code (the counselor's name for setTheChulistate).
    void setTheChuLiState(std::optional<qint64> code) { setTheChulistate(code); }
};

class AgainSignApplicationDorContentInfoTableViewCell : public AgainSignDetailCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("AgainSignApplicationDorContentInfoTableViewCell");
    explicit AgainSignApplicationDorContentInfoTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                             const QString& reuseIdentifier = QString(),
                                                             QWidget* parent = nullptr);
    UILabel* dorTimeL() const { return m_time.caption; }
    UILabel* dorTimeTextL() const { return m_time.value; }
    UILabel* dorAddressL() const { return m_address.caption; }
    UILabel* dorAddressTextL() const { return m_address.value; }
    UILabel* appResonL() const { return m_reason.caption; }
    UILabel* appResonTextL() const { return m_reason.value; }

    // "yyyy/MM dd HH:mm-HH:mm" into dorTimeTextL; "" when a time does not read.
    void getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin, const std::optional<QString>& end);

private:
    Line m_time, m_address, m_reason;
};

class AgainSignApplicationDorNowSignStateTableViewCell : public AgainSignDetailCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("AgainSignApplicationDorNowSignStateTableViewCell");
    explicit AgainSignApplicationDorNowSignStateTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                              const QString& reuseIdentifier = QString(),
                                                              QWidget* parent = nullptr);
    UILabel* appQSignStateL() const { return m_before.caption; }
    UILabel* appQSignStateTextL() const { return m_before.value; }

private:
    Line m_before;
};

class AgainSignApplicationDorThenSignStateTableViewCell : public AgainSignDetailCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("AgainSignApplicationDorThenSignStateTableViewCell");
    explicit AgainSignApplicationDorThenSignStateTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                               const QString& reuseIdentifier = QString(),
                                                               QWidget* parent = nullptr);
    UILabel* appQSignStateL() const { return m_before.caption; }
    UILabel* appQSignStateTextL() const { return m_before.value; }
    UILabel* curSignStateL() const { return m_now.caption; }
    UILabel* curSignStateTextL() const { return m_now.value; }

private:
    Line m_before, m_now;
};
