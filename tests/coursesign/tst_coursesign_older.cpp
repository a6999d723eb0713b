// The older today sign screen and the older and prototype answering screens, pushed with their
// inputs as a presenter would and driven as a student would, headless, against the devserver
// library with its course-sign world: the evaluation of the moment (strict bounds, the last
// open lesson, one lesson for every sign field), the changed lesson, the values handed to the
// place step, the 5-second pull rule across a restart and a reappearance, an empty load after a
// full one; the three steps of the older quiz with the answers it sends, the time-out, the
// outcomes and where the stack lands, a short list and a tap before the questions; the
// prototype's end step and its trial upload. The countdown runs on the manual clock.
#include "support/TextLook.h"
#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/TestSupport.h"

#include "coursesign/student/DetailTeamTvc.h"
#include "coursesign/student/LocationViewController.h"
#include "coursesign/student/StuSignAboutAnswerPage.h"
#include "coursesign/student/StuSignAboutAnswerViewController.h"
#include "coursesign/student/StuSignTodayMainTableViewCell.h"
#include "coursesign/student/StudentSignMainViewController.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "evaluation/StdCouresEvaluateViewController.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/media/MediaPicker.h"
#include "platform/store/UserDefaults.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPagedView.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QNetworkReply>
#include <QTest>

namespace {

// These paths do three jobs: a case scripts a reply under one, counts the requests that reached
// it, and reads the last request's parameters back. cleanup() removes the handlers by walking this
// same set, so a new path that a case scripts has to be added there too, or its reply leaks into
// the next case.
const QString kOlderTodayLessons = QStringLiteral("velmora-webapp/app/service/rptCourseSignStdCurService/getStdSignDetail");
const QString kOlderStudentRecord = QStringLiteral("velmora-webapp/app/service/resStudentService/getStdWholeInfo");
const QString kOlderQuestions = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/getRandomQuestion");
const QString kOlderAnswer = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/answerQuestion");
const QString kOlderFaceUpload = QStringLiteral("velmora-webapp/app/upload/image/stdCourseSignUploadService");
const QString kOlderTrialUpload = QStringLiteral("velmora-webapp/app/upload/image/signTestUploadService");
const QDate kOlderDay(2026, 3, 2);   // a Monday

// The time may carry milliseconds, as in "07:50:00.999"; openToday() then parses the joined text
// with the longer format.
QString olderAt(const QString& hhmmss) { return QStringLiteral("2026-03-02 ") + hhmmss; }

// Course and address ids are derived from the plan id, so a check can compute what to expect: plan
// 8101 gives course 101 and address 1. No changing user is set, so a lesson counts as unchanged
// until a case adds updUserId and updUserName.
QJsonObject olderLesson(qint64 plan, const QString& course, const QString& begin, const QString& firstBegin,
                        const QString& firstEnd, const QString& lastBegin, const QString& lastEnd)
{
    return QJsonObject{{"stdPlanId", plan},          {"courseId", plan - 8000},       {"courseName", course},
                       {"tchName", "王芳"},          {"addressId", plan - 8100},      {"beginTime", olderAt(begin)},
                       {"endTime", olderAt("11:55:00")}, {"firstBeginTime", olderAt(firstBegin)},
                       {"firstEndTime", olderAt(firstEnd)}, {"lastBeginTime", olderAt(lastBegin)},
                       {"lastEndTime", olderAt(lastEnd)}, {"signStatusName", "未签到"}};
}

// Out of begin-time order on purpose. 高等数学 (8101): start window 07:50-08:10, end window
// 09:30-09:50. 大学英语 (8102): 09:40-10:00 and 11:30-11:50. 线性代数 (8103), beginning last:
// 09:20-09:25 and 12:00-12:10, so its span holds 09:35 while only 高等数学's window is open.
QJsonArray olderLessons()
{
    // Cases pick lessons by position: at(2) is 高等数学 (8101), at(0) and first() are 线性代数 (8103).
    // Reordering this list changes what those cases test.
    return {olderLesson(8103, "线性代数", "10:30:00", "09:20:00", "09:25:00", "12:00:00", "12:10:00"),
            olderLesson(8102, "大学英语", "10:00:00", "09:40:00", "10:00:00", "11:30:00", "11:50:00"),
            olderLesson(8101, "高等数学", "08:00:00", "07:50:00", "08:10:00", "09:30:00", "09:50:00")};
}

// Stands in for the application's router so that a right end sign has a form to open.
// makeCourseEvaluation() is the one route that answers; it hands back a new form carrying the plan
// id and course name, which olderAnswerOutcomes reads back. The other routes do nothing or give
// null.
class OlderEvaluationRouter : public ScreenRouter {
public:
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpToConversationController(UIViewController*, UIViewController*) override {}
    void jumpToLoginController(UIViewController*) override {}
    UIViewController* makeCourseEvaluation(qint64 stdPlanId, const QString& courseName) override
    {
        auto* vc = new StdCouresEvaluateViewController;
        vc->setStdPlanId(stdPlanId);
        vc->setCourseName(courseName);
        return vc;
    }
};

} // namespace

