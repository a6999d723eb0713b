/*
 * Makes two requests in a row before anything is drawn: the student's room first, then the berths
 * taken in it, since the second needs the assignId from the first. The plan is built only after
 * both have succeeded. The student id has to be set before the view loads.
 */
#include "dorm/allocation/LeaderBerthLayoutSecondiewController.h"

#include "dorm/allocation/BedAllocationHttpTool.h"
#include "foundation/ui/AlertUtil.h"

#include <QPointer>

const QString LeaderBerthLayoutSecondiewController::kNoRoom = QStringLiteral("该学生的寝室信息不全");

LeaderBerthLayoutSecondiewController::LeaderBerthLayoutSecondiewController(QObject* parent)
    : BerthLayoutBaseController(parent)
{
}

void LeaderBerthLayoutSecondiewController::viewDidLoad()
{
    BerthLayoutBaseController::viewDidLoad();
    // The screen may be closed before the reply comes; the guarded pointer is then null and the
    // callbacks return without touching it.
    QPointer<LeaderBerthLayoutSecondiewController> self(this);
    BedAllocationHttpTool::getMyDormitoryRoom(
        m_stdId,
        [self](const GetMyDormitoryRoomResult& result) {
            if (!self) return;
            self->m_myRoom = result.myDormitoryRoom;
            if (!self->m_myRoom) {
                // The student holds no berth after all: say so and stay.
                AlertUtil::alert(kNoRoom, self);
                return;
            }
            self->loadBerths();
        },
        [self](qint64, const QString& message) {
            if (self) self->failAndPop(message);
        });
}

// Needs m_myRoom to be set, because it is dereferenced without a check; the caller returns early
// when there is no room.
void LeaderBerthLayoutSecondiewController::loadBerths()
{
    QPointer<LeaderBerthLayoutSecondiewController> self(this);
    BedAllocationHttpTool::getDormitoryRoomInfo(
        m_stdId, m_myRoom->assignId,
        [self](const GetDormitoryRoomInfoResult& result) {
            if (!self) return;
            // A reply without a berth list counts as an empty room, so the plan is still drawn.
            self->m_grabedInfoArray = result.dormitoryRoomInfo.value_or(QList<DormitoryBedInfo>());
            self->initView();
        },
        [self](qint64, const QString& message) {
            if (self) self->failAndPop(message);
        });
}

void LeaderBerthLayoutSecondiewController::initView()
{
    const MyDormitoryRoom& room = *m_myRoom;
    // The result can be negative: 6 entries in a room of 4 show as -2.
    const qint64 free = room.dormitoryNum - qint64(m_grabedInfoArray.size());
    BerthPlanView::Texts texts;
    texts.roomTitle = QStringLiteral("%1寝室").arg(room.room);
    texts.counts = {QStringLiteral("总共:%1个床位").arg(room.dormitoryNum), QStringLiteral("剩余:%1个床位").arg(free)};
    texts.secondLegend = QStringLiteral("已选择");
    buildPlan(room.type, texts);
    paintHolders();
}

#include "moc_LeaderBerthLayoutSecondiewController.cpp"
