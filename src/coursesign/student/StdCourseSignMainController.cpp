/*
 * Shows today's lessons and leads to signing the one whose sign window is open now. A load asks
 * for the lessons and, after an appearance, the student's record as well, and updates the screen
 * once when all of it has come. The open window is worked out from the stored lessons against the
 * clock, both after a load and again when the pin is tapped; that check also sets the sign type,
 * end text and time key which the place step receives. Ids are read from the session once, when
 * the view loads, and are used by the requests and the screens opened from here.
 */
#include "coursesign/student/StdCourseSignMainController.h"

#include "coursesign/student/CourseSignResources.h"
#include "foundation/time/ServerTime.h"
#include "coursesign/student/LocationViewController.h"
#include "coursesign/student/StdCourseSignHisSummaryController.h"
#include "coursesign/student/StdTodayCourseCell.h"
#include "foundation/ui/ViewUtil.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "session/service/WholeUserInfoService.h"

using Tool = SignInSearchByStudnetHttpTool;

namespace {
const QString kNoCourse = QStringLiteral("无可签到课程");
const QString kNoCourseToday = QStringLiteral("您当天无可签到课程");

// Qt keeps a child hidden when it is added to a parent already on screen, so it is shown
// explicitly.
QWidget* filledView(QWidget* parent, const QColor& colour)
{
    auto* w = ViewUtil::panel(parent, colour);
    w->show();
    return w;
}
} // namespace

// What one run of the load asks for and what came of it; the screen updates once, when all came.
struct StdCourseSignMainController::Run {
    bool withRecord = false;
    // The outer optional says whether the reply came, the inner one whether it held a record: a
    // reply with no record still completes the run.
    std::optional<std::optional<StdInfoDetail>> info;
    std::optional<StdCourseTodayCheckDTO> courses;
    // Set by either request's failure, and it keeps a later success from being shown.
    bool failed = false;
    // With the record wanted, lessons alone are not enough; on a pull after the record has shown,
    // they are.
    bool complete() const { return courses && (!withRecord || info); }
};

StdCourseSignMainController::StdCourseSignMainController(QObject* parent) : BaseViewController(parent) {}

void StdCourseSignMainController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    CourseSignResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
    // Zero lies far more than the waiting time before now, so the first pull is let through.
    m_lastUpdTime = 0;
    const WholeUserInfoService& session = WholeUserInfoService::getInstance();
    // Each id is taken only if the session has that part; otherwise the member keeps the value it
    // had.
    if (const auto user = session.curUserInfo()) m_curUserId = user->userId.value_or(0);
    if (session.studentInfo()) m_stdId = session.studentInfo()->stdId.value_or(0);
    if (session.curTerm()) m_curTermId = session.curTerm()->termId;
    setTitle(QStringLiteral("上课签到"));
    ViewUtil::setBackgroundColor(view(), Qt::white);

    // The header: class and name, weekday, date and the record button.
    m_header = filledView(view(), Palette::theme());
    m_classNameLabel = ViewUtil::label(m_header, Palette::kFontDetail, Qt::white);
    m_weekdayLabel = ViewUtil::label(m_header, 19, Qt::white);
    m_dateLabel = ViewUtil::label(m_header, Palette::kFontDetail, Qt::white);
    // Fills in the day at once, so the header has a date even if the load fails.
    showDay();
    m_recordButton = new UIButton(m_header);
    m_recordButton->setBackgroundColor(Qt::transparent);
    m_recordButton->setTitle(QStringLiteral("签到记录"));
    m_recordButton->setTitleColor(Qt::white);
    m_recordButton->setTitleFont(Palette::font(Palette::kFontBody));
    connect(m_recordButton, &QAbstractButton::clicked, this, [this] { gotoHis(); });
    for (QWidget* w : {static_cast<QWidget*>(m_classNameLabel), static_cast<QWidget*>(m_weekdayLabel),
                       static_cast<QWidget*>(m_dateLabel), static_cast<QWidget*>(m_recordButton)}) {
        w->show();
    }

    m_timeLine = filledView(view(), Palette::theme());

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setEstimatedRowHeight(64);
    m_tableView->registerClass<StdTodayCourseCell>(StdTodayCourseCell::kReuseIdentifier);
    auto* footer = new QWidget;
    footer->resize(view()->width(), 60);   // room for the location pin
    m_tableView->setTableFooterView(footer);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();

    m_promptBar = filledView(view(), Palette::faint(Palette::promptBar()));
    m_promptLabel = new UILabel(kNoCourse, m_promptBar);
    m_promptLabel->setFont(Palette::font(11));
    m_promptLabel->setTextColor(Palette::textDark());
    m_promptLabel->show();

    m_locImageView = new UIImageView(UIImage::imageNamed(QStringLiteral("iconfont-dizhi")), view());
    m_locImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_locImageView->setCursor(Qt::PointingHandCursor);
    UITapGestureRecognizer::addTo(m_locImageView, [this](QWidget*) { gotoLoc(); });
    m_locImageView->show();
    // Places the views just built, without waiting for the next layout pass.
    viewWillLayoutSubviews();
}

