#pragma once
// The teacher's sum lists on the expandable table: one titled row per entry (a class, a
// student) that opens to one sub-row with the entry's six counts, whose tap goes one level
// deeper. The list loads on every appearance; the rows that were open stay open across these
// reloads, kept by their position (after a list of another length, the open rows that still
// exist stay open). Subclasses give the entries, the row cell, the load and the next screen.
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UIExpandableTableView.h"

#include <QPointer>

class CourseSignWithoutTitleStatisticCell;
class ProgressHUD;

class TchSummaryTreeController : public BaseViewController, public UIExpandableTableViewDelegate {
    Q_OBJECT
public:
    explicit TchSummaryTreeController(QObject* parent = nullptr);

    UIExpandableTableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int numberOfSectionsInTableView(UIExpandableTableView* tableView) override;
    int numberOfRowsInSection(UIExpandableTableView* tableView, int section) override;
    int numberOfSubRowsAtIndexPath(UIExpandableTableView*, const NSIndexPath&) override { return 1; }
    UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                              int subRow) override;
    double heightForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&) override { return rowHeight(); }
    double heightForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int) override { return 76; }
    QString keyForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UIExpandableTableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UIExpandableTableView*, int) override { return 0.0001; }
    void didSelectSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow) override;

protected:
    virtual int entryCount() const = 0;
    virtual double rowHeight() const = 0;
    virtual void fillCounts(CourseSignWithoutTitleStatisticCell* cell, int entry) const = 0;
    // Sends the load; its callbacks end with loaded(hud) or loadFailed(hud, message).
    virtual void load(const QPointer<ProgressHUD>& hud) = 0;
    virtual void openEntry(int entry) = 0;

    void loaded(const QPointer<ProgressHUD>& hud);
    void loadFailed(const QPointer<ProgressHUD>& hud, const QString& message);

private:
    UIExpandableTableView* m_tableView = nullptr;
};
