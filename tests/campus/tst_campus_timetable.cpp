// The term timetable driven as a user would: the current week (across the year's end, on a
// Sunday, before and after the term), the grid from a small lesson list (positions, a shared
// slot, lessons that fit nowhere), the week chooser's rows and colours, today's header, a
// lesson's detail with its time, weekday and place (cached and fetched), and the failures.
// Screenshots of the grid with the chooser open and of the detail when SCREENSHOT_DIR is set.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "campus/net/OtherHttpTool.h"
#include "campus/timetable/CenterTextCell.h"
#include "campus/timetable/CurriculumSheduleController.h"
#include "campus/timetable/CurriculumWeeks.h"
#include "campus/timetable/SchoolScheduleTheCourseDetailTableViewController.h"
#include "devserver/CampusRoutes.h"
#include "devserver/LessonRegister.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QSet>

#include <memory>

namespace {
QJsonObject ttLesson(qint64 week, qint64 day, qint64 pair, const QString& course, const QString& room,
                   const QString& begin = QString())
{
    QJsonObject o{{QStringLiteral("weekNumId"), week},     {QStringLiteral("weekId"), day},
                  {QStringLiteral("dayNumId"), pair},      {QStringLiteral("courseName"), course},
                  {QStringLiteral("classroomName"), room}, {QStringLiteral("tchName"), QStringLiteral("李明")}};
    if (!begin.isEmpty()) o.insert(QStringLiteral("beginTime"), begin);
    return o;
}

// Four weeks (weeks 3 has no lessons); the shared slot of week 2 holds 英语 then 物理; five
// lessons fit nowhere, one of them first in the list.
QJsonArray ttSmallTerm()
{
    return QJsonArray{
        ttLesson(0, 1, 1, QStringLiteral("零周"), QStringLiteral("X"), QStringLiteral("2026-08-31 08:00:00")),
        ttLesson(1, 1, 1, QStringLiteral("高数"), QStringLiteral("101"), QStringLiteral("2026-09-07 08:00:00")),
        ttLesson(2, 2, 3, QStringLiteral("英语"), QStringLiteral("202")),
        ttLesson(2, 2, 3, QStringLiteral("物理"), QStringLiteral("303")),
        ttLesson(4, 7, 5, QStringLiteral("体育"), QStringLiteral("操场")),
        ttLesson(60, 1, 1, QStringLiteral("远周"), QStringLiteral("X")),
        ttLesson(2, 8, 1, QStringLiteral("八日"), QStringLiteral("X")),
        ttLesson(2, 1, 6, QStringLiteral("六节"), QStringLiteral("X")),
        ttLesson(2, 1, 0, QStringLiteral("零节"), QStringLiteral("X")),
    };
}

QColor ttFill(const QWidget* w) { return w->palette().color(QPalette::Window); }

// Two lesson blocks that touch (one after the other on a day, or side by side on two days) in
// one colour, named; empty when none.
QString ttTouchingAlike(const CurriculumSheduleController* screen)
{
    const auto lessonAt = [screen](int day, int pair) -> LabelWithObj* {
        LabelWithObj* cell = screen->courseCell(day, pair);
        return cell && !cell->text().isEmpty() ? cell : nullptr;
    };
    for (int day = 0; day < 7; ++day) {
        for (int pair = 0; pair < 5; ++pair) {
            LabelWithObj* cell = lessonAt(day, pair);
            if (!cell) continue;
            for (LabelWithObj* next : {lessonAt(day, pair + 1), lessonAt(day + 1, pair)}) {
                if (next && ttFill(next) == ttFill(cell))
                    return QStringLiteral("%1 and %2 both %3").arg(cell->text(), next->text(), ttFill(cell).name());
            }
        }
    }
    return {};
}
} // namespace

