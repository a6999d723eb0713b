/*
 * Shows a student's lessons of today and works out which of them can be signed at a given moment.
 * A load sorts the lessons, refreshes the table and then has getTheSignTypeAndstdPlanId() derive
 * the sign fields from them. Those fields are the shared state of the screen: the course line
 * shows them and the location button hands them to the next screen after evaluating them afresh.
 * Pulling the table down starts another load, held back by a stored time and a counter that is
 * reset whenever the screen disappears.
 */
#include "coursesign/student/StudentSignMainViewController.h"

#include "coursesign/student/CourseSignResources.h"
#include "foundation/time/ServerTime.h"
#include "coursesign/student/DetailTeamTvc.h"
#include "coursesign/student/LocationViewController.h"
#include "coursesign/student/StuSignTodayMainTableViewCell.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <QGraphicsOpacityEffect>

using Tool = SignInSearchByStudnetHttpTool;

namespace {
// The three heights stack above the table, which therefore starts at 120 + 4 + 30 = 154.
constexpr int kTopHeight = 120;
constexpr int kBianHeight = 4;
constexpr int kCourseLineHeight = 30;
const QString kSignEndFormat = QStringLiteral("yyyy年MM月dd日 HH:mm");

QWidget* greenView(QWidget* parent)
{
    auto* w = ViewUtil::panel(parent, Palette::theme());
    w->show();
    return w;
}

} // namespace

StudentSignMainViewController::StudentSignMainViewController(QObject* parent) : BaseViewController(parent) {}

void StudentSignMainViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    CourseSignResources::ensureLoaded();
    // The id has to be read before getDataWithUserId(), since both requests are sent with it.
    // Without student info it stays 0.
    if (const auto& student = WholeUserInfoService::getInstance().studentInfo()) m_stdId = student->stdId.value_or(0);
    ViewUtil::setBackgroundColor(view(), Qt::white);

    // 1. The scene's views.
    m_topView = greenView(view());
    m_imgClassBKG = new UIImageView(UIImage::imageNamed(QStringLiteral("lim_white_gay")), m_topView);
    m_imgClassBKG->setContentMode(UIViewContentMode::ScaleToFill);
    // At 0.7 the theme colour of the panel behind shows through the picture. The widget takes
    // ownership of the effect.
    auto* fade = new QGraphicsOpacityEffect(m_imgClassBKG);
    fade->setOpacity(0.7);
    m_imgClassBKG->setGraphicsEffect(fade);
    m_imgClassBKG->show();
    m_xueyuanL = ViewUtil::label(m_topView, Palette::kFontBody, Qt::white);
    m_weekDayL = ViewUtil::label(m_topView, 19, Qt::white);
    m_dayTimeL = ViewUtil::label(m_topView, Palette::kFontDetail, Qt::white);
    m_signHisBtn = new UIButton(m_topView);
    m_signHisBtn->setBackgroundColor(Qt::transparent);
    m_signHisBtn->setTitle(QStringLiteral("签到记录"));
    m_signHisBtn->setTitleColor(Qt::white);
    m_signHisBtn->setTitleFont(Palette::font(Palette::kFontBody));
    connect(m_signHisBtn, &QAbstractButton::clicked, this, [this] { signScoredIntable(); });
    m_signHisBtn->show();
    m_bianView = greenView(view());

    m_classCourseContent = new UILabel(view());
    m_classCourseContent->setFont(Palette::font(Palette::kFontDetail));
    m_classCourseContent->setTextColor(Palette::textDark());
    m_classCourseContent->setText(QStringLiteral("可签到课程: 无"));
    m_classCourseContent->show();

    m_mytableView = new UITableView(UITableViewStyle::Plain, view());
    m_mytableView->registerClass<StuSignTodayMainTableViewCell>(StuSignTodayMainTableViewCell::kReuseIdentifier);
    m_mytableView->setDataSource(this);
    m_mytableView->setDelegate(this);
    m_mytableView->setBackgroundColor(Qt::transparent);
    m_mytableView->show();

    m_titleAletNotCourse = new UILabel(QStringLiteral("今天没有课程"), view());
    m_titleAletNotCourse->setTextColor(Palette::textLight());
    m_titleAletNotCourse->setFont(Palette::font(Palette::kFontBody));
    m_titleAletNotCourse->setTextAlignment(Qt::AlignCenter);
    m_titleAletNotCourse->hide();

    m_addButton = new UIButton(view());
    m_addButton->setBackgroundColor(Qt::transparent);
    connect(m_addButton, &QAbstractButton::clicked, this, [this] { signInWithLocationAndFace(); });
    m_addButton->show();

    // 2-3. The bar, the date line.
    setTheBackButThePage();
    getNowTimeOnView();
    viewWillLayoutSubviews();
    // 4-7. The load, the time of this load, the first evaluation and the pull counter.
    getDataWithUserId();
    storeLoadTime();
    // The lessons normally arrive later, in which case the list is still empty here and the call
    // returns at once; the load's own callback evaluates again.
    getTheSignTypeAndstdPlanId(AppClock::now());
    // -1 marks that no pull has been made yet, which lets the first one through without a look at
    // the stored time.
    m_curRefreshNum = -1;
}

