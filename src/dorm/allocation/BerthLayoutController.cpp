/*
 * Loads one room for a student, draws it and sends the request that takes or gives back a berth.
 * The state sits in m_model: loads, taps and server answers change the model first, and render()
 * then copies it onto the plan's widgets. m_busy spans a request from confirmBed() to its outcome,
 * and for a give-back also the reload that follows. The room and the student id must be set before
 * the view loads, because viewDidLoad() builds the model from them.
 */
#include "dorm/allocation/BerthLayoutController.h"

#include "dorm/allocation/SelectDormBuildingController.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewsWithObj.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/UILabel.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

BerthLayoutController::BerthLayoutController(QObject* parent)
    : BerthLayoutBaseController(parent)
{
}

void BerthLayoutController::viewDidLoad()
{
    BerthLayoutBaseController::viewDidLoad();
    m_model = BerthChoiceModel(m_dormitoryRoom, m_stdId);
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo(); user && user->userId) m_curUserId = user->userId;
    if (!m_curUserId) {
        // No logged-in user to ask for: nothing is sent.
        failAndPop(SelectDormBuildingController::kNewStudentsOnly);
        return;
    }
    // A reply can arrive after this screen is destroyed; the QPointer is null by then and the
    // handlers do nothing.
    QPointer<BerthLayoutController> self(this);
    loadRoom([self] { if (self) self->initView(); },
             [self](const QString& message) { if (self) self->failAndPop(message); });
}

// The own berth, then the room's taken berths; `done` once both have arrived and the model
// holds them.
void BerthLayoutController::loadRoom(std::function<void()> done, std::function<void(const QString&)> failed)
{
    QPointer<BerthLayoutController> self(this);
    // Needs a user id: viewDidLoad() returns before this call without one, and confirmBed() checks
    // for it before its requests.
    const qint64 userId = *m_curUserId;
    BedAllocationHttpTool::getMyDormitoryRoom(
        userId,
        [self, userId, done, failed](const GetMyDormitoryRoomResult& mine) {
            if (!self) return;
            const std::optional<MyDormitoryRoom> myRoom = mine.myDormitoryRoom;
            // Asked only from the first reply, because the model takes both results in one load();
            // myRoom waits in the capture until then.
            BedAllocationHttpTool::getDormitoryRoomInfo(
                userId, self->m_dormitoryRoom.assignId,
                [self, myRoom, done](const GetDormitoryRoomInfoResult& info) {
                    if (!self) return;
                    // A reply without a list counts as a room with no taken berths.
                    self->m_grabedInfoArray = info.dormitoryRoomInfo.value_or(QList<DormitoryBedInfo>());
                    self->m_model.load(myRoom, self->m_grabedInfoArray);
                    done();
                },
                [self, failed](qint64, const QString& message) {
                    if (self) failed(message);
                });
        },
        [self, failed](qint64, const QString& message) {
            if (self) failed(message);
        });
}

// Runs after the first load only. The reload after a give-back calls render() on the plan built
// here, so the targets are added once.
void BerthLayoutController::initView()
{
    BerthPlanView::Texts texts;
    texts.roomTitle = QString::number(m_dormitoryRoom.room);
    texts.counts = {QStringLiteral("%1个床位").arg(m_dormitoryRoom.dormitoryNum)};
    texts.secondLegend = QStringLiteral("已被抢");
    texts.legendAdditions = {{Palette::theme(), QStringLiteral("已选")}};
    texts.promptText = true;
    BerthPlanView* plan = buildPlan(m_dormitoryRoom.type, texts);
    plan->operateButton()->setTitleColor(Qt::white);
    plan->operateButton()->addTarget(this, [this] { confirmBed(); });
    const QList<ButtonWithObj*>& berths = plan->berthArray();
    for (int i = 0; i < berths.size(); ++i) {
        berths.at(i)->setExtra(QVariant::fromValue<qint64>(i + 1));
        // The berth number travels in extra(), so the same handler serves every berth: the button
        // at position 0 reports berth 1.
        berths.at(i)->addTarget(this, [this](UIButton* b) { selectBed(int(static_cast<ButtonWithObj*>(b)->extra().toLongLong())); });
    }
    render();
}

