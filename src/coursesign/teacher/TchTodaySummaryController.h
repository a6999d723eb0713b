#pragma once
// The teacher's entry to course sign-in (menu code 19): today's lessons of the signed-in
// teacher with their six sign counts, titled with today's date ("03月02日"). It loads on every
// appearance, so counts changed deeper down show on return. A lesson opens its classes
// (TchTodayClassSummaryController); "历史记录" opens the term's course ranges.
#include "sign/TchSignModels.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

class TchTodaySummaryController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    explicit TchTodaySummaryController(QObject* parent = nullptr);

    // Taken from the session when the view loads: the teacher's staff id and the current term.
    qint64 joinId() const { return m_joinId; }
    qint64 curTermId() const { return m_curTermId; }
    const QList<TchCourseSumDetail>& statisticArray() const { return m_statisticArray; }
    UITableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    // "历史记录".
    void gotoHis();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 146; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    qint64 m_joinId = 0;
    qint64 m_curTermId = 0;
    QList<TchCourseSumDetail> m_statisticArray;
    UITableView* m_tableView = nullptr;
};
