#pragma once
// One student's leave request as an approver sees it, titled "请假详情": the student (from the
// student's record), the request with its pictures and the approval timeline. When the opener
// names the approval note to answer, "处理" offers "同意" and "拒绝"; the decision goes to the
// server and the screen closes through an alert, on success and failure alike. The request and
// the record load at the same time and may arrive in either order.
#include "foundation/model/RecordModels.h"
#include "leave/LeaderCheckAskDetailCells.h"
#include "foundation/model/LeaveModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QJsonArray>
#include <optional>

class LeaderCheckStuAskLeaveDetailViewController : public UIViewController,
                                                   public UITableViewDataSource,
                                                   public UITableViewDelegate,
                                                   public CellClickedButtonDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kAgree = 2;
    static constexpr qint64 kRefuse = 3;

    explicit LeaderCheckStuAskLeaveDetailViewController(QObject* parent = nullptr);

    qint64 leaveId() const { return m_leaveId; }
    void setLeaveId(qint64 value) { m_leaveId = value; }
    qint64 stdId() const { return m_stdId; }
    void setStdId(qint64 value) { m_stdId = value; }
    const std::optional<qint64>& curNoteId() const { return m_curNoteId; }
    void setCurNoteId(qint64 value) { m_curNoteId = value; }

    const std::optional<StudentAskLeaveApplicationDetail>& modelTrans() const { return m_modelTrans; }
    const QJsonArray& arrayXiaTab() const { return m_arrayXiaTab; }
    QString sexName() const { return m_sexName; }
    QString className() const { return m_className; }
    UITableView* myTableView() const { return m_myTableView; }
    // The request has a non-empty picture text.
    bool hasPictures() const;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(UITableView*) override { return 3; }
    int numberOfRowsInSection(UITableView*, int) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void choseTerm(UIButton* sender, const QString& img) override;

    // "处理": the sheet "修改状态" with "同意", "拒绝", "取消".
    void showDecisionSheet();

private:
    void loadRequest();
    void loadRecord();
    void decide(qint64 dealStatus);
    int screenWidth() const;

    qint64 m_leaveId = 0;
    qint64 m_stdId = 0;
    std::optional<qint64> m_curNoteId;
    std::optional<StudentAskLeaveApplicationDetail> m_modelTrans;
    QJsonArray m_arrayXiaTab;
    QString m_sexName;
    QString m_className;
    UITableView* m_myTableView = nullptr;
    double m_heighForRowOne = 0;
    double m_heighForRowTwo = 0;
    double m_heighXia = 0;
};