// Draws what the model says: berths, the action button, the prompt.
void BerthLayoutController::render()
{
    BerthPlanView* plan = planView();
    if (!plan) return;
    const QList<ButtonWithObj*>& berths = plan->berthArray();
    const QList<BerthChoiceModel::Berth>& shown = m_model.berths();
    // Buttons and model entries pair by position, and the shorter list ends the loop.
    for (int i = 0; i < berths.size() && i < shown.size(); ++i) {
        BerthPlanView::applyLook(berths.at(i), shown.at(i).look, shown.at(i).title);
        berths.at(i)->setEnabled(shown.at(i).enabled);
    }
    ButtonWithObj* button = plan->operateButton();
    button->setVisible(!m_model.buttonHidden());
    button->setTitle(m_model.buttonTitle());
    button->setBackgroundColor(m_model.buttonColor());
    // A render during a request leaves the button disabled whatever the model says.
    button->setEnabled(m_model.buttonEnabled() && !m_busy);
    plan->setPromptText(m_model.prompt());
}

void BerthLayoutController::selectBed(int number)
{
    m_model.tap(number);
    render();
}

void BerthLayoutController::confirmBed()
{
    if (m_busy || !m_curUserId || !planView()) return;
    const BerthChoiceModel::State state = m_model.state();
    // Only a chosen berth or the own berth in this room gives the button something to send.
    if (state != BerthChoiceModel::State::Chosen && state != BerthChoiceModel::State::OwnHere) return;
    // The button stays the model's (render, with m_busy): the save owns only the overlay.
    const ScreenSave save(this);
    QPointer<BerthLayoutController> self(this);
    m_busy = true;
    // A refusal keeps the choice; the taken berths are not asked again.
    const auto refused = [self, save](const QString& message) {
        if (!self) return;
        // Cleared before render(), which reads the flag to decide whether the button works again.
        self->m_busy = false;
        self->render();
        save.fail(message);
    };

    if (m_model.hasGrabbedBed()) {
        BedAllocationHttpTool::cancelDormitoryBed(
            *m_curUserId,
            [self, save, refused] {
                if (!self) return;
                // Released on the server: the student holds no berth from here on, whatever the
                // reloads bring.
                self->m_model.cancelled();
                // Keeps grabedInfoArray() in step with the model after the release, without
                // waiting for the reload.
                self->m_grabedInfoArray = self->m_model.grabedInfoArray();
                // m_busy is still set here, so the button stays disabled until the reload has
                // succeeded or failed.
                self->render();
                // The room is read again once the user has read the success: a failure of the
                // reload shows after it, not over it on the same overlay.
                save.succeed(QStringLiteral("取消铺位成功"), [self, refused] {
                    self->loadRoom(
                        [self] {
                            if (!self) return;
                            self->m_busy = false;
                            self->render();
                        },
                        refused);
                });
            },
            [refused](qint64, const QString& message) { refused(message); });
        return;
    }

    BedAllocationHttpTool::grabDormitoryBed(
        *m_curUserId, m_dormitoryRoom.assignId, m_model.selectedBedIndex(),
        [self, save] {
            if (!self) return;
            // Without a student record, or with a record that has no name, the model gets an empty
            // string.
            const auto& student = WholeUserInfoService::getInstance().studentInfo();
            self->m_model.grabbed(student ? student->stdName.value_or(QString()) : QString());
            // Unlike a give-back, taking a berth reads nothing again, so the request is over at
            // this point.
            self->m_busy = false;
            self->render();
            save.succeed(QStringLiteral("抢铺位成功"));
        },
        [refused](qint64, const QString& message) { refused(message); });
}

#include "moc_BerthLayoutController.cpp"
