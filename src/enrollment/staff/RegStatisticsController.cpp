/*
 * Loads and shows the totals and the academy rows of one enrollment step, and runs the panel that
 * slides over them. The view is built first, then two independent requests fill the header and the
 * table. A tap on a row creates a panel off-screen and slides it in; m_panel, m_panelState and
 * m_slide then decide which taps, drags and animation ends still count. Slides go through
 * slidePanel, which stops the previous one first, so two animations never compete for the panel.
 * Callbacks compare their panel with m_panel, because a replaced panel lives on until its deferred
 * deletion.
 */
#include "enrollment/staff/RegStatisticsController.h"
#include "foundation/ui/ViewUtil.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/AcademyStatisticsPanel.h"
#include "enrollment/staff/LeaderNewsStuInfoOrangeDetailCell.h"
#include "enrollment/staff/StatisticsCounts.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "session/service/WholeUserInfoService.h"

#include <cmath>
#include <QPropertyAnimation>

namespace AcademyPanelDrag {
// With openX 48, a panel at 48 moved by 10 goes to 58, and a move of -20 from there takes it to
// 38. From 38 it no longer follows, not even a move to the right.
double follow(double x, double dx, double openX)
{
    return x >= openX ? x + dx : x;
}

// x is the panel's left edge in the view, not the distance dragged. In a view 375 wide the open
// place is 48 and the open width 327, so the threshold is 163.5: 164 slides out, 163 goes back.
// The second condition matters in narrow views, where half the width can lie left of the open
// place.
Release release(double x, double openX, double openWidth)
{
    // Left of the open place the panel always goes back; exactly on the threshold it goes back
    // too rather than staying half-way with the screen dimmed.
    if (x > openWidth / 2 && x >= openX) return Release::SlideOut;
    return Release::SnapBack;
}
} // namespace AcademyPanelDrag

namespace {
const QString kAcademyCellId = QStringLiteral("LeaderNewsStuInfoOrangeDetailCell");
} // namespace

// The block above the academy rows: search field, range totals, the academy list's caption.
class RegStatisticsHeader : public QWidget {
public:
    RegStatisticsHeader(const RegStatisticsController::Member& member, QWidget* parent = nullptr)
        : QWidget(parent),
          counts({QStringLiteral("管辖范围内统计"), member.doneCaption, member.notDoneCaption, QStringLiteral("学院统计详情")},
                 this)
    {
        ViewUtil::setBackgroundColor(this, Qt::white);
        searchBar = new UISearchBar(this);
        searchBar->setPlaceholder(QStringLiteral("搜索"));
        searchBar->setBarTintColor(Palette::groupedBackground());
        searchBar->setTintColor(Palette::theme());
        resize(UIMetrics::kScreenWidth, RegStatisticsController::kHeaderHeight);
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
    }

    // Public because new count texts need a fresh layout even when the block's size, and so
    // resizeEvent, does not change.
    void relayout()
    {
        const int w = width();
        searchBar->setGeometry(0, 0, w, 44);
        counts.place(62, w);
    }

    UISearchBar* searchBar = nullptr;
    StatisticsCounts counts;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        relayout();
    }
};

RegStatisticsController::RegStatisticsController(Member member, QObject* parent)
    : BaseViewController(parent), m_member(std::move(member))
{
}

RegStatisticsController::~RegStatisticsController() = default;

AcademyStatisticsPanel* RegStatisticsController::academyPanel() const { return m_panel; }
// This and the next two are null until viewDidLoad has built the header.
UILabel* RegStatisticsController::newsNumLabel() const { return m_header ? m_header->counts.total() : nullptr; }
UILabel* RegStatisticsController::writedNumLabel() const { return m_header ? m_header->counts.done() : nullptr; }
UILabel* RegStatisticsController::restNumLabel() const { return m_header ? m_header->counts.notDone() : nullptr; }

void RegStatisticsController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_member.title);
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setEstimatedRowHeight(48);
    m_tableView->registerClass<LeaderNewsStuInfoOrangeDetailCell>(kAcademyCellId);
    m_header = new RegStatisticsHeader(m_member);
    m_searchBar = m_header->searchBar;
    m_searchBar->setDelegate(this);
    m_tableView->setTableHeaderView(m_header);
    m_tableView->show();

    m_maskView = ViewUtil::panel(view(), Palette::shade());
    m_maskView->hide();
    // The guarded pointer turns a tap that arrives after this controller is gone into a no-op.
    QPointer<RegStatisticsController> self(this);
    UITapGestureRecognizer::addTo(m_maskView, [self](QWidget*) {
        if (self) self->dismissAcademyStatisticView();
    });

    // Must follow the creation of the mask: the layout checks m_tableView alone before it goes on
    // to use m_maskView.
    viewWillLayoutSubviews();
    getDataFromSever();
}

