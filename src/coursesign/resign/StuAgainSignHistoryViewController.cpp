/*
 * Shows two lists of requests through one table, with the strip's selected index deciding which
 * list is counted and which cell class draws it. viewDidLoad builds the table and then the strip,
 * and starts the course load. A tap on a tab ends in chooseTab, which moves the index, empties
 * both lists, reloads and starts that tab's loader; the reply fills the loader's own list and
 * reloads again. Both loaders take their load and their failure ending from the same two helpers.
 * A failure sets m_closing, which the strip and chooseTab check before they change tabs.
 */
#include "coursesign/resign/StuAgainSignHistoryViewController.h"
#include "foundation/ui/ScreenLoad.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/StuAgainSignHistoryCells.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabStrip.h"
#include "session/service/WholeUserInfoService.h"

namespace {
constexpr int kHisUnderlineHeight = 2;
constexpr double kHisEstimatedRow = 160;
} // namespace

StuAgainSignHistoryViewController::StuAgainSignHistoryViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void StuAgainSignHistoryViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());

    m_myTableView = new UITableView(UITableViewStyle::Plain, view());
    m_myTableView->setBackgroundColor(Palette::background());
    m_myTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_myTableView->setSeparatorColor(Palette::separator());
    // Heights come from the cells, since the length of a reason decides how high its row must be;
    // the estimate is only a starting figure.
    m_myTableView->setRowHeight(UITableViewAutomaticDimension);
    m_myTableView->setEstimatedRowHeight(kHisEstimatedRow);
    // Both classes are registered because the one table serves both tabs, and
    // cellForRowAtIndexPath dequeues by these identifiers.
    m_myTableView->registerClass<StuAgainSignTheCourseTableViewCell>(StuAgainSignTheCourseTableViewCell::kReuseIdentifier);
    m_myTableView->registerClass<StuAgainSignThenDormitoryTableViewCell>(
        StuAgainSignThenDormitoryTableViewCell::kReuseIdentifier);
    // The strip does not exist yet here. If the table asks for its rows now, isCourseTab answers
    // true for the null strip and the empty course list gives 0 rows.
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    m_myTableView->show();

    // The order of the titles fixes the indexes: 0 is the course tab and 1 the dormitory tab in
    // isCourseTab, chooseTab and the button getters, so they must change together.
    m_strip = new UITabStrip({QStringLiteral("课程补签"), QStringLiteral("查寝补签")},
                             ViewUtil::tabStripWithLine(kHisUnderlineHeight), view());
    // The screen that is leaving takes no tab: the strip stays on the tab it shows.
    m_strip->setShouldSelect([this](int) { return !m_closing; });
    connect(m_strip, &UITabStrip::tabTapped, this, [this](int tab) {
        if (tab == 0) showCourseSignClicked(m_strip->button(0));
        else showDormitorySignClicked(m_strip->button(1));
    });

    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [this] { backButtonAboutSelfBar(); }));
    setTitle(QStringLiteral("补签记录"));
    layoutViews();
    loadCourseTab();
}

void StuAgainSignHistoryViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    layoutViews();
}

void StuAgainSignHistoryViewController::layoutViews()
{
    // A layout pass that comes before viewDidLoad finds nothing to place.
    if (!m_myTableView) return;
    const int w = view()->width();
    const int top = m_strip->barHeight();
    m_strip->setGeometry(0, 0, w, top);
    // The table takes what the strip leaves: with a view 600 high and a strip of 44 it gets 556. A
    // view lower than the strip gives height 0 instead of a negative one.
    m_myTableView->setGeometry(0, top, w, qMax(0, view()->height() - top));
}

// A missing strip counts as the course tab, so rowCount can be called before the view is loaded.
bool StuAgainSignHistoryViewController::isCourseTab() const { return !m_strip || m_strip->selectedIndex() == 0; }

// Null until viewDidLoad has built the strip, as are dormitorySignBtn and lineOnT, so a caller
// must be ready for null.
UIButton* StuAgainSignHistoryViewController::courseSignBtn() const { return m_strip ? m_strip->button(0) : nullptr; }

UIButton* StuAgainSignHistoryViewController::dormitorySignBtn() const { return m_strip ? m_strip->button(1) : nullptr; }

QWidget* StuAgainSignHistoryViewController::lineOnT() const { return m_strip ? m_strip->mark() : nullptr; }

void StuAgainSignHistoryViewController::showCourseSignClicked(UIButton*)
{
    chooseTab(true);
}

void StuAgainSignHistoryViewController::showDormitorySignClicked(UIButton*)
{
    chooseTab(false);
}

void StuAgainSignHistoryViewController::chooseTab(bool course)
{
    // The strip's own refusal covers taps on it; this check also covers direct calls of the two
    // public click methods.
    if (m_closing) return;
    // The index moves before the reload, because the row count and the cell class are both read
    // from the strip.
    m_strip->setSelectedIndex(course ? 0 : 1, true);
    // Emptied at once, so that no row of the other tab is drawn with this tab's cell.
    m_courseRows.clear();
    // The tab being left gives up its rows as well, so going back to it asks the server again
    // instead of showing its old list.
    m_dorRows.clear();
    m_myTableView->reloadDataFromTop();
    if (course) {
        loadCourseTab();
    } else {
        loadDormitoryTab();
    }
}

// The overlays cover the list, not the tabs: a tab stays in reach while the other one loads, and
// the late reply of the tab left is dropped (the newest tab's load alone counts).
ScreenLoad StuAgainSignHistoryViewController::tabLoad()
{
    ScreenLoad load(*this, "补签记录", ScreenLoad::Overlay::Own, m_myTableView);
    load.newestRunOnly();
    return load;
}

