#include "contacts/SearchGroupResultController.h"
#include "foundation/ui/ScreenRouter.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchGroupResultController::SearchGroupResultController(QObject* parent)
    : SearchFoundList(SearchPager::kGroupCondition, parent)
{
}

void SearchGroupResultController::requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket)
{
    QPointer<SearchGroupResultController> self(this);
    IMHttpTool::searchGroupWithPara(
        m_param, pageNo, pageSize,
        [self, ticket](const SearchGroupResult& result) {
            if (self) self->pageArrived(ticket, result.groupPage.rows.value_or(QList<BaseGroupInfo>()));
        },
        [self, ticket](qint64, const QString&) {
            // Silent: the next drag past the end asks for the same page again.
            if (self) self->pageFailed(ticket);
        });
}

void SearchGroupResultController::openRow(const BaseGroupInfo& group)
{
    ScreenRouter::current().jumpFrom(this, group, nullptr, nullptr);
}

#include "moc_SearchGroupResultController.cpp"
