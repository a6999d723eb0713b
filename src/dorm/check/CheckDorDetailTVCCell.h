#pragma once
// A row of the student's past dormitory checks, 167 points high: an upper white panel with the
// check's number and the student's state in its colour ("未签到", "已签到", "请假"; nothing for
// another code), a lower one with who published it and when, the department, the window and the
// classes.
#include "dorm/check/DormCheckCard.h"
#include "dorm/check/DormitoryCheckRecords.h"

class UILabel;

class CheckDorDetailTVCCell : public DormCheckCardCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CheckDorDetailTVCCell");
    static constexpr double kRowHeight = 167;

    explicit CheckDorDetailTVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                   const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void setRecord(const StdSignDormitoryHisDetail& record);
    // The state code as its text (held as a text: missing or not a number reads as 0).
    void setStateStr(const std::optional<QString>& stateStr);
    // The state text of a code, colouring stateL (another code: empty, colour unchanged).
    QString getCurriculumStatisticsWith(qint64 code);

    UILabel* beginTextL() const { return beginTimeTextL(); }
    UILabel* stateL() const { return m_stateL; }

    void layoutSubviews() override;

private:
    UILabel* m_stateL;
    std::optional<QString> m_stateStr;
};
