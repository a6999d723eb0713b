#pragma once
// The group search by number ("请输入搜索群号"): each search asks for the group whose number is the
// one typed (its leading digits; none gives 0), 10 to a page, and shows the first page in group
// rows; a drag loads nothing more. A tap opens the group's screen through the router, with
// "返回" back to this search. A failed search shows the server's message in the alert "提示" and
// leaves the list empty; a search without rows shows "未搜索到任何结果". A reply to a search that
// a newer one replaced is dropped (the shared pager).
#include "contacts/SearchPaging.h"
#include "contacts/SearchWithBarController.h"
#include "session/model/BaseGroupInfo.h"

#include <QList>
#include <QPointer>

class ProgressHUD;

class SearchGroupResultWithBarViewController : public SearchWithBarController {
    Q_OBJECT
public:
    explicit SearchGroupResultWithBarViewController(QObject* parent = nullptr);

    const QList<BaseGroupInfo>& searchResult() const { return m_pager->rows(); }
    qint64 searchGroupId() const { return m_searchGroupId; }

    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    QString placeholder() const override { return QStringLiteral("请输入搜索群号"); }
    void search(const QString& typed) override;

private:

    ListPager<BaseGroupInfo>* m_pager = nullptr;
    qint64 m_searchGroupId = 0;
};
