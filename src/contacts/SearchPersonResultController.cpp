#include "contacts/SearchPersonResultController.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchPersonResultController::SearchPersonResultController(QObject* parent)
    : SearchFoundList(SearchPager::kPersonCondition, parent)
{
}

void SearchPersonResultController::requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket)
{
    QPointer<SearchPersonResultController> self(this);
    IMHttpTool::searchPersonWithPara(
        m_param, pageNo, pageSize,
        [self, ticket](const SearchPersonResult& result) {
            if (self) self->pageArrived(ticket, result.userPage.rows.value_or(QList<BaseUserInfoBO>()));
        },
        [self, ticket](qint64, const QString&) {
            // Silent: the next drag past the end asks for the same page again.
            if (self) self->pageFailed(ticket);
        });
}

void SearchPersonResultController::backToSearch()
{
    UINavigationController* nav = navigationController();
    if (nav && nav->topViewController() != this && nav->viewControllers().contains(this)) {
        nav->popToViewController(this, true);
    }
}

void SearchPersonResultController::openRow(const BaseUserInfoBO& user)
{
    QPointer<SearchPersonResultController> self(this);
    SearchPersonRow::open(this, user, [self] {
        if (self) self->backToSearch();
    });
}

#include "moc_SearchPersonResultController.cpp"
