#pragma once
// "评教中心" search of the leaders: teachers by academy, teacher or course name. The search key
// sends the text as typed (also empty) with the session's term and user; the result replaces
// the list, no result shows "没有搜索到匹配的数据", a failure empties the list and its alert's
// "确定" goes back. A tap opens the teacher's courses with the screen's term and the row's
// academy. The bar takes the focus on every appearance and on a tap on the background; its
// "取消" leaves. A plain screen (BaseViewController.h).
//
// The shared search screen with a one-point strip over the bar and the title "搜索结果" between
// the bar and a plain table; the navigation bar stays, with the title and the back item.
#include "evaluation/EvaluationModels.h"
#include "foundation/ui/SearchBarScreen.h"

class UILabel;

class LeaderEvaluateSearchListViewController : public SearchBarScreen {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 91;

    explicit LeaderEvaluateSearchListViewController(QObject* parent = nullptr);

    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    const QList<TchKeyWordSearchDetail>& arrayData() const { return m_arrayData; }
    UISearchBar* mySearchBar() const { return searchBar(); }
    UITableView* myTableView() const { return tableView(); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    // The plain table's own section header and footer (none).
    double heightForHeaderInSection(UITableView*, int) override { return UITableViewAutomaticDimension; }
    double heightForFooterInSection(UITableView*, int) override { return UITableViewAutomaticDimension; }

    void searchBarTextDidBeginEditing(UISearchBar* searchBar) override;

protected:
    QString placeholder() const override;
    void search(const QString& typed) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 m_termId = 0;
    QList<TchKeyWordSearchDetail> m_arrayData;
    QWidget* m_detailTitleBackView = nullptr;
    UILabel* m_detailTitleL = nullptr;
};
