// The student's today lessons and own sign history, driven as a student would, headless,
// against the devserver library: the open window chosen with the app's clock, what the
// location pin does, pulls and their 30-second limit, failed loads that keep the screen, the
// final state text, the history's order, colours, times and failures, and the whole walk from
// the today list through the place step and the questions to the history.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/TestSupport.h"
#include "platform/ui/ProgressHUD.h"

#include "coursesign/student/ClassTableViewController.h"
#include "coursesign/student/DetailTeamTvc.h"
#include "coursesign/student/LocationViewController.h"
#include "coursesign/student/StdCourseSignAnswerViewController.h"
#include "coursesign/student/StdCourseSignHisDetailController.h"
#include "coursesign/student/StdCourseSignHisSummaryController.h"
#include "coursesign/student/StdCourseSignMainController.h"
#include "coursesign/student/StdHisCourseCells.h"
#include "coursesign/student/StdTermSignCells.h"
#include "coursesign/student/StdTodayCourseCell.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
#include "devserver/MapsRoutes.h"
#include "devserver/ProfileRoutes.h"
#include "devserver/StaticPictures.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QTest>

namespace {

const QString kTodayLessons = QStringLiteral("velmora-webapp/app/service/rptCourseSignStdCurService/getStdSignDetail");
const QString kStudentRecord = QStringLiteral("velmora-webapp/app/service/resStudentService/getStdWholeInfo");
const QString kCourseSums = QStringLiteral("velmora-webapp/app/service/rptCourseSignStdHisService/getStdCourseSum");
const QString kCourseLessons = QStringLiteral("velmora-webapp/app/service/rptCourseSignStdHisService/getStdCourseDetail");
const QDate kDay(2026, 3, 2);   // a Monday

QString todayAt(const QString& hhmmss) { return QStringLiteral("2026-03-02 ") + hhmmss; }

// A lesson of kDay with its two windows (empty text: left out).
QJsonObject todayLesson(qint64 plan, const QString& course, const QString& firstBegin, const QString& firstEnd,
                        const QString& lastBegin, const QString& lastEnd)
{
    QJsonObject o{{"stdPlanId", plan}, {"courseId", plan - 8000}, {"courseName", course}, {"tchName", "王芳"},
                  {"addressId", 1}, {"beginTime", todayAt("08:00:00")}, {"endTime", todayAt("09:40:00")},
                  {"signStatusName", "未签到"}};
    if (!firstBegin.isEmpty()) o["firstBeginTime"] = firstBegin;
    if (!firstEnd.isEmpty()) o["firstEndTime"] = firstEnd;
    if (!lastBegin.isEmpty()) o["lastBeginTime"] = lastBegin;
    if (!lastEnd.isEmpty()) o["lastEndTime"] = lastEnd;
    return o;
}

// The list the window table runs against: A has both windows, B's start window overlaps A's
// end window, C has an unreadable start window, D was changed by a teacher.
QJsonArray windowLessons()
{
    QJsonObject changed = todayLesson(8004, "体育", todayAt("15:00:00"), todayAt("15:10:00"), "", "");
    changed["updUserId"] = 20001;
    changed["updUserName"] = "王芳";
    return {todayLesson(8001, "高等数学", todayAt("07:50:00"), todayAt("08:10:00"), todayAt("09:30:00"), todayAt("09:50:00")),
            todayLesson(8002, "大学英语", todayAt("09:40:00"), todayAt("10:00:00"), todayAt("11:30:00"), todayAt("11:50:00")),
            todayLesson(8003, "线性代数", "2026-03-02 12:61:00", todayAt("13:00:00"), "", ""), changed};
}

} // namespace

