// The teacher's and the leaders' evaluation screens: the rules of their texts as tables of
// cases (lesson times, scores, counts, evaluation times), the roads a teacher (menu code 27)
// and a leader (menu code 26) walk against the development server's evaluation world, and
// scripted replies for what the world does not do (failures, empty rankings, a failed page,
// the term each call sends). Screenshots when SCREENSHOT_DIR is set.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppRouter.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/EvaluationWorld.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "evaluation/LeaderEvaluateSearchListViewController.h"
#include "evaluation/LeaderEvaluateSearchTeacherDetailViewController.h"
#include "evaluation/LeaderEvaluateSeacherCourseListViewController.h"
#include "evaluation/LeaderEvaluateTeachInfoDetailViewController.h"
#include "evaluation/LeaderEvaluateTeachMainViewController.h"
#include "evaluation/TeacherEvaluateCells.h"
#include "evaluation/TeacherEvaluateHisTeachViewController.h"
#include "evaluation/TeacherEvaluateTeachCourseDetailViewController.h"
#include "evaluation/TeacherEvaluateTeachCourseListViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QTest>
#include <atomic>

namespace {
// A Wednesday: its Sunday before is 2026-12-13.
// 18:00: the day's lessons up to the fourth pair are over and evaluated, the evening's to come.
const QDateTime kStaffNow(QDate(2026, 12, 16), QTime(18, 0));

MenuItemBO staffLeaf(const char* code)
{
    MenuItemBO item;
    item.isLeaf = 1;
    item.menuSign = QString::fromLatin1(code);
    item.menuName = QStringLiteral("教学评价");
    return item;
}

QJsonObject staffRankRow(int i, double level)
{
    return QJsonObject{{"courseId", 400 + i},       {"courseName", QStringLiteral("课程%1").arg(i)},
                       {"courseCd", QStringLiteral("C%1").arg(i)}, {"staffId", 700 + i},
                       {"staffName", QStringLiteral("教师%1").arg(i)}, {"evaluateLevel", level},
                       {"beginTime", "2017-03-05 19:00:00"},       {"endTime", "2017-03-05 20:40:00"}};
}

QJsonObject staffDetailPage(int page, int rows)
{
    QJsonArray list;
    for (int i = 0; i < rows; ++i) {
        list.append(QJsonObject{{"evaluateLevel", 1 + i % 5},
                                {"evaluateTagNames", QStringLiteral("第%1页第%2条").arg(page).arg(i + 1)},
                                {"evaluateTime", "2017-03-05 08:30:00"}});
    }
    return QJsonObject{{"evaluateDetail", QJsonObject{{"pageNo", page}, {"pageSize", 10}, {"rows", list}}}};
}

qint64 staffParam(const DevRequest& r, const char* key)
{
    return qint64(r.params.value(QLatin1String(key)).toDouble());
}
} // namespace

