/*
 * Joins course and dormitory items into one table, the courses first, and opens the request editor
 * for the row whose button is tapped. Each appearance with a student record starts a load in two
 * steps: the course reply starts the dormitory request, and only the dormitory reply calls
 * showRows. showRows copies both loaded lists into the shown ones, from which cells are drawn and
 * taps resolved, so a load under way does not shift the rows on screen. Drawing and tapping split
 * the row index in the same way and must stay in step.
 */
#include "coursesign/resign/StuAgainSignNowViewController.h"
#include "foundation/ui/ScreenLoad.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/StuAgainSignHistoryViewController.h"
#include "coursesign/resign/StuAgainSignTextEditerViewController.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/resign/ReSignStates.h"

#include <QPlainTextEdit>

namespace {
constexpr int kNowListHeaderHeight = 64;
// Has to equal the cell's kNowLineX, or the line below the last row would not meet the line drawn
// in the rows.
constexpr int kNowListLineX = 35;   // the time line, as the rows draw it
} // namespace

StuAgainSignNowViewController::StuAgainSignNowViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void StuAgainSignNowViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    ViewUtil::setBackgroundColor(view(), Palette::panel());

    m_topView = ViewUtil::panel(view(), Palette::theme());
    m_timeDayLabel = new UILabel(m_topView);
    m_timeDayLabel->setFont(Palette::font(Palette::kFontBarTitle, true));
    m_timeDayLabel->setTextColor(Qt::white);
    m_weekLabel = new UILabel(m_topView);
    m_weekLabel->setFont(Palette::font(Palette::kFontDetail));
    m_weekLabel->setTextColor(Qt::white);
    m_hisButton = new UIButton(QStringLiteral("补签记录"), m_topView);
    m_hisButton->setTitleColor(Qt::white);
    m_hisButton->setTitleFont(Palette::font(Palette::kFontBody));
    m_hisButton->setBorder(1, Qt::white);
    m_hisButton->setCornerRadius(Palette::kButtonRadius);
    m_hisButton->addTarget(this, [this](UIButton* b) { clickedBtnGetHistoryRec(b); });

    // The time line below the last row, behind the list.
    m_shuLineView = ViewUtil::panel(view(), Palette::separator());
    // Hidden until showRows finds at least one row to continue from.
    m_shuLineView->hide();
    m_warnLabel = new UILabel(kEmptyText, view());
    m_warnLabel->setFont(Palette::font(Palette::kFontBody));
    m_warnLabel->setTextColor(Palette::textDark());
    m_warnLabel->setTextAlignment(Qt::AlignCenter);

    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [this] { backButtonAboutSelfBar(); }));
    setTitle(QStringLiteral("申请补签"));

    m_myTableView = new UITableView(UITableViewStyle::Plain, view());
    // The line view lies behind the table, so the table must be transparent for it to show below
    // the last row.
    m_myTableView->setBackgroundColor(Qt::transparent);
    m_myTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_myTableView->setSeparatorColor(Palette::separator());
    m_myTableView->setSeparatorInset(0, 0);
    m_myTableView->registerClass<StuAgainSignNowTableViewCell>(StuAgainSignNowTableViewCell::kReuseIdentifier);
    m_myTableView->setRowHeight(StuAgainSignNowTableViewCell::kRowHeight);
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    m_myTableView->show();
    // The table was created after the label and would lie over it; raising the label keeps the
    // empty notice in front.
    m_warnLabel->raise();
    layoutViews();
}

void StuAgainSignNowViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    layoutViews();
}

void StuAgainSignNowViewController::layoutViews()
{
    // A layout pass before viewDidLoad has no views to place yet.
    if (!m_topView) return;
    const int w = view()->width();
    const int h = view()->height();
    m_topView->setGeometry(0, 0, w, kNowListHeaderHeight);
    m_timeDayLabel->setGeometry(Palette::kMargin, 10, w / 2, 24);
    m_weekLabel->setGeometry(Palette::kMargin, 36, w / 2, 18);
    // The button is centred in the header: (64 - 30) / 2 puts its top at 17 and its bottom at 47.
    m_hisButton->setGeometry(w - Palette::kMargin - 84, (kNowListHeaderHeight - 30) / 2, 84, 30);
    // The line starts and ends with the table below; a view lower than the header gives both a
    // height of 0.
    m_shuLineView->setGeometry(kNowListLineX, kNowListHeaderHeight, 1, qMax(0, h - kNowListHeaderHeight));
    m_myTableView->setGeometry(0, kNowListHeaderHeight, w, qMax(0, h - kNowListHeaderHeight));
    m_warnLabel->setGeometry(0, kNowListHeaderHeight + 40, w, 24);
}

void StuAgainSignNowViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // One reading of the clock serves both labels, so date and weekday agree even around midnight.
    // It is taken at each appearance, so the header follows the day when the screen comes back
    // into view.
    const QDateTime now = AppClock::now();
    m_timeDayLabel->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    m_weekLabel->setText(DateUtil::weekdayName(now));
    // This also runs when the student returns from the editor or the history screen, so the list
    // is asked for anew after a request was made.
    getTheDataFromHttp();
}

void StuAgainSignNowViewController::getTheDataFromHttp()
{
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    if (!student || !student->stdId) {
        // No student record (a staff user): nothing to ask for, the list reads empty.
        m_arrayShangKeData.clear();
        m_arrayDorData.clear();
        showRows();
        return;
    }
    // Appearing again before the replies came asks again: only the newest load counts.
    ScreenLoad load(*this, "课程补签");
    load.newestRunOnly();
    // The callback keeps its own copy of the load, because it runs after this method has returned
    // and the second step must still be able to ask whether the load is live.
    AddSignCourseReServiceTool::studentGetCourseSignReqListStdId(
        *student->stdId,
        load.done([this, load](const StdCourseReSignList& list) {
            // Stored but not yet drawn: the rows on screen stay as they are until the dormitory
            // reply arrives. If that second request fails, its message is shown and showRows is
            // not called, so the former rows remain.
            m_arrayShangKeData = list.courseSignReqList.value_or(QList<StdCourseReSignDetail>());
            getTheDorData(load);
        }),
        load.toast());
}

void StuAgainSignNowViewController::getTheDorData(const ScreenLoad& courses)
{
    // The second step of the same load: a newer load drops it too.
    ScreenLoad load(*this, "寝室补签");
    // This load does not carry the newest-only rule itself; it follows the course load. If the
    // screen appears again while the dormitory request is out, the newer course load ends the
    // older one, and the late dormitory reply is dropped with it.
    load.droppedWhen([courses] { return !courses.isLive(); });
    AddSignDormitoryReServiceTool::studentSignDormitoryListUserId(
        WholeUserInfoService::getInstance().curUserId(),
        load.done([this](const StdDorSignReList& list) {
            // A reply without a list counts as no dormitory items; the courses are still shown.
            m_arrayDorData = list.stdSignDorSupList.value_or(QList<StdDorSignReDetail>());
            showRows();
        }),
        load.toast());
}

void StuAgainSignNowViewController::showRows()
{
    // The rows change together, so a row's kind always follows the lists it was drawn from.
    m_shownCourse = m_arrayShangKeData;
    // Both copies are made before the rows are counted and reloaded, so the table does not see a
    // new course list beside an old dormitory list. QList shares its data until one side is
    // written to, which keeps the copies cheap.
    m_shownDor = m_arrayDorData;
    const bool any = rowCount() > 0;
    // Exactly one of the two is visible: the line when there are rows, the notice when there are
    // none.
    m_shuLineView->setVisible(any);
    m_warnLabel->setVisible(!any);
    m_warnLabel->setText(kEmptyText);
    m_myTableView->reloadData();
}

void StuAgainSignNowViewController::clickedBtnGetHistoryRec(UIButton*)
{
    showViewController(new StuAgainSignHistoryViewController, true);
}

void StuAgainSignNowViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