void StdCourseSignMainController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // A layout pass may come before viewDidLoad has built the views; there is nothing to place
    // then.
    if (!m_header) return;
    const int w = view()->width();
    const int h = view()->height();
    m_header->setGeometry(0, 0, w, kHeaderHeight);
    m_classNameLabel->adjustSize();
    m_classNameLabel->move(18, 8);
    m_weekdayLabel->adjustSize();
    // QRect's bottom() is the last row inside, hence the + 1: a label at y 8 with height 16 has
    // bottom 23, and the next one starts at 23 + 1 + 8 = 32.
    m_weekdayLabel->move(18, m_classNameLabel->geometry().bottom() + 1 + 8);
    m_dateLabel->adjustSize();
    m_dateLabel->move(18, m_weekdayLabel->geometry().bottom() + 1 + 8);
    const QSize button = m_recordButton->sizeHint();
    m_recordButton->setGeometry(w - 18 - button.width(), (kHeaderHeight - button.height()) / 2, button.width(),
                                button.height());
    // The line covers x 18 to 20 and the table starts at 20, so they touch without overlapping.
    // The max keeps sizes from going negative in a very small view.
    m_timeLine->setGeometry(18, kHeaderHeight, 2, std::max(0, h - kHeaderHeight));
    m_tableView->setGeometry(20, kHeaderHeight, std::max(0, w - 20), std::max(0, h - kHeaderHeight - 12));
    if (QWidget* footer = m_tableView->tableFooterView()) footer->resize(w, 60);
    m_promptBar->setGeometry(18, kHeaderHeight, w, 20);
    m_promptLabel->adjustSize();
    m_promptLabel->move(10, (20 - m_promptLabel->height()) / 2);
    // Centred, 8 above the lower edge: in a 320 by 568 view the pin sits at x 146, y 532.
    m_locImageView->setGeometry((w - 28) / 2, h - 8 - 28, 28, 28);
    // The bar and the pin lie over the table's area, so both must stay above it to be seen and,
    // for the pin, tapped.
    m_promptBar->raise();
    m_locImageView->raise();
}

void StdCourseSignMainController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(true);
    // Makes the coming run ask for the record again, so a return to this screen refreshes the
    // header too.
    m_recordShown = false;
    load();
}

void StdCourseSignMainController::load()
{
    // An appearance and a pull are runs of one load: the newest run's lessons are what is true
    // now, and one spinner covers the screen however often it starts again. The record rides on
    // the appearance; a run that replaces one whose record has not shown asks for it again.
    ScreenLoad load(*this, "今日课程", ScreenLoad::Overlay::Shared);
    load.newestRunOnly();
    // Shared by the callbacks of both requests, which outlive this call.
    auto run = std::make_shared<Run>();
    run->withRecord = !m_recordShown;
    const auto show = load.done([this, run] {
        if (run->withRecord) {
            // Both replies are known to be here, because the screen is updated only for a complete
            // run; the dereferences rely on that.
            showRecord(*run->info);
            m_recordShown = true;
        }
        showLessons(*run->courses);
    });
    // Called after either reply, in whatever order they come. If the record comes first the
    // lessons are still unset and nothing happens; the lessons' reply then completes the run and
    // shows both.
    const auto ended = [run, show] {
        if (run->complete() && !run->failed) show();
    };
    // A failure shows its message and keeps what the screen shows; the other reply of the run
    // then shows nothing either.
    const auto failed = [run, toast = load.toast()](qint64 code, const QString& message) {
        run->failed = true;
        toast(code, message);
    };
    if (run->withRecord) {
        Tool::getStdWholeInfoWithStdId(
            m_stdId,
            [run, ended](const std::optional<StdInfoDetail>& info) {
                run->info = info;
                ended();
            },
            failed);
    }
    // Sent without waiting for the record, so the two requests run side by side.
    Tool::studentTodayClassSigngetStdSignDetailWithstdId(
        m_stdId,
        [run, ended](const StdCourseTodayCheckDTO& courses) {
            run->courses = courses;
            ended();
        },
        failed);
}