class TstEvaluationStaff : public QObject {
    Q_OBJECT
    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<EvaluationWorld> world;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        return ScreenDriver(window.get());
    }
    ScreenDriver openByMenu(const char* code)
    {
        auto* home = new UIViewController;
        ScreenDriver ui = show(home);
        ScreenRouter::current().jumpByMenuItemBO(staffLeaf(code), home);
        settled();
        return ui;
    }
    ScreenDriver showPushed(UIViewController* screen)
    {
        ScreenDriver ui = show(new UIViewController);
        nav->pushViewController(screen, false);
        settled();
        return ui;
    }
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    static bool closeAlert(ScreenDriver& ui, const QString& message)
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(QStringLiteral("确定"));
        return ui.waitForTextGone(message);
    }
    static bool overlayGone(UIViewController* screen)
    {
        return TestSupport::waitFor([screen] {
            ProgressHUD* hud = ProgressHUD::HUDForView(screen->view());
            return !hud || !hud->isShowing();
        });
    }
    QList<qint64> pagesAsked() const
    {
        QList<qint64> pages;
        for (const DevRequest& r : server.requests()) {
            if (r.path == EvaluatePaths::kStdDetailPage) pages << staffParam(r, "pageNo");
        }
        return pages;
    }
    // Drags the detail up until its footer asks for another page (or gives up).
    bool nextPage(ScreenDriver& ui, LeaderEvaluateTeachInfoDetailViewController* detail, bool overlayToGo = true)
    {
        const int before = server.requestCount(EvaluatePaths::kStdDetailPage);
        for (int i = 0; i < 10 && server.requestCount(EvaluatePaths::kStdDetailPage) == before; ++i) {
            ui.scrollUp(detail->myTableView(), 600);
            TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kStdDetailPage) > before; }, 300);
        }
        if (server.requestCount(EvaluatePaths::kStdDetailPage) == before) return false;
        if (!TestSupport::waitFor([&] { return !detail->myTableView()->isLoadingMore(); })) return false;
        return !overlayToGo || overlayGone(detail);
    }
    static void toTop(LeaderEvaluateTeachInfoDetailViewController* detail)
    {
        detail->myTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
    }
    void loginAs(qint64 userId, qint64 staffId)
    {
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        TermInfoBO term;
        term.termId = EvaluationWorld::kTermId;
        s.setCurTerm(term);
        StaffInfoBO staff;
        staff.staffId = staffId;
        s.setStaffInfo(staff);
        s.setStudentInfo(std::nullopt);
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
    }
    template <class Cell> Cell* cellOf(ScreenDriver& ui, const QString& text) const
    {
        return qobject_cast<Cell*>(ui.findCell(text));
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        AppRouter::install();
    }

    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        server.clock().setNow(kStaffNow);
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = EvaluationWorld::install(server);
        loginAs(DemoAccounts::kSchoolLeader, DemoAccounts::kSchoolLeaderRecordId);
    }

    void cleanup()
    {
        UIAnimation::setEnabled(false);
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        ScreenRouter::install(nullptr);
        WholeUserInfoService::getInstance().setStaffInfo(std::nullopt);
    }

    // ---- the texts

    void lessonTime_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("withDate");
        QTest::addColumn<QString>("withoutDate");
        QTest::newRow("monday") << "2016-09-12 08:00:00" << "2016-09-12 09:40:00"
                                << "2016-09-12 星期一 08:00-09:40" << "星期一 08:00-09:40";
        QTest::newRow("sunday is 1") << "2017-03-05 19:00:00" << "2017-03-05 20:40:00"
                                     << "2017-03-05 星期日 19:00-20:40" << "星期日 19:00-20:40";
        QTest::newRow("saturday is 7") << "2017-03-11 10:00:00" << "2017-03-11 11:40:00"
                                       << "2017-03-11 星期六 10:00-11:40" << "星期六 10:00-11:40";
        QTest::newRow("ends the next day") << "2017-03-08 22:30:00" << "2017-03-09 00:10:00"
                                           << "2017-03-08 星期三 22:30-00:10" << "星期三 22:30-00:10";
        QTest::newRow("begin without seconds") << "2017-03-08 08:00" << "2017-03-08 09:40:00" << "" << "";
        QTest::newRow("end unreadable") << "2017-03-08 08:00:00" << "soon" << "" << "";
        QTest::newRow("no such day") << "2017-02-30 08:00:00" << "2017-02-30 09:40:00" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }

    void lessonTime()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, withDate);
        QFETCH(QString, withoutDate);
        QCOMPARE(EvaluationRules::lessonTimeText(begin, end, true), withDate);
        QCOMPARE(EvaluationRules::lessonTimeText(begin, end, false), withoutDate);
        QCOMPARE(EvaluationRules::lessonTimeText(std::nullopt, end, true), QString());
    }

    void scoreAndCount_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("level");
        QTest::addColumn<QString>("score");
        QTest::addColumn<int>("stars");
        QTest::newRow("fraction") << true << 4.5 << "4.5" << 4;
        QTest::newRow("two decimals") << true << 3.75 << "3.75" << 3;
        QTest::newRow("whole") << true << 5.0 << "5" << 5;
        QTest::newRow("above five") << true << 6.0 << "6" << 5;
        QTest::newRow("below one") << true << 0.9 << "0.9" << 0;
        QTest::newRow("missing") << false << 0.0 << "" << 0;
        QTest::newRow("not a number") << true << std::nan("") << "" << 0;
    }

    void scoreAndCount()
    {
        QFETCH(bool, present);
        QFETCH(double, level);
        QFETCH(QString, score);
        QFETCH(int, stars);
        const std::optional<double> value = present ? std::optional<double>(level) : std::nullopt;
        QCOMPARE(EvaluationRules::scoreText(value), score);
        QCOMPARE(EvaluationRules::filledStars(value), stars);
        QCOMPARE(EvaluationRules::countText(12), QStringLiteral("12人已经评价"));
        QCOMPARE(EvaluationRules::countText(0), QStringLiteral("0人已经评价"));
        QCOMPARE(EvaluationRules::countText(std::nullopt), QString());
    }

    // ---- the teacher, through menu code 27

    void teacherRoad()
    {
        loginAs(DemoAccounts::kTeacher, DemoAccounts::kTeacherRecordId);
        ScreenDriver ui = openByMenu("27");
        auto* list = top<TeacherEvaluateTeachCourseListViewController>();
        QVERIFY(list);
        QCOMPARE(list->termId(), EvaluationWorld::kTermId);
        QCOMPARE(list->title(), QStringLiteral("我的课程"));
        QVERIFY(TestSupport::waitFor([&] { return list->arrayData().size() == 2; }));
        QVERIFY(overlayGone(list));
        QVERIFY(ui.hasText(QStringLiteral("历史")) && ui.hasText(QStringLiteral("返回")));
        // The session's staff record is sent, whatever else is known.
        QCOMPARE(staffParam(*server.lastRequest(EvaluatePaths::kTchToday), "staffId"), DemoAccounts::kTeacherRecordId);

        // At 18:00 her lessons of today are those of sign-in and the timetable: 高等数学 of the
        // morning, evaluated by the four classmates who signed it (a mean of 3.5), and 大学英语,
        // evaluated by those who signed it, each after its end.
        ui.screenshot(QStringLiteral("evaluation_teacher_today"));
        QVERIFY(ui.hasText(QStringLiteral("2026-12-16 星期三 08:00-09:40")));
        QVERIFY(ui.hasText(QStringLiteral("2026-12-16 星期三 10:00-11:40")));
        QCOMPARE(list->myTableView()->visibleCells().size(), 2);
        const auto row = [list](int i) {
            return qobject_cast<TeacherEvaluateTeachTodayTableViewCell*>(
                list->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0)));
        };
        const auto* morning = row(0);
        const auto* english = row(1);
        QVERIFY(morning && english);
        QCOMPARE(morning->curCourseTextL()->text(), QStringLiteral("高等数学"));
        QCOMPARE(morning->curClassTextL()->text(), QStringLiteral("软件2301,软件2302"));
        QCOMPARE(morning->scoreNumTextL()->text(), QStringLiteral("3.5"));
        QCOMPARE(morning->perNumTextL()->text(), QStringLiteral("4人已经评价"));
        QCOMPARE(morning->shownFilledStars(), 3);
        QCOMPARE(english->curCourseTextL()->text(), QStringLiteral("大学英语"));
        const auto englishLesson = world->lesson(world->plan(EvaluationWorld::kTodaySignedPlan).value().tchPlanId);
        QVERIFY(englishLesson);
        const QList<EvaluationWorld::Evaluation> given = englishLesson->evaluations;
        QVERIFY(!given.isEmpty());
        double sum = 0;
        for (const auto& e : given) {
            QVERIFY(e.time >= englishLesson->end && e.time <= server.clock().now());
            sum += e.level;
        }
        const double mean = qRound(10 * sum / given.size()) / 10.0;
        QCOMPARE(english->scoreNumTextL()->text().toDouble(), mean);
        QCOMPARE(english->perNumTextL()->text(), QStringLiteral("%1人已经评价").arg(given.size()));
        QCOMPARE(english->shownFilledStars(), int(mean));

        // 历史: the term's courses, with the term the router handed in.
        ui.tapText(QStringLiteral("历史"));
        QVERIFY(settled());
        auto* history = top<TeacherEvaluateHisTeachViewController>();
        QVERIFY(history);
        QCOMPARE(history->title(), QStringLiteral("评教历史"));
        QVERIFY(TestSupport::waitFor([&] { return history->arrayData().size() == 3; }));
        const DevRequest asked = *server.lastRequest(EvaluatePaths::kTchHistory);
        QCOMPARE(staffParam(asked, "termId"), EvaluationWorld::kTermId);
        QCOMPARE(staffParam(asked, "staffId"), DemoAccounts::kTeacherRecordId);
        QVERIFY(ui.waitForText(QStringLiteral("线性代数")));
        ui.screenshot(QStringLiteral("evaluation_teacher_history"));
        auto* course = cellOf<TeacherEvaluateTeachCourseListTableViewCell>(ui, QStringLiteral("高等数学"));
        QVERIFY(course);
        QVERIFY(course->perNumTextL()->text().endsWith(QStringLiteral("人已经评价")));

        // A course: its lessons of the timetable, newest first.
        QVERIFY(ui.tap(course));
        QVERIFY(settled());
        auto* lessons = top<TeacherEvaluateTeachCourseDetailViewController>();
        QVERIFY(lessons);
        QCOMPARE(lessons->title(), QStringLiteral("高等数学"));
        QCOMPARE(lessons->courseId(), EvaluationWorld::kManyPagesCourse);
        QCOMPARE(lessons->termId(), EvaluationWorld::kTermId);
        // The term's 41 lessons of the course, from 09-07 on, three a week (Monday, Wednesday and
        // Thursday; never at a weekend) but on closed days.
        QVERIFY(TestSupport::waitFor([&] { return lessons->arrayData().size() == 41; }));
        QVERIFY(ui.waitForText(QStringLiteral("2026-12-16 星期三 08:00-09:40")));
        QVERIFY(ui.hasText(QStringLiteral("2026-12-14 星期一 08:00-09:40")));
        QVERIFY(!ui.hasText(QStringLiteral("2026-12-12 星期六 08:00-09:40")));
        ui.screenshot(QStringLiteral("evaluation_teacher_course"));

        // "返回" goes back step by step.
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(settled());
        QCOMPARE(nav->topViewController(), history);
    }

    void teacherFailures()
    {
        loginAs(DemoAccounts::kTeacher, DemoAccounts::kTeacherRecordId);
        // No lesson today: the alert, and 历史 still works.
        server.setHandler(EvaluatePaths::kTchToday, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        auto* list = new TeacherEvaluateTeachCourseListViewController;
        list->setTermId(EvaluationWorld::kTermId);
        ScreenDriver ui = showPushed(list);
        QVERIFY(closeAlert(ui, QStringLiteral("没有获取到今天评价信息")));
        QCOMPARE(list->myTableView()->visibleCells().size(), 0);

        // The lessons of a course that fail: the alert's "确定" goes back.
        server.setHandler(EvaluatePaths::kTchCourse,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("课程不存在")); });
        auto* lessons = new TeacherEvaluateTeachCourseDetailViewController;
        lessons->setCourseId(999);
        lessons->setTitleName(QStringLiteral("某课程"));
        nav->pushViewController(lessons, false);
        QVERIFY(settled());
        QVERIFY(closeAlert(ui, QStringLiteral("课程不存在")));
        QVERIFY(settled());
        QCOMPARE(nav->topViewController(), list);

        // Today's lessons that fail: the failure toast over an empty table.
        server.setHandler(EvaluatePaths::kTchToday,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务繁忙")); });
        auto* again = new TeacherEvaluateTeachCourseListViewController;
        nav->pushViewController(again, false);
        QVERIFY(settled());
        QVERIFY(ui.waitForText(QStringLiteral("服务繁忙")));
        QCOMPARE(again->arrayData().size(), 0);
    }

    // ---- the leader, through menu code 26

    void leaderRankings()
    {
        ScreenDriver ui = openByMenu("26");
        auto* centre = top<LeaderEvaluateTeachMainViewController>();
        QVERIFY(centre);
        QCOMPARE(centre->termId(), EvaluationWorld::kTermId);
        QCOMPARE(centre->title(), QStringLiteral("评教中心"));
        // A row is a teacher's course at a slot of the week; the term as this suite seeds it (the
        // built-in school tree) rates 32 slots: the demo classes' twelve of their five-day week and
        // the academy's four other courses on each of the five school days. Each list holds ten:
        // the best ten in the one, the worst ten in the other.
        QVERIFY(TestSupport::waitFor([&] { return centre->arrayLeftData().size() == 10; }));
        QVERIFY(overlayGone(centre));
        QCOMPARE(staffParam(*server.lastRequest(EvaluatePaths::kRank), "userId"), DemoAccounts::kSchoolLeader);
        QCOMPARE(centre->arrayRightData().size(), 10);
        const int width = centre->view()->width();
        QCOMPARE(centre->lineOnT()->geometry().center().x() + 1, width / 4 + 1);
        QCOMPARE(centre->leftButton()->titleColorForState(), Palette::theme());
        ui.screenshot(QStringLiteral("evaluation_leader_top"));

        // The best first: levels never rise down the list; the worst tab the other way.
        const auto levels = [](const QList<LeaderRankOrderDetail>& rows) {
            QList<double> out;
            for (const auto& r : rows) out << r.evaluateLevel.value_or(-1);
            return out;
        };
        const QList<double> best = levels(centre->arrayData());
        QVERIFY(std::is_sorted(best.rbegin(), best.rend()));
        auto* first = qobject_cast<LeaderCheckEvaluateTeachMainTableViewCell*>(
            centre->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(first);
        QCOMPARE(first->scoreNumTextL()->text(), EvaluationRules::scoreText(centre->arrayData()[0].evaluateLevel));
        QCOMPARE(first->personNameTextL()->text(), centre->arrayData()[0].staffName.value());
        QCOMPARE(first->keChengNumTextL()->text(), centre->arrayData()[0].courseCd.value());
        QVERIFY(first->keTimeTextL()->text().startsWith(QStringLiteral("星期")));

        ui.tap(centre->rightButton());
        QCOMPARE(centre->rightButton()->titleColorForState(), Palette::theme());
        QCOMPARE(centre->leftButton()->titleColorForState(), Palette::textDark());
        QVERIFY(TestSupport::waitFor([&] { return centre->lineOnT()->geometry().center().x() + 1 >= width * 3 / 4; }));
        const QList<double> worst = levels(centre->arrayData());
        QVERIFY(std::is_sorted(worst.begin(), worst.end()));
        QCOMPARE(worst, levels(centre->arrayRightData()));
        ui.screenshot(QStringLiteral("evaluation_leader_bottom"));

        // The second row's button of the worst tab opens that row's course and teacher.
        const LeaderRankOrderDetail second = centre->arrayData()[1];
        QVERIFY(TestSupport::waitFor([&] { return centre->myTableView()->visibleCells().size() >= 2; }));
        auto* cell = qobject_cast<LeaderCheckEvaluateTeachMainTableViewCell*>(
            centre->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
        QVERIFY(cell);
        QVERIFY(ui.tap(cell->showButton()));
        QVERIFY(settled());
        auto* detail = top<LeaderEvaluateTeachInfoDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->courseId(), second.courseId.value());
        QCOMPARE(detail->staffId(), second.staffId.value());
        QCOMPARE(detail->termId(), EvaluationWorld::kTermId);
        QCOMPARE(detail->title(), QStringLiteral("评教详情"));
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());

        // Back on the best tab: the best again, in the reply's order, and no new request.
        ui.tap(centre->leftButton());
        QCOMPARE(levels(centre->arrayData()), best);
        QCOMPARE(server.requestCount(EvaluatePaths::kRank), 1);
    }

    // The other tab's list opens at its top, whatever the offset the first tab's list had: at
    // rest at its end, or still springing back from a pull past its end (the spring must not
    // carry the new rows on to the old offset). Back on the first tab, the same.
    void leaderTabOpensAtItsTop_data()
    {
        QTest::addColumn<bool>("springing");
        QTest::newRow("at rest at the end") << false;
        QTest::newRow("springing back from past the end") << true;
    }
    void leaderTabOpensAtItsTop()
    {
        QFETCH(bool, springing);
        // Two full lists, longer than the screen (the demo school ranks five rows a tab).
        server.setHandler(EvaluatePaths::kRank, [](const DevRequest&) {
            QJsonArray top, bottom;
            for (int i = 1; i <= 10; ++i) {
                top.append(staffRankRow(i, 5.0 - i * 0.1));
                bottom.append(staffRankRow(10 + i, 1.0 + i * 0.1));
            }
            return DevReply::success(QJsonObject{{"evaRank", QJsonObject{{"top10", top}, {"bottom10", bottom}}}});
        });
        ScreenDriver ui = openByMenu("26");
        auto* centre = top<LeaderEvaluateTeachMainViewController>();
        QVERIFY(centre);
        QVERIFY(TestSupport::waitFor([&] { return centre->arrayLeftData().size() == 10; }));
        QVERIFY(overlayGone(centre));
        UITableView* list = centre->myTableView();
        QVERIFY(list->maxContentOffset().y() > 200);
        for (UIButton* tab : {centre->rightButton(), centre->leftButton()}) {
            UIAnimation::setEnabled(springing);
            ui.scrollUp(list, 2500);   // far past the end
            if (springing) {
                QVERIFY(list->isAnimatingOffset());
            } else {
                QCOMPARE(list->contentOffset(), list->maxContentOffset());
            }
            QVERIFY(ui.tap(tab));
            QVERIFY(TestSupport::waitFor([&] { return !list->isAnimatingOffset(); }));
            UIAnimation::setEnabled(false);
            QCOMPARE(tab->titleColorForState(), Palette::theme());
            QCOMPARE(list->contentOffset(), list->minContentOffset());
            QVERIFY(list->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        }
    }

    void leaderRankingsEmptyOrFailed()
    {
        // No best ranking: the alert; the worst tab still shows its rows.
        server.setHandler(EvaluatePaths::kRank, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"evaRank", QJsonObject{{"bottom10", QJsonArray{staffRankRow(1, 1.5)}}}}});
        });
        auto* centre = new LeaderEvaluateTeachMainViewController;
        ScreenDriver ui = showPushed(centre);
        QVERIFY(closeAlert(ui, QStringLiteral("没有获取到数据")));
        ui.tap(centre->rightButton());
        QVERIFY(ui.waitForText(QStringLiteral("课程1")));
        QVERIFY(ui.hasText(QStringLiteral("星期日 19:00-20:40")));
        QVERIFY(ui.hasText(QStringLiteral("1.5")));

        // A failure: its toast, both tabs empty.
        server.setHandler(EvaluatePaths::kRank,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("统计未完成")); });
        auto* failed = new LeaderEvaluateTeachMainViewController;
        nav->pushViewController(failed, false);
        QVERIFY(settled());
        QVERIFY(ui.waitForText(QStringLiteral("统计未完成")));
        ui.tap(failed->rightButton());
        QVERIFY(failed->arrayLeftData().isEmpty() && failed->arrayRightData().isEmpty() && failed->arrayData().isEmpty());

        // Other users get no rankings from the server.
        loginAs(DemoAccounts::kTeacher, DemoAccounts::kTeacherRecordId);
        server.clearHandlers();
        server.clock().setNow(kStaffNow);
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = EvaluationWorld::install(server);
        auto* teacher = new LeaderEvaluateTeachMainViewController;
        nav->pushViewController(teacher, false);
        QVERIFY(settled());
        QVERIFY(ui.waitForText(QStringLiteral("仅学院和学校领导可查看评教统计")));
    }

    void leaderSearchRoad()
    {
        ScreenDriver ui = openByMenu("26");
        auto* centre = top<LeaderEvaluateTeachMainViewController>();
        QVERIFY(centre);
        QVERIFY(overlayGone(centre));
        ui.tapText(QStringLiteral("搜索"));
        QVERIFY(settled());
        auto* search = top<LeaderEvaluateSearchListViewController>();
        QVERIFY(search);
        QCOMPARE(search->termId(), EvaluationWorld::kTermId);
        QVERIFY(search->mySearchBar()->showsCancelButton());
        ui.screenshot(QStringLiteral("evaluation_leader_search"));

        // A teacher's name: one result; the key sends the text as typed.
        ui.typeInto(search->mySearchBar()->textField(), QStringLiteral("王芳"));
        QTest::keyClick(search->mySearchBar()->textField(), Qt::Key_Return);
        QVERIFY(TestSupport::waitFor([&] { return search->arrayData().size() == 1; }));
        QVERIFY(overlayGone(search));
        QVERIFY(!search->mySearchBar()->isFirstResponder());
        // Her courses in the order the term first holds them: 高等数学 on its first day, a Monday,
        // 线性代数 on its first Tuesday, 大学英语 on its first Wednesday.
        QVERIFY(ui.waitForText(QStringLiteral("高等数学、线性代数、大学英语")));
        QVERIFY(ui.hasText(QStringLiteral("计算机科学与技术学院")));
        ui.screenshot(QStringLiteral("evaluation_leader_search_result"));

        // The teacher's courses, with the academy of the result on every row.
        ui.tapText(QStringLiteral("王芳"));
        QVERIFY(settled());
        auto* courses = top<LeaderEvaluateSeacherCourseListViewController>();
        QVERIFY(courses);
        QCOMPARE(courses->staffId(), DemoAccounts::kTeacherRecordId);
        QCOMPARE(courses->academyName(), QStringLiteral("计算机科学与技术学院"));
        QVERIFY(TestSupport::waitFor([&] { return courses->arrayData().size() == 3; }));
        QVERIFY(overlayGone(courses));
        auto* maths = cellOf<LeaderEvaluateSeacherCourseListTableViewCell>(ui, QStringLiteral("高等数学"));
        QVERIFY(maths);
        QCOMPARE(maths->keChengAddTextL()->text(), QStringLiteral("计算机科学与技术学院"));
        QCOMPARE(maths->keChengNumTextL()->text(), QStringLiteral("MATH1001"));
        QCOMPARE(maths->personNameTextL()->text(), QStringLiteral("王芳"));
        ui.screenshot(QStringLiteral("evaluation_leader_courses"));

        // Its evaluations, page by page: every one the register holds of the course's lessons
        // so far (by the students who were there), so the last page is a partial one and the
        // one after it brings nothing.
        QVERIFY(ui.tap(maths->showButton()));
        QVERIFY(settled());
        auto* detail = top<LeaderEvaluateTeachInfoDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->courseId(), EvaluationWorld::kManyPagesCourse);
        QCOMPARE(detail->staffId(), DemoAccounts::kTeacherRecordId);
        QVERIFY(TestSupport::waitFor([&] { return detail->arrayData().size() == 10; }));
        QVERIFY(overlayGone(detail));
        const DevRequest firstAsk = *server.lastRequest(EvaluatePaths::kStdDetailPage);
        QCOMPARE(staffParam(firstAsk, "pageSize"), 10);
        QCOMPARE(staffParam(firstAsk, "termId"), EvaluationWorld::kTermId);
        auto* row = qobject_cast<LeaderEvaluateUseToTeachInfoDetailTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(row);
        QCOMPARE(row->timeTextL()->text().size(), QStringLiteral("yyyy-MM-dd HH:mm").size());
        QVERIFY(!row->strEvaluateTextL()->text().isEmpty());
        QCOMPARE(row->personL()->text(), QStringLiteral("匿名评价"));
        ui.screenshot(QStringLiteral("evaluation_leader_detail"));
        int held = 0;
        for (const LessonRegister::TermLesson& l : termRegister->lessons()) {
            if (l.courseId != EvaluationWorld::kManyPagesCourse) continue;
            for (const LessonRegister::Seat& seat : l.seats)
                held += seat.evaluation && termRegister->attended(seat, l.beginAt(), l.endAt()) && seat.evaluation->time <= kStaffNow;
        }
        QVERIFY(held > 20 && held % 10 != 0);
        QList<qint64> pages{1};
        while (detail->arrayData().size() < held) {
            QVERIFY(nextPage(ui, detail));
            pages << pages.size() + 1;
            QCOMPARE(detail->arrayData().size(), std::min(held, 10 * int(pages.size())));
        }
        QVERIFY(nextPage(ui, detail));
        QCOMPARE(detail->arrayData().size(), held);
        pages << pages.size() + 1;
        QCOMPARE(pagesAsked(), pages);

        // A pull starts again from page 1.
        toTop(detail);
        ui.pull(detail->myTableView(), 90);
        QVERIFY(TestSupport::waitFor([&] { return pagesAsked().size() == pages.size() + 1; }));
        QVERIFY(TestSupport::waitFor([&] { return detail->arrayData().size() == 10 && !detail->myTableView()->isRefreshing(); }));
        QCOMPARE(pagesAsked().last(), 1);
        QCOMPARE(detail->pageNo(), 1);

        // Back to the search: its results stay.
        nav->popViewControllerAnimated(false);
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QCOMPARE(nav->topViewController(), search);
        QCOMPARE(search->arrayData().size(), 1);
    }

    void searchSendsAndFails()
    {
        auto* search = new LeaderEvaluateSearchListViewController;
        search->setTermId(99);   // handed on, never sent
        ScreenDriver ui = show(new UIViewController);
        nav->pushViewController(new UIViewController, false);
        nav->pushViewController(search, false);
        QVERIFY(settled());

        // Empty keywords are sent as they are, with the session's term and user: every teacher of
        // the academy's lessons (the built-in school: 王芳, 李娜 and 刘洋 of the demo classes, and
        // the four of the other two majors' lessons).
        QTest::keyClick(search->mySearchBar()->textField(), Qt::Key_Return);
        QVERIFY(TestSupport::waitFor([&] { return search->arrayData().size() == 7; }));
        const DevRequest sent = *server.lastRequest(EvaluatePaths::kSearch);
        QCOMPARE(sent.params.value("keywords").toString(), QString());
        QVERIFY(sent.params.contains("keywords"));
        QCOMPARE(staffParam(sent, "termId"), EvaluationWorld::kTermId);
        QCOMPARE(staffParam(sent, "userId"), DemoAccounts::kSchoolLeader);

        // No match: the alert; the screen stays.
        ui.typeInto(search->mySearchBar()->textField(), QStringLiteral("无此人"));
        QTest::keyClick(search->mySearchBar()->textField(), Qt::Key_Return);
        QVERIFY(closeAlert(ui, QStringLiteral("没有搜索到匹配的数据")));
        QCOMPARE(search->arrayData().size(), 0);
        QCOMPARE(nav->topViewController(), search);

        // A result opens the course list with the screen's term.
        search->mySearchBar()->setText(QStringLiteral("英语"));
        QTest::keyClick(search->mySearchBar()->textField(), Qt::Key_Return);
        QVERIFY(TestSupport::waitFor([&] { return search->arrayData().size() == 1; }));
        QVERIFY(overlayGone(search));
        ui.tapText(QStringLiteral("王芳"));
        QVERIFY(settled());
        auto* courses = top<LeaderEvaluateSeacherCourseListViewController>();
        QVERIFY(courses);
        QCOMPARE(courses->termId(), 99);
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());

        // A failure empties the list at once; its "确定" goes back.
        server.setHandler(EvaluatePaths::kSearch,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("检索失败")); });
        QTest::keyClick(search->mySearchBar()->textField(), Qt::Key_Return);
        QVERIFY(ui.waitForText(QStringLiteral("检索失败")));
        QCOMPARE(search->arrayData().size(), 0);
        QCOMPARE(search->myTableView()->visibleCells().size(), 0);
        QVERIFY(closeAlert(ui, QStringLiteral("检索失败")));
        QVERIFY(settled());
        QCOMPARE(nav->viewControllers().size(), 2);

        // Cancel leaves as well.
        auto* another = new LeaderEvaluateSearchListViewController;
        nav->pushViewController(another, false);
        QVERIFY(settled());
        QVERIFY(ui.tap(another->mySearchBar()->cancelButton()));
        QVERIFY(settled());
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    void courseListTerms()
    {
        // The course list asks for the session's term; the detail it opens for the handed-in one.
        auto* courses = new LeaderEvaluateSeacherCourseListViewController;
        courses->setStaffId(DemoAccounts::kTeacherRecordId);
        courses->setTermId(77);
        courses->setAcademyName(QStringLiteral("某学院"));
        ScreenDriver ui = showPushed(courses);
        QVERIFY(TestSupport::waitFor([&] { return courses->arrayData().size() == 3; }));
        QVERIFY(overlayGone(courses));
        QCOMPARE(staffParam(*server.lastRequest(EvaluatePaths::kSchCourses), "termId"), EvaluationWorld::kTermId);
        auto* row = cellOf<LeaderEvaluateSeacherCourseListTableViewCell>(ui, QStringLiteral("线性代数"));
        QVERIFY(row);
        QCOMPARE(row->keChengAddTextL()->text(), QStringLiteral("某学院"));
        QVERIFY(ui.tap(row->showButton()));
        QVERIFY(settled());
        auto* detail = top<LeaderEvaluateTeachInfoDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->termId(), 77);
        QCOMPARE(detail->courseId(), 303);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kStdDetailPage) == 1; }));
        QCOMPARE(staffParam(*server.lastRequest(EvaluatePaths::kStdDetailPage), "termId"), 77);

        // A failed list: the alert's "确定" goes back.
        server.setHandler(EvaluatePaths::kSchCourses,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("教师不存在")); });
        auto* failed = new LeaderEvaluateSeacherCourseListViewController;
        nav->pushViewController(failed, false);
        QVERIFY(settled());
        QVERIFY(closeAlert(ui, QStringLiteral("教师不存在")));
        QVERIFY(settled());
        QCOMPARE(nav->topViewController(), detail);
    }

    void detailPaging()
    {
        // Page 2 fails once: its toast, the rows stay, the next pull asks for page 2 again.
        // A failed pull-down keeps the rows too.
        std::atomic<int> page2Calls = 0;
        std::atomic<bool> failRefresh = false;
        server.setHandler(EvaluatePaths::kStdDetailPage, [&](const DevRequest& r) {
            const int page = int(staffParam(r, "pageNo"));
            if (page == 2 && ++page2Calls == 1) return DevReply::failure(500, QStringLiteral("第二页失败"));
            if (page == 1 && failRefresh) return DevReply::failure(500, QStringLiteral("刷新失败"));
            return DevReply::success(staffDetailPage(page, page <= 2 ? 10 : 0));
        });
        auto* detail = new LeaderEvaluateTeachInfoDetailViewController;
        detail->setCourseId(1);
        detail->setStaffId(2);
        detail->setTermId(3);
        ScreenDriver ui = showPushed(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->arrayData().size() == 10; }));
        QVERIFY(overlayGone(detail));
        QVERIFY(ui.hasText(QStringLiteral("2017-03-05 08:30")));
        QVERIFY(nextPage(ui, detail, false));
        QVERIFY(ui.waitForText(QStringLiteral("第二页失败")));
        QCOMPARE(detail->arrayData().size(), 10);
        QCOMPARE(detail->pageNo(), 1);
        QVERIFY(overlayGone(detail));
        QVERIFY(nextPage(ui, detail));
        QVERIFY(TestSupport::waitFor([&] { return detail->arrayData().size() == 20; }));
        QVERIFY(nextPage(ui, detail));
        QCOMPARE(pagesAsked(), QList<qint64>({1, 2, 2, 3}));
        QCOMPARE(detail->arrayData().size(), 20);
        QCOMPARE(detail->arrayData().last().evaluateTagNames.value(), QStringLiteral("第2页第10条"));

        failRefresh = true;
        toTop(detail);
        ui.pull(detail->myTableView(), 90);
        QVERIFY(TestSupport::waitFor([&] { return pagesAsked().size() == 5; }));
        QVERIFY(TestSupport::waitFor([&] { return !detail->myTableView()->isRefreshing(); }));
        QCOMPARE(detail->arrayData().size(), 20);
        QVERIFY(!ui.hasText(QStringLiteral("刷新失败")));
        QCOMPARE(nav->topViewController(), detail);

        // A failed first page: the alert's "确定" goes back.
        server.setHandler(EvaluatePaths::kStdDetailPage,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("无评价")); });
        auto* failed = new LeaderEvaluateTeachInfoDetailViewController;
        nav->pushViewController(failed, false);
        QVERIFY(settled());
        QVERIFY(closeAlert(ui, QStringLiteral("无评价")));
        QVERIFY(settled());
        QCOMPARE(nav->topViewController(), detail);
    }

    void devserverRights()
    {
        // A teacher's calls answer for the session's own record, whatever staff id is sent.
        loginAs(DemoAccounts::kTeacher, DemoAccounts::kTeacherRecordId);
        std::optional<TchEvaluateHistoryList> courses;
        EvluateTeachServiceTool::tchGetHisEvaluateListForTchWithStaffId(
            612, EvaluationWorld::kTermId, [&](const TchEvaluateHistoryList& r) { courses = r; }, [](qint64, const QString&) {});
        QVERIFY(TestSupport::waitFor([&] { return courses.has_value(); }));
        QStringList names;
        for (const auto& c : courses->evaluateSumList.value_or(QList<TchEvaluateSum>())) names << c.courseName.value_or(QString());
        QCOMPARE(names, QStringList({QStringLiteral("高等数学"), QStringLiteral("大学英语"), QStringLiteral("线性代数")}));

        // Other teachers' evaluations, the search and the course lists are for leaders only.
        QString refused;
        EvluateTeachServiceTool::getStdEvaluateDetailFromServiceWithStaffId(
            612, EvaluationWorld::kTermId, 304, 1, 10, [](const LeaderCheckStdEvaluateList&) {},
            [&](qint64, const QString& message) { refused = message; });
        QVERIFY(TestSupport::waitFor([&] { return !refused.isEmpty(); }));
        QCOMPARE(refused, QStringLiteral("仅学院和学校领导可查看评教统计"));
        refused.clear();
        EvluateTeachServiceTool::leaderGetEvaTchListByKeywordsWithKeywords(
            QString(), EvaluationWorld::kTermId, DemoAccounts::kTeacher, [](const TchKeyWordSearchList&) {},
            [&](qint64, const QString& message) { refused = message; });
        QVERIFY(TestSupport::waitFor([&] { return !refused.isEmpty(); }));

        // A student gets no teacher's lessons.
        loginAs(DemoAccounts::kStudent, 0);
        refused.clear();
        EvluateTeachServiceTool::tchGetCourseEvaluateSumForTchWithStaffId(
            DemoAccounts::kTeacherRecordId, [](const TchEvaluateTodayList&) {},
            [&](qint64, const QString& message) { refused = message; });
        QVERIFY(TestSupport::waitFor([&] { return !refused.isEmpty(); }));
    }

    void teacherDetailSample()
    {
        auto* sample = new LeaderEvaluateSearchTeacherDetailViewController;
        ScreenDriver ui = showPushed(sample);
        QCOMPARE(sample->title(), QStringLiteral("教师详情"));
        QVERIFY(TestSupport::waitFor([&] { return !sample->myTableView()->visibleCells().isEmpty(); }));
        for (UITableViewCell* c : sample->myTableView()->visibleCells()) {
            auto* cell = qobject_cast<LeaderEvaluateSearchTeacherDetailTableViewCell*>(c);
            QVERIFY(cell);
            QCOMPARE(cell->shownFilledStars(), sample->myTableView()->indexPathForCell(cell)->row % 5);
        }
        ui.screenshot(QStringLiteral("evaluation_teacher_sample"));
        ui.tap(sample->myTableView()->visibleCells().first());
        QVERIFY(settled());
        QVERIFY(top<LeaderEvaluateSeacherCourseListViewController>());
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kSchCourses) == 1; }));
    }
};

QTEST_MAIN(TstEvaluationStaff)
#include "tst_evaluation_staff.moc"