// Works out the row from where the button's cell sits now. Cells are reused for other rows, so an
// index remembered by the button could point to the wrong item.
void StuAgainSignNowViewController::choseCellJumb(UIButton* button)
{
    // The button's cell, then its row in the list.
    const UITableViewCell* cell = nullptr;
    // Climbs from the button through its parents and stops at the first table cell; a button
    // outside any cell ends with null and the tap is ignored.
    for (QWidget* w = button; w && !cell; w = w->parentWidget()) cell = qobject_cast<UITableViewCell*>(w);
    // Without a navigation controller there is nowhere to open the editor, so the method leaves
    // before creating one.
    if (!cell || !navigationController()) return;
    const std::optional<NSIndexPath> indexPath = m_myTableView->indexPathForCell(cell);
    // The cell may have no index path in the table. The range test keeps the at() calls below
    // within the two lists.
    if (!indexPath || indexPath->row < 0 || indexPath->row >= rowCount()) return;
    const int row = indexPath->row;
    // With 3 courses and 2 dormitory items, rows 0 to 2 are courses, and row 4 is dormitory item 4
    // - 3 = 1.
    const bool course = row < m_shownCourse.size();
    // The request is made for the item's own lesson or sign entry: an item without one has
    // nothing to ask for, and the student is told rather than sent on to a request for id 0.
    const std::optional<qint64> id =
        course ? m_shownCourse.at(row).stdPlanId : m_shownDor.at(row - m_shownCourse.size()).signDorId;
    if (!id) {
        ProgressHUD::showHUDAddedTo(view(), true)->showFailure(HttpTexts::kFormatError);
        return;
    }
    // Created only once the id is known, so the early returns above leave no unused editor behind.
    auto* editor = new StuAgainSignTextEditerViewController;
    // The editor gets its kind and ids before it is shown. A course request needs the lesson's
    // plan id alone; a dormitory request takes the user id as well as the entry's id.
    if (course) {
        editor->setVCKind(ReSignStates::kCourseKind);
        editor->setStdPlanId(*id);
    } else {
        editor->setVCKind(ReSignStates::kDormitoryKind);
        editor->setUserId(WholeUserInfoService::getInstance().curUserId());
        editor->setSignDorId(*id);
    }
    showViewController(editor, true);
}

int StuAgainSignNowViewController::numberOfRowsInSection(UITableView*, int)
{
    return rowCount();
}

UITableViewCell* StuAgainSignNowViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                      const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StuAgainSignNowTableViewCell>(
        StuAgainSignNowTableViewCell::kReuseIdentifier, indexPath);
    const int row = indexPath.row;
    // The same split as in choseCellJumb; if the two differed, a tap would open a request for
    // another item than the one drawn.
    if (row < m_shownCourse.size()) {
        const StdCourseReSignDetail& item = m_shownCourse.at(row);
        // Set before setTheState, which reads it: a reused cell may still carry the dormitory kind
        // and would get that kind's badge.
        cell->cellKind = ReSignStates::kCourseKind;
        cell->stateImgv()->setImage(UIImage::imageNamed(QStringLiteral("course_again_sign")));
        cell->courseLabel()->setText(item.courseName.value_or(QString()));
        cell->setTheState(item.signStatusId);
        cell->getTheTimeOnCellWithBeginTime(item.beginTime, item.endTime);
        cell->personLabel()->setText(item.staffName.value_or(QString()));
    } else {
        const StdDorSignReDetail& item = m_shownDor.at(row - m_shownCourse.size());
        cell->cellKind = ReSignStates::kDormitoryKind;
        cell->stateImgv()->setImage(UIImage::imageNamed(QStringLiteral("dormitory_again_sign")));
        cell->courseLabel()->setText(QStringLiteral("寝室签到"));
        cell->setTheState(item.signStatus);
        cell->getTheTimeOnCellWithBeginTime(item.beginTime, item.endTime);
        // The publisher gets the suffix "发布", while a course row shows the bare name; without a
        // name the line is emptied, which also clears a reused cell.
        cell->personLabel()->setText(item.staffName ? QStringLiteral("%1发布").arg(*item.staffName) : QString());
    }
    // The cell does not own its delegate. This controller is a QObject, so a cell that outlives it
    // finds no delegate instead of a dangling pointer.
    cell->setDelegate(this);
    return cell;
}

double StuAgainSignNowViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    // The cell lays its parts out at fixed offsets, the lowest label ending at 60 + 18 = 78, so
    // every row can have the same height of 88.
    return StuAgainSignNowTableViewCell::kRowHeight;
}

#include "moc_StuAgainSignNowViewController.cpp"
