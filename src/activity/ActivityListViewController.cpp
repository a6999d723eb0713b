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
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QEasingCurve>
#include <QPropertyAnimation>

namespace {
constexpr int kTabHeight = 42;
constexpr int kStripHeight = 3;
constexpr int kLineHeight = 2;
constexpr int kLineSlideMs = 200;

using Tool = ActivityFromServiceHttpTool;
using PageCall = void (*)(qint64, qint64, qint64, qint64, Tool::Success<SchActivityAllPageList>, Tool::Failure);

// A page request of one tab: who asks (the student record or the user) and the term, read
// anew each time; nothing is sent when the session lacks either.
ActivityPager::Fetch fetchWith(PageCall call, bool student)
{
    return [call, student](int page, ActivityPager::Ok ok, ActivityPager::Fail fail) {
        const auto who = student ? ActivitySession::stdId() : ActivitySession::userId();
        const auto termId = ActivitySession::termId();
        if (!who || !termId) return false;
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
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    setHidesBottomBarWhenPushed(true);
    ViewUtil::setBackgroundColor(view(), m_side == Side::Student ? Palette::panel() : Palette::background());
    setTitleViewAndLeftView();

    m_butBackView = new QWidget(view());
    ViewUtil::setBackgroundColor(m_butBackView, Palette::panel());
    m_schoolBut = new UIButton(QStringLiteral("全部活动"), m_butBackView);
    m_myBut = new UIButton(QStringLiteral("我的活动"), m_butBackView);
    for (UIButton* b : {m_schoolBut, m_myBut}) b->setTitleFont(Palette::font(Palette::kFontBody));
    QPointer<ActivityListViewController> self(this);
    m_schoolBut->addTarget(this, [self] {
        if (self) self->clickedButtonWithSchoolAction();
    });
    m_myBut->addTarget(this, [self] {
        if (self) self->clickedButtonWithMyAction();
    });
    m_lineBackView = new QWidget(view());
    m_butBackView->show();
    m_lineBackView->show();
    showLineOnTab();

    m_allPager = makePager(false);
    m_minePager = makePager(true);
    m_schoolTableView = makeTable(m_allPager);
    m_myTableView = makeTable(m_minePager);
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

void ActivityListViewController::showLineOnTab()
{
    m_schoolBut->setBackgroundColor(Palette::panel());
    m_myBut->setBackgroundColor(Palette::panel());
    m_schoolBut->setTitleColor(Palette::theme());
    m_myBut->setTitleColor(Qt::black);
    ViewUtil::setBackgroundColor(m_lineBackView, Palette::panelSeparator());
    m_lineOnT = new QWidget(m_lineBackView);
    ViewUtil::setBackgroundColor(m_lineOnT, Palette::theme());
    m_lineOnT->show();
    m_lineFraction = 0.25;
}

ActivityPager* ActivityListViewController::makePager(bool mine)
{
    const bool student = m_side == Side::Student;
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
    look.emptyAlertOnRefresh = m_side == Side::Student && !mine;
    new PagerControls(pager, this, table, look);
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
    if (!m_butBackView) return;
    const int width = view()->width();
    m_butBackView->setGeometry(0, 0, width, kTabHeight);
    m_schoolBut->setGeometry(0, 0, width / 2, kTabHeight);
    m_myBut->setGeometry(width / 2, 0, width - width / 2, kTabHeight);
    m_lineBackView->setGeometry(0, kTabHeight, width, kStripHeight);
    m_lineOnT->setGeometry(int(width * m_lineFraction) - width / 4, kStripHeight - kLineHeight, width / 2, kLineHeight);
    const QRect lists(0, kTabHeight + kStripHeight, width, qMax(0, view()->height() - kTabHeight - kStripHeight));
    if (m_schoolTableView) m_schoolTableView->setGeometry(lists);
    if (m_myTableView) m_myTableView->setGeometry(lists);
}

void ActivityListViewController::showLeftLine()
{
    m_schoolBut->setTitleColor(Palette::theme());
    m_myBut->setTitleColor(Qt::black);
    if (m_side == Side::Staff) {
        m_schoolBut->setBackgroundColor(Palette::panel());
        m_myBut->setBackgroundColor(Palette::panel());
    }
    moveLine(0.25);
}

void ActivityListViewController::showRightLine()
{
    m_myBut->setTitleColor(Palette::theme());
    m_schoolBut->setTitleColor(Qt::black);
    if (m_side == Side::Staff) {
        m_schoolBut->setBackgroundColor(Palette::panel());
        m_myBut->setBackgroundColor(Palette::panel());
    }
    moveLine(0.75);
}

void ActivityListViewController::moveLine(double fraction)
{
    m_lineFraction = fraction;
    const int width = m_lineBackView->width();
    const QPoint to(int(width * fraction) - m_lineOnT->width() / 2, m_lineOnT->y());
    const int ms = UIAnimation::duration(kLineSlideMs);
    if (ms <= 0) {
        m_lineOnT->move(to);
        return;
    }
    auto* slide = new QPropertyAnimation(m_lineOnT, "pos", m_lineOnT);
    slide->setDuration(ms);
    slide->setStartValue(m_lineOnT->pos());
    slide->setEndValue(to);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ActivityListViewController::clickedButtonWithSchoolAction()
{
    showLeftLine();
    m_allPager->firstLoad();
    m_myTableView->hide();
    m_schoolTableView->show();
    m_schoolTableView->reloadData();
}

void ActivityListViewController::clickedButtonWithMyAction()
{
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
    return tableView == m_myTableView ? m_minePager : m_allPager;
}

int ActivityListViewController::numberOfRowsInSection(UITableView* tableView, int)
{
    ActivityPager* pager = pagerOf(tableView);
    return pager ? int(pager->rows().size()) : 0;
}

UITableViewCell* ActivityListViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TchActivityListTableViewCell>(ActivityRows::kCellId, indexPath);
    ActivityRows::fill(cell, pagerOf(tableView)->rows().at(indexPath.row), true);
    return cell;
}

void ActivityListViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    const ActivityPager::Rows& rows = pagerOf(tableView)->rows();
    if (indexPath.row < 0 || indexPath.row >= rows.size() || !navigationController()) return;
    const RowsDetail& row = rows.at(indexPath.row);
    if (m_side == Side::Student) {
        auto* detail = new StuActivityDetailViewController;
        detail->setActivityId(row.activityId.value_or(0));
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
    if (!navigationController()) return;
    setHidesBottomBarWhenPushed(true);
    showViewController(new StuActivityRecDetailViewContoller, true);
}

#include "moc_ActivityListViewController.cpp"

#include <QPointer>
