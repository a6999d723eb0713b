/*
 * Shows one notice from the copy held in m_notification and lets its publisher change or delete
 * it. viewDidLoad fills the labels once, so the notice has to be set before the view loads; a
 * later setNotification() would reach modify() and deleteNotification() but not the labels. The
 * edit button opens a sheet whose actions lead to the publish form or to the delete request. A
 * successful delete tells the notice lists to refresh and then leaves the screen.
 */
#include "campus/notices/NotificationDetailController.h"

#include "campus/net/OtherHttpTool.h"
#include "campus/notices/AllNotificationView.h"
#include "campus/notices/PublishNotificationController.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScrollColumn.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>

namespace NoticeDetailMetrics {
constexpr int kTitleTop = 15;      // below the navigation bar
constexpr int kSide = 18;
constexpr int kLineSide = 16;
constexpr int kPublisherGap = 5;
constexpr int kLineGap = 10;
constexpr int kBodyGap = 7;
constexpr int kBottomMargin = 20;
constexpr double kFontPublisher = 11;
} // namespace NoticeDetailMetrics

NotificationDetailController::NotificationDetailController(QObject* parent) : BaseViewController(parent) {}

// Comparing the two optionals directly would not do: two empty optionals are equal, so a user
// without a staff id would pass as the publisher of a notice without one.
bool NotificationDetailController::isPublisher(const std::optional<qint64>& sessionStaffId,
                                               const std::optional<qint64>& noticeStaffId)
{
    return sessionStaffId && noticeStaffId && *sessionStaffId == *noticeStaffId;
}

QString NotificationDetailController::bodyText(const QString& noticeContent)
{
    // QString::replace works in place, hence the copy. It looks for two characters, a backslash
    // and an "n", so real line breaks in the text pass through untouched.
    QString body = noticeContent;
    return body.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
}

QString NotificationDetailController::publisherLine(const NotificationBO& notification)
{
    // The two-argument arg() fills both markers in one pass, so a "%2" inside the unit's name
    // stays plain text. Chained single calls would put the time there.
    return QStringLiteral("%1 发布于: %2")
        .arg(notification.orgName.value_or(QString()), notification.crtTime.value_or(QString()));
}

void NotificationDetailController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("通知详情"));
    ViewUtil::setBackgroundColor(view(), Palette::panel());
    // Read once at load; deleteNotification() later sends this value.
    m_curUserId = AppSessionValues::getInstance().curUserId();

    // The body may be longer than the screen: the labels lie in a vertical scroll area.
    using namespace NoticeDetailMetrics;
    m_column = new ScrollColumn(view(), Palette::panel());
    m_titleLabel = m_column->addText(Palette::font(Palette::kFontBody), Palette::textDark(), kSide, kTitleTop);
    m_titleLabel->setText(m_notification.noticeTitle.value_or(QString()));
    m_orgAndTimeLabel = m_column->addText(Palette::font(kFontPublisher), Palette::textLight(), kSide, kPublisherGap);
    m_orgAndTimeLabel->setText(publisherLine(m_notification));
    m_column->addRule(kLineSide, kLineGap);
    m_contentLabel = m_column->addText(Palette::font(Palette::kFontBody), Palette::textMedium(), kSide, kBodyGap);
    m_contentLabel->setText(bodyText(m_notification.noticeContent.value_or(QString())));
    m_column->setBottomMargin(kBottomMargin);

    const auto& staff = WholeUserInfoService::getInstance().staffInfo();
    // Without a staff record the id goes in as absent, which isPublisher() answers with false. The
    // button is decided here once and is not looked at again.
    if (isPublisher(staff ? staff->staffId : std::nullopt, m_notification.staffId)) {
        // A QPointer turns null when the controller is destroyed, so a closure that outlives the
        // screen does nothing.
        QPointer<NotificationDetailController> self(this);
        navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("编辑"), [self] {
            if (self) self->showEditActionSheet();
        }));
    }
    place();
}

void NotificationDetailController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    place();
}

void NotificationDetailController::place()
{
    // m_column is null until viewDidLoad has made it; a layout pass before that has nothing to
    // place.
    if (m_column) m_column->place(view()->rect());
}

void NotificationDetailController::showEditActionSheet()
{
    QPointer<NotificationDetailController> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("修改"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) self->modify();
                                                    }));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("删除"), UIAlertActionStyle::Destructive,
                                                    [self](UIAlertAction*) {
                                                        if (self) self->deleteNotification();
                                                    }));
    presentViewController(sheet, true);
}

void NotificationDetailController::modify()
{
    auto* nav = navigationController();
    // Tested before the form is created, so no form is made that has no navigation stack to go on.
    if (!nav) return;
    auto* form = new PublishNotificationController();
    // Must come before the form is shown: its viewDidLoad chooses between change and publish by
    // whether a notice is set.
    form->setNotification(m_notification);
    showViewController(form, true);
}

void NotificationDetailController::deleteNotification()
{
    // The callback captures save by value, so it keeps its own copy after this function has
    // returned.
    const ScreenSave save(this);
    OtherHttpTool::deletehNotification(
        m_notification.noticeId, m_curUserId,
        [save] {
            // The lists drop the deleted notice even when this screen has already gone.
            NotificationCenter::defaultCenter().postNotificationName(kRefreshNotificationTable);
            // Runs after the refresh is posted, so the lists' reload does not depend on the toast
            // or on the leaving step, which is handed over as a function.
            save.succeed(QStringLiteral("删除成功"), save.leave());
        },
        save.failed());
}

#include "moc_NotificationDetailController.cpp"
