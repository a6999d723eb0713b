#pragma once
// A row of the student's past dormitory checks, 167 points high: an upper white panel with the
// check's number and the student's state in its colour ("未签到", "已签到", "请假"; nothing for
// another code), a lower one with who published it and when, the department, the window and the
// classes.
#include "dorm/check/DormitoryCheckRecords.h"
#include "platform/ui/UITableViewCell.h"

class UILabel;

class CheckDorDetailTVCCell : public UITableViewCell {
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

    QWidget* shangBackView() const { return m_shangBackView; }
    QWidget* xiaBackView() const { return m_xiaBackView; }
    UILabel* serialNumTextL() const { return m_serialNumTextL; }
    UILabel* originatorPersonTextL() const { return m_originatorPersonTextL; }
    UILabel* publishTimeTextL() const { return m_publishTimeTextL; }
    UILabel* departmentTextL() const { return m_departmentTextL; }
    UILabel* beginTextL() const { return m_beginTextL; }
    UILabel* endTimeTextL() const { return m_endTimeTextL; }
    UILabel* signRangeTextL() const { return m_signRangeTextL; }
    UILabel* stateL() const { return m_stateL; }

    void layoutSubviews() override;

private:
    QWidget* m_shangBackView;
    QWidget* m_xiaBackView;
    QList<QPair<UILabel*, UILabel*>> m_rows;
    UILabel* m_serialNumTextL;
    UILabel* m_originatorPersonTextL;
    UILabel* m_publishTimeTextL;
    UILabel* m_departmentTextL;
    UILabel* m_beginTextL;
    UILabel* m_endTimeTextL;
    UILabel* m_signRangeTextL;
    UILabel* m_stateL;
    std::optional<QString> m_stateStr;
};
