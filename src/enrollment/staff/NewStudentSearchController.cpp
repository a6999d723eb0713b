#include "enrollment/staff/NewStudentSearchController.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/LeaderNewsStuDetailInfoCell.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

NewStudentSearchController::NewStudentSearchController(NewStudentListController::Member member, QObject* parent)
    : BaseViewController(parent), m_member(std::move(member))
{
    setHidesBottomBarWhenPushed(true);
}

void NewStudentSearchController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Qt::white);
    m_strip = ViewUtil::panel(view(), Palette::background());
    m_strip->show();

    auto* bar = new UISearchBar(view());
    bar->setTintColor(Palette::theme());
    bar->setPlaceholder(QStringLiteral("请输入学号或者身份证号"));
    bar->setBarTintColor(Palette::background());   // flat: the colour alone
    bar->setShowsCancelButton(true, true);
    bar->setDelegate(this);
    bar->show();
    m_searchBar = bar;

    auto* table = new UITableView(UITableViewStyle::Grouped, view());
    table->setDataSource(this);
    table->setDelegate(this);
    table->registerClass<LeaderNewsStuDetailInfoCell>(m_member.reuseIdentifier);
    table->show();
    m_tableView = table;

    setTitle(QStringLiteral("搜索结果"));
    viewWillLayoutSubviews();
}

void NewStudentSearchController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    const int w = view()->width();
    m_strip->setGeometry(0, 0, w, kStripHeight);
    m_searchBar->setGeometry(0, kStripHeight, w, kBarHeight);
    const int top = kStripHeight + kBarHeight;
    m_tableView->setGeometry(0, top, w, qMax(0, view()->height() - top));
}

void NewStudentSearchController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_searchBar) m_searchBar->becomeFirstResponder();
}

void NewStudentSearchController::searchBarSearchButtonClicked(UISearchBar* searchBar)
{
    searchBar->resignFirstResponder();
    search(searchBar->text());
}

void NewStudentSearchController::search(const QString& typed)
{
    // The rows of an earlier search go before anything else, so none stays tappable whatever
    // this search's outcome.
    m_searchResult = QList<RegStdInfo>();
    if (m_tableView) m_tableView->reloadData();
    ProgressHUD* hud = ProgressHUD::HUDForView(view());
    if (!hud || !hud->isShowing()) hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<ProgressHUD> hudGuard(hud);
    QPointer<NewStudentSearchController> self(this);
    const quint64 run = ++m_searchRun;
    // Matching is the server's: the text goes as typed, neither trimmed nor checked.
    WelcomeNewsHttpTool::getStdListByIdNumberOrStdCd(
        typed,
        [self, hudGuard, run](const GetRegStdListResult& result) {
            if (!self || run != self->m_searchRun) return;
            self->m_searchResult = result.stdRegList.value_or(QList<RegStdInfo>());
            if (hudGuard) hudGuard->hideAnimated(true);
            if (self->m_searchResult->isEmpty()) AlertUtil::alert(QStringLiteral("没有搜索到结果"), self);
            if (self->m_tableView) self->m_tableView->reloadData();
            emit self->searchFinished(true);
        },
        [self, hudGuard, run](qint64, const QString& message) {
            if (!self || run != self->m_searchRun) return;
            if (hudGuard) hudGuard->showFailure(message);
            emit self->searchFinished(false);
        });
}

void NewStudentSearchController::searchBarCancelButtonClicked(UISearchBar*)
{
    if (UINavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
        popIfOnTop();
    } else {
        dismissViewControllerAnimated(true);
    }
}

int NewStudentSearchController::numberOfRowsInSection(UITableView*, int)
{
    return m_searchResult ? int(m_searchResult->size()) : 0;
}

UITableViewCell* NewStudentSearchController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderNewsStuDetailInfoCell>(m_member.reuseIdentifier, indexPath);
    if (m_searchResult && indexPath.row >= 0 && indexPath.row < m_searchResult->size())
        cell->setStudent(m_searchResult->at(indexPath.row), m_member.step);
    return cell;
}

double NewStudentSearchController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return LeaderNewsStuDetailInfoCell::kRowHeight;
}

void NewStudentSearchController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!m_searchResult || indexPath.row < 0 || indexPath.row >= m_searchResult->size()) return;
    openNewStudent(this, m_searchResult->at(indexPath.row), m_member.step, m_member.makeTarget);
}

#include "moc_NewStudentSearchController.cpp"
