#include "evaluation/LeaderEvaluateSearchListViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "evaluation/LeaderEvaluateSeacherCourseListViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/SearchBarScreen.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QEvent>

namespace {
constexpr int kSearchBarHeight = 44;
constexpr int kSearchTitleHeight = 30;
} // namespace

LeaderEvaluateSearchListViewController::LeaderEvaluateSearchListViewController(QObject* parent) : UIViewController(parent) {}

void LeaderEvaluateSearchListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教中心"));
    setSearchBar();
    m_detailTitleBackView = ViewUtil::panel(view(), Palette::background());
    m_detailTitleL = new UILabel(QStringLiteral("搜索结果"), m_detailTitleBackView);
    m_detailTitleL->setTextColor(Palette::textLight());
    m_detailTitleL->setFont(Palette::font(Palette::kFontCaption));
    m_detailTitleBackView->show();
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<LeaderEvaluateSearchListResultTableViewCell>(
        LeaderEvaluateSearchListResultTableViewCell::kIdentifier);
    m_arrayData.clear();
    m_searchBackView->installEventFilter(this);
    m_detailTitleBackView->installEventFilter(this);
    viewWillLayoutSubviews();
}

void LeaderEvaluateSearchListViewController::setSearchBar()
{
    m_searchBackView = ViewUtil::panel(view(), Palette::background());
    m_topLine = ViewUtil::panel(m_searchBackView, Palette::background());
    m_mySearchBar = new UISearchBar(m_searchBackView);
    m_mySearchBar->setTintColor(Palette::theme());
    m_mySearchBar->setPlaceholder(QStringLiteral("学院名/老师名/课程名"));
    m_mySearchBar->setDelegate(this);
    m_mySearchBar->setBarTintColor(Palette::background());
    m_mySearchBar->setShowsCancelButton(true, true);
    m_searchBackView->show();
}

void LeaderEvaluateSearchListViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    if (m_mySearchBar) m_mySearchBar->becomeFirstResponder();
}

void LeaderEvaluateSearchListViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (!m_myTableView) return;
    const int width = view()->width();
    m_searchBackView->setGeometry(0, 0, width, 1 + kSearchBarHeight);
    m_topLine->setGeometry(0, 0, width, 1);
    m_mySearchBar->setGeometry(0, 1, width, kSearchBarHeight);
    int y = m_searchBackView->height();
    m_detailTitleBackView->setGeometry(0, y, width, kSearchTitleHeight);
    m_detailTitleL->setGeometry(Palette::kMargin, 0, width - 2 * Palette::kMargin, kSearchTitleHeight);
    y += kSearchTitleHeight;
    m_myTableView->setGeometry(0, y, width, qMax(0, view()->height() - y));
}

bool LeaderEvaluateSearchListViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A touch on the background (not on a row or a control) brings the keyboard back.
    if (event->type() == QEvent::MouseButtonPress && m_mySearchBar &&
        (watched == view() || watched == m_searchBackView || watched == m_detailTitleBackView)) {
        m_mySearchBar->becomeFirstResponder();
    }
    return UIViewController::eventFilter(watched, event);
}

void LeaderEvaluateSearchListViewController::searchBarTextDidBeginEditing(UISearchBar* searchBar)
{
    searchBar->setPlaceholder(QString());
}

void LeaderEvaluateSearchListViewController::searchBarSearchButtonClicked(UISearchBar* searchBar)
{
    searchBar->resignFirstResponder();
    const ScreenLoad load(this);
    EvluateTeachServiceTool::leaderGetEvaTchListByKeywordsWithKeywords(
        searchBar->text(), EvaluationScreens::sessionTermId(), EvaluationScreens::sessionUserId(),
        load.done([this](const TchKeyWordSearchList& reply) {
            m_arrayData = reply.tchList.value_or(QList<TchKeyWordSearchDetail>());
            m_myTableView->reloadData();
            if (m_arrayData.isEmpty()) AlertUtil::alert(QStringLiteral("没有搜索到匹配的数据"), this);
        }),
        load.alertThenLeave([this] {
            m_arrayData.clear();
            m_myTableView->reloadData();
        }));
}

void LeaderEvaluateSearchListViewController::searchBarCancelButtonClicked(UISearchBar*)
{
    SearchBarScreen::closeSearch(this);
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
    m_mySearchBar->resignFirstResponder();
    if (indexPath.row < 0 || indexPath.row >= m_arrayData.size() || !navigationController()) return;
    const TchKeyWordSearchDetail& row = m_arrayData.at(indexPath.row);
    auto* courses = new LeaderEvaluateSeacherCourseListViewController;
    courses->setTermId(m_termId);
    courses->setStaffId(row.staffId.value_or(0));
    courses->setAcademyName(row.orgName.value_or(QString()));
    setHidesBottomBarWhenPushed(true);
    showViewController(courses, true);
}

#include "moc_LeaderEvaluateSearchListViewController.cpp"
