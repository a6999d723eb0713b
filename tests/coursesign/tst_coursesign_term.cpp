// The older term screens: a term's courses then lessons, their order and states, the day and
// history cells, and the world refusing another student.
#include "CourseSignTodayFixture.h"

// Drives the term screens through a real window against the in-process dev server, and checks the
// two cells on their own as plain objects with their fields filled in by hand. A screen case sets
// its ids, hands the screen to openStack, waits for the request or the text it expects, then
// compares what the screen holds and shows. The server, window and nav stack come from the fixture
// and are shared by the helpers, so a case that needs a second stack resets the window first.
// Replies are either the world's own or scripted with setHandler, which has to happen before the
// screen opens.
class TstCourseSignTerm : public CourseSignTodayFixture {
    Q_OBJECT

private slots:
    // Qt Test finds these four slots by name: the first two run once for the suite, the other two
    // around each test function and around each row of a data table.
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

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
        // The screen was given only a user id and a term, so it has to find the student id 501
        // itself.
        QCOMPARE(server.lastRequest(kCourseSums)->params.value("stdId"), QJsonValue(501));
        // The list is also empty before the reply arrives, so the zero below means something only
        // once the reply has been handled.
        QVERIFY(TestSupport::settle());
        QCOMPARE(courses->arrayDataCur().size(), 0);   // the world keeps term 31 only

        window.reset();
        auto* term = new DetailTeamTvc;
        term->userId = CourseSignWorld::kStudentUserId;
        term->termId = 31;
        openStack(term);
        // The driver takes the raw window pointer, so it is made after openStack and serves this
        // second window only.
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("授课教师:王芳")));
        // The five states add up to the lessons due: 2 signed, 1 late, 1 left early, 1 on leave
        // and 2 unsigned make 7, which is also the number of lessons expected on the next screen.
        QVERIFY(ui.hasText(QStringLiteral("应签到:7")));
        QVERIFY(ui.hasText(QStringLiteral("已签到:2")));
        QVERIFY(ui.hasText(QStringLiteral("迟到:1   |   早退:1")));
        QVERIFY(ui.hasText(QStringLiteral("请假:1")));
        QVERIFY(ui.hasText(QStringLiteral("未签到:2")));   // one of them today's lesson, not yet signed
        ui.screenshot("coursesign_term_courses");
        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        // The new screen can be on top while the push is still running, so both are awaited; the
        // cast below then cannot give null.
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<ClassTableViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* lessons = qobject_cast<ClassTableViewController*>(nav->topViewController());
        QCOMPARE(lessons->courseId, qint64(301));
        // teamId carries the term: 31 is the termId set on the courses screen.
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
        // A request that should not come cannot be waited for, so a late one gets time to show up
        // before the counts are compared.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kCourseSums), sums);
    }

    // The lessons' order and the state table; a failure's alert, whose "确定" leaves.
    void termLessonsOrderAndStates()
    {
        server.setHandler(kCourseLessons, [](const DevRequest&) {
            QJsonArray list;
            // Pairs of lesson number and state code, shuffled on purpose; a null leaves the field
            // out of the reply. Sorted by number the codes read none, 1, 0, 2, 3, 4, 7, which is
            // the order of the states table below.
            const QList<QPair<QJsonValue, QJsonValue>> rows{{5, 4}, {QJsonValue(), QJsonValue()}, {3, 2}, {9, 7}, {1, 1}, {4, 3}, {2, 0}};
            for (const auto& r : rows) {
                // The name repeats the number, with 0 for a missing one, so the order can be read
                // from the names alone.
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
        // The lesson without a number sorts ahead of number 1.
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
            // No row carries sign times, so this label reads unsigned even where the state is
            // signed.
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
        // Code 1 settles the state alone: 12:00 is past both windows, where code 0 would show the
        // given text.
        QTest::newRow("signed by code") << qint64(1) << "12:00:00" << "" << "已签到";
        QTest::newRow("code out of range") << qint64(7) << "08:00:00" << "" << "";
        // The bounds belong to no window. 07:50:00 sharp still counts as not begun, while 08:10:00
        // and 09:30:00 sharp are neither inside nor between, so the given text shows there, even
        // with a start sign.
        QTest::newRow("at the start window's begin") << qint64(0) << "07:50:00" << "" << "未开始";
        QTest::newRow("inside the start window") << qint64(0) << "08:00:00" << "first" << "已签到";
        QTest::newRow("inside, not signed") << qint64(0) << "08:00:00" << "" << "未签到";
        QTest::newRow("at the start window's end") << qint64(0) << "08:10:00" << "first" << "给定";
        QTest::newRow("between the windows") << qint64(0) << "09:00:00" << "" << "未签到";
        QTest::newRow("at the end window's begin") << qint64(0) << "09:30:00" << "" << "给定";
        QTest::newRow("end window, both") << qint64(0) << "09:40:00" << "both" << "已签到";
        // Inside the end window the pair of signs decides: a missing start sign reads as late, a
        // missing end sign as leaving early.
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
        // An afternoon end with a morning begin: the noon text must still say morning, so it goes
        // by the begin alone.
        cell.endTimeText = todayAt("13:40:00");
        cell.firstBeginTimeText = todayAt("07:50:00");
        cell.firstEndText = todayAt("08:10:00");
        cell.lastBeginTimeText = todayAt("09:30:00");
        cell.lastEndText = todayAt("09:50:00");
        if (signs == "first" || signs == "both") cell.firstSignTimeText = todayAt("07:55:00");
        // Later than the 09:40 moment of the end window rows, which still count it: what matters
        // there is that a sign time exists, not when it was.
        if (signs == "last" || signs == "both") cell.endSignTimeText = todayAt("09:45:00");
        cell.signState = code;
        // A text that is no real state, so finding it in the label proves the cell fell back to
        // what it was given.
        cell.signStateText = QStringLiteral("给定");
        // The cell is judged at this moment rather than at the clock's time, which lets each row
        // pick its own.
        cell.dateOutOf = QDateTime::fromString(todayAt(moment), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        cell.getValueOutOfSignMyTableViewCell();
        QCOMPARE(cell.sign_stateL->text(), state);
        QCOMPARE(cell.timeL->text(), QStringLiteral("08:00-13:40"));
        QCOMPARE(cell.time_noonL->text(), QStringLiteral("上午"));
        // The noon text is worked out from the field on each call, so the cell need not be filled
        // again; a begin that cannot be read gives an empty text.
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
        // The space between place and room stays when there is no place, hence the leading blank.
        // A missing code reads as unsigned, whereas the unknown code 8 below gives an empty state.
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
        // Only the end sign is set, so the begin side must show unsigned in the alarm colour. The
        // seconds are cut, not rounded: 09:41:30 shows as 09:41.
        cell.xiaSignTime = todayAt("09:41:30");
        // The dash leaves the field unset, which is not the same as setting an empty text.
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
        // No reply is scripted here, so the refusal is the world's own. The screen shows it and
        // goes back by itself, without the tap that the lessons screen's alert needs.
        QVERIFY(ui.waitForText(QStringLiteral("无权查看其他学生的签到")));
        QVERIFY(landsOn(nav->viewControllers().first()));
    }
};

SA_TEST_MAIN(TstCourseSignTerm)
#include "tst_coursesign_term.moc"
