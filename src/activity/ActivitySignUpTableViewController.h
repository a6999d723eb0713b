#pragma once
// "活动报名": the roles of one activity for the session's student, reloaded under the overlay
// every time the screen comes into view (a failure shows the toast, then closes the screen).
// Each row shows the role's limits and sign-up period and one button: "报名" opens the sign-up
// form, "取消报名" withdraws from the whole activity at once (no question asked; the rows then
// reload quietly), "无法报名" does nothing, and a role without sign-up shows "无需报名".
#include "activity/ActivityModels.h"
#include "foundation/ui/BaseTableViewController.h"

#include <QPointer>
#include <optional>

class ButtonWithObj;

class ActivitySignUpTableViewController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit ActivitySignUpTableViewController(QObject* parent = nullptr);

    qint64 activityId() const { return m_activityId; }
    void setActivityId(qint64 activityId) { m_activityId = activityId; }
    const std::optional<ActivityDetail>& activityBO() const { return m_activityBO; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads the detail and refills the table; with the overlay a failure closes the screen,
    // without it a failure changes nothing.
    void refreshViews(bool withOverlay);
    void enroll(ButtonWithObj* sender);
    void cancelEnroll(ButtonWithObj* sender);

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    QList<ActivityRole> roles() const;
    qint64 m_activityId = 0;
    std::optional<ActivityDetail> m_activityBO;
};
