// The rows of the student's day: the final state's text and the bubble's lines.
#include "CourseSignTodayFixture.h"

class TstCourseSignTodayRows : public CourseSignTodayFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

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
};

SA_TEST_MAIN(TstCourseSignTodayRows)
#include "tst_coursesign_today_rows.moc"
