/*
 * Loads one activity, shows it through ActivityDetailView and uses the same stored copy for the
 * sign-in: its roles fill the sheet, and its times and address decide where a chosen role leads.
 * The activity id must be set before the screen appears and the sign button flag before the view
 * loads, since that is when they are read. The stored model is empty until the first answer
 * arrives, so the methods that use it test for that.
 */
#include "activity/StuActivityDetailViewController.h"

#include "activity/ActivityDetailView.h"
#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivitySession.h"
#include "activity/ActivitySignUpTableViewController.h"
#include "activity/ActivitySignWindow.h"
#include "activity/StuActivityLocationMapViewController.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QPalette>

StuActivityDetailViewController::StuActivityDetailViewController(QObject* parent) : UIViewController(parent) {}

void StuActivityDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("活动详情"));
    ViewUtil::setBackgroundColor(view(), Palette::panel());

    // The button handlers hold a QPointer, which becomes null when the screen is destroyed, so a
    // late tap does nothing.
    QPointer<StuActivityDetailViewController> self(this);
    if (m_showSignBtn) {
        auto* sign = new UIBarButtonItem(QStringLiteral("签到"), [self] {
            if (self) self->signScoredIntable();
        });
        sign->setTintColor(Qt::white);
        navigationItem()->setRightBarButtonItem(sign);
    }
    m_body = new ActivityDetailView(view());
    m_body->signUpButton()->addTarget(this, [self] {
        if (self) self->signUpButtonClicked();
    });
    m_body->place(view()->rect());
}

void StuActivityDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The body exists only after viewDidLoad; an earlier layout pass skips it, and viewDidLoad
    // places it itself.
    if (m_body) m_body->place(view()->rect());
}

void StuActivityDetailViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    loadDetail();
}

void StuActivityDetailViewController::loadDetail()
{
    const auto stdId = ActivitySession::stdId();
    if (!stdId) return;   // no student record in the session: nothing to ask for
    // Each load has its own overlay: overlapping loads each hide theirs, the last answer shows.
    const ScreenLoad load(*this, "活动详情");
    ActivityFromServiceHttpTool::getActivityDetailStdWithStdId(
        *stdId, m_activityId,
        load.done([this](const ActivityDetail& detail) {
            // Stored before filling, because initViewsWithData reads only the stored copy. The
            // role sheet and chooseRole read it too, so each successful load also renews what they
            // work with.
            m_detialModel = detail;
            initViewsWithData();
        }),
        load.toastThenLeave());
}

void StuActivityDetailViewController::initViewsWithData()
{
    if (m_body && m_detialModel) m_body->fill(*m_detialModel);
}

void StuActivityDetailViewController::signUpButtonClicked()
{
    // Tested before the new screen is created, so none is allocated that could not be pushed.
    if (!navigationController()) return;
    auto* signUp = new ActivitySignUpTableViewController;
    signUp->setActivityId(m_activityId);
    showViewController(signUp, true);
}

void StuActivityDetailViewController::signScoredIntable()
{
    auto* sheet = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("选择参加活动角色"),
                                                              UIAlertControllerStyle::ActionSheet);
    QPointer<StuActivityDetailViewController> self(this);
    // Every role of the detail as loaded now; none before the first answer or without roles.
    const QList<ActivityRole> roles =
        m_detialModel ? m_detialModel->actRoleList.value_or(QList<ActivityRole>()) : QList<ActivityRole>();
    for (const ActivityRole& role : roles) {
        // The role is captured by value, so a reload that replaces the model while the sheet is
        // open cannot invalidate it. The clock is read at the tap, not when the sheet opens: a
        // sheet left open past the end of the window leads to the alert.
        sheet->addAction(UIAlertAction::actionWithTitle(role.actRoleName.value_or(QString()), UIAlertActionStyle::Default,
                                                        [self, role](UIAlertAction*) {
                                                            if (self) self->chooseRole(role, AppClock::now());
                                                        }));
    }
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    presentViewController(sheet, true);
}

void StuActivityDetailViewController::chooseRole(const ActivityRole& role, const QDateTime& now)
{
    if (!m_detialModel) return;
    // With a begin time of 09:00:00, 30 minutes before and 10 after, a tap at 08:30:01 gives type
    // 1. Taps at 08:30:00 and 09:10:00 fall on the excluded ends and are tried against the end
    // window. Where the two windows overlap, the start window wins.
    const auto signType = ActivitySignWindow::signType(*m_detialModel, now);
    if (!signType) {
        AlertUtil::alert(QStringLiteral("不在活动签到时间范围内"), this);
        return;
    }
    if (!navigationController()) return;
    auto* map = new StuActivityLocationMapViewController;
    // A missing address or role id is passed on as 0. The sign type needs no such fallback, as the
    // empty case has returned above.
    map->setAddressId(m_detialModel->addressId.value_or(0));
    map->setActRoleId(role.actRoleId.value_or(0));
    map->setSignType(*signType);
    showViewController(map, true);
}

#include "moc_StuActivityDetailViewController.cpp"