void StdCourseSignMainController::showRecord(const std::optional<StdInfoDetail>& info)
{
    // A record may be missing, or lack a part: the parts it has, the others as empty text.
    const QString className = info ? info->className.value_or(QString()) : QString();
    const QString stdName = info ? info->stdName.value_or(QString()) : QString();
    // Both values go in with one arg call, so a "%2" inside a class name is not taken for a
    // placeholder.
    m_classNameLabel->setText(QStringLiteral("%1 %2").arg(className, stdName));
    m_classNameLabel->adjustSize();
}

void StdCourseSignMainController::showDay()
{
    const QDate today = AppClock::today();
    m_weekdayLabel->setText(DateUtil::weekdayName(today));
    m_weekdayLabel->adjustSize();
    m_dateLabel->setText(today.toString(QStringLiteral("yyyy年MM月dd日")));
    m_dateLabel->adjustSize();
}

void StdCourseSignMainController::showLessons(const StdCourseTodayCheckDTO& courses)
{
    // The list is the day's the server answered for: a screen kept open past midnight names the
    // new day over its lessons, not the day it was opened on.
    showDay();
    m_courseArray = courses.stdSignDetailList.value_or(QList<StdSignDetailDTO>());
    // Needs the new array in place, as it reads the lessons from there; it also brings the prompt
    // bar up to date.
    checkValidCourse();
    m_tableView->reloadData();
    // Appears after each successful load that brings no lessons, a pull included.
    if (m_courseArray.isEmpty()) AlertUtil::alert(kNoCourseToday, this);
}

// Returns the first lesson in list order with an open window and stores what the place step needs
// about it. Within a lesson the start-of-class window is tried before the end-of-class one, so it
// wins if the two overlap. The prompt text changes along with the result.
std::optional<StdSignDetailDTO> StdCourseSignMainController::checkValidCourse()
{
    // To the second, as the window's times are: its last second holds until it ends.
    const QDateTime now = ServerTime::second(AppClock::now());
    // Both ends count: a window from 08:00:00 to 08:20:00 still holds at 08:20:00 and no longer at
    // 08:20:01. A missing or unreadable time gives an invalid date, and the window is then taken
    // as closed.
    auto holds = [&now](const std::optional<QString>& begin, const std::optional<QString>& end) {
        const QDateTime b = ServerTime::read(begin);
        const QDateTime e = ServerTime::read(end);
        return b.isValid() && e.isValid() && b <= now && now <= e;
    };
    // Used only after holds() has accepted the same end, so the date is valid here. Seconds are
    // dropped from the text.
    auto endText = [](const std::optional<QString>& end) {
        return ServerTime::read(end).toString(QStringLiteral("yyyy年MM月dd日 HH:mm"));
    };
    for (const StdSignDetailDTO& lesson : std::as_const(m_courseArray)) {
        const QString course = lesson.courseName.value_or(QString());
        if (holds(lesson.firstBeginTime, lesson.firstEndTime)) {
            m_promptLabel->setText(QStringLiteral("%1可进行上课签到").arg(course));
            m_signType = QStringLiteral("1");
            m_theCurSignEnd = endText(lesson.firstEndTime);
            // The user id directly followed by the window's begin as the server wrote it: id 42
            // and "08:00" give "4208:00". It differs between users and between windows that begin
            // at different times.
            m_timeReplaceNow = QString::number(m_curUserId) + lesson.firstBeginTime.value_or(QString());
            m_promptLabel->adjustSize();
            return lesson;
        }
        if (holds(lesson.lastBeginTime, lesson.lastEndTime)) {
            m_promptLabel->setText(QStringLiteral("%1可进行下课签到").arg(course));
            m_signType = QStringLiteral("2");
            m_theCurSignEnd = endText(lesson.lastEndTime);
            m_timeReplaceNow = QString::number(m_curUserId) + lesson.lastBeginTime.value_or(QString());
            m_promptLabel->adjustSize();
            return lesson;
        }
    }
    m_promptLabel->setText(kNoCourse);
    m_promptLabel->adjustSize();
    // The end text and the time key keep their last values here; gotoLoc stops on the empty result
    // before it reads them.
    m_signType.reset();
    return std::nullopt;
}