class TstCampusTimetable : public QObject {
    Q_OBJECT
    DevServer server;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    void as(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        AppSessionValues::getInstance().setSchoolId(DemoAccounts::kSchoolId);
        AppSessionValues::getInstance().setCurUserId(userId);
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        auto user = std::make_shared<BaseUserInfoBO>();
        user->userId = userId;
        user->userSchoolId = DemoAccounts::kSchoolId;
        s.setCurUserInfo(user);
        TermInfoBO term;
        term.termId = 31;
        s.setCurTerm(term);
    }
    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new UIViewController);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        nav->pushViewController(root, false);
        return ScreenDriver(window.get());
    }
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    void scriptTerm(const QJsonArray& lessons)
    {
        server.setHandler(CampusPaths::kTermCourses, [lessons](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("stdCourseList"), lessons}});
        });
    }
    // Opens the timetable and waits until its week is shown.
    CurriculumSheduleController* openTimetable(ScreenDriver& ui)
    {
        auto* screen = new CurriculumSheduleController;
        ui = show(screen);
        if (!TestSupport::waitFor([screen] { return screen->selectedIndex() >= 0; })) return nullptr;
        return screen;
    }
    static bool closeAlert(ScreenDriver& ui, const QString& message)
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(QStringLiteral("确定"));
        return ui.waitForTextGone(message);
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    void init()
    {
        server.clearHandlers();
        QVERIFY(CampusRoutes::install(server));
        server.clearRequests();
        CommonCacheService::getInstance().clearCache();
        as(DemoAccounts::kStudent);
    }

    void cleanup()
    {
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the week today falls in

    void currentWeek_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<qint64>("weekNumId");
        QTest::addColumn<qint64>("weeks");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<int>("note");   // CurrentWeek::Note
        const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 0)); };
        const int none = int(CurriculumWeeks::CurrentWeek::Note::None);
        const int finished = int(CurriculumWeeks::CurrentWeek::Note::Finished);
        const int early = int(CurriculumWeeks::CurrentWeek::Note::NotStarted);
        QTest::newRow("first day") << at(2026, 9, 7) << "2026-09-07 08:00:00" << 1LL << 18LL << 1LL << none;
        QTest::newRow("across 1 January") << at(2027, 1, 6) << "2026-12-28 08:00:00" << 3LL << 18LL << 4LL << none;
        QTest::newRow("autumn term in January") << at(2027, 1, 4) << "2026-09-07 08:00:00" << 1LL << 18LL << 18LL << none;
        QTest::newRow("a Sunday ends its week") << at(2026, 9, 13) << "2026-09-07 08:00:00" << 1LL << 18LL << 1LL << none;
        QTest::newRow("reference mid-week") << at(2026, 9, 21) << "2026-09-10 14:00:00" << 1LL << 18LL << 3LL << none;
        QTest::newRow("later reference week") << at(2026, 9, 7) << "2026-09-21 08:00:00" << 3LL << 18LL << 1LL << none;
        QTest::newRow("the day before the term") << at(2026, 9, 6) << "2026-09-07 08:00:00" << 1LL << 18LL << 1LL << early;
        QTest::newRow("after the last week") << at(2027, 1, 18) << "2026-09-07 08:00:00" << 1LL << 18LL << 18LL << finished;
        QTest::newRow("unreadable reference") << at(2026, 10, 1) << "2026/09/07 08:00" << 1LL << 18LL << 1LL << none;
    }
    void currentWeek()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, begin);
        QFETCH(qint64, weekNumId);
        QFETCH(qint64, weeks);
        QFETCH(qint64, shown);
        QFETCH(int, note);
        CourseBO reference;
        reference.beginTime = begin;
        reference.weekNumId = weekNumId;
        reference.weekId = 1;
        reference.dayNumId = 1;
        const QList<CourseBO> lessons{reference};
        const auto week = CurriculumWeeks::currentWeek(now, CurriculumWeeks::referenceLesson(lessons), weeks);
        QCOMPARE(week.weekNo, shown);
        QCOMPARE(int(week.note), note);
    }

    void theScreenSaysWhenTodayIsOutsideTheTerm_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<qint64>("shown");
        QTest::newRow("after") << QDate(2026, 12, 1) << CurriculumTexts::kFinished << 4LL;
        QTest::newRow("before") << QDate(2026, 8, 20) << CurriculumTexts::kNotStarted << 1LL;
    }
    void theScreenSaysWhenTodayIsOutsideTheTerm()
    {
        QFETCH(QDate, today);
        QFETCH(QString, alert);
        QFETCH(qint64, shown);
        AppClock::setOverride(QDateTime(today, QTime(9, 0)));
        scriptTerm(ttSmallTerm());
        ScreenDriver ui;
        CurriculumSheduleController* screen = openTimetable(ui);
        QVERIFY(screen);
        QVERIFY(closeAlert(ui, alert));
        QCOMPARE(screen->curWeekNo(), shown);
        QCOMPARE(screen->titleButton()->currentTitle(), QStringLiteral("第%1周").arg(shown));
        QVERIFY(screen->isTodayOutsideTerm());
        // No row is marked as the current week, and only the selected one is coloured.
        UITableView* chooser = screen->selectWeekTableView();
        for (int row = 0; row < screen->weekCount(); ++row) {
            auto* cell = qobject_cast<CenterTextCell*>(
                chooser->dataSource()->cellForRowAtIndexPath(chooser, NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(cell);
            // A cell made afresh for this call belongs to no table: the test owns it.
            std::unique_ptr<CenterTextCell> owned(cell->parent() ? nullptr : cell);
            QVERIFY(!cell->contentLabel()->text().contains(QStringLiteral("当前周")));
            QCOMPARE(cell->contentLabel()->textColor(), row + 1 == shown ? Palette::theme() : Palette::textDark());
        }
    }

    // ---- the grid and the chooser

    void gridShowsTheWeekAndTheChooserMovesIt()
    {
        AppClock::setOverride(QDateTime(QDate(2026, 9, 15), QTime(9, 0)));   // a Tuesday of week 2
        scriptTerm(ttSmallTerm());
        ScreenDriver ui;
        CurriculumSheduleController* screen = openTimetable(ui);
        QVERIFY(screen);
        const auto asked = server.lastRequest(CampusPaths::kTermCourses);
        QVERIFY(asked);
        QCOMPARE(asked->params, TestSupport::obj(R"({"stdId":10001,"termId":31})"));

        // Four weeks: the bad lessons neither show nor stretch the term.
        QCOMPARE(screen->weekCount(), 4);
        QCOMPARE(screen->curWeekNo(), 2LL);
        QCOMPARE(screen->curWeekday(), 3LL);
        QCOMPARE(screen->titleButton()->currentTitle(), QStringLiteral("第2周"));
        QVERIFY(screen->navigationItem()->title().isEmpty());
        QCOMPARE(screen->navigationItem()->titleView(), screen->centerItemView());

        // Tuesday, periods 5 and 6: the later lesson of the shared slot, on a lesson colour.
        for (int i = 0; i < 7; ++i) {
            for (int j = 0; j < 5; ++j) {
                LabelWithObj* cell = screen->courseCell(i, j);
                if (i == 1 && j == 2) {
                    QCOMPARE(cell->text(), QStringLiteral("物理 303"));
                    QCOMPARE(cell->extra().value<CourseBO>().courseName, QStringLiteral("物理"));
                    QVERIFY(CurriculumSheduleController::flatColorArray().contains(ttFill(cell)));
                } else {
                    QVERIFY2(cell->text().isEmpty(), qPrintable(cell->text()));
                    QCOMPARE(ttFill(cell), Palette::panel());
                }
            }
        }
        // The cell lies beside the period labels 5 and 6 in the Tuesday column.
        QCOMPARE(screen->courseCell(1, 2)->geometry().center().x(), screen->weekdayLabel(1)->geometry().center().x());
        QVERIFY(ui.findLabel(QStringLiteral("5")));
        QVERIFY(qAbs(screen->courseCell(1, 2)->geometry().top() - ui.findLabel(QStringLiteral("5"))->parentWidget()->y() -
                     ui.findLabel(QStringLiteral("5"))->y()) <= 1);
        ui.screenshot(QStringLiteral("campus_timetable_week"));
        // Today's header.
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(screen->weekdayLabel(i)->textColor(), i == 1 ? Palette::theme() : Palette::textDark());
        }

        // The chooser: one row per week, the current one marked.
        QVERIFY(ui.tap(screen->titleButton()));
        QVERIFY(TestSupport::waitFor([screen] { return screen->selectWeekTableView()->height() > 0; }));
        QVERIFY(screen->isSelectWeekTableViewShowing());
        QVERIFY(ui.waitForText(QStringLiteral("第2周(当前周)")));
        QCOMPARE(screen->selectWeekTableView()->numberOfRowsInSection(0), 4);
        auto rowLabel = [&ui](const QString& text) {
            auto* cell = qobject_cast<CenterTextCell*>(ui.findCell(text));
            return cell ? cell->contentLabel() : nullptr;
        };
        QVERIFY(rowLabel(QStringLiteral("第1周")));
        QCOMPARE(rowLabel(QStringLiteral("第2周(当前周)"))->textColor(), Palette::theme());
        QCOMPARE(rowLabel(QStringLiteral("第1周"))->textColor(), Palette::textDark());
        ui.screenshot(QStringLiteral("campus_timetable_chooser"));

        // Week 4: Sunday's last pair; the current week's row turns green, the header plain.
        QVERIFY(ui.tapText(QStringLiteral("第4周")));
        QVERIFY(TestSupport::waitFor([screen] { return screen->selectWeekTableView()->height() == 0; }));
        QCOMPARE(screen->selectedIndex(), 3LL);
        QCOMPARE(screen->titleButton()->currentTitle(), QStringLiteral("第4周"));
        QCOMPARE(screen->courseCell(6, 4)->text(), QStringLiteral("体育 操场"));
        QVERIFY(screen->courseCell(1, 2)->text().isEmpty());
        for (int i = 0; i < 7; ++i) QCOMPARE(screen->weekdayLabel(i)->textColor(), Palette::textDark());
        QVERIFY(ui.tap(screen->titleButton()));
        QVERIFY(ui.waitForText(QStringLiteral("第4周")));
        QCOMPARE(rowLabel(QStringLiteral("第4周"))->textColor(), Palette::theme());
        QCOMPARE(rowLabel(QStringLiteral("第2周(当前周)"))->textColor(), Palette::rgb(0x2ecc71));
        QVERIFY(ui.tap(screen->titleButton()));
        QVERIFY(TestSupport::waitFor([screen] { return screen->selectWeekTableView()->height() == 0; }));

        // A week without lessons is an empty white grid; week 1 lists its one lesson.
        screen->changeToWeek(3);
        for (int i = 0; i < 7; ++i) QVERIFY(screen->courseCell(i, 0)->text().isEmpty());

        // An empty cell opens nothing; a lesson opens its detail without the tab bar.
        QVERIFY(ui.tap(screen->courseCell(0, 0)));
        QVERIFY(settled());
        QCOMPARE(nav->topViewController(), screen);
        screen->changeToWeek(4);
        QVERIFY(ui.tap(screen->courseCell(6, 4)));
        QVERIFY(settled());
        auto* detail = top<SchoolScheduleTheCourseDetailTableViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->title(), QStringLiteral("课程详情"));
        QCOMPARE(detail->courseBO().courseName, QStringLiteral("体育"));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QVERIFY(!screen->centerItemView()->isVisible());
    }

    // Lessons one after the other on a day, or side by side, never wear one colour (they would
    // read as one block), however often the week is shown; the colours are still drawn at
    // random, anew at each showing.
    void touchingLessonsNeverShareAColour()
    {
        AppClock::setOverride(QDateTime(QDate(2026, 9, 8), QTime(9, 0)));   // a Tuesday of week 1
        QJsonArray full{ttLesson(1, 1, 1, QStringLiteral("课0"), QStringLiteral("101"), QStringLiteral("2026-09-07 08:00:00"))};
        for (int day = 1; day <= 7; ++day)
            for (int pair = 1; pair <= 5; ++pair)
                if (day > 1 || pair > 1) full.append(ttLesson(1, day, pair, QStringLiteral("课%1").arg(day * 10 + pair), QStringLiteral("101")));
        scriptTerm(full);
        ScreenDriver ui;
        CurriculumSheduleController* screen = openTimetable(ui);
        QVERIFY(screen);
        QCOMPARE(screen->weekCount(), 1);
        QSet<QRgb> firstCellWore;
        for (int shown = 0; shown < 20; ++shown) {
            if (shown > 0) {
                // The week chosen again in the chooser draws its colours anew.
                QVERIFY(ui.tap(screen->titleButton()));
                QVERIFY(TestSupport::waitFor([screen] { return screen->selectWeekTableView()->height() > 0; }));
                QVERIFY(ui.tapText(QStringLiteral("第1周(当前周)")));
                QVERIFY(TestSupport::waitFor([screen] { return screen->selectWeekTableView()->height() == 0; }));
            }
            const QString alike = ttTouchingAlike(screen);
            QVERIFY2(alike.isEmpty(), qPrintable(QStringLiteral("showing %1: %2").arg(shown + 1).arg(alike)));
            for (int day = 0; day < 7; ++day)
                for (int pair = 0; pair < 5; ++pair)
                    QVERIFY(CurriculumSheduleController::flatColorArray().contains(ttFill(screen->courseCell(day, pair))));
            firstCellWore.insert(ttFill(screen->courseCell(0, 0)).rgb());
        }
        QVERIFY2(firstCellWore.size() >= 3, "the colours are no longer drawn at random");
        ui.screenshot(QStringLiteral("campus_timetable_full_week"));
    }

    void emptyOrFailedLoadsRemoveTheWeekButton_data()
    {
        QTest::addColumn<int>("kind");   // 0 empty list, 1 missing list, 2 only bad lessons, 3 failure
        QTest::newRow("empty") << 0;
        QTest::newRow("missing") << 1;
        QTest::newRow("nothing fits") << 2;
        QTest::newRow("failure") << 3;
    }
    void emptyOrFailedLoadsRemoveTheWeekButton()
    {
        QFETCH(int, kind);
        server.setHandler(CampusPaths::kTermCourses, [kind](const DevRequest&) {
            switch (kind) {
            case 0: return DevReply::success(QJsonObject{{QStringLiteral("stdCourseList"), QJsonArray()}});
            case 1: return DevReply::success(QJsonObject());
            case 2:
                return DevReply::success(QJsonObject{
                    {QStringLiteral("stdCourseList"), QJsonArray{ttLesson(0, 1, 1, QStringLiteral("x"), QStringLiteral("y"))}}});
            default: return DevReply::failure(500, QStringLiteral("课表服务维护中"));
            }
        });
        auto* screen = new CurriculumSheduleController;
        ScreenDriver ui = show(screen);
        QVERIFY(settled());
        if (kind == 3) {
            QVERIFY(ui.waitForText(QStringLiteral("课表服务维护中")));
            QVERIFY(!screen->navigationItem()->titleView());
            QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
            return;
        }
        QVERIFY(closeAlert(ui, CurriculumTexts::kNoCourses));
        QVERIFY(!screen->navigationItem()->titleView());
        QCOMPARE(nav->topViewController(), screen);
        QCOMPARE(screen->weekCount(), 0);
    }

    void backLeavesTheScreen()
    {
        AppClock::setOverride(QDateTime(QDate(2026, 9, 15), QTime(9, 0)));
        scriptTerm(ttSmallTerm());
        ScreenDriver ui;
        CurriculumSheduleController* screen = openTimetable(ui);
        QVERIFY(screen);
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
    }

    // ---- the course detail

    void detailTexts_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("time");
        QTest::newRow("a lesson") << "2016-09-05 08:00:00" << "2016-09-05 09:40:00" << "2016年09月05日 08:00-09:40";
        QTest::newRow("unreadable begin") << "2016-09-05 8:00" << "2016-09-05 09:40:00" << "";
        QTest::newRow("missing end") << "2016-09-05 08:00:00" << "" << "";
    }
    void detailTexts()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, time);
        using Detail = SchoolScheduleTheCourseDetailTableViewController;
        QCOMPARE(Detail::getTheWantTimeWithTimeBegin(begin, end.isEmpty() ? std::nullopt : std::optional(end)), time);
    }

    void weekdayNames()
    {
        using Detail = SchoolScheduleTheCourseDetailTableViewController;
        const QStringList names{QString(), "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日", QString()};
        for (int id = 0; id <= 8; ++id) QCOMPARE(Detail::getTheWeekNameWithId(id), names.at(id));
        QCOMPARE(Detail::getTheWeekNameWithId(std::nullopt), QString());
    }

    void detailShowsTheLessonAndItsPlace_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<qint64>("addressId");   // 0: none
        QTest::addColumn<QString>("place");
        QTest::newRow("fetched, known place") << false << 2LL << "第二教学楼204";
        QTest::newRow("cached, known place") << true << 2LL << "第二教学楼204";
        QTest::newRow("unknown place") << false << 99LL << "204";
        QTest::newRow("no place id") << true << 0LL << "204";
    }
    void detailShowsTheLessonAndItsPlace()
    {
        QFETCH(bool, cached);
        QFETCH(qint64, addressId);
        QFETCH(QString, place);
        if (cached) {
            bool done = false;
            CommonCacheService::getInstance().getSchoolPosition(
                DemoAccounts::kSchoolId, [&done](const GetSchoolPositionsResult&) { done = true; },
                [&done](qint64, const QString&) { done = true; });
            QVERIFY(TestSupport::waitFor([&done] { return done; }));
        }
        server.clearRequests();
        CourseBO course;
        course.courseName = QStringLiteral("数据结构");
        course.tchName = QStringLiteral("赵强");
        course.beginTime = QStringLiteral("2026-09-08 10:00:00");
        course.endTime = QStringLiteral("2026-09-08 11:40:00");
        course.classroomName = QStringLiteral("204");
        course.weekId = 2;
        if (addressId) course.addressId = addressId;
        auto* detail = new SchoolScheduleTheCourseDetailTableViewController;
        detail->setCourseBO(course);
        detail->setTitle(QStringLiteral("课程详情"));
        ScreenDriver ui = show(detail);
        if (cached) {
            // Answered from the cache while the screen loaded: right at its first drawing.
            QCOMPARE(detail->addressName(), addressId == 2 ? QStringLiteral("第二教学楼") : QString());
            QVERIFY(!server.lastRequest(CommonPaths::kSchoolPositions));
            QVERIFY(!ProgressHUD::HUDForView(detail->view()) || !ProgressHUD::HUDForView(detail->view())->isVisible());
        }
        QVERIFY(ui.waitForText(place));
        for (const char* text : {"课程详情", "课程介绍", "课程名称", "数据结构", "授课教师", "赵强", "上课时间",
                                 "2026年09月08日 10:00-11:40", "上课地点", "上课节点", "星期二", "暂无"}) {
            QVERIFY2(ui.hasText(QString::fromUtf8(text)), text);
        }
        QCOMPARE(detail->navigationItem()->leftBarButtonItem() != nullptr, true);
        if (addressId == 2 && !cached) ui.screenshot(QStringLiteral("campus_timetable_detail"));
    }

    void failedPlaceLookupClosesTheDetail()
    {
        server.setHandler(CommonPaths::kSchoolPositions, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("地点服务维护中"));
        });
        auto* detail = new SchoolScheduleTheCourseDetailTableViewController;
        CourseBO course;
        course.courseName = QStringLiteral("数据结构");
        course.addressId = 2;
        detail->setCourseBO(course);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("地点服务维护中")));
        // The lesson's own rows were drawn beneath the toast.
        bool drawn = false;
        for (const UILabel* label : detail->tableView()->findChildren<UILabel*>()) {
            drawn = drawn || (label->text() == QStringLiteral("数据结构") && label->isVisible());
        }
        QVERIFY(drawn);
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
    }

    // ---- the demo term of the development server

    // Week 1 is the term's first week (2026-09-07 of the term 2026-09-07 .. 2027-02-14), not a
    // week placed back from today: 2026-12-14 .. 20 is week 15 of 23. Every school day of the week
    // (Monday to Friday) holds the student's lessons of the week's pattern, anchored on the demo
    // day's weekday (Monday for a demo day on a weekend), whatever hour it is: the days before it as
    // the school held them, the days after as planned. A Saturday or Sunday holds none, except the
    // demo day itself.
    void demoTermCountsWeeksFromItsStart_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        const QDateTime monday(QDate(2026, 12, 14), QTime(9, 0));
        QTest::newRow("a Monday morning") << monday << monday;
        QTest::newRow("a Saturday at night") << QDateTime(QDate(2026, 12, 19), QTime(2, 0)) << QDateTime(QDate(2026, 12, 19), QTime(2, 0));
        QTest::newRow("a Saturday at noon") << QDateTime(QDate(2026, 12, 19), QTime(12, 0)) << QDateTime(QDate(2026, 12, 19), QTime(12, 0));
        // The week keeps the weekday the school started on when the clock runs on.
        QTest::newRow("started on Monday, read on Wednesday") << monday << QDateTime(QDate(2026, 12, 16), QTime(10, 0));
    }
    void demoTermCountsWeeksFromItsStart()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        // The school started at `start` (its demo day is that day) and its clock runs on to `now`.
        server.clock().setNow(start);
        server.clearHandlers();
        const auto term = LessonRegister::fresh(server);   // the school's term as of the start
        QVERIFY(CampusRoutes::install(server));
        server.clock().setNow(now);
        AppClock::setOverride(now);
        ScreenDriver ui;
        CurriculumSheduleController* screen = openTimetable(ui);
        QVERIFY(screen);
        QCOMPARE(screen->weekCount(), 23);
        QCOMPARE(screen->curWeekNo(), 15LL);
        // The start's weekday holds the five lessons of that day's sign-in, the school day before
        // it 线性代数 at 14:00, each other school day two of those five at their pairs; a day
        // before the start shows what its sign-in history holds, which is the same week; each
        // lesson named with its room.
        const int demoDay = start.date().dayOfWeek() - 1;
        const int anchor = demoDay >= 5 ? 0 : demoDay;   // a weekend start anchors the week on Monday
        const QStringList todays{"高等数学 1-203", "大学英语 1-305", "大学物理 1-108", "程序设计基础 2-301", "数据结构 2-204"};
        // By school days after the anchor's weekday: the pairs (from 0) that hold a lesson.
        const QList<QList<int>> pairsAfter{{0, 1, 2, 3, 4}, {0, 2}, {1, 3}, {0, 4}, {}};
        for (int day = 0; day < 7; ++day) {
            const int after = day == demoDay ? 0 : day >= 5 ? -1 : (day - anchor + 5) % 5;
            for (int pair = 0; pair < 5; ++pair) {
                LabelWithObj* cell = screen->courseCell(day, pair);
                QVERIFY(cell);
                const QString expected = after < 0    ? QString()
                                         : after == 4 ? (pair == 2 ? QStringLiteral("线性代数 2-101") : QString())
                                         : pairsAfter.at(after).contains(pair) ? todays.at(pair)
                                                                               : QString();
                QVERIFY2(cell->text() == expected, qPrintable(QStringLiteral("day %1 pair %2: %3, not %4").arg(day).arg(pair).arg(cell->text(), expected)));
            }
        }
        // Lessons one after the other (大学物理 and 程序设计基础 of the start's day) wear two colours.
        const QString alike = ttTouchingAlike(screen);
        QVERIFY2(alike.isEmpty(), qPrintable(alike));
        ui.screenshot(QStringLiteral("campus_timetable_demo_week_%1").arg(now.toString(QStringLiteral("ddd_HHmm"))));
        // A lesson's detail names the building (the lesson's place) and the room once each.
        QVERIFY(ui.tap(screen->courseCell(demoDay, 0)));
        QVERIFY(settled());
        auto* detail = top<SchoolScheduleTheCourseDetailTableViewController>();
        QVERIFY(detail);
        QVERIFY(ui.waitForText(QStringLiteral("第一教学楼1-203")));
        QVERIFY(!ui.hasText(QStringLiteral("第一教学楼第一教学楼1-203")));
        ui.screenshot(QStringLiteral("campus_timetable_demo_detail"));
        // A staff member has no lessons.
        window.reset();
        as(DemoAccounts::kTeacher);
        auto* staffScreen = new CurriculumSheduleController;
        ScreenDriver staffUi = show(staffScreen);
        QVERIFY(closeAlert(staffUi, CurriculumTexts::kNoCourses));
    }
};

SA_TEST_MAIN(TstCampusTimetable)
#include "tst_campus_timetable.moc"
