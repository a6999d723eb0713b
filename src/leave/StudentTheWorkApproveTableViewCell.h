#pragma once
// The approval timeline of a leave request: one cell holding its own table, the heading
// "审批状态" and one row per approval step in the server's order (a gray dot while a step
// waits, a green one once it is decided). The student's and the approver's details share it.
#include "foundation/model/LeaveModels.h"
#include "platform/ui/UITableView.h"

#include <QJsonArray>

class UILabel;
class UIImageView;

// The heading row.
class StudentTheCheckLeavePageTheStateTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 30;
    explicit StudentTheCheckLeavePageTheStateTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                           const QString& reuseIdentifier = QString(),
                                                           QWidget* parent = nullptr);
    UILabel* cellTextL() const { return m_cellTextL; }
    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_cellTextL;
};

// One step.
class StuApproveStateOneTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr double kHeight = 100;
    explicit StuApproveStateOneTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void setStep(const StudentAskFlowNoteDetail& step);
    // A step after the first: its line comes down from the row's top to its dot, meeting the
    // line of the step above, so the timeline runs unbroken.
    void setFollowsAStep(bool follows);
    QWidget* shuView() const { return m_shuView; }
    UILabel* textContentL() const { return m_textContentL; }
    UILabel* timeL() const { return m_timeL; }
    UIImageView* greenImgv() const { return m_greenImgv; }
    // The dot's picture name as last set.
    QString dotName() const { return m_dotName; }
    void layoutSubviews() override;

private:
    UILabel* m_textContentL;
    UILabel* m_timeL;
    UIImageView* m_greenImgv;
    UIImageView* m_grayImagv;   // kept fully transparent
    QWidget* m_shuView;
    QWidget* m_hengView;
    QString m_dotName;
    bool m_followsAStep = false;
};

class StudentTheWorkApproveTableViewCell : public UITableViewCell,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate {
    Q_OBJECT
public:
    explicit StudentTheWorkApproveTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                const QString& reuseIdentifier = QString(),
                                                QWidget* parent = nullptr);
    // The notes as the server sent them; each is mapped onto a step, in order.
    void setArrRole(const QJsonArray& notes);
    const QList<StudentAskFlowNoteDetail>& arrDataRole() const { return m_arrDataRole; }
    // 100 per step + 30.
    double heighTheTab() const { return heightForSteps(int(m_arrDataRole.size())); }
    static double heightForSteps(int steps);
    void loadMyTableOnCell();
    UITableView* myTableView() const { return m_myTableView; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 0; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void layoutSubviews() override;

private:
    UITableView* m_myTableView;
    QList<StudentAskFlowNoteDetail> m_arrDataRole;
};