void StdCourseSignMainController::gotoLoc()
{
    // Checked anew at the tap, since a window may have opened or closed after the load. This also
    // sets the members copied into the step below, so it must come first.
    const std::optional<StdSignDetailDTO> lesson = checkValidCourse();
    if (!lesson) {
        AlertUtil::alert(QStringLiteral("当前无可签到课程"), this);
        return;
    }
    // A set updUserId means the lesson's sign state was changed by the user named in the message;
    // the lesson is not signed again, even with its window open.
    if (lesson->updUserId) {
        AlertUtil::alert(QStringLiteral("由于您的%1课程签到状态已被%2修改，该节课已无需签到")
                             .arg(lesson->courseName.value_or(QString()), lesson->updUserName.value_or(QString())),
                         this);
        return;
    }
    if (!navigationController()) return;
    auto* step = new LocationViewController;
    step->addressId = lesson->addressId;
    // Without a plan id the step keeps its own default.
    if (lesson->stdPlanId) step->stdPlanId = double(*lesson->stdPlanId);
    step->couresName = lesson->courseName.value_or(QString());
    step->courseId = lesson->courseId;
    step->signType = m_signType;
    step->timeReplaceStandard = m_timeReplaceNow;
    step->theCurSignEnd = m_theCurSignEnd;
    step->userId = m_curUserId;
    // Comes last, so the step has its inputs before it appears.
    showViewController(step, true);
}

void StdCourseSignMainController::gotoHis()
{
    if (!navigationController()) return;
    auto* his = new StdCourseSignHisSummaryController;
    his->curUserId = m_curUserId;
    his->curTermId = m_curTermId;
    his->stdId = m_stdId;
    // The title is read from the session now, while the term id passed on is the one kept since
    // the view loaded; without a term the title is empty.
    const auto& term = WholeUserInfoService::getInstance().curTerm();
    his->setTitle(term ? term->termName : QString());
    showViewController(his, true);
}

// The offset turns negative when the list is dragged down past its top. Only a release at
// kPullDistance or beyond refreshes; a shorter pull just springs back.
void StdCourseSignMainController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != m_tableView || scrollView->contentOffset().y() > -kPullDistance) return;
    pullToRefresh();
}

void StdCourseSignMainController::pullToRefresh()
{
    const qint64 t = AppClock::currentMSecsSinceEpoch() / 1000;
    // A pull exactly kRefreshSeconds after the last accepted one is still refused; one second more
    // is needed.
    if (t - m_lastUpdTime <= kRefreshSeconds) {
        AlertUtil::alert(QStringLiteral("刷新太过频繁，请至少每隔30秒刷新一次"), this);
        return;
    }
    // Set only for an accepted pull: refused pulls do not lengthen the wait, and loads on
    // appearance do not count towards it. It is set before the reply, so a pull whose load fails
    // counts too.
    m_lastUpdTime = t;
    load();
}

int StdCourseSignMainController::numberOfRowsInSection(UITableView*, int) { return int(m_courseArray.size()); }

UITableViewCell* StdCourseSignMainController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StdTodayCourseCell>(StdTodayCourseCell::kReuseIdentifier, indexPath);
    // Guards the index against a row the current array does not have; the cell is then returned
    // without a new lesson.
    if (indexPath.row >= 0 && indexPath.row < m_courseArray.size()) cell->setLesson(m_courseArray.at(indexPath.row));
    return cell;
}

double StdCourseSignMainController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    // Rows have one fixed height, so the table's estimate does not decide their final size.
    return StdTodayCourseCell::kRowHeight;
}

#include "moc_StdCourseSignMainController.cpp"
