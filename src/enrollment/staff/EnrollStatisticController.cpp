/*
 * Runs a screen with two booking pages under one tab strip, one page visible at a time.
 * viewDidLoad makes both pages and gives them the screen, title and academy before either is
 * shown, because a page takes these up at its first show and not again. After that a tap goes
 * through showStationView or showEnrollView to chooseTab, which moves the mark and swaps the
 * pages; the registration page sends its request when it is first swapped in.
 */
#include "enrollment/staff/EnrollStatisticController.h"
#include "foundation/ui/ViewUtil.h"

#include "enrollment/staff/BookingStatisticView.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabStrip.h"

EnrollStatisticController::EnrollStatisticController(QObject* parent) : BaseViewController(parent) {}

EnrollStatisticController::~EnrollStatisticController() = default;

void EnrollStatisticController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    setTitle(QStringLiteral("信息统计"));
    ViewUtil::setBackgroundColor(view(), Palette::background());

    // A white row of two tabs; the two-point mark sits in the row's bottom edge.
    m_strip = new UITabStrip({QStringLiteral("接站统计"), QStringLiteral("报到统计")},
                             ViewUtil::tabStripWithLine(0), view());
    m_strip->setObjectName(QStringLiteral("tabBarBkgView"));
    connect(m_strip, &UITabStrip::tabTapped, this, [this](int tab) {
        if (tab == 0) showStationView();
        else showEnrollView();
    });

    m_stationView = new StationStatisticView(view());
    m_stationView->viewController = this;
    m_stationView->title = QStringLiteral("%1接站统计").arg(rangeDesc);
    m_stationView->academyId = academyId;

    m_enrollView = new EnrollStatisticView(view());
    m_enrollView->viewController = this;
    m_enrollView->title = QStringLiteral("%1预约报到统计").arg(rangeDesc);
    m_enrollView->academyId = academyId;

    // Places the pages before the first one shows, so the station page is built at the width the
    // view has now.
    viewWillLayoutSubviews();
    // Qt shows a child along with its parent unless it was hidden explicitly, and a show would
    // send the registration request at once.
    m_enrollView->hide();
    m_stationView->show();
}

void EnrollStatisticController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // The registration page is made last, so this one check covers the strip and the station page
    // too.
    if (!m_enrollView) return;   // not built yet
    const int w = view()->width();
    const int top = m_strip->barHeight();
    m_strip->setGeometry(0, 0, w, top);
    const QRect page(0, top, w, std::max(0, view()->height() - top));
    m_stationView->setGeometry(page);
    m_enrollView->setGeometry(page);
}

QWidget* EnrollStatisticController::tabBarBkgView() const { return m_strip; }

UIButton* EnrollStatisticController::stationBtn() const { return m_strip ? m_strip->button(0) : nullptr; }

UIButton* EnrollStatisticController::enrollBtn() const { return m_strip ? m_strip->button(1) : nullptr; }

QWidget* EnrollStatisticController::tabLine() const { return m_strip ? m_strip->mark() : nullptr; }

void EnrollStatisticController::showStationView() { chooseTab(true); }
void EnrollStatisticController::showEnrollView() { chooseTab(false); }

void EnrollStatisticController::chooseTab(bool station)
{
    if (!m_strip) return;
    m_strip->setSelectedIndex(station ? 0 : 1, true);
    m_enrollView->setVisible(!station);
    m_stationView->setVisible(station);
}

#include "moc_EnrollStatisticController.cpp"
