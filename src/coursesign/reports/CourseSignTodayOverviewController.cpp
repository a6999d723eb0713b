/*
 * Shows one unit's counts for today as bars; the two leaders' twins at the end supply the data.
 * viewDidLoad() reads the ids and makes the widgets, then load() calls the twin's request(), whose
 * first row goes through overviewFigures() to initViewsWith() and then replyShown(). The school
 * twin loads on each appearance, the academy twin once, at the end of its viewDidLoad(). The
 * widgets and ids must exist before load() runs, as the request sends the ids and the reply writes
 * straight to the labels and bars.
 */
#include "coursesign/reports/AcademyCourseSignTodayStatisticController.h"
#include "coursesign/reports/SchoolCourseSignTodayStatisticController.h"

#include "coursesign/reports/CourseSignFigures.h"
#include "coursesign/reports/CourseSignFilterController.h"
#include "coursesign/reports/LeaderCourseSignDrillControllers.h"
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIProgressView.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

namespace {
// Distances of the layout, in points.
constexpr int kOverviewTop = 72;   // the header line, from the top of the window
constexpr int kOverviewSide = 18;
constexpr int kOverviewTitleWidth = 45;
constexpr int kOverviewBarHeight = 10;
// The track of the report bars (only these bars use it).
QColor overviewTrack() { return Palette::rgb(0xededed); }

// Turns a school's or an academy's row into Figures, which works for both because their count
// fields have the same names. The braces fill Figures by position and the six counts share one
// type, so a swapped pair would still compile and show under the wrong title: keep late, early,
// leave in the order of the struct.
template <class R> CourseSignTodayOverviewController::Figures overviewFigures(const R& r, const std::optional<QString>& name)
{
    return {name.value_or(QString()), r.shouldSignCnt, r.signCnt, r.lateCnt, r.earlyCnt, r.leaveCnt, r.unSignCnt};
}
} // namespace

float CourseSignTodayOverviewController::fraction(const std::optional<qint64>& count, const std::optional<qint64>& due)
{
    // A due count of 0 or none would divide by nothing: the bar stays empty.
    if (!due || *due <= 0) return 0.f;
    // Both sides become float before the division; as integers 45 of 50 would give 0 instead of
    // 0.9. A missing count is taken as 0, so its bar stays empty.
    return float(count.value_or(0)) / float(*due);
}

CourseSignTodayOverviewController::CourseSignTodayOverviewController(QObject* parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void CourseSignTodayOverviewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    schoolId = AppSessionValues::getInstance().schoolId();
    // Without a current user curUserId stays unset and is passed on to the request like that.
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo()) curUserId = user->userId;

    QPointer<CourseSignTodayOverviewController> self(this);
    // The button's action holds the screen through a QPointer, which turns null once the screen is
    // destroyed, so a late tap does nothing.
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("历史查询"), [self] {
        if (self) self->gotoHistory();
    }));
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));

    ViewUtil::setBackgroundColor(view(), Qt::white);

    m_nameLabel = new UILabel(view());
    m_nameLabel->setObjectName(QStringLiteral("overviewName"));
    m_nameLabel->setFont(Palette::font(Palette::kFontBody));
    m_nameLabel->setTextColor(Palette::textDark());
    m_separator = ViewUtil::panel(view(), Palette::pickerFrame());   // the hairline grey of the reports

    const QStringList titles{QStringLiteral("应签到"), QStringLiteral("签到"), QStringLiteral("迟到"),
                             QStringLiteral("早退"),   QStringLiteral("请假"), QStringLiteral("未签到")};
    // Pointers to the member pointers, so that one loop can make the widgets and store them in
    // their named fields. Titles, bars and counts are matched by index alone, here and again in
    // layoutRows(): a new or moved row must change in all these lists.
    UIProgressView** bars[] = {&shouldPrgView, &signPrgView, &latePrgView, &earlyPrgView, &leavePrgView, &notPrgView};
    UILabel** counts[] = {&shouldNumLabel, &signNumLabel, &lateNumLabel, &earlyNumLabel, &leaveNumLabel, &notNumLabel};
    for (int i = 0; i < 6; ++i) {
        auto* title = new UILabel(titles.at(i), view());
        title->setFont(Palette::font(Palette::kFontBody));
        title->setTextColor(Palette::textDark());
        m_titles << title;
        auto* bar = new UIProgressView(view());
        bar->setBackgroundColor(overviewTrack());
        bar->setTrackTintColor(overviewTrack());
        bar->setProgressTintColor(Palette::theme());
        // The empty bar and the "0" below stand until the first reply with a row fills them.
        bar->setProgress(0);
        *bars[i] = bar;
        auto* count = new UILabel(QStringLiteral("0"), view());
        count->setFont(Palette::font(Palette::kFontDetail));
        count->setTextColor(Palette::textLight());
        *counts[i] = count;
    }
    m_nameButton = new UIButton(view());
    m_nameButton->setObjectName(QStringLiteral("overviewNameButton"));
    m_nameButton->setBackgroundColor(Qt::transparent);
    m_nameButton->setTitleFont(Palette::font(Palette::kFontBody));
    m_nameButton->setTitleColor(Palette::theme());
    // Comes last because layoutRows() uses every widget made above, the name button included.
    layoutRows();
}

void CourseSignTodayOverviewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    layoutRows();
}

// Places everything from the top down, using the fonts' heights instead of fixed row heights. It
// runs once the widgets exist, at each layout pass and after new figures, so it must depend only
// on the current sizes and texts.
void CourseSignTodayOverviewController::layoutRows()
{
    // A layout pass may come before viewDidLoad() has made the widgets; the name label stands for
    // all of them here.
    if (!m_nameLabel) return;
    const int width = view()->width();
    // The header sits 72 below the window's top; the view may start under the bar or below it.
    int top = kOverviewTop;
    // Takes off the view's own offset in the window: a view that starts at 64 puts the header at
    // 72 - 64 = 8, one that starts at 0 puts it at 72. A view further down would give a negative
    // top, hence the minimum of 8 below. A view that is its own window has no offset to take off.
    if (QWidget* w = view()->window(); w && w != view()) top -= view()->mapTo(w, QPoint()).y();
    top = std::max(top, 8);
    const int labelHeight = m_nameLabel->fontMetrics().height();
    m_nameLabel->setGeometry(kOverviewSide, top, std::max(0, width - 2 * kOverviewSide), labelHeight);
    const int lineY = top + labelHeight + 8;
    m_separator->setGeometry(0, lineY, width, 1);   // a half-point line, one pixel here
    UIProgressView* bars[] = {shouldPrgView, signPrgView, latePrgView, earlyPrgView, leavePrgView, notPrgView};
    UILabel* counts[] = {shouldNumLabel, signNumLabel, lateNumLabel, earlyNumLabel, leaveNumLabel, notNumLabel};
    int y = lineY + 1 + 8;
    for (int i = 0; i < m_titles.size(); ++i) {
        UILabel* title = m_titles.at(i);
        const int h = title->fontMetrics().height();
        title->setGeometry(kOverviewSide, y, kOverviewTitleWidth, h);
        // Across a width of 375 the title takes 18 to 63, the bar starts at 68 and is 187 wide,
        // and the count starts at 68 + 187 + 5 = 260 with 375 - 260 - 4 = 111 left for it. The
        // count's width is held at 0 or more for very narrow views.
        const int barX = kOverviewSide + kOverviewTitleWidth + 5;
        // Bar and count are centred on the title's line: with a line of 20 the 10-point bar starts
        // 5 below the row's top.
        bars[i]->setGeometry(barX, y + (h - kOverviewBarHeight) / 2, width / 2, kOverviewBarHeight);
        const int countX = barX + width / 2 + 5;
        const int ch = counts[i]->fontMetrics().height();
        counts[i]->setGeometry(countX, y + (h - ch) / 2, std::max(0, width - countX - 4), ch);
        y += h + 12;
    }
    const QSize b = m_nameButton->sizeHint();
    // After the loop y is already 12 past the last row, so taking 12 off and adding 18 puts the
    // button 18 below that row.
    m_nameButton->setGeometry((width - b.width()) / 2, y - 12 + 18, b.width(), b.height());
}

void CourseSignTodayOverviewController::load()
{
    // Titled with the date of the figures it loads: a screen left in the stack across midnight
    // and loaded again must not show yesterday's date over today's counts.
    setTitle(AppClock::now().toString(QStringLiteral("MM月dd日")));
    const ScreenLoad screenLoad(*this, "今日统计");
    const auto shown = screenLoad.done([this](const Figures& first) {
        initViewsWith(first);
        replyShown();
    });
    // Three outcomes: a row goes to initViewsWith() and replyShown(), no row gives only the
    // notice, and a failure goes to the toast handler.
    request(
        [screenLoad, shown](const std::optional<Figures>& first) {
            if (first) return shown(*first);
            screenLoad.notice(QStringLiteral("当天无上课签到记录"));   // an empty day
        },
        screenLoad.toast());
}

