/*
 * Shows one activity to staff and lets its creator revoke it. The list row set beforehand supplies
 * the activity id, so it has to be in place before the view loads and the detail is requested. The
 * reply is stored and handed to beginSetView, which fills the body and may add the edit item.
 * Revoking passes through two dialogs, rightBarButtonItemPressed and then askRevoke, before revoke
 * sends the request.
 */
#include "activity/ActivityDetailViewController.h"

#include "activity/ActivityDetailView.h"
#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/TchActivitySignUpTableViewController.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>

ActivityDetailViewController::ActivityDetailViewController(QObject* parent) : UIViewController(parent) {}

bool ActivityDetailViewController::showsEdit(qint64 curUserId, const std::optional<qint64>& crtUserId)
{
    // An activity without a creator id matches nobody, and the test comes before the dereference.
    // For user 7, a creator of 7 gives true; a creator of 8 or none gives false.
    return crtUserId && *crtUserId == curUserId;
}

void ActivityDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("活动详情"));
    ViewUtil::setBackgroundColor(view(), Palette::panel());

    // The button callback holds a QPointer, which turns null when the controller is destroyed, so
    // a late tap does nothing.
    QPointer<ActivityDetailViewController> self(this);
    m_body = new ActivityDetailView(view());
    m_body->signUpButton()->addTarget(this, [self] {
        if (self) self->tchSignUpButtonClicked();
    });
    m_body->place(view()->rect());

    const ScreenLoad load(*this, "活动详情");
    // A row without an id is asked for as activity 0.
    ActivityFromServiceHttpTool::getActivityDetailSchoolWithActivityId(
        m_activityDetailModel.activityId.value_or(0),
        load.done([this](const ActivityDetail& detail) {
            // Stored before beginSetView runs, because that method reads the member and returns at
            // once while it is empty.
            m_detialModel = detail;
            beginSetView();
        }),
        load.toast());
}

void ActivityDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The body exists only from viewDidLoad on; a layout pass before that has nothing to place.
    if (m_body) m_body->place(view()->rect());
}

void ActivityDetailViewController::beginSetView()
{
    if (!m_detialModel) return;
    if (showsEdit(WholeUserInfoService::getInstance().curUserId(), m_detialModel->crtUserId)) {
        QPointer<ActivityDetailViewController> self(this);
        auto* edit = new UIBarButtonItem(QStringLiteral("编辑"), [self] {
            if (self) self->rightBarButtonItemPressed();
        });
        edit->setTintColor(Qt::white);
        navigationItem()->setRightBarButtonItem(edit);
    }
    if (m_body) m_body->fill(*m_detialModel);
}

void ActivityDetailViewController::rightBarButtonItemPressed()
{
    QPointer<ActivityDetailViewController> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("撤销活动"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        // Choosing this only opens the question; nothing is
                                                        // sent until that is confirmed too.
                                                        if (self) self->askRevoke();
                                                    }));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    presentViewController(sheet, true);
}

void ActivityDetailViewController::askRevoke()
{
    QPointer<ActivityDetailViewController> self(this);
    // "取消" comes first here, so the shared helper (which puts "确定" first) does not serve.
    auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), QStringLiteral("您确定要撤销此活动吗？"),
                                                              UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) self->revoke();
                                                    }));
    presentViewController(alert, true);
}

void ActivityDetailViewController::revoke()
{
    const ScreenSave save(this);
    // Leaving the screen is tied to the success callback, so after a failed request the screen
    // stays open.
    ActivityFromServiceHttpTool::cancelActivityWithStdId(
        WholeUserInfoService::getInstance().curUserId(), m_activityDetailModel.activityId.value_or(0),
        QStringLiteral("默认"), save.succeeded(QStringLiteral("活动撤销成功"), save.leave()), save.failed());
}

void ActivityDetailViewController::tchSignUpButtonClicked()
{
    // Checked before the new screen is created, so none is built that could not be shown.
    if (!navigationController()) return;
    auto* roles = new TchActivitySignUpTableViewController;
    roles->setActivityId(m_activityDetailModel.activityId.value_or(0));
    // The roles are passed on only when the detail has arrived and carries a list; otherwise the
    // screen opens with the activity id alone.
    if (m_detialModel && m_detialModel->actRoleList) roles->setActRoleListArray(*m_detialModel->actRoleList);
    showViewController(roles, true);
}

#include "moc_ActivityDetailViewController.cpp"
