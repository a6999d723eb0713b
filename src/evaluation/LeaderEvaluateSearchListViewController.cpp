/*
 * Searches teachers by keyword and opens the course list of the one tapped. The shared search
 * screen supplies the bar, the strip and the table; this class adds a title panel between bar and
 * table, runs the query in search() and fills the rows. Each reply replaces m_arrayData, which is
 * then read by row index for the count, the cells and the tap. Two terms are in play: the query
 * uses the session's term, while m_termId is only carried along to the next screen.
 */
#include "evaluation/LeaderEvaluateSearchListViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "evaluation/LeaderEvaluateSeacherCourseListViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QEvent>

namespace {
constexpr int kTopLineHeight = 1;
constexpr int kSearchTitleHeight = 30;

// Built by a function because the options are needed in the constructor's initialiser list; fields
// not set here keep the defaults of SearchBarScreen.
SearchBarScreen::Options plainScreenOptions()
{
    SearchBarScreen::Options options;
    options.tableStyle = UITableViewStyle::Plain;
    options.kind = BaseViewController::Kind::Plain;
    return options;
}
} // namespace

LeaderEvaluateSearchListViewController::LeaderEvaluateSearchListViewController(QObject* parent)
    : SearchBarScreen(kTopLineHeight, plainScreenOptions(), parent)
{
}

QString LeaderEvaluateSearchListViewController::placeholder() const { return QStringLiteral("学院名/老师名/课程名"); }

void LeaderEvaluateSearchListViewController::viewDidLoad()
{
    // Has to run first: the strip and the table used below belong to the base class.
    SearchBarScreen::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教中心"));
    m_detailTitleBackView = ViewUtil::panel(view(), Palette::background());
    m_detailTitleL = new UILabel(QStringLiteral("搜索结果"), m_detailTitleBackView);
    m_detailTitleL->setTextColor(Palette::textLight());
    m_detailTitleL->setFont(Palette::font(Palette::kFontCaption));
    m_detailTitleBackView->show();
    tableView()->setRowHeight(kRowHeight);
    tableView()->registerClass<LeaderEvaluateSearchListResultTableViewCell>(
        LeaderEvaluateSearchListResultTableViewCell::kIdentifier);
    m_arrayData.clear();
    // The strip and the title panel cover parts of the view, so they are watched separately for
    // eventFilter to see touches on them.
    strip()->installEventFilter(this);
    m_detailTitleBackView->installEventFilter(this);
    // The base class set up its views before the title panel existed, so the layout is run once
    // more to place the panel and move the table below it.
    viewWillLayoutSubviews();
}

void LeaderEvaluateSearchListViewController::viewWillLayoutSubviews()
{
    SearchBarScreen::viewWillLayoutSubviews();
    // The base class may lay out before viewDidLoad has created the panel; until then its own
    // arrangement stands.
    if (!m_detailTitleBackView) return;
    // The title of the results between the bar and the table.
    const int width = view()->width();
    // Works downwards from the top: the panel starts at 1 + kBarHeight and, being 30 high, puts
    // the table at 31 + kBarHeight.
    int y = kTopLineHeight + kBarHeight;
    m_detailTitleBackView->setGeometry(0, y, width, kSearchTitleHeight);
    m_detailTitleL->setGeometry(Palette::kMargin, 0, width - 2 * Palette::kMargin, kSearchTitleHeight);
    y += kSearchTitleHeight;
    // Set after the base class call so that this frame is the one that stays. A view lower than y
    // would give a negative height, which qMax turns into 0.
    tableView()->setGeometry(0, y, width, qMax(0, view()->height() - y));
}

bool LeaderEvaluateSearchListViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A touch on the background (not on a row or a control) brings the keyboard back.
    if (event->type() == QEvent::MouseButtonPress && searchBar() &&
        (watched == view() || watched == strip() || watched == m_detailTitleBackView)) {
        searchBar()->becomeFirstResponder();
    }
    // The event is passed on even after the bar has taken the focus, so the handling in the base
    // class still takes place.
    return SearchBarScreen::eventFilter(watched, event);
}

void LeaderEvaluateSearchListViewController::searchBarTextDidBeginEditing(UISearchBar* searchBar)
{
    // Removes the hint as soon as editing starts, so an empty bar with the focus shows no text.
    searchBar->setPlaceholder(QString());
}

void LeaderEvaluateSearchListViewController::search(const QString& typed)
{
    const ScreenLoad load(*this, "搜索结果");
    EvluateTeachServiceTool::leaderGetEvaTchListByKeywordsWithKeywords(
        typed, EvaluationScreens::sessionTermId(), EvaluationScreens::sessionUserId(),
        load.done([this](const TchKeyWordSearchList& reply) {
            // A missing list and an empty one are treated alike: the old matches go, the table is
            // reloaded, and only then does the alert appear over the empty table.
            m_arrayData = reply.tchList.value_or(QList<TchKeyWordSearchDetail>());
            tableView()->reloadData();
            if (m_arrayData.isEmpty()) AlertUtil::alert(QStringLiteral("没有搜索到匹配的数据"), this);
        }),
        load.alertThenLeave([this] {
            // The list and the table are emptied together; clearing the list alone would leave the
            // table counting on rows for which at() has no entry.
            m_arrayData.clear();
            tableView()->reloadData();
        }));
}

int LeaderEvaluateSearchListViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* LeaderEvaluateSearchListViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderEvaluateSearchListResultTableViewCell>(
        LeaderEvaluateSearchListResultTableViewCell::kIdentifier, indexPath);
    const TchKeyWordSearchDetail& row = m_arrayData.at(indexPath.row);
    cell->courseNameL()->setText(row.courseNames.value_or(QString()));
    cell->academyL()->setText(row.orgName.value_or(QString()));
    cell->teacherNameL()->setText(row.staffName.value_or(QString()));
    return cell;
}

void LeaderEvaluateSearchListViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Comes before the checks below, so the keyboard goes away even when the tap leads nowhere.
    searchBar()->resignFirstResponder();
    if (indexPath.row < 0 || indexPath.row >= m_arrayData.size() || !navigationController()) return;
    const TchKeyWordSearchDetail& row = m_arrayData.at(indexPath.row);
    auto* courses = new LeaderEvaluateSeacherCourseListViewController;
    // All three values are set before the screen is shown, because the course list sends its
    // request from viewDidLoad. The term goes from here through that screen to the evaluations,
    // and the academy becomes the third line of each course row.
    courses->setTermId(m_termId);
    // A record without a staff id still opens the list, which then asks for id 0.
    courses->setStaffId(row.staffId.value_or(0));
    courses->setAcademyName(row.orgName.value_or(QString()));
    setHidesBottomBarWhenPushed(true);
    showViewController(courses, true);
}

#include "moc_LeaderEvaluateSearchListViewController.cpp"
