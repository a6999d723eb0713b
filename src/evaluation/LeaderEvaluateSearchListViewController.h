#pragma once
// "评教中心" search of the leaders: teachers by academy, teacher or course name. The search key
// sends the text as typed (also empty) with the session's term and user; the result replaces
// the list, no result shows "没有搜索到匹配的数据", a failure empties the list and its alert's
// "确定" goes back. A tap opens the teacher's courses with the screen's term and the row's
// academy. The bar takes the focus on every appearance and on a tap on the background; its
// "取消" leaves. A plain screen: no session-end alert, no page views.
#include "evaluation/EvaluationModels.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class UILabel;

class LeaderEvaluateSearchListViewController : public UIViewController,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate,
                                               public UISearchBarDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 91;

    explicit LeaderEvaluateSearchListViewController(QObject* parent = nullptr);

    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    const QList<TchKeyWordSearchDetail>& arrayData() const { return m_arrayData; }
    UISearchBar* mySearchBar() const { return m_mySearchBar; }
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    void searchBarTextDidBeginEditing(UISearchBar* searchBar) override;
    void searchBarSearchButtonClicked(UISearchBar* searchBar) override;
    void searchBarCancelButtonClicked(UISearchBar* searchBar) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSearchBar();
    qint64 m_termId = 0;
    QList<TchKeyWordSearchDetail> m_arrayData;
    QWidget* m_searchBackView = nullptr;
    QWidget* m_topLine = nullptr;
    UISearchBar* m_mySearchBar = nullptr;
    QWidget* m_detailTitleBackView = nullptr;
    UILabel* m_detailTitleL = nullptr;
    UITableView* m_myTableView = nullptr;
};