// Nothing in this class sets m_closing back to false, so once the alert is up the tabs stay locked
// for the rest of the screen's life.
ScreenLoad::Failure StuAgainSignHistoryViewController::tabFailureEnding(const ScreenLoad& load)
{
    // From the alert on, the tabs refuse a tap and stay as they are.
    return load.alertThenLeave([this] { m_closing = true; });
}

void StuAgainSignHistoryViewController::loadCourseTab()
{
    auto& session = WholeUserInfoService::getInstance();
    const auto& student = session.studentInfo();
    const auto& term = session.curTerm();
    // The order of the tests matters: each optional is checked before its content is read, which
    // makes the dereferences in the request below valid. A termId of 0 counts as no term.
    if (!student || !student->stdId || !term || term->termId == 0) {
        // Without a student record or a current term there is nothing to ask for.
        m_myTableView->reloadData();
        return;
    }
    const ScreenLoad load = tabLoad();
    AddSignCourseReServiceTool::studentGetCourseSignReqStdHisListStdId(
        *student->stdId, term->termId,
        load.done([this](const StdCourseSignReHisList& list) {
            // A reply that carries no list is taken as an empty list, not as a failure: the table
            // simply shows no rows.
            m_courseRows = list.courseSignReqList.value_or(QList<StdHisCourseSignReDetail>());
            m_myTableView->reloadData();
        }),
        tabFailureEnding(load));
}

void StuAgainSignHistoryViewController::loadDormitoryTab()
{
    // Dormitory requests are asked for by user id and without a term, while course requests need
    // the student id and the term id. A user id of 0 counts as no user, and no request is sent.
    const qint64 userId = WholeUserInfoService::getInstance().curUserId();
    if (userId == 0) {
        m_myTableView->reloadData();
        return;
    }
    const ScreenLoad load = tabLoad();
    // The load may have no overlay, so the text is set only when there is one.
    if (ProgressHUD* overlay = load.overlay()) overlay->setLabelText(QStringLiteral("数据加载中..."));
    AddSignDormitoryReServiceTool::studentSignDormitoryHisListUserId(
        userId,
        load.done([this](const StdDorHisSignReListDTO& list) {
            m_dorRows = list.stdSignDorSupHisList.value_or(QList<StdDorHisSignReDetail>());
            m_myTableView->reloadData();
        }),
        tabFailureEnding(load));
}

void StuAgainSignHistoryViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

int StuAgainSignHistoryViewController::numberOfRowsInSection(UITableView*, int)
{
    return rowCount();
}

UITableViewCell* StuAgainSignHistoryViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath)
{
    // The row is used without a bounds check. That holds because rowCount picks its list by the
    // same tab test, and a change of tab or list is followed by a reload; a new place that changes
    // either must reload too.
    const int row = indexPath.row;
    if (isCourseTab()) {
        auto* cell = tableView->dequeueReusableCell<StuAgainSignTheCourseTableViewCell>(
            StuAgainSignTheCourseTableViewCell::kReuseIdentifier, indexPath);
        const StdHisCourseSignReDetail& item = m_courseRows.at(row);
        // Cells are reused, so a missing value is written as empty text; skipping it would leave
        // the name of the row drawn before.
        cell->courseNameL()->setText(item.courseName.value_or(QString()));
        cell->setTheChuLiStateNum(item.dealStatusId);
        cell->teacherPersonL()->setText(item.staffName ? QStringLiteral("%1发布").arg(*item.staffName) : QString());
        // This text gives the state before the request. The badge takes the state after it if
        // there is one and otherwise the state before, so a request without a later state shows
        // the same state in both places.
        cell->shenQingStateTextL()->setText(item.signStatusBeforeName.value_or(QString()));
        // A missing reason and an empty one both become an empty string here, and so both read
        // "无".
        const QString reason = item.reqReason.value_or(QString());
        cell->shenQingYuanTextL()->setText(reason.isEmpty() ? QStringLiteral("无") : reason);
        // Painted after the handling: a course row's badge keeps the lesson's sign state.
        cell->setTheState(item.signStatusAfterId ? item.signStatusAfterId : item.signStatusBeforeId);
        cell->getTheTimeOnCellWithBeginTime(item.beginTime, item.endTime);
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<StuAgainSignThenDormitoryTableViewCell>(
        StuAgainSignThenDormitoryTableViewCell::kReuseIdentifier, indexPath);
    const StdDorHisSignReDetail& item = m_dorRows.at(row);
    cell->DormitoryNameL()->setText(QStringLiteral("寝室签到"));
    cell->getTheTimeOnCellWithBeginTime(item.beginTime, item.endTime);
    cell->dorPubPersonL()->setText(item.staffName ? QStringLiteral("%1发布").arg(*item.staffName) : QString());
    cell->shenQingStateTextL()->setText(item.signNameBefore.value_or(QString()));
    const QString reason = item.reqReason.value_or(QString());
    cell->shenQingTextL()->setText(reason.isEmpty() ? QStringLiteral("无") : reason);
    // Without a handler the line is emptied, so a reused cell does not keep the handler of another
    // request.
    cell->theChuliPersonL()->setText(item.dealUserName ? QStringLiteral("处理人:%1").arg(*item.dealUserName) : QString());
    // Painted before the handling: a refused or expired request shows it in the badge.
    cell->setTheState(item.signStatus);
    cell->setTheChuLiStateNum(item.dealStatus);
    return cell;
}

double StuAgainSignHistoryViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    // No fixed height would fit both tabs: the dormitory row has a handler line that the course
    // row lacks, and the texts differ in length.
    return UITableViewAutomaticDimension;
}

#include "moc_StuAgainSignHistoryViewController.cpp"