// One server serves the whole run, while the term, the course-sign world, the window and the clock
// override belong to a single case: init() renews the first two and cleanup() drops the last two.
// The helpers open a screen and drive it by taps; the slots script the server first, then open,
// then check both the screen and the requests it sent.
class TstCourseSignOlder : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    // Replaced by init() before each case. The helpers look up sign windows and right answers in
    // it, so they agree with what the server judges by.
    std::shared_ptr<CourseSignWorld> world;
    // Installed by address for the whole run, so it has to be a member and be uninstalled before
    // this object goes.
    OlderEvaluationRouter router;
    // Set by openAnswering() alone; a case that builds its stack another way has no list to land
    // on.
    UIViewController* list = nullptr;   // the stack's second screen

    // Asked for afresh at each use rather than kept: prototypeBackAndGiveUp opens a second quiz
    // screen, and its ticks must reach that screen's countdown and not the first one's.
    ManualQuizClock* clock() const { return ManualQuizClock::latest(); }

    // root, the list, a middle screen, then `s`.
    void openAnswering(UIViewController* s)
    {
        // The untitled middle screen is what makes landing checks mean something: going back a
        // single screen would end there, so arriving at the list shows that the quiz skipped it.
        // The title is the one the older today screen carries.
        list = new UIViewController;
        list->setTitle(QStringLiteral("上课签到"));
        openStack({list, new UIViewController, s});
    }

    // The handler keeps its own copy of the lessons. Calling this again in mid-case replaces the
    // reply for later loads, which is how a full day turns into an empty one.
    void scriptLessons(const QJsonArray& lessons)
    {
        server.setHandler(kOlderTodayLessons, [lessons](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDetailList", lessons}});
        });
    }
    // Sets the clock before the screen is made, because the evaluation depends on the moment it
    // runs. Returns once a lessons request has arrived and the replies have been handled, and null
    // for an unreadable time or a request that did not come, so callers check the pointer first.
    StudentSignMainViewController* openToday(const QString& now)
    {
        // QDateTime::fromString gives an invalid time when text and format differ, so the presence
        // of a dot picks the format with milliseconds. The validity check after it turns a
        // mistyped time into a failed case instead of an evaluation of some other moment.
        AppClock::setOverride(QDateTime::fromString(olderAt(now), now.contains(QLatin1Char('.'))
                                                                      ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                      : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (!AppClock::now().isValid()) return nullptr;
        auto* s = new StudentSignMainViewController;
        s->userId = CourseSignWorld::kStudentUserId;
        s->termId = CourseSignWorld::kTermId;
        s->schooId = CourseSignWorld::kSchoolId;
        openStack({s});
        if (!(TestSupport::waitFor([&] { return server.requestCount(kOlderTodayLessons) >= 1; }) && TestSupport::repliesHandled()))
            return nullptr;
        return s;
    }
    // Builds the quiz screen with the inputs its presenter would give, but does not show it; the
    // caller pushes it. The clock is moved into the plan's end window for sign type "2" and into
    // its start window otherwise. The deadline, course name and sign key below are fixed whatever
    // the plan, and cases compare against these literals.
    StuSignAboutAnswerViewController* makeOlder(qint64 plan, const QString& signType)
    {
        auto* s = new StuSignAboutAnswerViewController;
        s->stdPlanId = plan;
        s->signType = signType;
        // Inside the window of the sign asked for.
        SignFixtures::standInWindow(server, world->plan(plan), signType == QLatin1String("2") ? "lastBeginTime" : "firstBeginTime");
        s->theCurSignEnd = QStringLiteral("2026年03月02日 08:10");
        s->couresName = QStringLiteral("高等数学");
        // The sign key is the user id 10001 run together with the window's begin, with no
        // separator. olderAnswerSteps expects to find this very text in the settings store.
        s->timeReplaceStandard = QStringLiteral("100012026-03-02 07:50:00");
        return s;
    }
    // Chooses on the shown page the options named (by the world's option ids, in order).
    void choose(OlderSignAnswerController* s, const QList<qint64>& optionIds)
    {
        // The outer loop walks the ids asked for, so the taps follow the caller's order and not
        // the page's, which matters because a multiple choice sends its answer in the order
        // chosen. An id listed twice is tapped twice; an id the page does not show is passed over
        // without failing. A QVERIFY here leaves just this helper, as QtTest macros return from
        // the function they stand in.
        StuSignAboutAnswerPage* page = s->shownPage();
        QVERIFY(page);
        const QList<StdQuestionXuanXiangDetail> options = page->question().optionList.value_or(QList<StdQuestionXuanXiangDetail>());
        ScreenDriver ui(window.get());
        for (qint64 id : optionIds) {
            for (const auto& o : options) {
                if (o.optionId == id) QVERIFY2(ui.tapText(*o.optionContent), qPrintable(*o.optionContent));
            }
        }
    }
    // The right options of the shown question.
    QList<qint64> rightOf(OlderSignAnswerController* s)
    {
        // Needs a question that came from the world, because both the question id and the bank
        // entry are dereferenced. The prototype's questions have no id, so its cases choose by the
        // option's text, as does the case that scripts its own single question.
        const StdQuestionTopicList& q = s->shownPage()->question();
        QList<qint64> ids;
        const CourseSignWorld::Question bank = *world->question(*q.questionId);
        for (const auto& o : bank.options) {
            if (bank.right.contains(o.first)) ids << o.first;
        }
        return ids;
    }
    QList<qint64> wrongOf(OlderSignAnswerController* s)
    {
        // A single option outside the right set is enough to make the answer wrong, for single and
        // multiple choice alike. If every option were right the list would be empty, choose()
        // would tap nothing and the step would go unanswered.
        const StdQuestionTopicList& q = s->shownPage()->question();
        const CourseSignWorld::Question bank = *world->question(*q.questionId);
        for (const auto& o : bank.options) {
            if (!bank.right.contains(o.first)) return {o.first};
        }
        return {};
    }
    bool tapContinue(OlderSignAnswerController* s) { return ScreenDriver(window.get()).tap(s->contentBtn()); }
    // Answers the three steps (right or wrong) and taps "继续" after each.
    void walkSteps(OlderSignAnswerController* s, bool right)
    {
        // Waits for the step's own index before choosing, so that no tap lands on the page that is
        // being left. After the third "继续" the upload question is up, and answering it is left to
        // the caller.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(TestSupport::waitFor([&] { return s->shownPage() && s->currentIndex() == i; }));
            choose(s, right ? rightOf(s) : wrongOf(s));
            QVERIFY(tapContinue(s));
        }
    }

private slots:
    // Runs once. The server is listening before the application is pointed at it, and both come
    // before the sign-in. If a check fails here, QtTest runs none of the cases, so a server that
    // cannot start does not show up as dozens of unrelated failures.
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        QVERIFY(SignFixtures::useServer(server));
        SignFixtures::signIn(server, CourseSignWorld::kStudentUserId, CourseSignWorld::kSchoolId, CourseSignWorld::kStudentStdId);
        ScreenRouter::install(&router);
        // From here on quiz countdowns move when a case calls fire(), so a sixty-second time-out
        // takes no real time. The scripted position source likewise keeps the place step off real
        // positioning.
        ManualQuizClock::install();
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }
    void cleanupTestCase()
    {
        // The counterpart of initTestCase(): the clock and router are global, and the router
        // points at a member of this object.
        ManualQuizClock::uninstall();
        ScreenRouter::install(nullptr);
        PositionSource::shared().stopUpdating();
    }
    void init()
    {
        // Without animations a push or pop is over at once, so a case can look at the top screen
        // right after it. The picker settings and the cache are global as well, and a camera
        // switched off or a record cached by one case must not reach the next.
        UIAnimation::setEnabled(false);
        MediaPicker::resetSettings();
        CommonCacheService::getInstance().clearCache();
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = CourseSignWorld::install(server);
        // Last, so that requests made during the setup are not counted. Many cases compare a
        // request count with exactly 0 or 1.
        server.clearRequests();
    }
    void cleanup()
    {
        // Runs after failed cases too, so it undoes what a case may not have got round to, such as
        // the 300 ms delay that olderAnswerShortListAndEarlyTap sets.
        server.setReplyDelay(0);
        for (const QString& path : {kOlderTodayLessons, kOlderStudentRecord, kOlderQuestions, kOlderAnswer, kOlderFaceUpload,
                                    kOlderTrialUpload}) {
            // Two cases install handlers that hold a reference to a counter local to the case, so
            // no handler may live on into the next one.
            server.removeHandler(path);
        }
        MediaPicker::resetSettings();
        window.reset();
        // nav pointed into the window that was just destroyed.
        nav = nullptr;
        AppClock::clearOverride();
    }

    // ---- the older today screen ----

    void olderTodayEvaluation_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("signType");
        // 3.14 is the value the screen itself reports when no lesson fits the moment. The case
        // compares it like an id but skips the address and course checks for it. The column is a
        // double because the screen's plan id is one.
        QTest::addColumn<double>("plan");
        // Left empty in the rows where no window is open; the case then leaves the screen's end
        // and key unchecked.
        QTest::addColumn<QString>("end");   // the window end and sign key, when a window is open
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        // The bounds are strict: 07:50:00 equals the begin of 高等数学's start window and so does not
        // count as inside. As that begin also opens the lesson's span, no lesson is found at all.
        QTest::newRow("a window's begin, to the second, is outside") << "07:50:00" << "unSign" << 3.14 << "" << ""
            << "可签到课程: 无";
        // Shows that the comparison works on whole seconds: by milliseconds 07:50:00.999 would be
        // past the begin and the lesson would be open.
        QTest::newRow("the begin's second, to its last millisecond, is outside") << "07:50:00.999" << "unSign" << 3.14
            << "" << "" << "可签到课程: 无";
        QTest::newRow("start window") << "07:55:00" << "1" << 8101.0 << "2026年03月02日 08:10"
            << "100012026-03-02 07:50:00" << "可签到课程: 高等数学";
        // 08:10:00 equals the window's end, so there is nothing to sign. The moment still lies in
        // the lesson's span from 07:50 to 09:50, which keeps 8101 as the chosen lesson with the
        // type "unSign".
        QTest::newRow("a window's end is outside, the span holds") << "08:10:00" << "unSign" << 8101.0 << "" << ""
            << "可签到课程: 高等数学";
        // An open window beats a span. 线性代数 comes last in begin order and its span 09:20-12:10
        // holds 09:35, yet 高等数学's end window 09:30-09:50 decides, and the label, plan, address and
        // key are all taken from that one lesson.
        QTest::newRow("one window open, a later lesson's span: one lesson") << "09:35:00" << "2" << 8101.0
            << "2026年03月02日 09:50" << "100012026-03-02 09:30:00" << "可签到课程: 高等数学";
        // 高等数学's end window (09:30-09:50) and 大学英语's start window (09:40-10:00) both hold 09:45.
        // 大学英语 begins at 10:00 against 08:00, so it is the later one and the type is "1", not "2".
        QTest::newRow("two windows open: the later in begin order") << "09:45:00" << "1" << 8102.0
            << "2026年03月02日 10:00" << "100012026-03-02 09:40:00" << "可签到课程: 大学英语";
        // No window is open at 11:00. The spans of 大学英语 (09:40-11:50) and 线性代数 (09:20-12:10) both
        // hold it, and the lesson that begins last, 线性代数, is taken even though its span starts
        // earlier.
        QTest::newRow("between windows, two spans: the last") << "11:00:00" << "unSign" << 8103.0 << "" << ""
            << "可签到课程: 线性代数";
        QTest::newRow("after every span") << "12:30:00" << "unSign" << 3.14 << "" << "" << "可签到课程: 无";
    }
    void olderTodayEvaluation()
    {
        QFETCH(QString, now);
        QFETCH(QString, signType);
        QFETCH(double, plan);
        QFETCH(QString, end);
        QFETCH(QString, key);
        QFETCH(QString, label);
        scriptLessons(olderLessons());
        StudentSignMainViewController* s = openToday(now);
        QVERIFY(s);
        QVERIFY(TestSupport::waitFor([&] { return s->arrTodayAllKe().size() == 3; }));
        // The server sent 线性代数, 大学英语, 高等数学; the screen must have sorted them by begin time: 08:00,
        // 10:00, 10:30. The rule that the last open lesson wins rests on this order.
        QStringList order;
        for (const auto& l : s->arrTodayAllKe()) order << *l.courseName;
        QCOMPARE(order, QStringList({"高等数学", "大学英语", "线性代数"}));
        QCOMPARE(s->signType().value_or(QString()), signType);
        QCOMPARE(s->stdPlanId().value_or(0), plan);
        if (!end.isEmpty()) {
            QCOMPARE(s->theCurSignEnd(), end);
            QCOMPARE(s->timeReplaceNow(), key);
        }
        QCOMPARE(s->classCourseContent()->text(), label);
        // Undoes the derivation in olderLesson(): for 8101 the address must be 1. A value of
        // another lesson here would mean the sign fields were mixed.
        if (plan != 3.14) QCOMPARE(s->addressId().value_or(0), qint64(plan) - 8100);

        // The location button hands the same values to the place step.
        QVERIFY(ScreenDriver(window.get()).tap(s->addButton()));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<LocationViewController*>(nav->topViewController()); }));
        auto* step = qobject_cast<LocationViewController*>(nav->topViewController());
        QCOMPARE(step->signType.value_or(QString()), signType);
        QCOMPARE(step->stdPlanId.value_or(0), plan);
        QCOMPARE(step->userId.value_or(0), CourseSignWorld::kStudentUserId);
        QCOMPARE(step->timeReplaceStandard, s->timeReplaceNow());
        QCOMPARE(step->theCurSignEnd, s->theCurSignEnd());
        if (plan != 3.14) {
            // The course name is what remains of the label after its fixed prefix, so the row does
            // not need a column of its own for it.
            QCOMPARE(step->couresName, label.mid(QStringLiteral("可签到课程: ").size()));
            QCOMPARE(step->courseId.value_or(0), qint64(plan) - 8000);
            QCOMPARE(step->addressId.value_or(0), qint64(plan) - 8100);
        }
        // With no open window the button still opens the place step, and it is that step which
        // raises the alert.
        if (signType == QLatin1String("unSign")) {
            QVERIFY(alertShows(step, QStringLiteral("未在签到时间")));
        }
    }

    void olderTodayOrderSwapsEqualBegins()
    {
        // Pins what the sort does with a tie. Two lessons beginning at 08:00 go in as 8101, 8109
        // and come out as 8109, 8101. Because the evaluation takes the last lesson that fits, this
        // order decides which of two simultaneous lessons is signed, so a stable sort would change
        // the outcome.
        QJsonArray lessons = olderLessons();
        QJsonObject a = lessons.at(2).toObject();
        QJsonObject b = a;
        b["stdPlanId"] = 8109;
        QList<StdSignDetailDTO> given{*StdSignDetailDTO::fromJsonObject(a), *StdSignDetailDTO::fromJsonObject(b)};
        const QList<StdSignDetailDTO> ordered = StudentSignMainViewController::getTheAscendingWithAnArray(given);
        QCOMPARE(ordered.at(0).stdPlanId.value_or(0), qint64(8109));
        QCOMPARE(ordered.at(1).stdPlanId.value_or(0), qint64(8101));
        QVERIFY(StudentSignMainViewController::getTheAscendingWithAnArray({}).isEmpty());
    }

    // The header shows the student line, today's date and weekday; a missing record shows "无".
    void olderTodayHeader()
    {
        scriptLessons(olderLessons());
        StudentSignMainViewController* s = openToday(QStringLiteral("07:55:00"));
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("计算机科学与技术学院-软件工程-软件2301")));
        QCOMPARE(s->title(), QStringLiteral("上课签到"));
        QCOMPARE(s->dayTimeL()->text(), QStringLiteral("2026-03-02"));
        QCOMPARE(s->weekDayL()->text(), QStringLiteral("星期一"));
        QVERIFY(!s->titleAletNotCourse()->isVisible());
        QVERIFY(!nav->navigationBar()->isShadowShown());
        QVERIFY(!nav->navigationBar()->isTranslucent());
        QVERIFY(ui.waitForText(QStringLiteral("线性代数")));
        ui.screenshot("coursesign_older_today");
        // The first stack is torn down before the record is rescripted, so the second half starts
        // with a new screen and reads nothing left on the old one.
        window.reset();

        // A successful reply with an empty record, as opposed to a failed request: the screen has
        // to fill the gap itself.
        server.setHandler(kOlderStudentRecord, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        s = openToday(QStringLiteral("07:55:00"));
        QVERIFY(s);
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("无")));
        QCOMPARE(s->xueyuanL()->text(), QStringLiteral("无"));
    }

    // A lesson in span that someone else changed: the alert, and nothing opens.
    void olderTodayChangedLesson()
    {
        QJsonArray lessons = olderLessons();
        // QJsonArray::at gives a copy, so the edited lesson is written back into the array further
        // down. The user 20001 differs from the signed-in 10001, which makes the change someone
        // else's.
        QJsonObject changed = lessons.at(2).toObject();
        changed["updUserId"] = 20001;
        changed["updUserName"] = "王芳";
        changed["signStatusName"] = "请假";
        lessons[2] = changed;
        scriptLessons(lessons);
        // 08:30 falls between 高等数学's two windows but inside its span, and the other two spans have
        // not begun, so the changed lesson is certain to be the chosen one.
        StudentSignMainViewController* s = openToday(QStringLiteral("08:30:00"));
        QVERIFY(s);
        QVERIFY(TestSupport::waitFor([&] { return s->updUserIdNum().has_value(); }));
        QVERIFY(ScreenDriver(window.get()).tap(s->addButton()));
        QVERIFY(answer(s, QStringLiteral("上课状态已经被修改"), QStringLiteral("确定")));
        // Gives a push that might follow the alert time to happen; checking the top screen
        // straight away would pass too early.
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), s);
        // Its row shows the state and who changed it.
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("请假\n【王芳修改】")));
    }

    void olderTodayFinalState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("dealStatus");
        QTest::addColumn<QString>("shown");
        // Together the rows give the rule for the text: dealStatus 2 or a change by someone else
        // shows the state, and with neither it stays empty. Six characters fit whole, while seven
        // are cut to the first five plus three dots, so the limit is on the original length.
        QTest::newRow("6 characters whole") << "迟到迟到迟到" << false << 2 << "迟到迟到迟到";
        QTest::newRow("7 characters cut") << "迟到迟到迟到迟" << false << 2 << "迟到迟到迟...";
        QTest::newRow("changed, second line") << "已签到" << true << 0 << "已签到\n【王芳修改】";
        QTest::newRow("neither: empty") << "已签到" << false << 1 << "";
    }
    void olderTodayFinalState()
    {
        QFETCH(QString, state);
        QFETCH(bool, changed);
        QFETCH(int, dealStatus);
        QFETCH(QString, shown);
        QJsonObject o = olderLessons().at(0).toObject();
        o["signStatusName"] = state;
        o["dealStatus"] = dealStatus;
        if (changed) {
            o["updUserId"] = 20001;
            o["updUserName"] = "王芳";
        }
        // The cell is filled directly from a parsed lesson, with no screen or server, so these
        // rows test the text rule alone.
        StuSignTodayMainTableViewCell cell;
        cell.setLesson(*StdSignDetailDTO::fromJsonObject(o));
        QCOMPARE(cell.attributedStr, shown);
        QCOMPARE(cell.theStateSignL->text(), shown);
    }

    // Pulls: the first after the screen appeared always loads, later ones only 5 seconds after
    // the stored load time, which outlives a restart of the settings store.
    void olderTodayPullRule()
    {
        scriptLessons(olderLessons());
        StudentSignMainViewController* s = openToday(QStringLiteral("07:55:00"));
        QVERIFY(s);
        UserDefaults::resetStandard();   // as after a restart
        // The load time can be compared for equality because the overridden clock stands still
        // until a case advances it. Reading it after the reset shows that it came from storage and
        // not from memory.
        QCOMPARE(UserDefaults::standard().objectForKey(StudentSignMainViewController::kNowTimeKey).toDateTime(), AppClock::now());
        ScreenDriver ui(window.get());
        QWidget* table = s->mytableView();
        // The opening load is already counted, so the checks below are made relative to this
        // number.
        const int loads = server.requestCount(kOlderTodayLessons);
        QVERIFY(overlayGone(s));
        // 59 stays under the pull distance that triggers a load and 70 is over it. The short pull
        // must neither load nor use up the free first pull, hence curRefreshNum still at -1.
        ui.pull(table, 59);
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kOlderTodayLessons), loads);
        QCOMPARE(s->curRefreshNum(), qint64(-1));

        AppClock::advance(1000);
        ui.pull(table, 70);   // the first pull loads even 1 second on
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kOlderTodayLessons) == loads + 1; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(overlayGone(s));
        // Four seconds after the accepted pull, so it is refused. The refusal must not store a new
        // time: one second later the next pull is accepted, and had the refused one counted, just
        // one second would have passed.
        AppClock::advance(4000);
        ui.pull(table, 70);
        QVERIFY(answer(s, QStringLiteral("刷新太频繁,请稍后刷新"), QStringLiteral("确定")));
        QCOMPARE(server.requestCount(kOlderTodayLessons), loads + 1);
        QVERIFY(overlayGone(s));
        AppClock::advance(1000);
        ui.pull(table, 70);   // 5 seconds after the last accepted load
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kOlderTodayLessons) == loads + 2; }));
        QVERIFY(TestSupport::settle());
        // The accepted pull moved the stored time along, and the new value also survives the
        // reset.
        UserDefaults::resetStandard();
        QCOMPARE(UserDefaults::standard().objectForKey(StudentSignMainViewController::kNowTimeKey).toDateTime(), AppClock::now());

        // After the screen reappears the first pull loads again, at once.
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        QCOMPARE(s->curRefreshNum(), qint64(-1));
        QVERIFY(overlayGone(s));
        // The clock has not moved since the last accepted load, so the 5-second rule alone would
        // refuse this pull. It loads because reappearing set curRefreshNum back to -1.
        ui.pull(table, 70);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kOlderTodayLessons) == loads + 3; }));
    }

    // Two loads under way, the older answering last: the newer lessons stay. The load's overlay
    // takes the touches, so the second pull is handed to the table's end-of-drag hook as a pull
    // that landed just before the overlay would.
    void olderTodayOlderReplyDropped()
    {
        scriptLessons(olderLessons());
        StudentSignMainViewController* s = openToday(QStringLiteral("07:55:00"));
        QVERIFY(s);
        QVERIFY(overlayGone(s));
        auto gate = std::make_shared<DevReplyGate>();
        int asked = 0;
        const QJsonArray all = olderLessons();
        // The first request gets all three lessons but is held at the gate; the second gets one
        // lesson at once. The differing sizes tell which reply the screen is showing.
        server.setHandler(kOlderTodayLessons, [&asked, all, gate](const DevRequest&) {
            ++asked;
            DevReply reply = DevReply::success(QJsonObject{{"stdSignDetailList", asked == 1 ? all : QJsonArray{all.first()}}});
            if (asked == 1) reply.gate = gate;
            return reply;
        });
        UITableView* table = s->mytableView();
        const auto pullNow = [&] {
            // Six seconds clear the 5-second rule, so the second pull is accepted, and the offset
            // of -80 is beyond the trigger distance.
            AppClock::advance(6000);
            table->setContentOffset(QPointF(0, -80));
            s->scrollViewDidEndDragging(table, false);
        };
        pullNow();
        QVERIFY(TestSupport::waitFor([&] { return asked == 1; }));
        pullNow();
        QVERIFY(TestSupport::waitFor([&] { return asked == 2 && s->arrTodayAllKe().size() == 1; }));
        gate->open();
        // A dropped reply changes nothing on the screen, so there is no condition to wait for and
        // a fixed time has to do. Had the old reply been applied, the list would be back at three
        // lessons.
        QTest::qWait(400);   // the held reply is on its way back
        QVERIFY(TestSupport::settle());
        QCOMPARE(s->arrTodayAllKe().size(), 1);
    }

    // A pull while a load runs is a newer run of it: one spinner stands for both, and the older
    // run's failure, come while the newer runs, is no longer true and shows nothing.
    void olderTodayOlderFailureDropped()
    {
        scriptLessons(olderLessons());
        StudentSignMainViewController* s = openToday(QStringLiteral("07:55:00"));
        QVERIFY(s);
        QVERIFY(overlayGone(s));
        const auto older = std::make_shared<DevReplyGate>();
        const auto newer = std::make_shared<DevReplyGate>();
        int asked = 0;
        const QJsonArray all = olderLessons();
        // Both replies are held, each at its own gate, so the case decides the order: the failure
        // is let through while the newer run is still waiting.
        server.setHandler(kOlderTodayLessons, [&asked, all, older, newer](const DevRequest&) {
            DevReply reply = ++asked == 1 ? DevReply::failure(1, QStringLiteral("服务繁忙"))
                                          : DevReply::success(QJsonObject{{"stdSignDetailList", QJsonArray{all.first()}}});
            reply.gate = asked == 1 ? older : newer;
            return reply;
        });
        UITableView* table = s->mytableView();
        const auto pullNow = [&] {
            AppClock::advance(6000);
            table->setContentOffset(QPointF(0, -80));
            s->scrollViewDidEndDragging(table, false);
        };
        // Counts the overlays showing under the screen's view, so a second spinner stacked on the
        // first would be noticed.
        const auto overlays = [&] {
            int up = 0;
            for (const ProgressHUD* hud : s->view()->findChildren<ProgressHUD*>()) up += hud->isShowing();
            return up;
        };
        pullNow();
        QVERIFY(TestSupport::waitFor([&] { return asked == 1; }));
        pullNow();
        QVERIFY(TestSupport::waitFor([&] { return asked == 2; }));
        QCOMPARE(overlays(), 1);
        // The older run's failure is handled once only the newer run's request is left running.
        const auto lessonsRunning = [] {
            int running = 0;
            // Counts the unfinished lessons requests among the application's network replies. It
            // goes from 2 to 1 when the failure has come in, a moment nothing on the screen gives
            // away.
            for (const QNetworkReply* r : qApp->findChildren<QNetworkReply*>())
                running += r->isRunning() && r->url().toString().contains(kOlderTodayLessons);
            return running;
        };
        older->open();
        QVERIFY(TestSupport::waitFor([&] { return lessonsRunning() == 1; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ScreenDriver(window.get()).hasText(QStringLiteral("服务繁忙")));
        // The spinner must outlast the older run's end, since the newer run still needs it.
        QCOMPARE(overlays(), 1);
        newer->open();
        QVERIFY(TestSupport::waitFor([&] { return s->arrTodayAllKe().size() == 1; }));
        QVERIFY(overlayGone(s));
        QVERIFY(!ScreenDriver(window.get()).hasText(QStringLiteral("服务繁忙")));
    }

    // An empty day after a full one: the label shows, the evaluation keeps what it had.
    void olderTodayEmptyAfterFull()
    {
        scriptLessons(olderLessons());
        StudentSignMainViewController* s = openToday(QStringLiteral("07:55:00"));
        QVERIFY(s);
        QVERIFY(TestSupport::waitFor([&] { return s->arrTodayAllKe().size() == 3; }));
        scriptLessons({});
        AppClock::advance(6000);
        ScreenDriver ui(window.get());
        ui.pull(s->mytableView(), 70);
        // The list empties while the sign type and plan from the full day stay, so the empty load
        // did not run the evaluation again or clear its result.
        QVERIFY(TestSupport::waitFor([&] { return s->arrTodayAllKe().isEmpty(); }));
        QVERIFY(s->titleAletNotCourse()->isVisible());
        QCOMPARE(s->signType().value_or(QString()), QStringLiteral("1"));
        QCOMPARE(s->stdPlanId().value_or(0), 8101.0);
        QCOMPARE(alertOver(s), nullptr);
        ui.screenshot("coursesign_older_today_empty");
        // A failed load keeps it all and shows the message.
        server.setHandler(kOlderTodayLessons, [](const DevRequest&) { return DevReply::failure(1, QStringLiteral("服务繁忙")); });
        // This is the second pull since the screen appeared, so it falls under the 5-second rule
        // and the clock has to move first.
        AppClock::advance(6000);
        ui.pull(s->mytableView(), 70);
        QVERIFY(ui.waitForText(QStringLiteral("服务繁忙")));
        QCOMPARE(s->stdPlanId().value_or(0), 8101.0);
    }

    void olderTodayHistory()
    {
        scriptLessons(olderLessons());
        StudentSignMainViewController* s = openToday(QStringLiteral("07:55:00"));
        QVERIFY(s);
        QVERIFY(TestSupport::waitFor([&] { return s->arrTodayAllKe().size() == 3; }));
        // Tappable once the load's overlay has gone.
        ScreenDriver ui(window.get());
        // The tap is retried inside the wait: while the overlay covers the button it reports
        // failure, and the first success is the one that opens the history.
        QVERIFY(TestSupport::waitFor([&] { return ui.tap(s->signHisBtn()); }));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<DetailTeamTvc*>(nav->topViewController()); }));
        auto* his = qobject_cast<DetailTeamTvc*>(nav->topViewController());
        QCOMPARE(his->userId, CourseSignWorld::kStudentUserId);
        QCOMPARE(his->termId, CourseSignWorld::kTermId);
        QCOMPARE(his->schoolId, CourseSignWorld::kSchoolId);
        QVERIFY(s->hidesBottomBarWhenPushed());
    }

    // ---- the older answering screen ----

    // The three steps: "继续", "继续", "完成", then the question; the answers as chosen.
    // The older quiz page's header holds a long title whole, whatever script it is written in.
    void olderAnswerLongTitle_data() { TextLook::addWrappedTextRows(); }
    void olderAnswerLongTitle()
    {
        // Builds the page on its own, without a quiz screen or server; the title under test comes
        // from the shared rows.
        QFETCH(QString, text);
        StdQuestionTopicList q;
        q.questionId = 3;
        q.questionType = 1;
        q.questionTitle = text;
        StdQuestionXuanXiangDetail option;
        option.optionId = 1;
        option.optionContent = QStringLiteral("选项A");
        q.optionList = QList<StdQuestionXuanXiangDetail>{option};
        StuSignAboutAnswerPage page(q, QStringLiteral("08:10"));
        page.resize(375, 667);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Looks for a visible label holding the complete title, so a text shortened by the page
        // would not be found. The fault check then looks at how its lines fit in the parent, and
        // an empty result means no fault.
        const auto titleLabel = [&page, &text]() -> UILabel* {
            for (UILabel* label : page.findChildren<UILabel*>())
                if (label->text() == text && label->isVisible()) return label;
            return nullptr;
        };
        QTRY_VERIFY(titleLabel());
        QTRY_COMPARE(TextLook::allLinesFault(titleLabel(), titleLabel()->parentWidget()), QString());
    }

    void olderAnswerSteps()
    {
        auto* s = makeOlder(CourseSignWorld::kStartSignPlan, QStringLiteral("1"));
        openAnswering(s);
        QCOMPARE(s->title(), QStringLiteral("回答问题"));
        // The countdown runs from the moment the screen opens, before the questions are in.
        QVERIFY(clock()->isActive());
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3 && s->shownPage(); }));
        QCOMPARE(UserDefaults::standard().objectForKey(StuSignAboutAnswerViewController::kTimeReplaceKey).toString(),
                 QStringLiteral("100012026-03-02 07:50:00"));
        QCOMPARE(s->contentBtn()->currentTitle(), QStringLiteral("继续"));
        // The first tick shows 60 and not 59, so tick n shows 61 - n: after two more ticks, the
        // third in all, it reads 58.
        clock()->fire();
        QCOMPARE(s->theRecTimeL()->text(), QStringLiteral("(60s)"));
        clock()->fire(2);
        QCOMPARE(s->theRecTimeL()->text(), QStringLiteral("(58s)"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("截止时间2026年03月02日 08:10")));
        ui.screenshot("coursesign_older_answering");

        // Step 1 skipped.
        QVERIFY(tapContinue(s));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 1; }));
        QCOMPARE(s->contentBtn()->currentTitle(), QStringLiteral("继续"));
        // Step 2: a single choice keeps the option tapped last.
        StuSignAboutAnswerPage* second = s->shownPage();
        QList<qint64> ids;
        for (const auto& o : *second->question().optionList) ids << *o.optionId;
        // One tap sequence covers both kinds, because the questions drawn may be of either. A
        // single choice ends with the second option, as tapping it again does not clear it. A
        // multiple choice toggles: the second option goes on and off again, which leaves the
        // first.
        choose(s, {ids.at(0), ids.at(1), ids.at(1)});
        const bool singleSecond = second->isSingleChoice();
        QVERIFY(tapContinue(s));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 2; }));
        QCOMPARE(s->contentBtn()->currentTitle(), QStringLiteral("完成"));
        // Step 3: toggles, in the order chosen.
        StuSignAboutAnswerPage* third = s->shownPage();
        QList<qint64> thirdIds;
        for (const auto& o : *third->question().optionList) thirdIds << *o.optionId;
        if (third->isSingleChoice()) {
            choose(s, {thirdIds.at(2)});
        } else {
            // The second option is tapped on and off, leaving the third and then the first. The
            // answer must read in that order of choosing and not in row order.
            choose(s, {thirdIds.at(2), thirdIds.at(0), thirdIds.at(1), thirdIds.at(1)});
        }
        QVERIFY(tapContinue(s));
        QVERIFY(alertShows(s, QStringLiteral("答题完成是否上传答案")));
        QCOMPARE(alertOver(s)->title(), QString());
        QVERIFY(!clock()->isActive());
        // The table is locked and a fourth tap does nothing.
        third->chooseOption(3);
        QVERIFY(!third->chosenRows().contains(3));
        s->nextQuestion();
        QCOMPARE(s->clickJiXuNum(), 3);
        // The back item does nothing now.
        s->backButtonAboutSelfBarTheAnswerVC();
        QCOMPARE(alertOver(s)->message(), QStringLiteral("答题完成是否上传答案"));
        QVERIFY(answer(s, QStringLiteral("答题完成是否上传答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kOlderAnswer) == 1; }));
        const QJsonArray sent = server.lastRequest(kOlderAnswer)->params.value("answerList").toArray();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).toObject().keys(), QStringList({"questionId"}));
        // For a multiple choice the section() call cuts the joined ids down to the first one, the
        // option left after the toggling above.
        QCOMPARE(sent.at(1).toObject().value("answer").toString(),
                 singleSecond ? QString::number(ids.at(1)) : QStringLiteral("%1,%2").arg(ids.at(0)).arg(ids.at(1)).section(',', 0, 0));
        QCOMPARE(sent.at(2).toObject().value("answer").toString(),
                 third->isSingleChoice() ? QString::number(thirdIds.at(2))
                                         : QStringLiteral("%1,%2").arg(thirdIds.at(2)).arg(thirdIds.at(0)));
        // The screen holds the type as the text "1" but sends it as a number.
        QCOMPARE(server.lastRequest(kOlderAnswer)->params.value("signType"), QJsonValue(1));
    }

    void olderAnswerOutcomes_data()
    {
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<QString>("signType");
        // Three forms: empty leaves the judging to the world, "fail" makes the request fail, and
        // anything else is the reply itself as JSON text. With a scripted reply the "right" column
        // does not affect the outcome; it just gives walkSteps() something to choose.
        QTest::addColumn<QString>("scripted");   // answer reply; empty: the world judges
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("landsOn");    // "root", "list", "evaluation", "sheet"
        QTest::newRow("right start sign: the root") << CourseSignWorld::kStartSignPlan << "1" << "" << true << "签到成功" << "确定" << "root";
        QTest::newRow("right end sign: the evaluation") << CourseSignWorld::kEndSignPlan << "2" << "" << true << "签到成功" << "确定" << "evaluation";
        // The reply counts as correct but carries no start sign time, and then the way leads to
        // the list instead of the evaluation.
        QTest::newRow("right end sign without a start sign time") << CourseSignWorld::kEndSignPlan << "2"
            << R"({"answerResult":{"isCorrect":1,"stdSignDetail":{"stdPlanId":9002}}})" << true << "签到成功" << "确定" << "list";
        QTest::newRow("wrong, cancel") << CourseSignWorld::kStartSignPlan << "1" << "" << false << "答题错误是否进行人脸识别" << "取消" << "list";
        QTest::newRow("wrong, photo") << CourseSignWorld::kStartSignPlan << "1" << "" << false << "答题错误是否进行人脸识别" << "确定" << "sheet";
        // A missing isCorrect is not read as 0: it takes the failure road, with the format error's
        // message set into the prompt. The next row does the same with the server's own message.
        QTest::newRow("isCorrect missing fails with the message") << CourseSignWorld::kStartSignPlan << "1"
            << R"({"answerResult":{"stdSignDetail":{"stdPlanId":9001}}})" << true
            << "答题错误失败,获取个人信息失败，服务端返回数据格式错误,否进行人脸识别" << "取消" << "list";
        QTest::newRow("server failure, photo") << CourseSignWorld::kStartSignPlan << "1" << "fail" << true
            << "答题错误失败,签到已结束,否进行人脸识别" << "确定" << "sheet";
    }
    void olderAnswerOutcomes()
    {
        QFETCH(qint64, plan);
        QFETCH(QString, signType);
        QFETCH(QString, scripted);
        QFETCH(bool, right);
        QFETCH(QString, prompt);
        QFETCH(QString, button);
        QFETCH(QString, landsOn);
        if (scripted == QLatin1String("fail")) {
            server.setHandler(kOlderAnswer, [](const DevRequest&) { return DevReply::failure(1, QStringLiteral("签到已结束")); });
        } else if (!scripted.isEmpty()) {
            // The reply is handed over as a string that contains JSON.
            // olderAnswerShortListAndEarlyTap gives a plain object instead, so the screen has to
            // read both forms.
            server.setHandler(kOlderAnswer, [scripted](const DevRequest&) { return DevReply::success(QJsonValue(scripted)); });
        }
        auto* s = makeOlder(plan, signType);
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3 && s->shownPage(); }));
        walkSteps(s, right);
        QVERIFY(answer(s, QStringLiteral("答题完成是否上传答案"), QStringLiteral("确定")));
        QVERIFY(answer(s, prompt, button));
        if (landsOn == "root") {
            // The column's variable hides the inherited landing check of the same name, hence the
            // explicit this.
            QVERIFY(this->landsOn(nav->viewControllers().first()));
        } else if (landsOn == "list") {
            QVERIFY(this->landsOn(list));
        } else if (landsOn == "evaluation") {
            QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdCouresEvaluateViewController*>(nav->topViewController()); }));
            // The form comes from OlderEvaluationRouter, so these values show that the quiz passed
            // on its own plan and course name.
            auto* form = qobject_cast<StdCouresEvaluateViewController*>(nav->topViewController());
            QCOMPARE(form->stdPlanId(), plan);
            QCOMPARE(form->courseName(), QStringLiteral("高等数学"));
        } else {
            QVERIFY(alertShows(s, QStringLiteral("选择")));
            QCOMPARE(buttonsOf(s), QStringList({"照相", "取消"}));
        }
    }

    // The time-out: "(0s)" at the sixtieth tick; "确定" sends what was recorded plus the shown
    // answer; it closes an alert left open.
    void olderAnswerTimeOut()
    {
        auto* s = makeOlder(CourseSignWorld::kStartSignPlan, QStringLiteral("1"));
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3 && s->shownPage(); }));
        // The first question is passed over unanswered and the second is chosen but not confirmed,
        // which gives the time-out one recorded answer and one shown answer to collect.
        QVERIFY(tapContinue(s));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 1; }));
        choose(s, rightOf(s));
        s->backButtonAboutSelfBarTheAnswerVC();
        QVERIFY(alertShows(s, QStringLiteral("返回将放弃签到")));
        clock()->fire(59);
        // By the 61 - n rule tick 59 reads 2. The sixtieth tick ends the countdown and shows 0
        // rather than 1.
        QCOMPARE(s->theRecTimeL()->text(), QStringLiteral("(2s)"));
        clock()->fire();
        QCOMPARE(s->theRecTimeL()->text(), QStringLiteral("(0s)"));
        QVERIFY(!clock()->isActive());
        // Answering this alert works because the time-out has replaced the question about going
        // back, which was still open.
        QVERIFY(answer(s, QStringLiteral("答题时间到了"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kOlderAnswer) == 1; }));
        const QJsonArray sent = server.lastRequest(kOlderAnswer)->params.value("answerList").toArray();
        // Two entries, not three: the recorded question and the one on the page. The third
        // question had not been reached and is not sent.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).toObject().keys(), QStringList({"questionId"}));
        QVERIFY(sent.at(1).toObject().contains("answer"));
        // The first question went unanswered: a wrong answer.
        QVERIFY(alertShows(s, QStringLiteral("答题错误是否进行人脸识别")));
    }

    // After the time-out, its photo road and "取消" on the upload's outcome, the quiz is back
    // but "继续" moves and sends nothing, and the countdown stays at 0.
    void olderAnswerNothingAfterTheTimeOut()
    {
        SignFixtures::cameraGivesPhoto();
        auto* s = makeOlder(CourseSignWorld::kStartSignPlan, QStringLiteral("1"));
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3 && s->shownPage(); }));
        // Time runs out on the first page with nothing chosen; the rest of the case checks that
        // this state can no longer change.
        clock()->fire(60);
        QVERIFY(answer(s, QStringLiteral("答题时间到了"), QStringLiteral("取消")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("取消")));   // stays
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(!s->contentBtn()->isEnabled());
        choose(s, rightOf(s));
        // The result is ignored on purpose, since the button is disabled and the tap may report
        // failure. The direct call after it gets past the button and tests the screen's own guard.
        tapContinue(s);
        s->nextQuestion();
        QVERIFY(TestSupport::settle());
        QCOMPARE(s->clickJiXuNum(), 0);
        QCOMPARE(s->currentIndex(), 0);
        QVERIFY(!alertOver(s));
        QVERIFY(!clock()->isActive());
        QCOMPARE(s->theRecTimeL()->text(), QStringLiteral("(0s)"));
        QCOMPARE(server.requestCount(kOlderAnswer), 0);
        // The time-out recorded the first question without an answer. The option tapped afterwards
        // must not find its way into that entry.
        QVERIFY(s->answerList().at(0).toObject().keys() == QStringList({"questionId"}));   // no choice taken
    }

    // A tap before the questions does nothing; a list of one question ends at it.
    void olderAnswerShortListAndEarlyTap()
    {
        server.setHandler(kOlderQuestions, [](const DevRequest&) {
            const QJsonObject q{{"questionId", 77}, {"questionTitle", "唯一的题"}, {"questionType", 1},
                                {"optionList", QJsonArray{QJsonObject{{"optionId", 5}, {"optionContent", "是"}},
                                                          QJsonObject{{"optionId", 6}, {"optionContent", "否"}}}}};
            return DevReply::success(QJsonObject{{"questionList", QJsonArray{q}}});
        });
        server.setHandler(kOlderAnswer, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"answerResult", QJsonObject{{"isCorrect", 0}}}});
        });
        // The delay leaves a stretch in which the screen is open without questions, so the early
        // tap can be tested reliably. It is taken off again once they have arrived, so later
        // requests are not slowed.
        server.setReplyDelay(300);
        auto* s = makeOlder(CourseSignWorld::kStartSignPlan, QStringLiteral("1"));
        openAnswering(s);
        QVERIFY(!s->questionsArrived());
        QVERIFY(!s->contentBtn()->isEnabled());
        s->nextQuestion();
        QCOMPARE(s->clickJiXuNum(), 0);
        QVERIFY(TestSupport::waitFor([&] { return s->questionsArrived() && s->shownPage(); }));
        server.setReplyDelay(0);
        // With one question the first step is also the last, so the button reads "完成" from the
        // start. The end depends on the number of questions received and not on a fixed three.
        QCOMPARE(s->contentBtn()->currentTitle(), QStringLiteral("完成"));
        QVERIFY(ScreenDriver(window.get()).tapText(QStringLiteral("否")));
        QVERIFY(tapContinue(s));
        QVERIFY(answer(s, QStringLiteral("答题完成是否上传答案"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("取消")));
        QVERIFY(landsOn(list));
        const QJsonArray sent = server.lastRequest(kOlderAnswer)->params.value("answerList").toArray();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).toObject().value("questionId").toInteger(), qint64(77));
        QCOMPARE(sent.at(0).toObject().value("answer").toString(), QStringLiteral("6"));
    }

    void olderAnswerBackAndRefusal()
    {
        auto* s = makeOlder(CourseSignWorld::kStartSignPlan, QStringLiteral("1"));
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->shownPage(); }));
        QVERIFY(ScreenDriver(window.get()).tap(ScreenDriver(window.get()).findButton(QStringLiteral("返回"))));
        QVERIFY(answer(s, QStringLiteral("返回将放弃签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(list));

        // makeOlder() puts the clock in this plan's own window, so the refusal is about whose
        // lesson it is and not about the time. The quiz goes back by itself, without a question to
        // answer. The list is on top after the first half, so the new screen is pushed right over
        // it.
        auto* other = makeOlder(CourseSignWorld::kOtherStudentPlan, QStringLiteral("1"));
        nav->pushViewController(other, false);
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("无权操作他人的签到")));
        QVERIFY(landsOn(list));
    }

    // The photo after a wrong answer: stored as "test", sent for the lesson, removed after.
    void olderAnswerPhoto_data()
    {
        QTest::addColumn<bool>("uploadFails");
        QTest::newRow("uploaded") << false;
        QTest::newRow("upload fails") << true;
    }
    void olderAnswerPhoto()
    {
        QFETCH(bool, uploadFails);
        if (uploadFails) {
            server.setHandler(kOlderFaceUpload, [](const DevRequest&) { return DevReply::failure(1, QStringLiteral("上传失败")); });
        }
        SignFixtures::cameraGivesPhoto();
        auto* s = makeOlder(CourseSignWorld::kStartSignPlan, QStringLiteral("1"));
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == 3 && s->shownPage(); }));
        walkSteps(s, false);
        QVERIFY(answer(s, QStringLiteral("答题完成是否上传答案"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        const QString outcome = uploadFails ? QStringLiteral("上传照片失败") : QStringLiteral("上传照片成功");
        QVERIFY(alertShows(s, outcome));
        QCOMPARE(buttonsOf(s), QStringList({"确定", "取消"}));
        // By the time the outcome is shown the stored picture is gone, in the failing row as well,
        // so neither outcome leaves a face photo behind.
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kOlderSignFaceFileName));
        const auto req = server.lastRequest(kOlderFaceUpload);
        QVERIFY(req);
        QCOMPARE(req->params.value("stdPlanId"), QJsonValue(CourseSignWorld::kStartSignPlan));
        QCOMPARE(req->params.value("userId"), QJsonValue(10001));
        QCOMPARE(req->files.first().contentType, QStringLiteral("image/jpeg"));
        QVERIFY(answer(s, outcome, QStringLiteral("取消")));   // stays
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), s);
        // Staying means that the quiz page is there again, not just that the screen is on top.
        QVERIFY(s->shownPage());
    }

    // Without a camera the sheet offers "取消" then "返回", both to the list.
    void olderAnswerNoCamera()
    {
        // Has to be set before the photo sheet comes up, as the sheet's buttons depend on it;
        // init() and cleanup() put the setting back.
        MediaPicker::setCameraAvailable(false);
        auto* s = makeOlder(CourseSignWorld::kStartSignPlan, QStringLiteral("1"));
        openAnswering(s);
        QVERIFY(TestSupport::waitFor([&] { return s->shownPage(); }));
        clock()->fire(60);
        QVERIFY(answer(s, QStringLiteral("答题时间到了"), QStringLiteral("取消")));
        QVERIFY(alertShows(s, QStringLiteral("选择")));
        QCOMPARE(buttonsOf(s), QStringList({"取消", "返回"}));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("返回")));
        QVERIFY(landsOn(list));
        // Refusing the time-out's question leads to the photo, so no answers go out even though
        // the time is over.
        QCOMPARE(server.requestCount(kOlderAnswer), 0);
    }

    // ---- the prototype ----

    void prototypeEndStep_data()
    {
        QTest::addColumn<bool>("timeOut");
        QTest::addColumn<QString>("button");     // of the time-out or the last step's question
        QTest::addColumn<QString>("landsOn");    // "root" or "sheet"
        QTest::newRow("last step, 确定, then 取消") << false << "确定" << "root";
        QTest::newRow("last step, 取消: the photo") << false << "取消" << "sheet";
        QTest::newRow("time-out, 确定, then 取消") << true << "确定" << "root";
        QTest::newRow("time-out, 取消: the photo") << true << "取消" << "sheet";
    }
    void prototypeEndStep()
    {
        QFETCH(bool, timeOut);
        QFETCH(QString, button);
        QFETCH(QString, landsOn);
        // Unlike the older screen it is given no inputs, as its questions are built in.
        auto* s = new ProgressTestAskAnswerViewController;
        openAnswering(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("1、您认为您的体型属于")));
        QCOMPARE(s->title(), QStringLiteral("回答问题"));
        // Two taps on a single choice: the second replaces the first, leaving row 1 alone.
        QVERIFY(ui.tapText(QStringLiteral("正常")));
        QVERIFY(ui.tapText(QStringLiteral("偏瘦")));
        QCOMPARE(s->shownPage()->chosenRows(), QList<int>({1}));
        QString question = QStringLiteral("答题完成是否上传答案");
        if (timeOut) {
            clock()->fire(60);
            question = QStringLiteral("答题时间到了");
        } else {
            // The second question is passed over without a choice. On the third, a multiple
            // choice, both fruits stay chosen: 葡萄 is row 3 and 榴莲 row 6, counted from 0.
            QVERIFY(tapContinue(s));
            QVERIFY(tapContinue(s));
            QVERIFY(ui.waitForText(QStringLiteral("3、您喜欢什么水果？")));
            QCOMPARE(s->contentBtn()->currentTitle(), QStringLiteral("完成"));
            QVERIFY(ui.tapText(QStringLiteral("葡萄")));
            QVERIFY(ui.tapText(QStringLiteral("榴莲")));
            QCOMPARE(s->shownPage()->chosenRows(), QList<int>({3, 6}));
            ui.screenshot("coursesign_prototype_answering");
            QVERIFY(tapContinue(s));
        }
        QVERIFY(answer(s, question, button));
        if (landsOn == "root") {
            // "确定" leads straight to the wrong-answer question whatever was chosen, since the
            // prototype sends nothing to judge. The counts at the end confirm that neither
            // questions nor answers were asked of the server.
            QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("取消")));
            QVERIFY(this->landsOn(nav->viewControllers().first()));
        } else {
            QVERIFY(alertShows(s, QStringLiteral("选择")));
        }
        QCOMPARE(server.requestCount(kOlderAnswer), 0);
        QCOMPARE(server.requestCount(kOlderQuestions), 0);
    }

    void prototypeFruitOrder()
    {
        const QList<StdQuestionTopicList> qs = ProgressTestAskAnswerViewController::builtInQuestions();
        QCOMPARE(qs.size(), 3);
        QStringList fruits;
        for (const auto& o : *qs.at(2).optionList) fruits << *o.optionContent;
        // prototypeEndStep compares chosen rows by number, so this order is also what its expected
        // 3 and 6 rest on.
        QCOMPARE(fruits, QStringList({"香蕉", "苹果", "橘子", "葡萄", "芒果", "草莓", "榴莲"}));
        for (const auto& q : qs) QVERIFY(!q.questionId);
    }

    // The trial upload with the user's id; "确定" of either outcome goes back one screen.
    void prototypeUpload_data()
    {
        QTest::addColumn<bool>("uploadFails");
        QTest::newRow("uploaded") << false;
        QTest::newRow("upload fails") << true;
    }
    void prototypeUpload()
    {
        QFETCH(bool, uploadFails);
        if (uploadFails) {
            server.setHandler(kOlderTrialUpload, [](const DevRequest&) { return DevReply::failure(1, QStringLiteral("上传失败")); });
        }
        SignFixtures::cameraGivesPhoto(UIImageOrientation::Right);
        auto* before = new UIViewController;
        auto* s = new ProgressTestAskAnswerViewController;
        // `before` sits between the root and the quiz, so going back one screen and going to the
        // root end in different places.
        openStack({new UIViewController, before, s});
        QVERIFY(TestSupport::waitFor([&] { return s->shownPage(); }));
        clock()->fire(60);
        QVERIFY(answer(s, QStringLiteral("答题时间到了"), QStringLiteral("取消")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        const QString outcome = uploadFails ? QStringLiteral("上传照片失败") : QStringLiteral("上传照片成功");
        QVERIFY(alertShows(s, outcome));
        // One button here, where the older quiz also offers "取消" to stay.
        QCOMPARE(buttonsOf(s), QStringList({"确定"}));
        const auto req = server.lastRequest(kOlderTrialUpload);
        QVERIFY(req);
        // Compared as a whole object: the trial upload carries the user's id and nothing else, in
        // particular no lesson.
        QCOMPARE(req->params, QJsonObject({{"userId", 10001}}));
        QCOMPARE(req->files.first().contentType, QStringLiteral("image/jpeg"));
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kPrototypeFaceFileName));
        QVERIFY(answer(s, outcome, QStringLiteral("确定")));
        QVERIFY(landsOn(before));
    }

    // Back asks and goes back one screen; giving up the photo goes to the root.
    void prototypeBackAndGiveUp()
    {
        auto* before = new UIViewController;
        auto* s = new ProgressTestAskAnswerViewController;
        openStack({new UIViewController, before, s});
        QVERIFY(TestSupport::waitFor([&] { return s->shownPage(); }));
        QVERIFY(ScreenDriver(window.get()).tap(ScreenDriver(window.get()).findButton(QStringLiteral("返回"))));
        QVERIFY(answer(s, QStringLiteral("返回将放弃签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(before));

        // Switched off just for the second half, where the sheet must offer its form without a
        // camera.
        MediaPicker::setCameraAvailable(false);
        auto* again = new ProgressTestAskAnswerViewController;
        nav->pushViewController(again, false);
        QVERIFY(TestSupport::waitFor([&] { return again->shownPage(); }));
        clock()->fire(60);
        QVERIFY(answer(again, QStringLiteral("答题时间到了"), QStringLiteral("取消")));
        QVERIFY(alertShows(again, QStringLiteral("选择")));
        // The reverse of the order the older quiz uses, and "取消" goes to the root here instead of
        // the list. The two sheets look alike but must not be merged without keeping this
        // difference.
        QCOMPARE(buttonsOf(again), QStringList({"返回", "取消"}));
        QVERIFY(answer(again, QStringLiteral("选择"), QStringLiteral("取消")));
        QVERIFY(landsOn(nav->viewControllers().first()));
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included
// below, after the class is complete.
SA_TEST_MAIN(TstCourseSignOlder)
#include "tst_coursesign_older.moc"
