#pragma once
// "活动历史": the student's own activities of the current term, ten a page, opened by "历史" of the
// student's activity list. The first page loads under the overlay (a failure shows its toast,
// then the screen closes); an empty first page says "没有历史纪录可以查询" and the screen stays.
// A pull reloads page 1, the end of the table asks for the next page. A row opens the activity's
// detail without "签到". A plain screen: no notification, no page views.
#include "activity/ActivityModels.h"
#include "activity/ActivityPager.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"



class StuActivityRecDetailViewContoller : public UIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("没有历史纪录可以查询");

    explicit StuActivityRecDetailViewContoller(QObject* parent = nullptr);

    UITableView* mytableView() const { return m_mytableView; }
    ActivityPager* pager() const { return m_pager; }
    const QList<RowsDetail>& activityListArray() const;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The first load and the controls' two actions.
    void getTheArticleListData();
    void getDownPage();
    void getUPThePage();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 80; }
    double heightForHeaderInSection(UITableView*, int) override { return 0; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    UITableView* m_mytableView = nullptr;
    ActivityPager* m_pager = nullptr;
};
