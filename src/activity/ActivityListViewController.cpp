/*
 * Runs two tabbed activity lists for either a student or a staff member. Each tab pairs a table
 * with a pager, and the pager's fetch function, built by fetchWith, binds the matching service
 * call to the session's ids. This controller is data source and delegate of both tables, so the
 * row methods first ask pagerOf which list they serve. viewDidLoad builds the strip, then the
 * pagers, then the tables, and loads only the left tab; the right one waits for its first press.
 */
#include "activity/ActivityListViewController.h"

#include "activity/ActivityDetailViewController.h"
#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityPager.h"
#include "activity/ActivityRows.h"
#include "activity/ActivitySession.h"
#include "activity/StuActivityDetailViewController.h"
#include "activity/StuActivityRecDetailViewContoller.h"
#include "activity/TchActivityListTableViewCell.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UITabStrip.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
// Together these put the top of both tables at y = 45.
constexpr int kTabHeight = 42;
constexpr int kStripHeight = 3;

using Tool = ActivityFromServiceHttpTool;
using PageCall = void (*)(qint64, qint64, qint64, qint64, Tool::Success<SchActivityAllPageList>, Tool::Failure);

// A page request of one tab: who asks (the student record or the user) and the term, read
// anew each time; nothing is sent when the session lacks either.
ActivityPager::Fetch fetchWith(PageCall call, bool student)
{
    return [call, student](int page, ActivityPager::Ok ok, ActivityPager::Fail fail) {
        const auto who = student ? ActivitySession::stdId() : ActivitySession::userId();
        const auto termId = ActivitySession::termId();
        // Returning false reports that no request went out, so neither ok nor fail will follow for
        // this page.
        if (!who || !termId) return false;
        // A reply without a rows field is passed on as an empty page and not as a failure.
        call(*who, *termId, page, ActivityPaging::kPageSize,
             [ok](const SchActivityAllPageList& reply) { ok(reply.rows.value_or(QList<RowsDetail>())); },
             [fail](qint64 code, const QString& message) { fail(code, message); });
        return true;
    };
}
} // namespace

ActivityListViewController::ActivityListViewController(Side side, QObject* parent)
    : UIViewController(parent), m_side(side)
{
}

void ActivityListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The controller may be shown without a navigation controller, in which case there is no bar
    // to adjust.
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    setHidesBottomBarWhenPushed(true);
    ViewUtil::setBackgroundColor(view(), m_side == Side::Student ? Palette::panel() : Palette::background());
    setTitleViewAndLeftView();

    // The tab not chosen has a black title; the mark is half the width, on a three-point strip.
    UITabStripLook look = ViewUtil::tabStripWithRowAndLine(kTabHeight, kStripHeight);
    look.titleColor = Qt::black;
    m_strip = new UITabStrip({QStringLiteral("全部活动"), QStringLiteral("我的活动")}, look, view());
    // Tab 0 is the left list; any other index is taken as the right one.
    connect(m_strip, &UITabStrip::tabTapped, this, [this](int tab) {
        if (tab == 0) clickedButtonWithSchoolAction();
        else clickedButtonWithMyAction();
    });
    QPointer<ActivityListViewController> self(this);

    // Both pagers must exist before the tables, because makeTable compares its argument with
    // m_minePager to tell which tab it is building.
    m_allPager = makePager(false);
    m_minePager = makePager(true);
    m_schoolTableView = makeTable(m_allPager);
    m_myTableView = makeTable(m_minePager);
    // makeTable ends by showing its table, so the right one has to be hidden after it is made, or
    // it would cover the left.
    m_myTableView->hide();
    place();
    m_allPager->firstLoad();

    if (m_side == Side::Student) {
        auto* history = new UIBarButtonItem(QStringLiteral("历史"), [self] {
            if (self) self->openHistory();
        });
        history->setTintColor(Qt::white);
        navigationItem()->setRightBarButtonItem(history);
    }
}

void ActivityListViewController::setTitleViewAndLeftView()
{
    QPointer<ActivityListViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(QStringLiteral("活动列表"));
}

// This and the next two accessors give null until viewDidLoad has built the strip.
UIButton* ActivityListViewController::schoolBut() const { return m_strip ? m_strip->button(0) : nullptr; }

UIButton* ActivityListViewController::myBut() const { return m_strip ? m_strip->button(1) : nullptr; }

QWidget* ActivityListViewController::lineOnT() const { return m_strip ? m_strip->mark() : nullptr; }

ActivityPager* ActivityListViewController::makePager(bool mine)
{
    const bool student = m_side == Side::Student;
    // Side and tab together pick one of four calls: staff with mine set gives
    // getActivityForSchoolMyWithUserId. The same student flag goes to fetchWith, which keeps the
    // id and the call in step; otherwise a user id could be sent as "stdId".
    PageCall call = student ? (mine ? &Tool::getActivityForStdMyWithStdId : &Tool::getActivityForStdAllWithStdId)
                            : (mine ? &Tool::getActivityForSchoolMyWithUserId : &Tool::getActivityForSchoolAllWithUserId);
    return new ActivityPager(fetchWith(call, student), ActivityPaging::kRules, {}, this);
}