void StudentSignMainViewController::setTheBackButThePage()
{
    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [this] { backButtonAboutSelfBar(); }));
    m_addButton->setImage(UIImage::imageNamed(QStringLiteral("iconfont-dizhi")));
    m_addButton->setImageSize(QSize(36, 36));
    setTitle(QStringLiteral("上课签到"));
    m_mytableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
}

// The day is read once for both labels, so date and weekday agree even around midnight. It runs
// from viewDidLoad() only; a pull does not come here.
void StudentSignMainViewController::getNowTimeOnView()
{
    const QDate today = AppClock::today();
    m_dayTimeL->setText(today.toString(QStringLiteral("yyyy-MM-dd")));
    m_weekDayL->setText(DateUtil::weekdayName(today));
}

// Stacks the three header labels by their measured heights, so it must run again whenever one of
// their texts changes, as getTheStuDetailInformation() does.
void StudentSignMainViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // A pass before viewDidLoad() finds no views; m_topView stands for all of them, as it is the
    // first one made.
    if (!m_topView) return;
    const int w = view()->width();
    const int h = view()->height();
    m_topView->setGeometry(0, 0, w, kTopHeight);
    m_imgClassBKG->setGeometry(0, 0, w, kTopHeight);
    m_xueyuanL->adjustSize();
    m_xueyuanL->setGeometry(18, 14, std::min(m_xueyuanL->width(), w - 36), m_xueyuanL->height());
    m_weekDayL->adjustSize();
    m_weekDayL->move(18, m_xueyuanL->geometry().bottom() + 12);
    m_dayTimeL->adjustSize();
    m_dayTimeL->move(18, m_weekDayL->geometry().bottom() + 6);
    const QSize his = m_signHisBtn->sizeHint();
    m_signHisBtn->setGeometry(w - 18 - his.width(), kTopHeight - 14 - his.height(), his.width(), his.height());
    m_bianView->setGeometry(0, kTopHeight, w, kBianHeight);
    m_classCourseContent->setGeometry(18, kTopHeight + kBianHeight, std::max(0, w - 36), kCourseLineHeight);
    const int tableTop = kTopHeight + kBianHeight + kCourseLineHeight;
    const int buttonSize = 56;
    // The table leaves room for the button below it. In a view 640 high it starts at 154, is 418
    // high and ends at 572; the button takes 578 to 634.
    m_mytableView->setGeometry(0, tableTop, w, std::max(0, h - tableTop - buttonSize - 12));
    m_titleAletNotCourse->setGeometry(0, tableTop + 40, w, 30);
    m_addButton->setGeometry((w - buttonSize) / 2, h - buttonSize - 6, buttonSize, buttonSize);
}

void StudentSignMainViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
}

// The reset makes the first pull after coming back, for instance from the place step, count as a
// first pull again.
void StudentSignMainViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_curRefreshNum = -1;
}

// Called right after a load is started, not when it is answered, so the waiting time counts from
// the request and a failed load counts too.
void StudentSignMainViewController::storeLoadTime()
{
    UserDefaults& store = UserDefaults::standard();
    store.setObject(kNowTimeKey, AppClock::now());
    store.synchronize();
}

void StudentSignMainViewController::getDataWithUserId()
{
    getTheStuDetailInformation();
    // The opening and every pull are runs of one load: one spinner however often it starts
    // again, and only the newest run's lessons (or failure) say what is true now.
    ScreenLoad load(*this, "今日课程", ScreenLoad::Overlay::Shared);
    load.newestRunOnly();
    Tool::studentTodayClassSigngetStdSignDetailWithstdId(
        m_stdId,
        load.done([this](const StdCourseTodayCheckDTO& today) {
            // The order is fixed before anything reads the list: the rows show it, and the
            // evaluation below lets the last matching lesson win.
            m_arrTodayAllKe = getTheAscendingWithAnArray(today.stdSignDetailList.value_or(QList<StdSignDetailDTO>()));
            m_titleAletNotCourse->setVisible(m_arrTodayAllKe.isEmpty());
            m_mytableView->reloadData();
            getTheSignTypeAndstdPlanId(AppClock::now());
        }),
        load.toast());
}