void RegStatisticsController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    const QRect whole(0, 0, view()->width(), view()->height());
    m_tableView->setGeometry(whole);
    // The header is resized and handed to the table again only on a change of width, so other
    // layout passes leave it alone.
    if (m_header && m_header->width() != whole.width()) {
        m_header->resize(whole.width(), kHeaderHeight);
        m_tableView->setTableHeaderView(m_header);
    }
    m_maskView->setGeometry(whole);
    // An open panel keeps its place against the new size; one that is moving is left alone.
    if (m_panel && m_panelState == PanelState::Open && !m_slide) {
        m_panel->setGeometry(openFrame());
        m_academyDorOrigin = openFrame();
    }
}

QRect RegStatisticsController::openFrame()
{
    // A view 375 wide gives x 48 and width 327; one narrower than the inset gives width 0, not a
    // negative one.
    const int w = view()->width();
    return QRect(kPanelInset, 0, std::max(0, w - kPanelInset), view()->height());
}

QRect RegStatisticsController::closedFrame()
{
    // The same size as the open frame, placed just past the right edge, so a slide between the two
    // changes x alone.
    const int w = view()->width();
    return QRect(w, 0, std::max(0, w - kPanelInset), view()->height());
}

void RegStatisticsController::getDataFromSever()
{
    const qint64 userId = WholeUserInfoService::getInstance().curUserId();
    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    // Without a user record, or without a school in it, the requests go out with school id 0.
    const qint64 schoolId = me && me->userSchoolId ? *me->userSchoolId : 0;
    const ScreenLoad totals(*this, "全校统计");
    WelcomeNewsHttpTool::getRegStdSchoolSum(
        userId, schoolId,
        totals.done([this](const GetregStdSchoolSumResult& result) {
            if (!m_header) return;
            const RegStdSchoolSum& sum = result.regStdSchoolSum;
            // The step holds pointers to members, so the same code reads the pair of counts that
            // belongs to this member's step.
            const RegStatisticsStep& step = m_member.step;
            m_header->counts.total()->setText(QString::number(sum.stdCnt));
            m_header->counts.done()->setText(QString::number(sum.*(step.done)));
            m_header->counts.notDone()->setText(QString::number(sum.*(step.notDone)));
            // The new texts have other widths than the empty labels had.
            m_header->relayout();
            emit totalsLoaded(true);
        }),
        totals.toast([this] { emit totalsLoaded(false); }));

    const ScreenLoad academies(*this, "学院统计");
    WelcomeNewsHttpTool::getRegStdAcademySum(
        userId, schoolId,
        academies.done([this](const GetRegStdAcademySumResult& result) {
            if (!m_tableView) return;
            // A reply without a list counts as an empty one, so the table shows no rows instead of
            // keeping old ones. The signal follows the reload, and its receivers find the new rows
            // in place.
            m_arrayData = result.regStdAcademySum.value_or(QList<RegStdAcademySum>());
            m_tableView->reloadData();
            emit academiesLoaded(true);
        }),
        academies.toast([this] { emit academiesLoaded(false); }));
}

int RegStatisticsController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* RegStatisticsController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderNewsStuInfoOrangeDetailCell>(kAcademyCellId, indexPath);
    if (!cell || indexPath.row < 0 || indexPath.row >= m_arrayData.size()) return cell;
    const RegStdAcademySum& academy = m_arrayData.at(indexPath.row);
    cell->currNameLabel->setText(academy.academyName);
    cell->stuTotalTextLabel->setText(RegStatisticsStep::totalText(academy));
    cell->stuHadNumTextLabel->setText(m_member.step.doneTextOf(academy));
    cell->stuNotNumTextLabel->setText(m_member.step.notDoneTextOf(academy));
    return cell;
}

void RegStatisticsController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Comes before the range check, so the highlight goes away even when the row opens nothing.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_arrayData.size()) return;
    openAcademy(m_arrayData.at(indexPath.row));
}

bool RegStatisticsController::searchBarShouldBeginEditing(UISearchBar*)
{
    // Calling an empty std::function would throw, so a member without a search screen just refuses
    // the focus.
    if (!m_member.makeSearch) return false;
    if (UIViewController* search = m_member.makeSearch()) {
        // Opened with the tab bar hidden, this screen leaves its own flag as it is.
        search->setHidesBottomBarWhenPushed(true);
        showViewController(search, true);
    }
    return false;
}

void RegStatisticsController::openAcademy(const RegStdAcademySum& academy)
{
    if (!m_member.makePanel) return;
    // The panel of an earlier tap plays no further part: it goes now if it is still here.
    stopSlide();
    // stopSlide has dropped the end action that would have removed a panel still sliding out, so
    // the removal happens here. deleteLater leaves the object alive until control is back in the
    // event loop.
    if (m_panel) {
        m_panel->hide();
        m_panel->deleteLater();
    }
    AcademyStatisticsPanel* panel = m_member.makePanel(view());
    if (!panel) return;
    m_panel = panel;
    // Placed off-screen before it is shown, so it does not flash at another position ahead of the
    // slide.
    panel->setGeometry(closedFrame());
    panel->setViewController(this);
    panel->getTheDataWithUserId(WholeUserInfoService::getInstance().curUserId(), academy.academyId);
    QPointer<RegStatisticsController> self(this);
    connect(panel, &AcademyStatisticsPanel::dragStarted, this, [self, panel] {
        // The finger takes the panel: a slide in progress stops where it is.
        if (self && self->m_panel == panel && self->m_panelState == PanelState::Open) self->stopSlide();
    });
    // Moves and releases are filtered by panel here; panGestureMoveTheView and panGestureEnded
    // check the state themselves.
    connect(panel, &AcademyStatisticsPanel::dragMoved, this, [self, panel](double dx) {
        if (self && self->m_panel == panel) self->panGestureMoveTheView(dx);
    });
    connect(panel, &AcademyStatisticsPanel::dragEnded, this, [self, panel] {
        if (self && self->m_panel == panel) self->panGestureEnded();
    });
    panel->show();
    panel->raise();
    showAcademyStatisticView(panel);
}

