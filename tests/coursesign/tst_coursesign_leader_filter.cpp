// The leaders' statistics filter: the tree's shapes, days, the date picker, cancel and reset,
// the range, the deepest level and a failed tree.
#include "CourseSignLeadersFixture.h"

namespace {

// A school tree of `shape`: one number per level below the school, the count of children each
// unit of that level has ("2,1,1,3": two academies, each with one grade, ...).
QJsonObject ldrTree(const QList<int>& shape)
{
    // Calls itself once per unit to fill the list below it, which is why it is a named
    // std::function captured by reference. The path collects the positions from the top: "2121" is
    // class 1 of major 2 of grade 1 of academy 2. Academies, majors and classes use it as their
    // id, which stays unambiguous as long as no unit has more than nine children.
    std::function<QJsonArray(int, QString)> level = [&](int depth, const QString& path) {
        QJsonArray out;
        // A shape with fewer than four numbers ends here with an empty list at the next level. {0}
        // gives a school whose academy list is empty.
        if (depth >= shape.size()) return out;
        for (int i = 1; i <= shape.at(depth); ++i) {
            const QString p = path + QString::number(i);
            switch (depth) {
            case 0: out << QJsonObject{{"academyId", p.toLongLong()}, {"academyName", "学院" + p}, {"gradeList", level(1, p)}}; break;
            // Grades are numbered by year and not by path: the first is 2023 and the second 2024
            // under each academy. The path still goes down to the majors, so their ids differ
            // between academies.
            case 1: out << QJsonObject{{"gradeId", 2022 + i}, {"gradeName", QStringLiteral("%1级").arg(2022 + i)}, {"majorList", level(2, p)}}; break;
            case 2: out << QJsonObject{{"majorId", p.toLongLong()}, {"majorName", "专业" + p}, {"classList", level(3, p)}}; break;
            default: out << QJsonObject{{"classId", p.toLongLong()}, {"className", "班级" + p}}; break;
            }
        }
        return out;
    };
    return QJsonObject{{"schoolTree", QJsonObject{{"schoolId", 1001}, {"schoolName", "江城理工大学"}, {"academyList", level(0, QString())}}}};
}

} // namespace

// The expectations rest on a fixed row order: 0 is the begin day, 1 the end day, and 2 to 5 are
// academy, grade, major and class. A case scripts the tree before it opens the filter and then
// works through the pickers. Both days start as the 7th of March 2026, the day of the world.
class TstCourseSignLeaderFilter : public CourseSignLeadersFixture {
    Q_OBJECT

private:
    // The filter on a stack, its tree arrived (or failed).
    CourseSignFilterController* openFilter()
    {
        // The tree's handler must be in place before this call. The wait ends with the tree or
        // with an alert, and its result is not passed on, so the case itself checks which of the
        // two came.
        auto* f = new CourseSignFilterController;
        openStack(f);
        TestSupport::waitFor([&] { return f->schoolBO().has_value() || alert(); });
        return f;
    }

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void filterTreeShapes_data()
    {
        QTest::addColumn<QList<int>>("shape");
        // The two day rows plus the tree rows in view. A level comes into view once the one above
        // it is settled, either by a choice or because it has a single unit.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("fixed");   // tree rows fixed
        QTest::newRow("several academies") << QList<int>{3, 2, 2, 2} << 3 << 0;
        // The only academy is settled by itself, so the grade row shows as well: two days, academy
        // and grade make 4.
        QTest::newRow("one academy") << QList<int>{1, 2, 2, 2} << 4 << 1;
        QTest::newRow("one grade") << QList<int>{1, 1, 2, 2} << 5 << 2;
        QTest::newRow("one major") << QList<int>{1, 1, 1, 2} << 6 << 3;
        // The class row is the last one, so the count stays at 6 as for "one major"; only the
        // fixed rows go from 3 to 4.
        QTest::newRow("one class") << QList<int>{1, 1, 1, 1} << 6 << 4;
        // Without academies nothing can be settled: the academy row is there, is not fixed and
        // reads "全部学院".
        QTest::newRow("empty school") << QList<int>{0} << 3 << 0;
    }
    void filterTreeShapes()
    {
        QFETCH(QList<int>, shape);
        QFETCH(int, lines);
        QFETCH(int, fixed);
        const QJsonObject tree = ldrTree(shape);
        // The tree is captured by value, as the handler stays with the server after this function
        // has returned.
        server.setHandler(kLdrTree, [tree](const DevRequest&) { return DevReply::success(tree); });
        CourseSignFilterController* f = openFilter();
        QVERIFY(f->schoolBO());
        QCOMPARE(f->title(), QStringLiteral("筛选条件"));
        QCOMPARE(f->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("查询"));
        QCOMPARE(f->showLineNum(), lines);
        QCOMPARE(f->tableView()->numberOfRowsInSection(0), lines);
        QCOMPARE(filterContent(f, 0), QStringLiteral("2026年03月07日"));
        QCOMPARE(filterContent(f, 1), QStringLiteral("2026年03月07日"));
        for (int row = 2; row < lines; ++row) {
            auto* cell = f->tableView()->cellForRowAtIndexPath(ldrRow(row));
            // Fixed rows come first without a gap. With fixed = 2, rows 2 and 3 are fixed and row
            // 4 can be opened; a fixed row also loses its accessory.
            QCOMPARE(f->isFixedRow(row), row - 2 < fixed);
            QCOMPARE(cell->accessoryType() == UITableViewCellAccessoryType::None, row - 2 < fixed);
            // A fixed row shows its only unit and a tap opens nothing.
            if (row - 2 < fixed) {
                QVERIFY(!filterContent(f, row).startsWith(QStringLiteral("全部")));
                QVERIFY(ScreenDriver(window.get()).tap(cell));
                // Waiting for a condition cannot show that nothing happens, so the event loop runs
                // briefly to give a picker the time to appear before its absence is checked.
                QTest::qWait(20);
                QVERIFY(!f->pickerOfRow(row)->presentingViewController());
            } else {
                QVERIFY(filterContent(f, row).startsWith(QStringLiteral("全部")));
            }
        }
        // Both numbers go into the file name, since "one major" and "one class" have the same
        // number of lines.
        ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_filter_") + QString::number(lines) + "_" + QString::number(fixed));
    }

