/*
 * Requests the taken berths of a room already known and draws its plan when they arrive. Room
 * name, type and counts come from members, not from the reply, which supplies just the holders.
 */
#include "dorm/allocation/LeaderBerthLayoutViewController.h"

#include "dorm/allocation/BedAllocationHttpTool.h"

#include <QPointer>

LeaderBerthLayoutViewController::LeaderBerthLayoutViewController(QObject* parent)
    : BerthLayoutBaseController(parent)
{
}

// Both ids are read here, so they have to be set before the view loads. A failed request leaves
// through failAndPop().
void LeaderBerthLayoutViewController::viewDidLoad()
{
    BerthLayoutBaseController::viewDidLoad();
    QPointer<LeaderBerthLayoutViewController> self(this);
    BedAllocationHttpTool::getDormitoryRoomInfo(
        m_userId, m_assignId,
        [self](const GetDormitoryRoomInfoResult& result) {
            if (!self) return;
            // A missing list becomes an empty one: the plan appears without holders.
            self->m_grabedInfoArray = result.dormitoryRoomInfo.value_or(QList<DormitoryBedInfo>());
            self->initView();
        },
        [self](qint64, const QString& message) {
            if (self) self->failAndPop(message);
        });
}

void LeaderBerthLayoutViewController::initView()
{
    BerthPlanView::Texts texts;
    texts.roomTitle = QStringLiteral("%1寝室").arg(m_room);
    // The list's counts, as it handed them over, even when the entries disagree.
    texts.counts = {QStringLiteral("总共:%1个床位").arg(m_dormitoryNum), QStringLiteral("剩余:%1个床位").arg(m_assignNum)};
    texts.secondLegend = QStringLiteral("已选择");
    // The plan is built before the holders are painted on it.
    buildPlan(m_type, texts);
    paintHolders();
}

#include "moc_LeaderBerthLayoutViewController.cpp"
