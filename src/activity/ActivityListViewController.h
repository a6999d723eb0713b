#pragma once
// "活动列表", the one implementation of the student's and the staff's activity lists (twins that
// differ only as Side says): two tabs of equal width over two tables, the left one the term's
// activities as the server lists them for the user, the right one the user's own. Each tab
// pages on its own (ActivityPager): a press of the left tab asks for its first page again, the
// right tab's first page is asked for when it is first pressed; a pull reloads page 1 and the
// end of a table asks for the next page. A row opens the activity's detail; the student's list
// also has "历史". A plain screen: no notification, no page views, nothing reloaded on return.
//
//                          student                          staff
//   sends                  studentInfo.stdId as "stdId"     curUserId as "userId"
//   table                  white, single separators, ~80    "#f8f9fa", ~48
//   right tab press        first load                       first load under the overlay and
//                                                           a refresh: two page-1 requests
//   empty alert on refresh left tab                         never
//   row opens              StuActivityDetailViewController  ActivityDetailViewController with
//                          (sign button on the right tab)   the row
#include "activity/ActivityModels.h"
#include "activity/ActivityPager.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UITabStrip;

class ActivityListViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    enum class Side { Student, Staff };
    static inline const QString kEmptyText = QStringLiteral("还没有数据可以查询");

    Side side() const { return m_side; }
    UITableView* schoolTableView() const { return m_schoolTableView; }
    UITableView* myTableView() const { return m_myTableView; }
    UIButton* schoolBut() const;
    UIButton* myBut() const;
    QWidget* lineOnT() const;
    ActivityPager* allPager() const { return m_allPager; }
    ActivityPager* minePager() const { return m_minePager; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The tab buttons' actions.
    void clickedButtonWithSchoolAction();
    void clickedButtonWithMyAction();
    void showLeftLine();
    void showRightLine();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    explicit ActivityListViewController(Side side, QObject* parent = nullptr);

private:
    void setTitleViewAndLeftView();
    UITableView* makeTable(ActivityPager* pager);
    ActivityPager* makePager(bool mine);
    ActivityPager* pagerOf(UITableView* tableView) const;
    void openHistory();
    void place();

    Side m_side;
    UITabStrip* m_strip = nullptr;
    UITableView* m_schoolTableView = nullptr;
    UITableView* m_myTableView = nullptr;
    ActivityPager* m_allPager = nullptr;
    ActivityPager* m_minePager = nullptr;
};
