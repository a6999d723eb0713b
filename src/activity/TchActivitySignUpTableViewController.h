#pragma once
// "参加详情": the roles of an activity as the staff detail loaded them, one row each with its
// limits and sign-up period (full-width colons throughout). A role that takes sign-ups shows
// "已有%@报名" and the button "报名详情", which opens the students signed up for it; one without
// shows "无需报名". The table never reloads. Rows are built anew for each request.
//
// A plain screen: it observes no notification and reports no page view.
#include "activity/ActivityModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class ButtonWithObj;

class TchActivitySignUpTableViewController : public UIViewController,
                                             public UITableViewDataSource,
                                             public UITableViewDelegate {
    Q_OBJECT
public:
    explicit TchActivitySignUpTableViewController(QObject* parent = nullptr);

    qint64 activityId() const { return m_activityId; }
    void setActivityId(qint64 activityId) { m_activityId = activityId; }
    const QList<ActivityRole>& actRoleListArray() const { return m_actRoleListArray; }
    void setActRoleListArray(const QList<ActivityRole>& roles) { m_actRoleListArray = roles; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // "报名详情" of a row: the students of the sender's role.
    void btnClikedWith(ButtonWithObj* sender);

    UITableView* tableView() const { return m_tableView; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    qint64 m_activityId = 0;
    QList<ActivityRole> m_actRoleListArray;
    UITableView* m_tableView = nullptr;
};
