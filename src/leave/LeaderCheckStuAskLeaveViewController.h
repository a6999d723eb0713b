#pragma once
// The approvers' leave lists, titled "请假申请": three tabs (all, waiting, dealt) over three
// stacked tables, pages of 15 rows with pull-down and load-more. Every appearance (also the
// return from a detail) goes back to the first page of the all tab. A row opens the
// request's detail and decision screen.
//
// Each tab pages its own table on the one pager: a load-more waits for the tab's page 1 and asks
// for the page after the rows the tab shows; the tab's page number moves only when a page
// brought rows, so a failed or empty page is asked again. A tab that leaves the view drops what
// it had on its way, and a reply that a newer load replaced is dropped, so the visible table only
// ever shows rows of its own list. The first page and a load-more show the overlay (a failure
// turns it into the toast); a failed pull-down shows the alert; an empty first page or pull-down
// says "没有数据可供查看".
#include "foundation/ui/ListPager.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/model/LeaveModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QJsonObject>
#include <array>

class UIButton;
class UITabStrip;

class LeaderCheckStuAskLeaveViewController : public UIViewController,
                                             public UITableViewDataSource,
                                             public UITableViewDelegate {
    Q_OBJECT
public:
    enum Tab { All = 0, Waiting = 1, Dealt = 2 };
    static constexpr int kPageSize = 15;
    static constexpr int kStripHeight = 33;   // tab buttons and the line under them

    explicit LeaderCheckStuAskLeaveViewController(QObject* parent = nullptr);

    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }

    // The last page a tab has shown (0 before its first).
    qint64 pageNo(Tab tab) const { return m_pagers[tab]->pageNo(); }

    // The tab the strip has chosen.
    Tab selectedTab() const;
    // The rows of the selected tab.
    const QList<LeaderAskLeaveCheckDetail>& arrayListData() const { return rowsOf(selectedTab()); }
    const QList<LeaderAskLeaveCheckDetail>& rowsOf(Tab tab) const { return m_pagers[tab]->rows(); }
    UITableView* tableOf(Tab tab) const { return m_tables[tab]; }
    UIButton* buttonOf(Tab tab) const;
    QWidget* lineOnT() const;

    // The tab buttons' actions.
    void clickButtonAllData() { selectTabAndLoad(All); }
    void clickButtonWaitingData() { selectTabAndLoad(Waiting); }
    void clickButtonSureDidData() { selectTabAndLoad(Dealt); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 1; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    using PageSuccess = std::function<void(const LeaderAskLeaveCheckList&)>;
    using PageFailure = std::function<void(qint64, const QString&)>;

    void selectTab(Tab tab);
    void selectTabAndLoad(Tab tab);
    void attachControls(Tab tab);
    void sendPage(Tab tab, qint64 page, PageSuccess success, PageFailure failure);
    int tabOfTable(const UITableView* tableView) const;
    QJsonObject queryPara() const;

    qint64 m_termId = 0;
    qint64 m_userId = 0;
    std::array<ListPager<LeaderAskLeaveCheckDetail>*, 3> m_pagers{};
    std::array<UITableView*, 3> m_tables{};
    std::array<PagerControls*, 3> m_controls{};
    UITabStrip* m_strip = nullptr;
    QWidget* m_mainView = nullptr;
};
