/*
 * Shows the teacher's lessons of today and leads on to a lesson's classes or to the history.
 * viewDidLoad reads the ids from the session and sets up the table; each appearance then sends the
 * request, whose answer replaces m_statisticArray before the table redraws. Cells and taps both
 * index that list by row, so a changed list needs a reload at once. The next screens get their ids
 * before they are shown.
 */
#include "coursesign/teacher/TchTodaySummaryController.h"

#include "coursesign/teacher/TchHisSummaryController.h"
#include "coursesign/teacher/TchSignCells.h"
#include "coursesign/teacher/TchTodayClassSummaryController.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignTexts.h"

TchTodaySummaryController::TchTodaySummaryController(QObject* parent) : BaseViewController(parent) {}

void TchTodaySummaryController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const WholeUserInfoService& session = WholeUserInfoService::getInstance();
    // Without user info or a current term the ids stay 0. Later appearances and the history screen
    // use the values read here, not the session's current ones.
    if (session.sysUserInfo()) m_joinId = session.sysUserInfo()->joinId.value_or(0);
    if (session.curTerm()) m_curTermId = session.curTerm()->termId;

    setHidesBottomBarWhenPushed(true);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("历史记录"), [this] { gotoHis(); }));
    // The title is a date, so the back item carries the screen's name instead.
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("上课签到")));

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setSeparatorColor(Palette::separator());
    m_tableView->setGeometry(view()->rect());
    // Registered before the data source is set, since cellForRowAtIndexPath dequeues by this
    // identifier and expects this type.
    m_tableView->registerClass<TchTodayCourseSummaryCell>(QStringLiteral("Cell"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

void TchTodaySummaryController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void TchTodaySummaryController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Today's date on every appearance, as the load below brings today's figures: a screen
    // left in the stack across midnight must not show yesterday's date over today's counts.
    setTitle(AppClock::now().toString(QStringLiteral("MM月dd日")));
    const ScreenLoad load(*this, "今日统计");
    SignInSearchByStudnetHttpTool::tchSearchTodaySignInFromServerWithStdTchId(
        m_joinId,
        load.done([this](const TchCourseSumList& list) {
            // An answer without a list counts as no lessons, so the old rows go away.
            m_statisticArray = list.tchCourseSumList.value_or(QList<TchCourseSumDetail>());
            m_tableView->reloadData();
        }),
        load.toast());
}

void TchTodaySummaryController::gotoHis()
{
    // Checked before the history screen is created, so none is made that could not be shown.
    if (!navigationController()) return;
    auto* his = new TchHisSummaryController;
    his->joinId = m_joinId;
    his->curTermId = m_curTermId;
    his->setTitle(QStringLiteral("历史记录"));
    showViewController(his, true);
}

int TchTodaySummaryController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* TchTodaySummaryController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TchTodayCourseSummaryCell>(QStringLiteral("Cell"), indexPath);
    // A row outside the list still gets a cell, but its texts are not filled in.
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size()) return cell;
    const TchCourseSumDetail& row = m_statisticArray.at(indexPath.row);
    cell->courseNameLabel->setText(row.courseName.value_or(QString()));
    // The arg() call with two texts replaces both markers in one pass, so a percent sign in the
    // week name cannot be taken for the second marker.
    cell->timeLabel->setText(QStringLiteral("授课时间：%1 %2")
                                 .arg(row.weekName.value_or(QString()), SignTexts::period(row.beginTime, row.endTime)));
    cell->classLabel->setText(QStringLiteral("授课范围：%1").arg(row.classRangeName.value_or(QString())));
    cell->counts().set(row.shouldSignCnt, row.signCnt, row.leaveCnt, row.lateCnt, row.earlyCnt, row.unSignCnt);
    // Called directly because new texts in a reused cell of the same size bring no resize that
    // would place the labels again.
    cell->layoutSubviews();
    return cell;
}

void TchTodaySummaryController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Comes before the checks, so the highlight also clears when the tap leads nowhere.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size() || !navigationController()) return;
    const TchCourseSumDetail& row = m_statisticArray.at(indexPath.row);
    auto* classes = new TchTodayClassSummaryController;
    classes->joinId = m_joinId;
    classes->dayNumId = row.dayNumId.value_or(0);
    classes->setTitle(row.courseName.value_or(QString()));
    showViewController(classes, true);
}

#include "moc_TchTodaySummaryController.cpp"
