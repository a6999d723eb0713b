#include "enrollment/staff/EnrollStatisticController.h"
#include "foundation/ui/ViewUtil.h"

#include "enrollment/staff/BookingStatisticView.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>
#include <QPropertyAnimation>

EnrollStatisticController::EnrollStatisticController(QObject* parent) : BaseViewController(parent) {}

EnrollStatisticController::~EnrollStatisticController() = default;

void EnrollStatisticController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    setTitle(QStringLiteral("信息统计"));
    ViewUtil::setBackgroundColor(view(), Palette::background());

    m_tabBar = new QWidget(view());
    m_tabBar->setObjectName(QStringLiteral("tabBarBkgView"));
    ViewUtil::setBackgroundColor(m_tabBar, Qt::white);
    m_tabBar->show();

    const auto makeTab = [this](const QString& title, const QColor& colour) {
        auto* button = new UIButton(title, m_tabBar);
        button->setTitleFont(Palette::font(Palette::kFontBody));
        button->setTitleColor(colour);
        button->setBackgroundColor(Qt::transparent);
        button->show();
        return button;
    };
    m_stationBtn = makeTab(QStringLiteral("接站统计"), Palette::theme());
    m_enrollBtn = makeTab(QStringLiteral("报到统计"), Palette::textDark());
    m_stationBtn->addTarget(this, [this] { showStationView(); });
    m_enrollBtn->addTarget(this, [this] { showEnrollView(); });

    m_tabLine = ViewUtil::panel(m_tabBar, Palette::theme());
    m_tabLine->show();

    m_stationView = new StationStatisticView(view());
    m_stationView->viewController = this;
    m_stationView->title = QStringLiteral("%1接站统计").arg(rangeDesc);
    m_stationView->academyId = academyId;

    m_enrollView = new EnrollStatisticView(view());
    m_enrollView->viewController = this;
    m_enrollView->title = QStringLiteral("%1预约报到统计").arg(rangeDesc);
    m_enrollView->academyId = academyId;

    viewWillLayoutSubviews();
    m_tabLine->setGeometry(0, kTabHeight - kTabLineHeight, view()->width() / 2, kTabLineHeight);
    m_enrollView->hide();
    m_stationView->show();
}

void EnrollStatisticController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_enrollView) return;   // not built yet
    const int w = view()->width();
    const int half = w / 2;
    m_tabBar->setGeometry(0, 0, w, kTabHeight);
    m_stationBtn->setGeometry(0, 0, half, kTabHeight);
    m_enrollBtn->setGeometry(half, 0, w - half, kTabHeight);
    if (!m_slide) {
        m_tabLine->setGeometry(0, kTabHeight - kTabLineHeight, half, kTabLineHeight);
        m_tabLine->move(tabLineTargetCentreX() - m_tabLine->width() / 2, m_tabLine->y());
    }
    const QRect page(0, kTabHeight, w, std::max(0, view()->height() - kTabHeight));
    m_stationView->setGeometry(page);
    m_enrollView->setGeometry(page);
}

int EnrollStatisticController::tabLineTargetCentreX() const
{
    const int w = m_tabBar ? m_tabBar->width() : 0;
    return m_stationChosen ? w / 4 : w * 3 / 4;
}

void EnrollStatisticController::showStationView() { chooseTab(true); }
void EnrollStatisticController::showEnrollView() { chooseTab(false); }

void EnrollStatisticController::chooseTab(bool station)
{
    if (!m_tabBar) return;
    m_stationChosen = station;
    m_enrollView->setVisible(!station);
    m_stationView->setVisible(station);
    m_enrollBtn->setTitleColor(station ? Palette::textDark() : Palette::theme());
    m_stationBtn->setTitleColor(station ? Palette::theme() : Palette::textDark());

    if (m_slide) m_slide->stop();
    const QPoint to(tabLineTargetCentreX() - m_tabLine->width() / 2, m_tabLine->y());
    const int ms = UIAnimation::duration(kSlideMs);
    if (ms <= 0 || m_tabLine->pos() == to) {
        m_tabLine->move(to);
        return;
    }
    auto* anim = new QPropertyAnimation(m_tabLine, "pos", m_tabLine);
    anim->setDuration(ms);
    anim->setStartValue(m_tabLine->pos());
    anim->setEndValue(to);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    m_slide = anim;
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

#include "moc_EnrollStatisticController.cpp"
