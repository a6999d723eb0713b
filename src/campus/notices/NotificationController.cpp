/*
 * Puts two notice lists under a tab strip and shows one at a time. viewDidLoad() creates the strip
 * and both lists in the same area; taps go through showAllView() or showMineView() to chooseTab(),
 * which marks the tab and swaps the lists' visibility. Since a list loads on its first show event,
 * visibility here also decides when the server is asked.
 */
#include "campus/notices/NotificationController.h"

#include "campus/notices/AllNotificationView.h"
#include "campus/notices/PublishNotificationController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabStrip.h"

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

    // A white row of two tabs with no line of its own: the two-point mark sits in the row's
    // bottom edge.
    m_strip = new UITabStrip({QStringLiteral("全部通知"), QStringLiteral("我发布的")},
                             ViewUtil::tabStripWithLine(0), view());
    connect(m_strip, &UITabStrip::tabTapped, this, [this](int tab) {
        if (tab == 0) showAllView();
        else showMineView();
    });

    // Shown from the start; its show event, and with it the first request, comes once the screen's
    // own view is visible.
    m_allNtfView = new AllNotificationView(view());
    m_allNtfView->setViewController(this);
    m_allNtfView->show();
    m_myNtfView = new MyNotificationView(view());
    m_myNtfView->setViewController(this);
    // The explicit hide matters: Qt shows children along with their parent unless they were
    // hidden, and that show event would make this list load before its tab is chosen.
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
    // Null until viewDidLoad() has made the strip; an earlier layout pass has nothing to place.
    if (!m_strip) return;
    const int width = view()->width();
    const int top = m_strip->barHeight();
    m_strip->setGeometry(0, 0, width, top);
    // Both lists get the whole area under the strip, the hidden one too, so a tab change needs no
    // layout. With a strip 44 high in a view of 600, they start at 44 and are 556 high.
    const QRect lists(0, top, width, qMax(0, view()->height() - top));
    m_allNtfView->setGeometry(lists);
    m_myNtfView->setGeometry(lists);
}

QWidget* NotificationController::tabLine() const { return m_strip ? m_strip->mark() : nullptr; }

// Button indexes follow the order of the titles given to the strip, the same order that tabTapped
// and chooseTab() count in.
UIButton* NotificationController::allNtfBtn() const { return m_strip ? m_strip->button(0) : nullptr; }

UIButton* NotificationController::myNtfBtn() const { return m_strip ? m_strip->button(1) : nullptr; }

void NotificationController::showAllView() { chooseTab(0); }

// The own list builds itself, and asks for its first page, the first time it is shown.
void NotificationController::showMineView() { chooseTab(1); }

// Needs viewDidLoad() to have run, since it uses the strip and both lists directly. The list left
// behind is hidden, not destroyed, so it keeps its rows and is shown again without a request.
void NotificationController::chooseTab(int tab)
{
    m_strip->setSelectedIndex(tab, true);
    m_allNtfView->setVisible(tab == 0);
    m_myNtfView->setVisible(tab == 1);
}

void NotificationController::gotoPublishController()
{
    showViewController(new PublishNotificationController(), true);
}

#include "moc_NotificationController.cpp"