    void filterDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("feb leap") << 2028 << 2 << 29;
        QTest::newRow("feb plain") << 2026 << 2 << 28;
        QTest::newRow("feb 2100 by the rule") << 2100 << 2 << 29;
        QTest::newRow("april") << 2026 << 4 << 30;
        QTest::newRow("july") << 2026 << 7 << 31;
        QTest::newRow("december") << 2026 << 12 << 31;
    }
    void filterDays()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        // The function is static, so no filter and no tree are needed here.
        QCOMPARE(CourseSignFilterController::daysInMonth(year, month), days);
    }

    // The date wheels: the days follow the month and the year; "确定" writes the three titles.
    void filterDatePicker()
    {
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 1, 1, 1})); });
        CourseSignFilterController* f = openFilter();
        f->openRow(0);
        KWZ_PickerViewController* p = f->pickerOfRow(0);
        // The picker has to be presented and its wheel created before the wheel can be read.
        QVERIFY(TestSupport::waitFor([&] { return p->presentingViewController() && p->kwz_pickerView(); }));
        WheelPickerView* wheel = p->kwz_pickerView();
        QCOMPARE(wheel->numberOfComponents(), 3);
        // Wheel rows count from zero: the years are 2025 to 2027, the month row is the month less
        // one, and the day row is the day less one.
        QCOMPARE(wheel->selectedRowInComponent(0), 1);   // this year in the middle of three
        QCOMPARE(wheel->selectedRowInComponent(1), 2);   // March
        QCOMPARE(wheel->selectedRowInComponent(2), 6);   // the 7th
        // The arguments after the wheel are row and component: row 8 of component 2 is the 9th.
        // Months and days are padded to two digits.
        QCOMPARE(f->kwz_pickerViewTitleForRow(wheel, 0, 0), QStringLiteral("2025年"));
        QCOMPARE(f->kwz_pickerViewTitleForRow(wheel, 1, 1), QStringLiteral("02月"));
        QCOMPARE(f->kwz_pickerViewTitleForRow(wheel, 8, 2), QStringLiteral("09日"));
        QCOMPARE(wheel->numberOfRowsInComponent(2), 31);
        wheel->selectRow(1, 1, false);   // February of 2026
        // Turning the wheel from code is followed by the delegate call by hand, standing in for a
        // user's turn. This is the call after which the number of days is checked.
        f->kwz_pickerViewDidSelectRow(wheel, 1, 1);
        QCOMPARE(wheel->numberOfRowsInComponent(2), 28);
        wheel->selectRow(2, 0, false);   // 2027
        f->kwz_pickerViewDidSelectRow(wheel, 2, 0);
        QCOMPARE(wheel->numberOfRowsInComponent(2), 28);
        wheel->selectRow(0, 0, false);   // 2025
        f->kwz_pickerViewDidSelectRow(wheel, 0, 0);
        // Row 27 is the 28th. No delegate call follows this turn, yet the chosen day appears in
        // the title after "确定".
        wheel->selectRow(27, 2, false);
        ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_filter_date_picker"));
        QVERIFY(ScreenDriver(window.get()).tap(p->selectBtn()));
        QVERIFY(TestSupport::waitFor([&] { return !p->presentingViewController(); }));
        // Wheel rows 0, 1 and 27 become 2025, February and the 28th.
        QCOMPARE(f->beginTime, QStringLiteral("2025年02月28日"));
        QCOMPARE(filterContent(f, 0), QStringLiteral("2025年02月28日"));
        // From the 31st of March to April: a day April has stays chosen.
        QVERIFY(choose(f, 1, {1, 2, 30}));
        QCOMPARE(f->endTime, QStringLiteral("2026年03月31日"));
        f->openRow(1);
        QVERIFY(TestSupport::waitFor([&] { return f->pickerOfRow(1)->presentingViewController(); }));
        // The end day has a picker of its own, so the wheel is fetched again and no longer points
        // to the one of the begin day.
        wheel = f->pickerOfRow(1)->kwz_pickerView();
        QCOMPARE(wheel->selectedRowInComponent(2), 30);
        wheel->selectRow(3, 1, false);
        f->kwz_pickerViewDidSelectRow(wheel, 3, 1);
        QCOMPARE(wheel->numberOfRowsInComponent(2), 30);
        // Row 30 does not exist in April, whose rows run from 0 to 29. The check asks for a row in
        // that range and leaves open which day it is.
        QVERIFY(wheel->selectedRowInComponent(2) >= 0 && wheel->selectedRowInComponent(2) < 30);
        QVERIFY(ScreenDriver(window.get()).tap(f->pickerOfRow(1)->selectBtn()));
        QVERIFY(TestSupport::waitFor([&] { return !f->pickerOfRow(1)->presentingViewController(); }));
        QVERIFY(f->endTime.startsWith(QStringLiteral("2026年04月")));
    }

    // A tap outside a turned picker changes nothing; choosing a level clears those below it.
    void filterCancelAndReset()
    {
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({3, 2, 2, 2})); });
        CourseSignFilterController* f = openFilter();
        f->openRow(2);
        KWZ_PickerViewController* p = f->pickerOfRow(2);
        QVERIFY(TestSupport::waitFor([&] { return p->presentingViewController() && p->kwz_pickerView(); }));
        // Three academies and the entry for all of them in row 0. A picker row therefore equals
        // the unit's position counted from 1, and a selected index of 0 means no choice.
        QCOMPARE(p->kwz_pickerView()->numberOfRowsInComponent(0), 4);
        QCOMPARE(f->kwz_pickerViewTitleForRow(p->kwz_pickerView(), 0, 0), QStringLiteral("全部学院"));
        QCOMPARE(f->kwz_pickerViewTitleForRow(p->kwz_pickerView(), 2, 0), QStringLiteral("学院2"));
        // The wheel now stands on the second academy, but without "确定" this must not reach the
        // filter.
        p->kwz_pickerView()->selectRow(2, 0, false);
        settled();
        // The tap goes to a corner of the view around the picker, away from the wheel and its
        // buttons.
        QVERIFY(ScreenDriver(window.get()).tap(p->touchView(), QPoint(10, 10)));
        QVERIFY(TestSupport::waitFor([&] { return !p->presentingViewController(); }));
        QCOMPARE(f->selectedAcademyIndex(), 0);
        QCOMPARE(f->showLineNum(), 3);
        QCOMPARE(filterContent(f, 2), QStringLiteral("全部学院"));

        QVERIFY(choose(f, 2, {2}));
        // A chosen academy brings up the grade row, which starts on its entry for all.
        QCOMPARE(f->showLineNum(), 4);
        QCOMPARE(filterContent(f, 2), QStringLiteral("学院2"));
        QCOMPARE(filterContent(f, 3), QStringLiteral("全部年级"));
        QVERIFY(choose(f, 3, {1}));
        QVERIFY(choose(f, 4, {2}));
        QCOMPARE(f->showLineNum(), 6);
        QVERIFY(choose(f, 5, {1}));
        // The name carries the path of the choices made: academy 2, grade 1, major 2, class 1.
        QCOMPARE(filterContent(f, 5), QStringLiteral("班级2121"));
        // Another grade clears the major and the class.
        QVERIFY(choose(f, 3, {2}));
        // Two days, academy, grade and major make 5. The class row goes because no major is chosen
        // any more.
        QCOMPARE(f->showLineNum(), 5);
        QCOMPARE(f->selectedMajorIndex(), 0);
        QCOMPARE(f->selectedClassIndex(), 0);
        QCOMPARE(filterContent(f, 4), QStringLiteral("全部专业"));
        // "全部学院" hides the levels below and clears them.
        QVERIFY(choose(f, 2, {0}));
        QCOMPARE(f->showLineNum(), 3);
        // The grade was chosen before, so its index has to be reset and not merely hidden with its
        // row; a later query would otherwise still use it.
        QCOMPARE(f->selectedGradeIndex(), 0);
        QCOMPARE(f->tableView()->numberOfRowsInSection(0), 3);
    }

    // A begin day after the end day is refused and nothing is pushed; equal days pass.
    void filterRange()
    {
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 1, 1, 1})); });
        CourseSignFilterController* f = openFilter();
        // Only the begin day moves; the end day keeps its starting value, the 7th.
        QVERIFY(choose(f, 0, {1, 2, 7}));   // the 8th, a day after the end
        QCOMPARE(f->beginTime, QStringLiteral("2026年03月08日"));
        f->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return alert() != nullptr; }));
        QVERIFY(ScreenDriver(window.get()).hasText(QStringLiteral("起始时间晚于结束时间，请重新选择查询时间区间")));
        QVERIFY(ScreenDriver(window.get()).tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !alert(); }));
        // The stack holds the screen below and the filter, so nothing was pushed by the refused
        // query.
        QCOMPARE(nav->viewControllers().size(), 2);
        // The refused day stays in the row for the user to correct; the filter does not put the
        // old one back.
        QCOMPARE(f->beginTime, QStringLiteral("2026年03月08日"));
        // Row 6 is the 7th, equal to the end day: the boundary at which the range is still
        // accepted.
        QVERIFY(choose(f, 0, {1, 2, 6}));
        f->navigationItem()->rightBarButtonItem()->trigger();
        auto* academies = top<AllAcademyCourseSignHisStatisticController>();
        QVERIFY(academies);
        // The rows show days as "2026年03月07日", while the next screen gets them as "2026-03-07".
        QCOMPARE(academies->beginTime, QStringLiteral("2026-03-07"));
        QCOMPARE(academies->endTime, QStringLiteral("2026-03-07"));
        QCOMPARE(academies->title(), QStringLiteral("江城理工大学"));
        // Term and user do not come from the tree; they are those of the session the case signed
        // in with.
        QCOMPARE(academies->curTermId, std::optional<qint64>(CourseSignWorld::kTermId));
        QCOMPARE(academies->curUserId, std::optional<qint64>(DemoAccounts::kSchoolLeader));
    }

    // The deepest level chosen decides the screen, its values and its title.
    void filterDeepest_data()
    {
        QTest::addColumn<QList<int>>("picks");   // academy, grade, major, class rows
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        // Without a choice the query covers the whole school, and the screen for a chosen unit
        // shows the level below that unit.
        QTest::newRow("nothing") << QList<int>{} << "AllAcademyCourseSignHisStatisticController" << "江城理工大学";
        QTest::newRow("academy") << QList<int>{2} << "AllGradeCourseSignHisStatisticController" << "学院2";
        // A chosen grade changes the screen but not the title, which remains the academy's name.
        QTest::newRow("grade") << QList<int>{2, 2} << "AllMajorCourseSignHisStatisticController" << "学院2";
        // The title joins the grade's and the major's names: grade row 2 is 2024, and 2, 2, 1 is
        // the path of major 221.
        QTest::newRow("major") << QList<int>{2, 2, 1} << "AllClassCourseSignHisStatisticController" << "2024级专业221";
        QTest::newRow("class") << QList<int>{2, 2, 1, 2} << "AllStdCourseSignHisStatisticController" << "班级2212";
    }
    void filterDeepest()
    {
        QFETCH(QList<int>, picks);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 2, 2, 2})); });
        CourseSignFilterController* f = openFilter();
        // The choices go from the top down, since a row exists only after the level above it is
        // settled, and choosing a higher level later would clear the lower ones.
        for (int i = 0; i < picks.size(); ++i) QVERIFY(choose(f, 2 + i, {picks.at(i)}));
        // The begin day becomes the 1st while the end stays on the 7th, so a screen that got the
        // two swapped would fail.
        QVERIFY(choose(f, 0, {1, 2, 0}));
        f->query();
        // The new screen is read only after the push has finished, when it is on top and no
        // transition is running.
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() != f && !nav->isInTransition(); }));
        UIViewController* next = nav->topViewController();
        // Compares the exact class name, so this check alone decides which screen opened. The
        // casts below then look at the values handed to it.
        QCOMPARE(QString::fromLatin1(next->metaObject()->className()), screen);
        QCOMPARE(next->title(), title);
        const QString from = QStringLiteral("2026-03-01"), to = QStringLiteral("2026-03-07");
        if (auto* s = qobject_cast<AllAcademyCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->beginTime, from);
            QCOMPARE(s->endTime, to);
        } else if (auto* s = qobject_cast<AllGradeCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->academyId, std::optional<qint64>(2));
            QCOMPARE(s->beginTime, from);
        } else if (auto* s = qobject_cast<AllMajorCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->academyId, std::optional<qint64>(2));
            // The second grade row carries the id 2024 (2022 + 2), not its position in the list.
            QCOMPARE(s->gradeId, std::optional<qint64>(2024));
            QCOMPARE(s->endTime, to);
        } else if (auto* s = qobject_cast<AllClassCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->gradeId, std::optional<qint64>(2024));
            QCOMPARE(s->majorId, std::optional<qint64>(221));
            QCOMPARE(s->curTermId, std::optional<qint64>(CourseSignWorld::kTermId));
        } else if (auto* s = qobject_cast<AllStdCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->classId, std::optional<qint64>(2212));
            QCOMPARE(s->beginTime, from);
            QCOMPARE(s->endTime, to);
        }
        // Back on the filter, the choices stay.
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        // value(0) gives 0 for the row without picks, which is the index for all academies.
        QCOMPARE(f->selectedAcademyIndex(), picks.value(0));
        QCOMPARE(f->beginTime, QStringLiteral("2026年03月01日"));
    }

    // A tree failure: the alert, whose "确定" closes the filter; a query before the tree has
    // arrived opens the academies untitled.
    void filterTreeFailure()
    {
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("内部错误")); });
        // The filter itself is not needed here; the wait inside ends with the alert.
        openFilter();
        QVERIFY(alert());
        ScreenDriver ui(window.get());
        QVERIFY(ui.hasText(QStringLiteral("获取学校结构失败，请稍后重试")));
        // The server's own message must not reach the user, who sees the app's text alone.
        QVERIFY(!ui.hasText(QStringLiteral("内部错误")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // Closing is complete when the alert is gone, the filter has left the stack and the
        // transition is over. Only then is a new stack opened.
        QVERIFY(TestSupport::waitFor([&] { return !alert() && nav->viewControllers().size() == 1 && !nav->isInTransition(); }));

        // Before the tree has arrived, "查询" opens the academies untitled.
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 1, 1, 1})); });
        auto* f = new CourseSignFilterController;
        // openStack is used and not openFilter, which would wait for the tree. The check that
        // follows makes sure the reply has not arrived before the query runs.
        openStack(f);
        QVERIFY(!f->schoolBO());
        f->query();
        auto* academies = top<AllAcademyCourseSignHisStatisticController>();
        QVERIFY(academies);
        // The title is the school's name from the tree, so there is none yet. The days do not
        // depend on the tree and are passed on as usual.
        QCOMPARE(academies->title(), QString());
        QCOMPARE(academies->beginTime, QStringLiteral("2026-03-07"));
    }
};

SA_TEST_MAIN(TstCourseSignLeaderFilter)
#include "tst_coursesign_leader_filter.moc"