void RegStatisticsController::showAcademyStatisticView(AcademyStatisticsPanel* panel)
{
    if (!panel) return;
    m_maskView->show();
    // The order of the two raises matters: the mask comes above the table, then the panel above
    // the mask.
    m_maskView->raise();
    panel->raise();
    // Open already holds while the panel is still sliding in, which lets a drag take it over on
    // the way. The slide moves m_panel, so openAcademy stores the panel there before it calls
    // this.
    m_panelState = PanelState::Open;
    slidePanel(openFrame(), {});
    // Drags measure against this frame, not against the panel's position at the moment.
    m_academyDorOrigin = openFrame();
}

void RegStatisticsController::dismissAcademyStatisticView()
{
    m_maskView->hide();
    // A panel already on its way out, for instance after a drag, finishes that slide; the tap just
    // takes the mask away early.
    if (!m_panel || m_panelState == PanelState::Closing) return;
    slideOutAndRemove(false);
}

void RegStatisticsController::slideOutAndRemove(bool hideMaskAfter)
{
    // Set before the slide starts: without animation the end action runs inside slidePanel and
    // sets Closed, which a later assignment would overwrite.
    m_panelState = PanelState::Closing;
    QPointer<AcademyStatisticsPanel> panel = m_panel;
    QPointer<RegStatisticsController> self(this);
    slidePanel(closedFrame(), [self, panel, hideMaskAfter] {
        if (!self) return;
        // Only the panel opened last decides about the mask.
        if (self->m_panel == panel) {
            // After a drag the mask stays until the panel is gone; after a tap on the mask it is
            // hidden already.
            if (hideMaskAfter) self->m_maskView->hide();
            self->m_panelState = PanelState::Closed;
        }
        if (panel) {
            panel->hide();
            panel->deleteLater();
        }
    });
}

void RegStatisticsController::slidePanel(const QRect& to, std::function<void()> done)
{
    stopSlide();
    AcademyStatisticsPanel* panel = m_panel;
    if (!panel) return;
    // With a duration of 0 or less the panel jumps to its goal and the end action runs before this
    // call returns.
    const int ms = UIAnimation::duration(kSlideMs);
    if (ms <= 0) {
        panel->setGeometry(to);
        if (done) done();
        return;
    }
    // The panel is the animation's parent, so deleting the panel ends the animation with it.
    auto* anim = new QPropertyAnimation(panel, "geometry", panel);
    anim->setDuration(ms);
    anim->setStartValue(panel->geometry());
    anim->setEndValue(to);
    anim->setEasingCurve(QEasingCurve::InOutQuad);
    m_slide = anim;
    // Connecting with this as the receiver is what allows stopSlide to cut the end action off
    // through disconnect(this).
    connect(anim, &QPropertyAnimation::finished, this, [done = std::move(done)] {
        if (done) done();
    });
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void RegStatisticsController::stopSlide()
{
    if (m_slide) {
        // Stopped by hand: its end is not reached, so its action does not run.
        m_slide->disconnect(this);
        m_slide->stop();
    }
    // Cleared by hand, since the stopped animation may outlive this call; viewWillLayoutSubviews
    // takes a set m_slide to mean that the panel is moving.
    m_slide = nullptr;
}

void RegStatisticsController::panGestureMoveTheView(double dx)
{
    // Moves that arrive while the panel slides out are ignored, so they cannot pull it off its
    // course.
    if (!m_panel || m_panelState != PanelState::Open) return;
    // dx is added to the panel's present position, so it counts as the step since the last move
    // and not as the whole way from the start.
    const double x = AcademyPanelDrag::follow(m_panel->x(), dx, m_academyDorOrigin.x());
    m_panel->move(int(std::lround(x)), m_panel->y());
}

void RegStatisticsController::panGestureEnded()
{
    if (!m_panel || m_panelState != PanelState::Open) return;
    switch (AcademyPanelDrag::release(m_panel->x(), m_academyDorOrigin.x(), m_academyDorOrigin.width())) {
    case AcademyPanelDrag::Release::SlideOut:
        slideOutAndRemove(true);
        break;
    case AcademyPanelDrag::Release::SnapBack:
        // A slide still running would overwrite the geometry at its next step, so it stops first.
        // The way back is a jump, without animation.
        stopSlide();
        m_panel->setGeometry(m_academyDorOrigin);
        break;
    }
}

#include "moc_RegStatisticsController.cpp"
