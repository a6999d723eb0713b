#pragma once
// The people found by a condition search ("查找结果"): the form fetched the first page, gives it
// with its query and pushes the list; a drag that ends with the end of the list in view loads
// the next page of 10 while the last page brought more than 9 (one request at a time; a failed
// page is silent and asked for again on the next drag). A tap opens the person: the own
// profile, the friend screen or the stranger screen, with "返回" back to the list.
#include "contacts/SearchPaging.h"
#include "foundation/ui/BaseTableViewController.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/service/IMHttpModels.h"

#include <QList>

class SearchPersonResultController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit SearchPersonResultController(QObject* parent = nullptr);

    const PersonQueryParam& param() const { return m_param; }
    void setParam(const PersonQueryParam& param) { m_param = param; }
    const QList<BaseUserInfoBO>& searchResult() const { return m_searchResult; }
    void setSearchResult(const QList<BaseUserInfoBO>& rows) { m_searchResult = rows; }
    const SearchPager& pager() const { return m_pager; }
    qint64 curPageNo() const { return m_pager.curPageNo(); }
    bool hasMore() const { return m_pager.hasMore(); }

    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

    // The action of the "返回" item on the screen a row opened: back to this list.
    void backToSearch();

private:
    void loadMore();

    PersonQueryParam m_param;
    QList<BaseUserInfoBO> m_searchResult;
    SearchPager m_pager{SearchPager::kPersonCondition};
};