void StudentSignMainViewController::getTheStuDetailInformation()
{
    // The answer may come after the screen is gone, so the callback holds a guarded pointer
    // instead of a plain this.
    QPointer<StudentSignMainViewController> self(this);
    Tool::getStdWholeInfoWithStdId(
        m_stdId,
        [self](const std::optional<StdInfoDetail>& info) {
            if (!self) return;
            // The three names are filled in by one arg() call, so a "%2" inside a name is not
            // taken for a placeholder. A missing part leaves its hyphens: without a major the text
            // reads "academy--class".
            self->m_xueyuanL->setText(info ? QStringLiteral("%1-%2-%3")
                                                 .arg(info->academyName.value_or(QString()),
                                                      info->majorName.value_or(QString()),
                                                      info->className.value_or(QString()))
                                           : QStringLiteral("无"));
            // The new text changes the label's size, and weekday and date hang below it.
            self->viewWillLayoutSubviews();
        },
        [](qint64, const QString&) {});
}

QList<StdSignDetailDTO> StudentSignMainViewController::getTheAscendingWithAnArray(QList<StdSignDetailDTO> lessons)
{
    const int n = int(lessons.size());
    // The begin times are parsed once into a parallel list. Every swap must be made in both lists,
    // or the times no longer belong to their lessons.
    QList<QDateTime> begins;
    begins.reserve(n);
    for (const StdSignDetailDTO& lesson : std::as_const(lessons)) begins << ServerTime::read(lesson.beginTime);
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Begins of 10, 8 and 9 o'clock become 8, 10, 9 in the first pass and 8, 9, 10 in the
            // second. Because of <= equal times trade places too: A, B, C with the same begin end
            // as C, B, A. That order matters, since the evaluation picks the last lesson that
            // matches.
            if (begins.at(j) <= begins.at(i)) {
                lessons.swapItemsAt(i, j);
                begins.swapItemsAt(i, j);
            }
        }
    }
    return lessons;
}

void StudentSignMainViewController::getTheSignTypeAndstdPlanId(const QDateTime& moment)
{
    // To the second, as the windows' times are: their first second is not yet inside.
    const QDateTime t = ServerTime::second(moment);
    if (m_arrTodayAllKe.isEmpty()) return;
    // Both bounds are excluded, and a missing or unreadable one makes the answer false. For 07:50
    // to 08:10, 07:50:01 and 08:09:59 are inside, 07:50:00 and 08:10:00 are not.
    auto inside = [&t](const std::optional<QString>& begin, const std::optional<QString>& end) {
        const QDateTime b = ServerTime::read(begin);
        const QDateTime e = ServerTime::read(end);
        return b.isValid() && e.isValid() && b < t && t < e;
    };
    const StdSignDetailDTO* windowLesson = nullptr;
    const StdSignDetailDTO* spanLesson = nullptr;
    QString type;
    // There is no break, so a later match overwrites an earlier one. Type, end text and
    // m_timeReplaceNow are set together with windowLesson and so belong to the same lesson. The
    // pointers lead into m_arrTodayAllKe, which must not change before the end of this method.
    for (const StdSignDetailDTO& lesson : std::as_const(m_arrTodayAllKe)) {
        if (inside(lesson.firstBeginTime, lesson.firstEndTime)) {
            type = QStringLiteral("1");
            m_theCurSignEnd = ServerTime::read(lesson.firstEndTime).toString(kSignEndFormat);
            // User id and begin time are joined as plain text, without a separator: user 12 and
            // "08:00" give "1208:00".
            m_timeReplaceNow = QString::number(userId) + lesson.firstBeginTime.value_or(QString());
            windowLesson = &lesson;
        } else if (inside(lesson.lastBeginTime, lesson.lastEndTime)) {
            type = QStringLiteral("2");
            m_theCurSignEnd = ServerTime::read(lesson.lastEndTime).toString(kSignEndFormat);
            m_timeReplaceNow = QString::number(userId) + lesson.lastBeginTime.value_or(QString());
            windowLesson = &lesson;
        }
        // Covers the time between the windows. With windows 07:50 to 08:10 and 09:30 to 09:50, a
        // moment at 09:00 is in neither but within the span, so the lesson is named while the type
        // is "unSign".
        if (inside(lesson.firstBeginTime, lesson.lastEndTime)) spanLesson = &lesson;
    }
    m_signType = windowLesson ? type : QStringLiteral("unSign");
    // Every field of the sign comes from one lesson: the one whose window is open, else the
    // one whose span holds the moment.
    const StdSignDetailDTO* lesson = windowLesson ? windowLesson : spanLesson;
    if (!lesson) {
        m_cureseName = QString();
        m_addressStrName = QString();
        m_stdPlanId = kNoLessonMarker;
        m_classCourseContent->setText(QStringLiteral("可签到课程: 无"));
        return;
    }
    // The id is held as a double because the same field also carries kNoLessonMarker. A lesson
    // without a plan id leaves it empty, which differs from the marker.
    m_stdPlanId = lesson->stdPlanId ? std::optional<double>(double(*lesson->stdPlanId)) : std::nullopt;
    m_addressId = lesson->addressId;
    m_cureseName = lesson->courseName;
    m_biaoCourseId = lesson->courseId;
    m_updUserIdNum = lesson->updUserId;
    if (!m_cureseName && !m_addressStrName) {
        m_classCourseContent->setText(QStringLiteral("可签到课程: 无"));
    } else {
        m_classCourseContent->setText(
            QStringLiteral("可签到课程: %1 %2").arg(m_cureseName.value_or(QString()), m_addressStrName.value_or(QString())).trimmed());
    }
}