UITableView* ActivityListViewController::makeTable(ActivityPager* pager)
{
    auto* table = new UITableView(UITableViewStyle::Plain, view());
    if (m_side == Side::Student) {
        table->setBackgroundColor(Palette::panel());
        table->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
        table->setSeparatorColor(Palette::separator());
        table->setEstimatedRowHeight(80);
    } else {
        table->setBackgroundColor(Palette::background());
        table->setEstimatedRowHeight(48);
    }
    // Rows take their height from their content; the 80 or 48 set above is only an estimate used
    // until a row is measured.
    table->setRowHeight(UITableViewAutomaticDimension);
    table->registerClass<TchActivityListTableViewCell>(ActivityRows::kCellId);
    table->setDataSource(this);
    table->setDelegate(this);
    const bool mine = pager == m_minePager;
    PagerControls::Look look;
    // Only the staff's own tab loads under the overlay; a failed load says nothing.
    look.firstOverlay = m_side == Side::Staff && mine;
    look.firstFailure = PagerControls::Failure::Quiet;
    look.emptyAlert = kEmptyText;
    // On a refresh, the empty alert is enabled for the student's left tab alone; the other three
    // combinations leave it off.
    look.emptyAlertOnRefresh = m_side == Side::Student && !mine;
    new PagerControls(pager, this, table, look);
    // The table keeps these closures while the pager belongs to the controller, so they hold a
    // QPointer and do nothing once the pager is gone.
    QPointer<ActivityPager> p(pager);
    table->setRefreshHeader([p] {
        if (p) p->refresh();
    });
    table->setLoadMoreFooter([p] {
        if (p) p->loadMore();
    });
    table->show();
    return table;
}

void ActivityListViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    place();
}

void ActivityListViewController::place()
{
    // Layout can run before viewDidLoad has created the strip; there is nothing to position then.
    if (!m_strip) return;
    const int width = view()->width();
    m_strip->setGeometry(0, 0, width, kTabHeight + kStripHeight);
    // The height is held at zero or above for very small views: 600 leaves 555 for the lists,
    // while 30 would give -15 and becomes 0.
    const QRect lists(0, kTabHeight + kStripHeight, width, qMax(0, view()->height() - kTabHeight - kStripHeight));
    if (m_schoolTableView) m_schoolTableView->setGeometry(lists);
    if (m_myTableView) m_myTableView->setGeometry(lists);
}

// Moves the strip's selection only; it neither switches tables nor loads. It needs the strip, so
// it may be called only after viewDidLoad.
void ActivityListViewController::showLeftLine() { m_strip->setSelectedIndex(0, true); }

void ActivityListViewController::showRightLine() { m_strip->setSelectedIndex(1, true); }

void ActivityListViewController::clickedButtonWithSchoolAction()
{
    // Each press asks for the first page again, and the reload at the end redraws the table from
    // the rows the pager holds at that moment.
    showLeftLine();
    m_allPager->firstLoad();
    m_myTableView->hide();
    m_schoolTableView->show();
    m_schoolTableView->reloadData();
}

void ActivityListViewController::clickedButtonWithMyAction()
{
    // The student's branch swaps the tables before it starts loading and returns early, so the
    // extra refresh and the explicit reload below apply to staff only.
    if (m_side == Side::Student) {
        m_schoolTableView->hide();
        m_myTableView->show();
        showRightLine();
        m_minePager->firstLoad();
        return;
    }
    m_minePager->firstLoad();
    m_minePager->refresh();
    showRightLine();
    m_myTableView->show();
    m_myTableView->reloadData();
    m_schoolTableView->hide();
}

ActivityPager* ActivityListViewController::pagerOf(UITableView* tableView) const
{
    // Any table other than the stored right one resolves to the left tab's pager.
    return tableView == m_myTableView ? m_minePager : m_allPager;
}

int ActivityListViewController::numberOfRowsInSection(UITableView* tableView, int)
{
    ActivityPager* pager = pagerOf(tableView);
    // The section is ignored, as each table shows one flat list; without a pager the table is
    // simply empty.
    return pager ? int(pager->rows().size()) : 0;
}

UITableViewCell* ActivityListViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TchActivityListTableViewCell>(ActivityRows::kCellId, indexPath);
    // The row is read from the same pager that supplied the count, so the index is valid as long
    // as the table is reloaded whenever the pager's rows change.
    ActivityRows::fill(cell, pagerOf(tableView)->rows().at(indexPath.row), true);
    return cell;
}

void ActivityListViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const ActivityPager::Rows& rows = pagerOf(tableView)->rows();
    // The rows may have changed since the table was drawn: if 20 were shown and 3 remain, a tap on
    // row 10 is ignored instead of reading past the end.
    if (indexPath.row < 0 || indexPath.row >= rows.size() || !navigationController()) return;
    const RowsDetail& row = rows.at(indexPath.row);
    if (m_side == Side::Student) {
        auto* detail = new StuActivityDetailViewController;
        // The student's screen receives just the id, with 0 for a row that has none, while the
        // staff screen below takes its own copy of the whole row and does not depend on the
        // pager's list afterwards.
        detail->setActivityId(row.activityId.value_or(0));
        // Which table was tapped decides this, so the same activity opens with the sign button
        // from the right tab and without it from the left.
        detail->setShowSignBtn(tableView == m_myTableView);
        showViewController(detail, true);
    } else {
        auto* detail = new ActivityDetailViewController;
        detail->setActivityDetailModel(row);
        showViewController(detail, true);
    }
}

void ActivityListViewController::openHistory()
{
    // Tested first so that no history screen is created when there is no navigation controller.
    if (!navigationController()) return;
    setHidesBottomBarWhenPushed(true);
    showViewController(new StuActivityRecDetailViewContoller, true);
}

#include "moc_ActivityListViewController.cpp"

#include <QPointer>
