/*
 * Holds what the room detail screens share: the page setup, one berth plan that fills the view,
 * and a mode that shows who holds each berth. buildPlan() has to run before paintHolders(), which
 * labels the berths from m_grabedInfoArray and routes taps to openHolder(). Until a plan exists,
 * the accessors return an empty list or null and painting does nothing.
 */
#include "dorm/allocation/BerthLayoutBaseController.h"

#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/UINavigationController.h"

#include <QPointer>

BerthLayoutBaseController::BerthLayoutBaseController(QObject* parent)
    : BaseViewController(parent)
{
}

void BerthLayoutBaseController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("宿舍详情"));
    ViewUtil::setBackgroundColor(view(), Palette::background());
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

void BerthLayoutBaseController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

void BerthLayoutBaseController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // Keeps the plan as large as the view after each resize; layout can run before a plan is
    // built, hence the test.
    if (m_plan) m_plan->setGeometry(view()->rect());
}

QList<ButtonWithObj*> BerthLayoutBaseController::berthArray() const
{
    return m_plan ? m_plan->berthArray() : QList<ButtonWithObj*>();
}

ButtonWithObj* BerthLayoutBaseController::operateButton() const
{
    return m_plan ? m_plan->operateButton() : nullptr;
}

BerthPlanView* BerthLayoutBaseController::buildPlan(qint64 type, const BerthPlanView::Texts& texts)
{
    // A screen has one plan at a time. Berth or button pointers taken from the former plan must be
    // fetched again after this call.
    delete m_plan;
    m_plan = new BerthPlanView(type, texts, view());
    m_plan->setGeometry(view()->rect());
    // A Qt child widget added to a parent that is already visible stays hidden until it is shown.
    m_plan->show();
    return m_plan;
}

void BerthLayoutBaseController::failAndPop(const QString& message)
{
    ScreenLeave::alertThenLeave(message, this);
}

// Can be called again after new data: each berth is first reset to its bare title, so names do not
// pile up.
void BerthLayoutBaseController::paintHolders()
{
    if (!m_plan) return;
    const QList<ButtonWithObj*>& berths = m_plan->berthArray();
    for (int i = 0; i < berths.size(); ++i) {
        ButtonWithObj* berth = berths.at(i);
        berth->setEnabled(true);
        // The berth carries its 1-based number, the same count as bedId, so the first button holds
        // 1 and the tap handler can look up its entry directly.
        berth->setExtra(QVariant::fromValue<qint64>(i + 1));
        BerthPlanView::applyLook(berth, BerthLook::Free, BerthPlan::berthTitle(m_plan->type(), i));
        // Drops earlier handlers, otherwise a second painting would make one tap open the record
        // twice.
        berth->removeAllTargets();
        berth->addTarget(this, [this](UIButton* b) { openHolder(int(static_cast<ButtonWithObj*>(b)->extra().toLongLong())); });
    }
    for (const DormitoryBedInfo& entry : m_grabedInfoArray) {
        // An entry naming a berth the plan does not draw has no berth to paint.
        if (!BerthPlan::isDrawn(m_plan->type(), entry.bedId)) continue;
        ButtonWithObj* berth = berths.at(int(entry.bedId - 1));
        // Appends to the title set in the loop above, so the holder's name stands on its own line
        // below the berth title.
        BerthPlanView::applyLook(berth, BerthLook::Taken, berth->titleForState() + QLatin1Char('\n') + entry.stdName);
    }
}

// Looks the berth up in the entries at the time of the tap. A free berth matches none, so tapping
// it does nothing; if two entries name the same berth, the first one is opened.
void BerthLayoutBaseController::openHolder(int number)
{
    if (!m_plan || !navigationController()) return;
    for (const DormitoryBedInfo& entry : m_grabedInfoArray) {
        if (entry.bedId != number || !BerthPlan::isDrawn(m_plan->type(), entry.bedId)) continue;
        UIViewController* record = ScreenRouter::current().makeStaffRegRecord(entry.stdId, entry.stdName);
        // The router may supply no record screen, in which case the tap ends here and this screen
        // stays unchanged.
        if (!record) return;
        setHidesBottomBarWhenPushed(true);
        record->setHidesBottomBarWhenPushed(true);
        showViewController(record, true);
        return;
    }
}

#include "moc_BerthLayoutBaseController.cpp"
