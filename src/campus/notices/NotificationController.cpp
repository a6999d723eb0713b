#include "campus/notices/NotificationController.h"

#include "campus/notices/AllNotificationView.h"
#include "campus/notices/PublishNotificationController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QEasingCurve>
#include <QPalette>
#include <QPropertyAnimation>

namespace NoticeTabs {
constexpr int kTabBarHeight = 44;
constexpr int kLineHeight = 2;
constexpr int kLineSlideMs = 200;
} // namespace NoticeTabs

NotificationController::NotificationController(QObject* parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void NotificationController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QPointer<NotificationController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("发布"), [self] {
        if (self) self->gotoPublishController();
    }));
    setTitle(QStringLiteral("校园通知"));
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(true);
    ViewUtil::setBackgroundColor(view(), Palette::background());

    m_tabBarBkgView = ViewUtil::panel(view(), Palette::panel());
    m_tabBarBkgView->show();

    const auto makeTab = [this](const QString& title, const QColor& color) {
        auto* button = new UIButton(title, m_tabBarBkgView);
        button->setTitleFont(Palette::font(Palette::kFontBody));
        button->setTitleColor(color);
        return button;
    };
    m_allNtfBtn = makeTab(QStringLiteral("全部通知"), Palette::theme());
    m_myNtfBtn = makeTab(QStringLiteral("我发布的"), Palette::textDark());
    m_allNtfBtn->addTarget(this, [self] {
        if (self) self->showAllView();
    });
    m_myNtfBtn->addTarget(this, [self] {
        if (self) self->showMineView();
    });

    m_tabLine = ViewUtil::panel(m_tabBarBkgView, Palette::theme());
    m_tabLine->show();

    m_allNtfView = new AllNotificationView(view());
    m_allNtfView->setViewController(this);
    m_allNtfView->show();
    m_myNtfView = new MyNotificationView(view());
    m_myNtfView->setViewController(this);
    m_myNtfView->hide();
    place();
}

void NotificationController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    place();
}

void NotificationController::place()
{
    if (!m_tabBarBkgView) return;
    const int width = view()->width();
    m_tabBarBkgView->setGeometry(0, 0, width, NoticeTabs::kTabBarHeight);
    m_allNtfBtn->setGeometry(0, 0, width / 2, NoticeTabs::kTabBarHeight);
    m_myNtfBtn->setGeometry(width / 2, 0, width - width / 2, NoticeTabs::kTabBarHeight);
    m_tabLine->setGeometry(int(width * m_lineFraction) - width / 4, NoticeTabs::kTabBarHeight - NoticeTabs::kLineHeight, width / 2, NoticeTabs::kLineHeight);
    const QRect lists(0, NoticeTabs::kTabBarHeight, width, qMax(0, view()->height() - NoticeTabs::kTabBarHeight));
    m_allNtfView->setGeometry(lists);
    m_myNtfView->setGeometry(lists);
}

void NotificationController::showAllView()
{
    m_allNtfView->show();
    m_myNtfView->hide();
    m_allNtfBtn->setTitleColor(Palette::theme());
    m_myNtfBtn->setTitleColor(Palette::textDark());
    moveTabLine(0.25);
}

void NotificationController::showMineView()
{
    // The own list builds itself, and asks for its first page, the first time it is shown.
    m_myNtfView->show();
    m_allNtfView->hide();
    m_myNtfBtn->setTitleColor(Palette::theme());
    m_allNtfBtn->setTitleColor(Palette::textDark());
    moveTabLine(0.75);
}

void NotificationController::moveTabLine(double fraction)
{
    m_lineFraction = fraction;
    const int width = m_tabBarBkgView->width();
    const QPoint to(int(width * fraction) - m_tabLine->width() / 2, m_tabLine->y());
    const int ms = UIAnimation::duration(NoticeTabs::kLineSlideMs);
    if (ms <= 0) {
        m_tabLine->move(to);
        return;
    }
    auto* slide = new QPropertyAnimation(m_tabLine, "pos", m_tabLine);
    slide->setDuration(ms);
    slide->setStartValue(m_tabLine->pos());
    slide->setEndValue(to);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void NotificationController::gotoPublishController()
{
    showViewController(new PublishNotificationController(), true);
}

#include "moc_NotificationController.cpp"
