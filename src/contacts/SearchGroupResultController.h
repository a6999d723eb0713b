#pragma once
// The groups found by a category search ("查找结果"), pages of 10 while the last page brought 10
// or more (the paging lives in SearchResultListController). A tap opens the group through the
// router.
#include "contacts/SearchResultListController.h"
#include "session/model/BaseGroupInfo.h"
#include "session/service/IMHttpModels.h"

#include <QList>

class SearchGroupResultController : public SearchResultListController {
    Q_OBJECT
public:
    explicit SearchGroupResultController(QObject* parent = nullptr);

    const GroupQueryParam& param() const { return m_param; }
    void setParam(const GroupQueryParam& param) { m_param = param; }
    const QList<BaseGroupInfo>& searchResult() const { return m_searchResult; }
    void setSearchResult(const QList<BaseGroupInfo>& rows) { m_searchResult = rows; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    void registerCells(UITableView* tableView) override;
    void requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket) override;

private:
    GroupQueryParam m_param;
    QList<BaseGroupInfo> m_searchResult;
};