void StudentSignMainViewController::signInWithLocationAndFace()
{
    // Windows open and close while the screen is up, so the fields are derived again at the tap
    // rather than taken from the last load.
    getTheSignTypeAndstdPlanId(AppClock::now());
    UINavigationController* nav = navigationController();
    if (!nav) return;
    setHidesBottomBarWhenPushed(true);
    // A lesson with an updUserId stops here, before the next screen is created.
    if (m_updUserIdNum) {
        AlertUtil::alert(QStringLiteral("上课状态已经被修改"), this);
        return;
    }
    auto* step = new LocationViewController;
    step->signType = m_signType;
    step->stdPlanId = m_stdPlanId;
    step->theCurSignEnd = m_theCurSignEnd;
    step->userId = userId;
    step->addressId = m_addressId;
    step->timeReplaceStandard = m_timeReplaceNow;
    step->couresName = m_cureseName.value_or(QString());
    step->courseId = m_biaoCourseId;
    showViewController(step, true);
}

// Opens the term courses with the presenter's three ids as they are; unlike the location button it
// does not depend on today's lessons.
void StudentSignMainViewController::signScoredIntable()
{
    UINavigationController* nav = navigationController();
    if (!nav) return;
    setHidesBottomBarWhenPushed(true);
    auto* courses = new DetailTeamTvc;
    courses->userId = userId;
    courses->termId = termId;
    courses->schoolId = schooId;
    showViewController(courses, true);
}

void StudentSignMainViewController::backButtonAboutSelfBar()
{
    // Dismissal gets its turn only when popIfOnTop() reports that it did not handle the step back.
    if (popIfOnTop()) return;
    backButtonToBeforePage();
}

void StudentSignMainViewController::backButtonToBeforePage()
{
    // The screen may be presented itself or inside a navigation controller that is; if neither
    // holds, nothing happens.
    if (presentingViewController() || (navigationController() && navigationController()->presentingViewController())) {
        dismissViewControllerAnimated(true);
    }
}

void StudentSignMainViewController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    // The offset is negative when the table is dragged below its top: -60 counts as a pull, -59
    // does not.
    if (scrollView != m_mytableView || scrollView->contentOffset().y() > -kPullDistance) return;
    const QVariant stored = UserDefaults::standard().objectForKey(kNowTimeKey);
    const QDateTime last = stored.toDateTime();
    // A missing or unreadable time counts as long ago. With a stored time, 4 seconds are refused
    // and 5 are accepted.
    const bool longAgo = !last.isValid() || last.secsTo(AppClock::now()) >= kRefreshSeconds;
    if (longAgo || m_curRefreshNum == -1) {
        getDataWithUserId();
        storeLoadTime();
    } else {
        // A refused pull does not store the time, so repeated attempts do not lengthen the wait.
        AlertUtil::alert(QStringLiteral("刷新太频繁,请稍后刷新"), this);
    }
    // Counts refused pulls as well. The first step, from -1 to 0, ends the exemption from the time
    // check.
    ++m_curRefreshNum;
}

int StudentSignMainViewController::numberOfRowsInSection(UITableView*, int) { return int(m_arrTodayAllKe.size()); }

UITableViewCell* StudentSignMainViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StuSignTodayMainTableViewCell>(
        StuSignTodayMainTableViewCell::kReuseIdentifier, indexPath);
    // A row outside the list returns its cell without filling it, instead of reading past the end.
    if (indexPath.row >= 0 && indexPath.row < m_arrTodayAllKe.size()) cell->setLesson(m_arrTodayAllKe.at(indexPath.row));
    return cell;
}

double StudentSignMainViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    // Must stay the cell's own constant, as the cell computes its bubble height from it.
    return StuSignTodayMainTableViewCell::kRowHeight;
}

#include "moc_StudentSignMainViewController.cpp"