class TstCourseSignToday : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<CourseSignWorld> world;

    void openStack(UIViewController* screen) { ScreenStack::openStack({screen}); }
    // Waits for an alert with `text` over the top screen and taps its first button.
    bool dismiss(UIViewController* screen, const QString& text)
    {
        return answer(screen, text);
    }
    // The today screen on the stack, its first appearance load done (and its empty-day alert,
    // when `empty`, dismissed).
    StdCourseSignMainController* openToday(bool empty = false)
    {
        auto* s = new StdCourseSignMainController;
        openStack(s);
        if (!(TestSupport::waitFor([&] { return server.requestCount(kTodayLessons) >= 1; }) && TestSupport::repliesHandled())) return nullptr;
        if (empty && !dismiss(s, QStringLiteral("您当天无可签到课程"))) return nullptr;
        return s;
    }
    void scriptLessons(const QJsonArray& lessons)
    {
        server.setHandler(kTodayLessons, [lessons](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDetailList", lessons}});
        });
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        ProfileRoutes::install(server);
        StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        QVERIFY(SignFixtures::useServer(server));
        SignFixtures::signIn(server, CourseSignWorld::kStudentUserId, CourseSignWorld::kSchoolId, CourseSignWorld::kStudentStdId);
        TermInfoBO term;
        term.schoolId = CourseSignWorld::kSchoolId;
        term.termId = CourseSignWorld::kTermId;
        term.termName = QStringLiteral("2025-2026学年第二学期");
        WholeUserInfoService::getInstance().setCurTerm(term);
        ManualQuizClock::install();
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }
    void cleanupTestCase()
    {
        ManualQuizClock::uninstall();
        PositionSource::shared().stopUpdating();
    }
    void init()
    {
        UIAnimation::setEnabled(false);
        CommonCacheService::getInstance().clearCache();
        AppClock::setOverride(QDateTime(kDay, QTime(8, 0)));
        ProfileRoutes::install(server);   // scripted replies of a case go in cleanup
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        LeaveWorld::install(server);   // the agreed leaves: their lessons read 请假 by the counselor
        world = CourseSignWorld::install(server);
        server.clearRequests();
    }
    void cleanup()
    {
        server.setReplyDelay(0);
        for (const QString& path : {kStudentRecord, kTodayLessons, kCourseSums, kCourseLessons}) server.removeHandler(path);
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
    }

    // ---- the open window ----

    void windowChoice_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("signType");   // empty: none
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pinAlert");   // empty: the place step opens
        const QString none = QStringLiteral("当前无可签到课程");
        QTest::newRow("before every window") << "07:49:59" << "无可签到课程" << "" << "" << "" << none;
        QTest::newRow("start window's begin, to the second") << "07:50:00" << "高等数学可进行上课签到" << "1"
            << "2026年03月02日 08:10" << "100012026-03-02 07:50:00" << "";
        QTest::newRow("start window's end") << "08:10:00" << "高等数学可进行上课签到" << "1" << "2026年03月02日 08:10"
            << "100012026-03-02 07:50:00" << "";
        QTest::newRow("the end's second, to its last millisecond") << "08:10:00.999" << "高等数学可进行上课签到" << "1"
            << "2026年03月02日 08:10" << "100012026-03-02 07:50:00" << "";
        QTest::newRow("between a lesson's windows") << "08:10:01" << "无可签到课程" << "" << "" << "" << none;
        QTest::newRow("end window") << "09:35:00" << "高等数学可进行下课签到" << "2" << "2026年03月02日 09:50"
            << "100012026-03-02 09:30:00" << "";
        QTest::newRow("two lessons open: the earlier in the list") << "09:45:00" << "高等数学可进行下课签到" << "2"
            << "2026年03月02日 09:50" << "100012026-03-02 09:30:00" << "";
        QTest::newRow("the second lesson once the first closes") << "09:50:01" << "大学英语可进行上课签到" << "1"
            << "2026年03月02日 10:00" << "100012026-03-02 09:40:00" << "";
        QTest::newRow("unreadable window is closed") << "12:30:00" << "无可签到课程" << "" << "" << "" << none;
        QTest::newRow("changed by a teacher") << "15:05:00" << "体育可进行上课签到" << "1" << "2026年03月02日 15:10"
            << "100012026-03-02 15:00:00" << "由于您的体育课程签到状态已被王芳修改，该节课已无需签到";
    }
    void windowChoice()
    {
        QFETCH(QString, now);
        QFETCH(QString, prompt);
        QFETCH(QString, signType);
        QFETCH(QString, end);
        QFETCH(QString, key);
        QFETCH(QString, pinAlert);
        scriptLessons(windowLessons());
        AppClock::setOverride(QDateTime::fromString(todayAt(now), now.contains(QLatin1Char('.'))
                                                                       ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                       : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QVERIFY(AppClock::now().isValid());
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(prompt));
        QCOMPARE(s->signType().value_or(QString()), signType);
        if (!signType.isEmpty()) {
            QCOMPARE(s->theCurSignEnd(), end);
            QCOMPARE(s->timeReplaceNow(), key);
        }
        QVERIFY(ui.tap(s->locImageView()));
        if (!pinAlert.isEmpty()) {
            QVERIFY(dismiss(s, pinAlert));
            QVERIFY(TestSupport::settle());
            QCOMPARE(nav->topViewController(), s);
            return;
        }
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<LocationViewController*>(nav->topViewController()); }));
        auto* step = qobject_cast<LocationViewController*>(nav->topViewController());
        const QJsonObject lesson = [&] {
            for (const QJsonValue& v : windowLessons()) {
                if (prompt.startsWith(v.toObject().value("courseName").toString())) return v.toObject();
            }
            return QJsonObject();
        }();
        QCOMPARE(step->addressId, std::optional<qint64>(1));
        QCOMPARE(step->stdPlanId, std::optional<double>(lesson.value("stdPlanId").toDouble()));
        QCOMPARE(step->signType, std::optional<QString>(signType));
        QCOMPARE(step->courseId, std::optional<qint64>(lesson.value("courseId").toInteger()));
        QCOMPARE(step->couresName, lesson.value("courseName").toString());
        QCOMPARE(step->timeReplaceStandard, key);
        QCOMPARE(step->theCurSignEnd, end);
        QCOMPARE(step->userId, std::optional<qint64>(CourseSignWorld::kStudentUserId));
    }

    // The prompt names a lesson whose window has closed since the load: a tap re-evaluates.
    void pinReevaluates()
    {
        scriptLessons(windowLessons());
        AppClock::setOverride(QDateTime(kDay, QTime(8, 10)));
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        AppClock::advance(1000);
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.hasText(QStringLiteral("高等数学可进行上课签到")));   // no timer re-runs it
        QVERIFY(ui.tap(s->locImageView()));
        QVERIFY(dismiss(s, QStringLiteral("当前无可签到课程")));
        QVERIFY(ui.waitForText(QStringLiteral("无可签到课程")));
        QVERIFY(!s->signType());
    }

    // ---- loads ----

    // The header and rows against the world; a day without lessons alerts after each load.
    void headerRowsAndEmptyDay()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("软件2301 李晓明")));
        QVERIFY(ui.hasText(QStringLiteral("星期一")));
        QVERIFY(ui.hasText(QStringLiteral("2026年03月02日")));
        QVERIFY(ui.hasText(QStringLiteral("签到记录")));
        QCOMPARE(server.lastRequest(kTodayLessons)->params.value("stdId"), QJsonValue(501));
        QCOMPARE(server.lastRequest(kStudentRecord)->params.value("stdId"), QJsonValue(501));
        QVERIFY(ui.hasText(QStringLiteral("高等数学可进行上课签到")));
        QVERIFY(ui.hasText(QStringLiteral("上课时间 08:00")));
        QVERIFY(ui.hasText(QStringLiteral("下课时间 09:40")));
        QCOMPARE(s->courseArray().size(), 5);   // today's five lessons, not yesterday's
        ui.screenshot("coursesign_today");

        // Back on the screen after midnight, on a day without lessons: the new day heads the
        // empty list.
        scriptLessons({});
        nav->pushViewController(new UIViewController, false);
        AppClock::setOverride(QDateTime(kDay.addDays(1), QTime(0, 5)));
        nav->popViewControllerAnimated(false);
        QVERIFY(dismiss(s, QStringLiteral("您当天无可签到课程")));
        QVERIFY(ui.waitForText(QStringLiteral("无可签到课程")));
        QCOMPARE(s->courseArray().size(), 0);
        QVERIFY(ui.hasText(QStringLiteral("软件2301 李晓明")));
        QCOMPARE(s->weekdayLabel()->text(), QStringLiteral("星期二"));
        QCOMPARE(s->dateLabel()->text(), QStringLiteral("2026年03月03日"));
        QVERIFY(!ui.hasText(QStringLiteral("星期一")));
        ui.screenshot("coursesign_today_after_midnight");
    }

    // A failure of either request of an appearance: its message, and the screen as it was.
    void appearanceFailureKeepsScreen_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("record") << kStudentRecord;
        QTest::newRow("lessons") << kTodayLessons;
    }
    void appearanceFailureKeepsScreen()
    {
        QFETCH(QString, failing);
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        const int rows = int(s->courseArray().size());
        // The other request would bring an empty day: it must not show.
        if (failing == kStudentRecord) scriptLessons({});
        else server.setHandler(kStudentRecord, [](const DevRequest&) { return DevReply::success(QJsonObject()); });
        server.setHandler(failing, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务暂不可用")); });
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(ui.waitForText(QStringLiteral("服务暂不可用")));
        ui.screenshot(QStringLiteral("coursesign_today_failed_") + QTest::currentDataTag());
        QVERIFY(ui.waitForTextGone(QStringLiteral("服务暂不可用")));
        QCOMPARE(alertOver(s), nullptr);
        QCOMPARE(s->courseArray().size(), rows);
        QVERIFY(ui.hasText(QStringLiteral("软件2301 李晓明")));
        QVERIFY(ui.hasText(QStringLiteral("高等数学可进行上课签到")));
    }

    // A record that comes without a record shows an empty class line, never a placeholder.
    void recordWithoutRecord()
    {
        server.setHandler(kStudentRecord, [](const DevRequest&) { return DevReply::success(QJsonObject()); });
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        QVERIFY(TestSupport::waitFor([&] { return s->courseArray().size() == 5; }));
        QCOMPARE(s->classNameLabel()->text(), QStringLiteral(" "));
        server.removeHandler(kStudentRecord);
    }

    // The drag threshold and the 30-second limit at their bounds; re-entering does not touch it.
    void pullLimits()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        // A slow server: each load's overlay takes the touches until its reply is back, so every
        // pull below waits for it as a user would.
        server.setReplyDelay(300);
        const auto overlayGone = [s] {
            return TestSupport::waitFor([s] {
                const ProgressHUD* hud = ProgressHUD::HUDForView(s->view());
                return !hud || !hud->isVisible();
            });
        };
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        const int loads = server.requestCount(kTodayLessons);
        const int records = server.requestCount(kStudentRecord);
        ui.pull(s->tableView(), 59);
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kTodayLessons), loads);
        ui.pull(s->tableView(), 60);   // the first pull after loading always loads
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTodayLessons) == loads + 1; }));
        QVERIFY(overlayGone());
        QCOMPARE(s->lastUpdTime(), AppClock::currentMSecsSinceEpoch() / 1000);
        AppClock::advance(30 * 1000 + 999);   // 30 whole seconds later
        ui.pull(s->tableView(), 80);
        QVERIFY(dismiss(s, QStringLiteral("刷新太过频繁，请至少每隔30秒刷新一次")));
        QCOMPARE(server.requestCount(kTodayLessons), loads + 1);
        // Coming back loads both and leaves the limit as it was.
        const qint64 mark = s->lastUpdTime();
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(kTodayLessons) == loads + 2 && server.requestCount(kStudentRecord) == records + 1;
        }));
        QCOMPARE(s->lastUpdTime(), mark);
        QVERIFY(overlayGone());
        AppClock::advance(1);   // 31 seconds
        QVERIFY(TestSupport::settle());
        ui.pull(s->tableView(), 60);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTodayLessons) == loads + 3; }));
        QCOMPARE(server.requestCount(kStudentRecord), records + 1);   // a pull reloads the lessons only
    }

    // Two loads under way, the older one answering last: the screen keeps the newer lessons.
    void olderReplyDropped()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        auto gate = std::make_shared<DevReplyGate>();
        int asked = 0;
        const QJsonArray older{todayLesson(8001, "高等数学", todayAt("07:50:00"), todayAt("08:10:00"), "", "")};
        const QJsonArray newer{todayLesson(8002, "大学英语", todayAt("09:40:00"), todayAt("10:00:00"), "", "")};
        server.setHandler(kTodayLessons, [&, older, newer](const DevRequest&) {
            DevReply reply = DevReply::success(QJsonObject{{"stdSignDetailList", ++asked == 1 ? older : newer}});
            if (asked == 1) reply.gate = gate;
            return reply;
        });
        // Coming back to the screen twice: the first load is held, the second answers.
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return asked == 1; }));
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            return s->courseArray().size() == 1 && s->courseArray().first().courseName == QStringLiteral("大学英语");
        }));
        const int before = server.requestCount(kTodayLessons);
        gate->open();
        QTest::qWait(400);   // the held reply is on its way back
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kTodayLessons), before);
        QCOMPARE(s->courseArray().size(), 1);
        QCOMPARE(s->courseArray().first().courseName, std::optional<QString>(QStringLiteral("大学英语")));
    }

    // A pull whose reply is still out when the user comes back to the screen: the appearance's
    // load is the newer, so the screen shows its lessons with no spinner left over it, and the
    // pull's failure that comes after says nothing over them.
    void olderPullFailureDropped()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        const auto spinning = [s] {
            for (const ProgressHUD* hud : s->view()->findChildren<ProgressHUD*>()) {
                if (hud->isShowing() && hud->mode() == ProgressHUDMode::Indeterminate) return true;
            }
            return false;
        };
        QVERIFY(TestSupport::waitFor([&] { return !spinning(); }));
        auto gate = std::make_shared<DevReplyGate>();
        int asked = 0;
        const QJsonArray newer{todayLesson(8002, "大学英语", todayAt("07:40:00"), todayAt("08:10:00"), "", "")};
        server.setHandler(kTodayLessons, [&, gate, newer](const DevRequest&) {
            if (++asked > 1) return DevReply::success(QJsonObject{{"stdSignDetailList", newer}});
            DevReply reply = DevReply::failure(500, QStringLiteral("服务暂不可用"));
            reply.gate = gate;
            return reply;
        });
        ui.pull(s->tableView(), 60);
        QVERIFY(TestSupport::waitFor([&] { return asked == 1; }));
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            return s->courseArray().size() == 1 && s->courseArray().first().courseName == QStringLiteral("大学英语");
        }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!spinning());   // the pull's spinner went with the newer load's reply
        QVERIFY(ui.waitForText(QStringLiteral("大学英语可进行上课签到")));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        for (const ProgressHUD* hud : s->view()->findChildren<ProgressHUD*>())
            QVERIFY(!(hud->isShowing() && hud->labelText() == QStringLiteral("服务暂不可用")));
        QVERIFY(!ui.hasText(QStringLiteral("服务暂不可用")));
        QCOMPARE(s->courseArray().size(), 1);
        QVERIFY(ui.hasText(QStringLiteral("软件2301 李晓明")));
    }

    // ---- rows ----

    void finalStateText_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("updName");   // "-": none
        QTest::addColumn<QString>("shown");
        QTest::newRow("six characters stay whole") << "一二三四五六" << "-" << "一二三四五六";
        QTest::newRow("seven are cut to five") << "一二三四五六七" << "-" << "一二三四五...";
        QTest::newRow("with the changer") << "请假" << "【王芳修改】" << "请假\n【王芳修改】";
        QTest::newRow("cut, with the changer") << "已被教师修改为请假" << "【王芳修改】" << "已被教师修...\n【王芳修改】";
    }
    void finalStateText()
    {
        QFETCH(QString, state);
        QFETCH(QString, updName);
        QFETCH(QString, shown);
        const std::optional<QString> upd = updName == "-" ? std::nullopt : std::optional<QString>(updName);
        StdTodayCourseCell cell;
        cell.setFinalStatusText(state, upd);
        QCOMPARE(cell.finalSignStatus()->attributedText().string(), shown);
        // The second line is smaller than the state.
        const QString html = cell.finalSignStatus()->attributedText().toHtml(Palette::font(15), Qt::white);
        QVERIFY(html.contains("13px") || html.contains("13pt"));
        if (upd) QVERIFY(html.contains("10px") || html.contains("10pt"));
    }

    // A changed lesson shows its changer under the state; one without names shows nothing.
    void rowFinalState()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(TestSupport::waitFor([&] { return s->courseArray().size() == 5; }));
        StdSignDetailDTO bare;
        StdTodayCourseCell cell;
        cell.setLesson(bare);
        QCOMPARE(cell.finalSignStatus()->text(), QString());
        QCOMPARE(cell.beginTimeLabel()->text(), QStringLiteral("上课时间 "));
        // The world's changed lesson: the morning a week ago, which the class's counselor gave
        // leave for (no lesson of today stands on leave: its afternoon is signed).
        const std::optional<StdSignDetailDTO> changed =
            StdSignDetailDTO::fromJsonObject(world->plan(DemoSchool::kPastPlans + 1, CourseSignWorld::View::Now));
        QVERIFY(changed && changed->updUserName.has_value());
        cell.setLesson(*changed);
        QCOMPARE(cell.finalSignStatus()->attributedText().string(), QStringLiteral("请假\n【陈建国修改】"));
    }

    // The three lines of a lesson stand on the bubble 8, 8 and 5 points apart, measured from
    // each font's own line: the end-time line's ink ends well above the bubble's bottom edge,
    // not on it. Read from the drawn bubble.
    void bubbleLinesStayOnTheBubble()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        QVERIFY(TestSupport::waitFor([&] { return s->courseArray().size() == 5; }));
        StdTodayCourseCell cell;
        cell.resize(375, 110);
        cell.setLesson(s->courseArray().at(1));
        cell.show();
        cell.layoutSubviews();
        QWidget* bubble = cell.endTimeLabel()->parentWidget();
        QCOMPARE(bubble->geometry(), QRect(0, 20, int(375 * 0.95), 80));
        const QImage shot = bubble->grab().toImage();
        // Rows where white ink shows in a column range.
        const auto inkRows = [&shot](const QRect& columns) {
            QPair<int, int> rows{-1, -1};
            for (int y = 0; y < shot.height(); ++y)
                for (int x = columns.left(); x <= columns.right(); ++x)
                    if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) > 200) {
                        if (rows.first < 0) rows.first = y;
                        rows.second = y;
                        break;
                    }
            return rows;
        };
        const QRect endColumns(cell.endTimeLabel()->x(), 0, 60, 1);
        // The course name, then the two time lines, each in the box of its font's line.
        const int courseBox = QFontMetrics(cell.courseNameLabel()->font()).height();
        const int timeBox = QFontMetrics(cell.endTimeLabel()->font()).height();
        const int endBoxTop = 8 + courseBox + 8 + timeBox + 5;
        QVERIFY(std::abs(cell.endTimeLabel()->y() + cell.endTimeLabel()->height() / 2 - (endBoxTop + timeBox / 2)) <= 1);
        const QPair<int, int> endInk = inkRows(endColumns);
        QVERIFY(endInk.second > 0);
        QVERIFY2(bubble->height() - 1 - endInk.second >= 6,
                 qPrintable(QStringLiteral("the end line's ink ends at %1 of a bubble %2 high").arg(endInk.second).arg(bubble->height())));
        ScreenDriver(&cell).screenshot(QStringLiteral("coursesign_today_bubble"));
    }

    // ---- history ----

    void historyDetailRows()
    {
        server.setHandler(kCourseLessons, [](const DevRequest&) {
            QJsonArray list{
                QJsonObject{{"stdCourseNumId", 12}, {"stdCourseNumName", "第12次课"}, {"signStatus", 2}, {"signStatusName", "迟到"},
                            {"beginTime", todayAt("08:00:00")}, {"endTime", todayAt("09:40:00")}, {"lastSignTime", todayAt("09:35:10")}},
                QJsonObject{{"stdCourseNumId", 2}, {"stdCourseNumName", "第2次课"}, {"signStatus", 1}, {"signStatusName", "已签到"},
                            {"beginTime", "2026-02-22 14:00:00"}, {"endTime", "2026-02-22 15:40:00"},
                            {"firstSignTime", "2026-02-22 13:55:00"}, {"lastSignTime", "2026-02-22 15:35:00"}},
                QJsonObject{{"stdCourseNumName", "第0次课"}, {"signStatusName", "未签到"}}};
            return DevReply::success(QJsonObject{{"stdCourseDetailList", list}});
        });
        auto* detail = new StdCourseSignHisDetailController;
        detail->stdId = 501;
        detail->curTermId = 31;
        detail->courseId = 301;
        detail->setTitle(QStringLiteral("高等数学"));
        openStack(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->statisticArray().size() == 3; }));
        QCOMPARE(server.lastRequest(kCourseLessons)->params.value("courseId"), QJsonValue(301));
        QCOMPARE(detail->statisticArray().at(0).stdCourseNumName, std::optional<QString>("第0次课"));
        QCOMPARE(detail->statisticArray().at(1).stdCourseNumName, std::optional<QString>("第2次课"));
        QCOMPARE(detail->statisticArray().at(2).stdCourseNumName, std::optional<QString>("第12次课"));
        ScreenDriver ui(window.get());
        if (!ui.waitForText(QStringLiteral("2026年02月22日 星期日 14:00-15:40"))) qWarning() << ui.visibleTexts();
        QVERIFY(ui.hasText(QStringLiteral("2026年02月22日 星期日 14:00-15:40")));
        QVERIFY(ui.hasText(QStringLiteral("2026年03月02日 星期一 08:00-09:40")));
        ui.screenshot("coursesign_history_lessons");
        auto cellOf = [&](int row) {
            return qobject_cast<StdHisCourseDetailCell*>(detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        };
        QCOMPARE(cellOf(0)->signStatusLabel->textColor(), Palette::alarm());
        QCOMPARE(cellOf(1)->signStatusLabel->textColor(), Palette::theme());
        QCOMPARE(cellOf(2)->signStatusLabel->textColor(), Palette::textLight());
        QCOMPARE(cellOf(1)->beginTimeLabel->text(), QStringLiteral("13:55"));
        QCOMPARE(cellOf(1)->beginTimeLabel->textColor(), Palette::textLight());
        QCOMPARE(cellOf(2)->beginTimeLabel->text(), QStringLiteral("未签到"));
        QCOMPARE(cellOf(2)->beginTimeLabel->textColor(), Palette::alarm());
        QCOMPARE(cellOf(2)->endTimeLabel->text(), QStringLiteral("09:35"));
        QCOMPARE(cellOf(0)->courseTimeLabel->text(), QStringLiteral("  -"));   // no times: empty parts
        server.removeHandler(kCourseLessons);
    }

    void historyFailurePops_data()
    {
        QTest::addColumn<bool>("summary");
        QTest::newRow("summary") << true;
        QTest::newRow("lessons") << false;
    }
    void historyFailurePops()
    {
        QFETCH(bool, summary);
        const QString path = summary ? kCourseSums : kCourseLessons;
        server.setHandler(path, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("记录暂不可用")); });
        UIViewController* screen = nullptr;
        if (summary) {
            auto* s = new StdCourseSignHisSummaryController;
            s->stdId = 501;
            s->curTermId = 31;
            screen = s;
        } else {
            auto* d = new StdCourseSignHisDetailController;
            d->stdId = 501;
            d->curTermId = 31;
            d->courseId = 301;
            screen = d;
        }
        openStack(screen);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("记录暂不可用")));
        QVERIFY(landsOn(nav->viewControllers().first()));
        server.removeHandler(path);
    }

    // ---- the walk ----

    // The demo student signs the open lesson from the today list, sees its new state, then
    // reads the history: the course's sums, its lessons, and the sums again on return.
    void walkSignThenHistory()
    {
        // In 高等数学's start window (07:45-08:15).
        AppClock::setOverride(QDateTime(kDay, QTime(8, 5)));
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        LeaveWorld::install(server);   // the agreed leaves: their lessons read 请假 by the counselor
        world = CourseSignWorld::install(server);
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        QVERIFY(ui.tap(s->locImageView()));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<LocationViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* step = qobject_cast<LocationViewController*>(nav->topViewController());
        QCOMPARE(step->stdPlanId, std::optional<double>(CourseSignWorld::kStartSignPlan));
        // Sign through the answering screen with the step's inputs (the place step's own
        // search is driven in the place step's suite).
        auto* answering = new StdCourseSignAnswerViewController;
        answering->stdPlanId = qint64(*step->stdPlanId);
        answering->signType = *step->signType;
        answering->couresName = step->couresName;
        answering->courseId = *step->courseId;
        answering->userId = *step->userId;
        answering->timeReplaceStandard = step->timeReplaceStandard;
        answering->theCurSignEnd = step->theCurSignEnd;
        nav->pushViewController(answering, false);
        QVERIFY(TestSupport::waitFor([&] { return answering->questionArray().size() == 3; }));
        for (const StdQuestionTopicList& q : answering->questionArray()) {
            QVERIFY(ui.waitForText(*q.questionTitle));
            const CourseSignWorld::Question bankQ = *world->question(*q.questionId);
            for (const auto& o : bankQ.options) {
                if (bankQ.right.contains(o.first)) QVERIFY(ui.tapText(o.second));
            }
            QVERIFY(ui.tap(answering->countButton()));
        }
        QVERIFY(dismiss(answering, QStringLiteral("签到成功")));
        QVERIFY(landsOn(s));
        QVERIFY(TestSupport::waitFor([&] {
            for (const StdSignDetailDTO& l : s->courseArray()) {
                // Signed at 08:05, after the lesson's begin: late, as every sign after the begin.
                if (l.stdPlanId == CourseSignWorld::kStartSignPlan) return l.signStatusName == QStringLiteral("迟到");
            }
            return false;
        }));
        // The state icons come from the server: the picture waits for every one asked for.
        QVERIFY(TestSupport::waitFor([&] {
            for (UITableViewCell* cell : s->tableView()->visibleCells()) {
                auto* c = qobject_cast<StdTodayCourseCell*>(cell);
                if (!c) continue;
                for (UIImageView* flag : {c->firstSignFlag(), c->lastSignFlag()})
                    if (!flag->imageURL().isEmpty() && flag->image().isNull()) return false;
            }
            return true;
        }));
        ui.screenshot("coursesign_today_signed");

        QVERIFY(ui.tap(s->recordButton()));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdCourseSignHisSummaryController*>(nav->topViewController()); }));
        auto* summary = qobject_cast<StdCourseSignHisSummaryController*>(nav->topViewController());
        QCOMPARE(summary->title(), QStringLiteral("2025-2026学年第二学期"));
        QCOMPARE(summary->stdId, qint64(501));
        QCOMPARE(summary->curTermId, qint64(31));
        if (!ui.waitForText(QStringLiteral("授课教师：王芳"))) qWarning() << ui.visibleTexts();
        QVERIFY(ui.hasText(QStringLiteral("授课教师：王芳")));
        // 高等数学 of the term so far: today's lesson signed late and the six before it, each as
        // its signs or its agreed leave left it; the states add up to the lessons.
        QVERIFY(ui.hasText(QStringLiteral("应签到：7")));
        QVERIFY(ui.hasText(QStringLiteral("签到：2 |")));
        QVERIFY(ui.hasText(QStringLiteral("迟到：2 |")));
        QVERIFY(ui.hasText(QStringLiteral("早退：1 |")));
        QVERIFY(ui.hasText(QStringLiteral("请假：1")));
        QVERIFY(ui.hasText(QStringLiteral("未签到：1")));
        ui.screenshot("coursesign_history_courses");
        const int sums = server.requestCount(kCourseSums);
        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdCourseSignHisDetailController*>(nav->topViewController()); }));
        auto* detail = qobject_cast<StdCourseSignHisDetailController*>(nav->topViewController());
        QCOMPARE(detail->title(), QStringLiteral("高等数学"));
        QVERIFY(TestSupport::waitFor([&] { return detail->statisticArray().size() == 7; }));
        QCOMPARE(detail->statisticArray().last().stdPlanId, std::optional<qint64>(CourseSignWorld::kStartSignPlan));
        QCOMPARE(detail->statisticArray().last().signStatusName, std::optional<QString>("迟到"));
        QMap<QString, int> states;   // the lessons by state, as the sums count them
        for (const auto& l : detail->statisticArray()) ++states[l.signStatusName.value_or(QString())];
        QCOMPARE(states, (QMap<QString, int>{{"已签到", 2}, {"迟到", 2}, {"早退", 1}, {"请假", 1}, {"未签到", 1}}));
        QVERIFY(ui.waitForText(QStringLiteral("第1次课")));
        ui.screenshot("coursesign_history_course_lessons");
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kCourseSums) == sums + 1; }));
    }

    // ---- the older term screens ----

    // The term's courses: the current term's name whatever term was given, the sums with
    // plain colons, and a tap opening the course's lessons in the given term.
    void termCoursesThenLessons()
    {
        auto* courses = new DetailTeamTvc;
        courses->userId = CourseSignWorld::kStudentUserId;
        courses->termId = 77;   // another term: the title stays the current one's
        openStack(courses);
        QCOMPARE(courses->title(), QStringLiteral("2025-2026学年第二学期"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kCourseSums) == 1; }));
        QCOMPARE(server.lastRequest(kCourseSums)->params.value("termId"), QJsonValue(77));
        QCOMPARE(server.lastRequest(kCourseSums)->params.value("stdId"), QJsonValue(501));
        QVERIFY(TestSupport::settle());
        QCOMPARE(courses->arrayDataCur().size(), 0);   // the world keeps term 31 only

        window.reset();
        auto* term = new DetailTeamTvc;
        term->userId = CourseSignWorld::kStudentUserId;
        term->termId = 31;
        openStack(term);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("授课教师:王芳")));
        QVERIFY(ui.hasText(QStringLiteral("应签到:7")));
        QVERIFY(ui.hasText(QStringLiteral("已签到:2")));
        QVERIFY(ui.hasText(QStringLiteral("迟到:1   |   早退:1")));
        QVERIFY(ui.hasText(QStringLiteral("请假:1")));
        QVERIFY(ui.hasText(QStringLiteral("未签到:2")));   // one of them today's lesson, not yet signed
        ui.screenshot("coursesign_term_courses");
        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<ClassTableViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* lessons = qobject_cast<ClassTableViewController*>(nav->topViewController());
        QCOMPARE(lessons->courseId, qint64(301));
        QCOMPARE(lessons->teamId, qint64(31));
        QCOMPARE(lessons->title(), QStringLiteral("高等数学"));
        QVERIFY(lessons->hidesBottomBarWhenPushed());
        QVERIFY(TestSupport::waitFor([&] { return lessons->arrayDetailData().size() == 7; }));
        QVERIFY(ui.waitForText(QStringLiteral("请假")));
        ui.screenshot("coursesign_term_lessons");
        // Back on the courses: no new fetch.
        const int sums = server.requestCount(kCourseSums);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(landsOn(term));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kCourseSums), sums);
    }

    // The lessons' order and the state table; a failure's alert, whose "确定" leaves.
    void termLessonsOrderAndStates()
    {
        server.setHandler(kCourseLessons, [](const DevRequest&) {
            QJsonArray list;
            const QList<QPair<QJsonValue, QJsonValue>> rows{{5, 4}, {QJsonValue(), QJsonValue()}, {3, 2}, {9, 7}, {1, 1}, {4, 3}, {2, 0}};
            for (const auto& r : rows) {
                QJsonObject o{{"stdCourseNumName", QStringLiteral("课%1").arg(r.first.isNull() ? 0 : r.first.toInt())}};
                if (!r.first.isNull()) o["stdCourseNumId"] = r.first;
                if (!r.second.isNull()) o["signStatus"] = r.second;
                list.append(o);
            }
            return DevReply::success(QJsonObject{{"stdCourseDetailList", list}});
        });
        auto* lessons = new ClassTableViewController;
        lessons->courseId = 301;
        lessons->teamId = 31;
        lessons->courseName = QStringLiteral("高等数学");
        openStack(lessons);
        QVERIFY(TestSupport::waitFor([&] { return lessons->arrayDetailData().size() == 7; }));
        QStringList order;
        for (const auto& l : lessons->arrayDetailData()) order << *l.stdCourseNumName;
        QCOMPARE(order, QStringList({"课0", "课1", "课2", "课3", "课4", "课5", "课9"}));
        const QList<QPair<QString, QColor>> states{{"未签到", Palette::alarm()}, {"已签到", Palette::theme()},
                                                   {"未签到", Palette::alarm()}, {"迟到", Palette::textLight()},
                                                   {"早退", Palette::textLight()}, {"请假", Palette::textLight()},
                                                   {"", Palette::textLight()}};   // code 7 is no state
        for (int row = 0; row < states.size(); ++row) {
            auto* cell = qobject_cast<ClassTableViewCell*>(lessons->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            if (!cell) break;   // only the rows in view are made
            QCOMPARE(cell->kejStateLabel->text(), states.at(row).first);
            QCOMPARE(cell->kejStateLabel->textColor(), states.at(row).second);
            QCOMPARE(cell->shangLabel->text(), QStringLiteral("未签到"));
        }

        window.reset();
        server.setHandler(kCourseLessons, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("课时暂不可用")); });
        auto* failing = new ClassTableViewController;
        failing->courseId = 301;
        failing->teamId = 31;
        openStack(failing);
        QVERIFY(dismiss(failing, QStringLiteral("课时暂不可用")));
        QVERIFY(landsOn(nav->viewControllers().first()));
    }

    // The day cell's state as judged at a moment against the four window times.
    void dayCellState_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("signs");   // "", "first", "last", "both"
        QTest::addColumn<QString>("state");
        QTest::newRow("signed by code") << qint64(1) << "12:00:00" << "" << "已签到";
        QTest::newRow("code out of range") << qint64(7) << "08:00:00" << "" << "";
        QTest::newRow("at the start window's begin") << qint64(0) << "07:50:00" << "" << "未开始";
        QTest::newRow("inside the start window") << qint64(0) << "08:00:00" << "first" << "已签到";
        QTest::newRow("inside, not signed") << qint64(0) << "08:00:00" << "" << "未签到";
        QTest::newRow("at the start window's end") << qint64(0) << "08:10:00" << "first" << "给定";
        QTest::newRow("between the windows") << qint64(0) << "09:00:00" << "" << "未签到";
        QTest::newRow("at the end window's begin") << qint64(0) << "09:30:00" << "" << "给定";
        QTest::newRow("end window, both") << qint64(0) << "09:40:00" << "both" << "已签到";
        QTest::newRow("end window, end only") << qint64(0) << "09:40:00" << "last" << "迟到";
        QTest::newRow("end window, start only") << qint64(0) << "09:40:00" << "first" << "早退";
        QTest::newRow("end window, none") << qint64(0) << "09:40:00" << "" << "未签到";
        QTest::newRow("after the end window") << qint64(0) << "10:00:00" << "both" << "给定";
    }
    void dayCellState()
    {
        QFETCH(qint64, code);
        QFETCH(QString, moment);
        QFETCH(QString, signs);
        QFETCH(QString, state);
        SignMyTableViewCell cell;
        cell.beginTimeText = todayAt("08:00:00");
        cell.endTimeText = todayAt("13:40:00");
        cell.firstBeginTimeText = todayAt("07:50:00");
        cell.firstEndText = todayAt("08:10:00");
        cell.lastBeginTimeText = todayAt("09:30:00");
        cell.lastEndText = todayAt("09:50:00");
        if (signs == "first" || signs == "both") cell.firstSignTimeText = todayAt("07:55:00");
        if (signs == "last" || signs == "both") cell.endSignTimeText = todayAt("09:45:00");
        cell.signState = code;
        cell.signStateText = QStringLiteral("给定");
        cell.dateOutOf = QDateTime::fromString(todayAt(moment), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        cell.getValueOutOfSignMyTableViewCell();
        QCOMPARE(cell.sign_stateL->text(), state);
        QCOMPARE(cell.timeL->text(), QStringLiteral("08:00-13:40"));
        QCOMPARE(cell.time_noonL->text(), QStringLiteral("上午"));
        cell.beginTimeText = todayAt("13:00:00");
        QCOMPARE(cell.getNoonTextString(), QStringLiteral("下午"));
        cell.beginTimeText = QStringLiteral("不是时间");
        QCOMPARE(cell.getNoonTextString(), QString());
    }

    // The history cell's texts: place, lesson time, sign times and the state by code text.
    void historyCellTexts_data()
    {
        QTest::addColumn<QString>("code");   // "-": none
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("stateText");
        QTest::addColumn<QString>("placeLine");
        QTest::newRow("late, with a place") << "2" << "第一教学楼" << "迟到" << "第一教学楼 1-203";
        QTest::newRow("no code, no place") << "-" << "-" << "未签到" << " 1-203";
        QTest::newRow("leave") << "4" << "实验楼" << "请假" << "实验楼 1-203";
        QTest::newRow("unknown code") << "8" << "实验楼" << "" << "实验楼 1-203";
    }
    void historyCellTexts()
    {
        QFETCH(QString, code);
        QFETCH(QString, address);
        QFETCH(QString, stateText);
        QFETCH(QString, placeLine);
        TheStuTheCourseHisDetailHisTVCCell cell;
        cell.firstTime = todayAt("08:00:00");
        cell.endTime = todayAt("09:40:00");
        cell.xiaSignTime = todayAt("09:41:30");
        if (code != "-") cell.theClassState = code;
        if (address != "-") cell.addressName = address;
        cell.classRoom = QStringLiteral("1-203");
        cell.teacherName = QStringLiteral("王芳");
        cell.setValueOutOfTheCell();
        QCOMPARE(cell.classState->text(), stateText);
        QCOMPARE(cell.shangKeAddText->text(), placeLine);
        QCOMPARE(cell.classTimeText->text(), QStringLiteral("2026年03月02日 08:00-09:40"));
        QCOMPARE(cell.classBeginTimeState->text(), QStringLiteral("未签到"));
        QCOMPARE(cell.classBeginTimeState->textColor(), Palette::alarm());
        QCOMPARE(cell.classEndTimeState->text(), QStringLiteral("09:41"));
        QCOMPARE(cell.classEndTimeState->textColor(), Palette::textLight());
        QCOMPARE(cell.teacherText->text(), QStringLiteral("王芳"));
    }

    // Another student's record is refused by the world's reads.
    void worldRefusesOtherStudent()
    {
        auto* s = new StdCourseSignHisSummaryController;
        s->stdId = CourseSignWorld::kOtherStudentStdId;
        s->curTermId = 31;
        openStack(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("无权查看其他学生的签到")));
        QVERIFY(landsOn(nav->viewControllers().first()));
    }
};

SA_TEST_MAIN(TstCourseSignToday)
#include "tst_coursesign_today.moc"
