#pragma once
// The group search by number ("请输入搜索群号"): each search asks for the group whose number is the
// one typed (its leading digits; none gives 0), 10 to a page, and shows the first page in group
// rows; a drag loads nothing more. A tap opens the group's screen through the router, with
// "返回" back to this search. A failed search shows the server's message in the alert "提示" and
// leaves the list empty; a search without rows shows "未搜索到任何结果". A reply to a search that
// a newer one replaced is dropped (the shared pager).
#include "contacts/SearchCells.h"
#include "contacts/SearchFoundList.h"
#include "session/model/BaseGroupInfo.h"

class SearchGroupResultWithBarViewController
    : public SearchFoundList<BaseGroupInfo, SearchGroupCell, SearchWithBarController> {
    Q_OBJECT
public:
    explicit SearchGroupResultWithBarViewController(QObject* parent = nullptr);

    qint64 searchGroupId() const { return m_searchGroupId; }

protected:
    QString placeholder() const override { return QStringLiteral("请输入搜索群号"); }
    PagerControls::Failure searchFailure() const override { return PagerControls::Failure::Alert; }
    void search(const QString& typed) override;
    void fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail) override;
    void openRow(const BaseGroupInfo& group) override;

private:
    qint64 m_searchGroupId = 0;
};