void CourseSignTodayOverviewController::initViewsWith(const Figures& f)
{
    m_nameLabel->setText(f.name);
    m_nameButton->setTitle(f.name);
    shouldPrgView->setProgress(1.f);
    shouldNumLabel->setText(CourseSignFigures::countText(f.shouldSignCnt));
    const std::pair<UIProgressView*, UILabel*> rows[] = {
        {signPrgView, signNumLabel}, {latePrgView, lateNumLabel}, {earlyPrgView, earlyNumLabel},
        {leavePrgView, leaveNumLabel}, {notPrgView, notNumLabel}};
    const std::optional<qint64> counts[] = {f.signCnt, f.lateCnt, f.earlyCnt, f.leaveCnt, f.unSignCnt};
    // Rows and counts are paired by index, in the same order. With 50 due, 45 signed and 2 late,
    // the first two bars stand at 0.9 and 0.04.
    for (int i = 0; i < 5; ++i) {
        rows[i].first->setProgress(fraction(counts[i], f.shouldSignCnt));
        rows[i].second->setText(CourseSignFigures::countText(counts[i]));
    }
    // The button is as wide as its title, so a new name needs a new layout to keep it centred.
    layoutRows();
}

void CourseSignTodayOverviewController::gotoHistory()
{
    showViewController(new CourseSignFilterController, true);
}

// ---- the school leader's twin ----

SchoolCourseSignTodayStatisticController::SchoolCourseSignTodayStatisticController(QObject* parent)
    : CourseSignTodayOverviewController(parent)
{
}

// Loading here and not in viewDidLoad() fetches the figures again each time the leader comes back
// from a pushed screen.
void SchoolCourseSignTodayStatisticController::viewWillAppear(bool animated)
{
    CourseSignTodayOverviewController::viewWillAppear(animated);
    load();
}

void SchoolCourseSignTodayStatisticController::request(Shown shown, Failed failed)
{
    const bool sent = SignInSearchByLeadServiceTool::leadTodaySignGetSchoolSumWithUserId(
        curUserId, schoolId,
        [shown](const SchoolSumList& list) {
            // A missing list and an empty one are treated alike; of a longer list only the first
            // row is used.
            const QList<SchoolSumDTO> rows = list.schoolSumList.value_or(QList<SchoolSumDTO>());
            if (rows.isEmpty()) shown(std::nullopt);
            else shown(overviewFigures(rows.first(), rows.first().schoolName));
        },
        failed);
    // A request that was not sent is answered as an empty list, so load() ends in its notice.
    if (!sent) shown(std::nullopt);
}

void SchoolCourseSignTodayStatisticController::replyShown()
{
    // One action, however many replies were shown.
    if (m_actionAttached) return;
    // The flag is needed because load() runs at each appearance. The button gets its action only
    // after the first reply with a row.
    m_actionAttached = true;
    QPointer<SchoolCourseSignTodayStatisticController> self(this);
    schoolButton()->addTarget(this, [self] {
        if (self) self->gotoAcademyStatistic();
    });
}

void SchoolCourseSignTodayStatisticController::gotoAcademyStatistic()
{
    // Checked before the new screen is made, as without a navigation controller there is nothing
    // to push it on.
    if (!navigationController()) return;
    auto* next = new AllAcademyCourseSignTodayStatisticController;
    next->curUserId = curUserId;
    next->schoolId = schoolId;
    showViewController(next, true);
}

// ---- the academy leader's twin ----

AcademyCourseSignTodayStatisticController::AcademyCourseSignTodayStatisticController(QObject* parent)
    : CourseSignTodayOverviewController(parent)
{
}

// The base must run first: it reads the ids that the request sends and makes the widgets that the
// reply fills.
void AcademyCourseSignTodayStatisticController::viewDidLoad()
{
    CourseSignTodayOverviewController::viewDidLoad();
    load();
}

void AcademyCourseSignTodayStatisticController::request(Shown shown, Failed failed)
{
    // Sends the same query as the school's list of academies, but shows only the first academy
    // returned, under its own name.
    const bool sent = SignInSearchByLeadServiceTool::leadTodaySignGetAcademySumWithUserId(
        curUserId, schoolId, 9,
        [shown](const AcademySumList& list) {
            const QList<AcademySum> rows = list.academySumList.value_or(QList<AcademySum>());
            if (rows.isEmpty()) shown(std::nullopt);
            else shown(overviewFigures(rows.first(), rows.first().academyName));
        },
        failed);
    // As in the school twin, a request not sent counts as an empty day.
    if (!sent) shown(std::nullopt);
}

#include "moc_CourseSignTodayOverviewController.cpp"
