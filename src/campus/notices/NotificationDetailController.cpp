#include "campus/notices/NotificationDetailController.h"

#include "campus/net/OtherHttpTool.h"
#include "campus/notices/AllNotificationView.h"
#include "campus/notices/PublishNotificationController.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/Palette.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>

namespace NoticeDetailMetrics {
constexpr int kTitleTop = 15;      // below the navigation bar
constexpr int kSide = 18;
constexpr int kLineSide = 16;
constexpr int kLineGap = 10;
constexpr int kBodyGap = 7;
constexpr int kBottomMargin = 20;
constexpr double kFontPublisher = 11;
} // namespace NoticeDetailMetrics

NotificationDetailController::NotificationDetailController(QObject* parent) : BaseViewController(parent) {}

bool NotificationDetailController::isPublisher(const std::optional<qint64>& sessionStaffId,
                                               const std::optional<qint64>& noticeStaffId)
{
    return sessionStaffId && noticeStaffId && *sessionStaffId == *noticeStaffId;
}

QString NotificationDetailController::bodyText(const QString& noticeContent)
{
    QString body = noticeContent;
    return body.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
}

QString NotificationDetailController::publisherLine(const NotificationBO& notification)
{
    return QStringLiteral("%1 发布于: %2")
        .arg(notification.orgName.value_or(QString()), notification.crtTime.value_or(QString()));
}

void NotificationDetailController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("通知详情"));
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Palette::panel());
    view()->setPalette(pal);
    m_curUserId = AppSessionValues::getInstance().curUserId();

    // The body may be longer than the screen: the labels lie in a vertical scroll area.
    m_scrollView = new UIScrollView(view());
    m_scrollView->setBackgroundColor(Palette::panel());
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    QWidget* content = m_scrollView->contentView();

    m_titleLabel = new UILabel(content);
    m_titleLabel->setFont(Palette::font(Palette::kFontBody));
    m_titleLabel->setTextColor(Palette::textDark());
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setText(m_notification.noticeTitle.value_or(QString()));

    m_orgAndTimeLabel = new UILabel(content);
    m_orgAndTimeLabel->setFont(Palette::font(NoticeDetailMetrics::kFontPublisher));
    m_orgAndTimeLabel->setTextColor(Palette::textLight());
    m_orgAndTimeLabel->setNumberOfLines(0);
    m_orgAndTimeLabel->setText(publisherLine(m_notification));

    m_line = new QWidget(content);
    m_line->setAutoFillBackground(true);
    QPalette rule = m_line->palette();
    rule.setColor(QPalette::Window, Palette::detailRule());
    m_line->setPalette(rule);
    m_line->show();

    m_contentLabel = new UILabel(content);
    m_contentLabel->setFont(Palette::font(Palette::kFontBody));
    m_contentLabel->setTextColor(Palette::textMedium());
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setText(bodyText(m_notification.noticeContent.value_or(QString())));

    const auto& staff = WholeUserInfoService::getInstance().staffInfo();
    if (isPublisher(staff ? staff->staffId : std::nullopt, m_notification.staffId)) {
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
    if (!m_scrollView) return;
    m_scrollView->setGeometry(view()->rect());
    const int width = view()->width();
    const int textWidth = qMax(1, width - 2 * NoticeDetailMetrics::kSide);
    int y = NoticeDetailMetrics::kTitleTop;
    const int titleHeight = m_titleLabel->sizeThatFits(textWidth).height();
    m_titleLabel->setGeometry(NoticeDetailMetrics::kSide, y, textWidth, titleHeight);
    y += titleHeight + 5;
    const int publisherHeight = m_orgAndTimeLabel->sizeThatFits(textWidth).height();
    m_orgAndTimeLabel->setGeometry(NoticeDetailMetrics::kSide, y, textWidth, publisherHeight);
    y += publisherHeight + NoticeDetailMetrics::kLineGap;
    m_line->setGeometry(NoticeDetailMetrics::kLineSide, y, qMax(1, width - 2 * NoticeDetailMetrics::kLineSide), Palette::kSeparatorHeight);
    y += Palette::kSeparatorHeight + NoticeDetailMetrics::kBodyGap;
    const int bodyHeight = m_contentLabel->sizeThatFits(textWidth).height();
    m_contentLabel->setGeometry(NoticeDetailMetrics::kSide, y, textWidth, bodyHeight);
    y += bodyHeight + NoticeDetailMetrics::kBottomMargin;
    m_scrollView->contentView()->resize(width, y);
    m_scrollView->setContentSize(QSizeF(width, y));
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
    if (!nav) return;
    auto* form = new PublishNotificationController();
    form->setNotification(m_notification);
    nav->pushViewController(form, true);
}

void NotificationDetailController::deleteNotification()
{
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<ProgressHUD> guard(hud);
    QPointer<NotificationDetailController> self(this);
    OtherHttpTool::deletehNotification(
        m_notification.noticeId, m_curUserId,
        [self, guard] {
            if (!self || !guard) return;
            guard->showSuccess(QStringLiteral("删除成功"), [self] {
                NotificationCenter::defaultCenter().postNotificationName(kRefreshNotificationTable);
                if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
            });
        },
        [self, guard](qint64, const QString& message) {
            if (!self || !guard) return;
            guard->showFailure(message);
        });
}

#include "moc_NotificationDetailController.cpp"
