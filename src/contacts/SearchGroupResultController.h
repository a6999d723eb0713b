#pragma once
// The groups found by a category search ("查找结果"): the opener fetched the first page, gives it
// with its query and pushes the list; a drag that ends with the end of the list in view loads
// the next page of 10 while the last page brought 10 or more (one request at a time; a failed
// page is silent and asked for again on the next drag). A tap opens the group through the router.
#include "contacts/SearchPaging.h"
#include "foundation/ui/BaseTableViewController.h"
#include "session/model/BaseGroupInfo.h"
#include "session/service/IMHttpModels.h"

#include <QList>

class SearchGroupResultController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit SearchGroupResultController(QObject* parent = nullptr);

    const GroupQueryParam& param() const { return m_param; }
    void setParam(const GroupQueryParam& param) { m_param = param; }
    const QList<BaseGroupInfo>& searchResult() const { return m_searchResult; }
    void setSearchResult(const QList<BaseGroupInfo>& rows) { m_searchResult = rows; }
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

private:
    void loadMore();

    GroupQueryParam m_param;
    QList<BaseGroupInfo> m_searchResult;
    SearchPager m_pager{SearchPager::kGroupCondition};
};
