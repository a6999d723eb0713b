#pragma once
// The person search by account number ("请输入搜索好友ID"): each search asks for the users whose
// id is the number typed (its leading digits; none gives 0), 8 to a page, shows them in person
// rows and loads the next page of the same number when a drag ends past the end of the list
// (while the last page was full). A tap opens the person: the own profile, the friend screen or
// the stranger screen, with "返回" back to this search. A failed search shows the server's
// message and leaves the list empty; a search without rows shows "未搜索到任何结果". The paging is
// the shared pager's: a new search restarts it, a reply to a replaced search is dropped.
#include "contacts/SearchCells.h"
#include "contacts/SearchFoundList.h"
#include "session/model/BaseUserInfoBO.h"

class SearchPersonResultWithBarController
    : public SearchFoundList<BaseUserInfoBO, SearchPersonCell, SearchWithBarController> {
    Q_OBJECT
public:
    explicit SearchPersonResultWithBarController(QObject* parent = nullptr);

    qint64 searchUserId() const { return m_searchUserId; }

    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

protected:
    QString placeholder() const override { return QStringLiteral("请输入搜索好友ID"); }
    PagerControls::Failure searchFailure() const override { return PagerControls::Failure::Toast; }
    void search(const QString& typed) override;
    void fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail) override;
    void openRow(const BaseUserInfoBO& user) override;

private:
    qint64 m_searchUserId = 0;
};
