#pragma once
// "报名列表": the students signed up for one role, loaded once when the view loads, each row the
// student's name over "<academy> <class>". A failure shows the toast and leaves the list empty.
//
// A plain screen: it observes no notification and reports no page view.
#include "activity/ActivityModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class ActivityRoleStdListTableViewController : public UIViewController,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate {
    Q_OBJECT
public:
    explicit ActivityRoleStdListTableViewController(QObject* parent = nullptr);

    qint64 activitRoleyId() const { return m_activitRoleyId; }
    void setActivitRoleyId(qint64 actRoleId) { m_activitRoleyId = actRoleId; }
    const QList<ActivityRoleStdDetail>& activityRoleStdListArray() const { return m_activityRoleStdListArray; }

    // "<academyName> <className>", a missing one as empty text.
    static QString contentText(const ActivityRoleStdDetail& student);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    UITableView* tableView() const { return m_tableView; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    qint64 m_activitRoleyId = 0;
    QList<ActivityRoleStdDetail> m_activityRoleStdListArray;
    UITableView* m_tableView = nullptr;
};
