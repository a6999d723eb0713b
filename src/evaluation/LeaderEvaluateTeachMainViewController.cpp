/*
 * Shows two rankings in one table, with a tab strip choosing which of them supplies the rows.
 * viewDidLoad builds the strip and the table, selects the left tab and starts one load that fills
 * both lists. The strip's selected index is the only record of the choice: arrayData reads it, and
 * the row count, the cells and the button handler all go through arrayData. Any change of tab or
 * list must therefore be followed by a reload, or the rows on screen no longer match the data.
 */
#include "evaluation/LeaderEvaluateTeachMainViewController.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateSearchListViewController.h"
#include "evaluation/LeaderEvaluateTeachInfoDetailViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UITabStrip.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
constexpr int kRankLineHeight = 3;
} // namespace

LeaderEvaluateTeachMainViewController::LeaderEvaluateTeachMainViewController(QObject* parent) : UIViewController(parent) {}

void LeaderEvaluateTeachMainViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教中心"));
    QPointer<LeaderEvaluateTeachMainViewController> self(this);
    // The action holds a QPointer, so a tap that arrives after this screen is gone does nothing.
    auto* search = new UIBarButtonItem(QStringLiteral("搜索"), [self] {
        if (self) self->openSearch();
    });
    search->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(search);

    m_strip = new UITabStrip({QStringLiteral("好评前十"), QStringLiteral("差评前十")},
                             ViewUtil::tabStripWithLine(kRankLineHeight), view());
    // Passing this as the context object ends the connection when the screen is destroyed, which
    // makes the plain capture of this sound.
    connect(m_strip, &UITabStrip::tabTapped, this, [this](int tab) {
        if (tab == 0) clickLeftButtonAction();
        else clickRightButtonAction();
    });

    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);

    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<LeaderCheckEvaluateTeachMainTableViewCell>(
        LeaderCheckEvaluateTeachMainTableViewCell::kIdentifier);
    // Called by hand so the strip and the table have their frames before the tab is selected and
    // data arrives.
    viewWillLayoutSubviews();
    selectTab(true);
    loadRankings();
}

void LeaderEvaluateTeachMainViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The strip is made in viewDidLoad; until then there is nothing to place.
    if (!m_strip) return;
    const int width = view()->width();
    const int top = m_strip->barHeight();
    m_strip->setGeometry(0, 0, width, top);
    // The table takes what the strip leaves; qMax stops the height going negative while the view
    // is still shorter than the strip.
    m_myTableView->setGeometry(0, top, width, qMax(0, view()->height() - top));
}

UIButton* LeaderEvaluateTeachMainViewController::leftButton() const { return m_strip ? m_strip->button(0) : nullptr; }

UIButton* LeaderEvaluateTeachMainViewController::rightButton() const { return m_strip ? m_strip->button(1) : nullptr; }

QWidget* LeaderEvaluateTeachMainViewController::lineOnT() const { return m_strip ? m_strip->mark() : nullptr; }

void LeaderEvaluateTeachMainViewController::selectTab(bool left) { m_strip->setSelectedIndex(left ? 0 : 1, true); }

const QList<LeaderRankOrderDetail>& LeaderEvaluateTeachMainViewController::arrayData() const
{
    // Before the strip exists, and for any index other than 1, the left list is the answer, so
    // callers always get a valid reference.
    return m_strip && m_strip->selectedIndex() == 1 ? m_arrayRightData : m_arrayLeftData;
}

void LeaderEvaluateTeachMainViewController::clickLeftButtonAction()
{
    // The tab is switched before the reload because the reload reads its rows through arrayData,
    // which follows the strip. Starting from the top drops the scroll position of the other list.
    selectTab(true);
    m_myTableView->reloadDataFromTop();
}

void LeaderEvaluateTeachMainViewController::clickRightButtonAction()
{
    selectTab(false);
    m_myTableView->reloadDataFromTop();
}

void LeaderEvaluateTeachMainViewController::loadRankings()
{
    const ScreenLoad load(*this, "评教排名");
    EvluateTeachServiceTool::leaderGetEvaRankFromServiceWith(
        EvaluationScreens::sessionUserId(),
        load.done([this](const LeaderEvaRankList& reply) {
            // Both lists are replaced before the reload, and a list missing from the reply becomes
            // empty, so rows of an earlier load can't linger.
            m_arrayLeftData = reply.top10.value_or(QList<LeaderRankOrderDetail>());
            m_arrayRightData = reply.bottom10.value_or(QList<LeaderRankOrderDetail>());
            // The rows follow the chosen tab, which a tap may have switched meanwhile.
            m_myTableView->reloadData();
            // Only the left list is tested: an empty right list with a filled left one raises no
            // alert.
            if (m_arrayLeftData.isEmpty()) AlertUtil::alert(QStringLiteral("没有获取到数据"), this);
        }),
        load.toast());
}

int LeaderEvaluateTeachMainViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(arrayData().size());
}

UITableViewCell* LeaderEvaluateTeachMainViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                             const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderCheckEvaluateTeachMainTableViewCell>(
        LeaderCheckEvaluateTeachMainTableViewCell::kIdentifier, indexPath);
    // at() needs a valid index, which holds as long as the table was reloaded after the last
    // change of list, since numberOfRowsInSection counts the same list.
    const LeaderRankOrderDetail& row = arrayData().at(indexPath.row);
    // Each optional field falls back to an empty string, so a reused cell doesn't keep the text of
    // another row.
    cell->currentNameL()->setText(row.courseName.value_or(QString()));
    cell->scoreNumTextL()->setText(EvaluationRules::scoreText(row.evaluateLevel));
    cell->setNum_evaluate(row.evaluateLevel);
    cell->personNameTextL()->setText(row.staffName.value_or(QString()));
    cell->keChengNumTextL()->setText(row.courseCd.value_or(QString()));
    cell->keTimeTextL()->setText(EvaluationRules::lessonTimeText(row.beginTime, row.endTime, false));
    // Makes this screen the receiver of the cell's button, which arrives in choseTheButton.
    cell->setCellDelegate(this);
    return cell;
}

void LeaderEvaluateTeachMainViewController::choseTheButton(UIButton* button)
{
    // The button carries no lesson itself, so its row is looked up in the table and then used as
    // an index into the current list.
    const std::optional<int> row = EvaluationScreens::rowOfButton(m_myTableView, button);
    // The size check covers a row that the current list no longer has, for instance row 8 after a
    // switch to a list of five.
    if (!row || *row >= arrayData().size() || !navigationController()) return;
    const LeaderRankOrderDetail& lesson = arrayData().at(*row);
    auto* detail = new LeaderEvaluateTeachInfoDetailViewController;
    // The ids are set before the screen is shown, because its viewDidLoad starts loading with them
    // at once. A missing id is sent as 0.
    detail->setCourseId(lesson.courseId.value_or(0));
    detail->setStaffId(lesson.staffId.value_or(0));
    detail->setTermId(m_termId);
    setHidesBottomBarWhenPushed(true);
    showViewController(detail, true);
}

void LeaderEvaluateTeachMainViewController::openSearch()
{
    if (!navigationController()) return;
    auto* search = new LeaderEvaluateSearchListViewController;
    search->setTermId(m_termId);
    setHidesBottomBarWhenPushed(true);
    showViewController(search, true);
}

#include "moc_LeaderEvaluateTeachMainViewController.cpp"
