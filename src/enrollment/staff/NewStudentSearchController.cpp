#include "enrollment/staff/NewStudentSearchController.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/LeaderNewsStuDetailInfoCell.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"

NewStudentSearchController::NewStudentSearchController(NewStudentListController::Member member, QObject* parent)
    : SearchBarScreen(kStripHeight, parent), m_member(std::move(member))
{
}

void NewStudentSearchController::viewDidLoad()
{
    SearchBarScreen::viewDidLoad();
    tableView()->registerClass<LeaderNewsStuDetailInfoCell>(m_member.reuseIdentifier);
    setTitle(QStringLiteral("搜索结果"));
}

void NewStudentSearchController::search(const QString& typed)
{
    // The rows of an earlier search go before anything else, so none stays tappable whatever
    // this search's outcome.
    m_searchResult = QList<RegStdInfo>();
    tableView()->reloadData();
    // One spinner however often the search key is pressed; only the latest search answers,
    // and what it answers while a student's page stands over the list waits for the list.
    ScreenLoad load(*this, "搜索结果", ScreenLoad::Overlay::Shared);
    load.newestRunOnly();
    // Matching is the server's: the text goes as typed, neither trimmed nor checked.
    WelcomeNewsHttpTool::getStdListByIdNumberOrStdCd(
        typed,
        load.done([this](const GetRegStdListResult& result) {
            m_searchResult = result.stdRegList.value_or(QList<RegStdInfo>());
            if (m_searchResult->isEmpty()) AlertUtil::alert(QStringLiteral("没有搜索到结果"), this);
            tableView()->reloadData();
            emit searchFinished(true);
        }),
        load.toast([this] { emit searchFinished(false); }));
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
