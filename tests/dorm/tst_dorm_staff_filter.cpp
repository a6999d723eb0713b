// The staff list's filter as the demo teacher uses it: its map and date wheels and the day it
// falls back to.
#include "DormStaffFixture.h"

// Drives the filter screen on its own: a query goes in through setQueryParaDict, classes through
// handBackClasses and dates through the wheels, and confirming returns the merged query through
// blockDict. A date change follows a fixed order: openField, row choices on the picker,
// pickerViewDidSelectRow after a month change so the day list is rebuilt, then the picker's
// confirm to store the value. The day lists behind the wheels are also checked directly, without a
// screen. Expected dates start from 2026-12-14, the day the screen opens on.
class TstDormStaffFilter : public DormStaffFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void filterResult()
    {
        auto* s = new TeacherDormitoryScreenDetailViewController;
        const QJsonObject query{{"userId", 20001}, {"myType", "1"}, {"classList", QJsonArray{301}}};
        s->setQueryParaDict(query);
        // Shared by all three screens below, so its size counts confirmations over the whole test:
        // 0 after the pop, then 1, then 2.
        QList<QJsonObject> handed;
        s->blockDict = [&](const QJsonObject& q) { handed << q; };
        openStack({s});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("2026年12月14日")));
        ui.screenshot("dorm_staff_filter");
        // "返回" hands nothing back.
        nav->popViewControllerAnimated(false);
        QVERIFY(handed.isEmpty());

        s = new TeacherDormitoryScreenDetailViewController;
        s->setQueryParaDict(query);
        s->blockDict = [&](const QJsonObject& q) { handed << q; };
        nav->pushViewController(s, false);
        QVERIFY(landsOn(s));
        // An empty choice resets the range text to its prompt but leaves the query's classList
        // alone: 301 is still in the result below.
        s->handBackClasses({});
        QCOMPARE(s->signRangeText(), QStringLiteral("请选择范围"));
        s->clickRightButSetBegin();
        QCOMPARE(handed.size(), 1);
        // The incoming keys survive and four date keys join them. Publication bounds are plain
        // dates; sign bounds carry a time, 00:00 for the begin and 23:59 for the end, so one day
        // is covered whole.
        QCOMPARE(handed.first(), QJsonObject({{"userId", 20001}, {"myType", "1"}, {"classList", QJsonArray{301}},
                                              {"crtTimeBegin", "2026-12-14"}, {"crtTimeEnd", "2026-12-14"},
                                              {"signTimeBegin", "2026-12-14 00:00"}, {"signTimeEnd", "2026-12-14 23:59"}}));

        s = new TeacherDormitoryScreenDetailViewController;
        s->setQueryParaDict(query);
        s->blockDict = [&](const QJsonObject& q) { handed << q; };
        nav->pushViewController(s, false);
        QVERIFY(landsOn(s));
        s->handBackClasses({staffClass(305, "网络2301"), staffClass(302, "软件2302"), staffClass(319, "机制2301")});
        QCOMPARE(s->signRangeText(), QStringLiteral("网络2301,软件2302,机制2301"));
        // The sign end: 2026-02-28 on the wheels.
        s->openField(TeacherDormitoryScreenDetailViewController::SignEnd);
        s->pickerView()->selectRow(1, 1, false);
        // selectRow moves the wheel from code, so the delegate call is made by hand to report
        // month row 1, February. Row 27 below is then the 28th, the last row of that month.
        s->pickerViewDidSelectRow(s->pickerView(), 1, 1);
        s->pickerView()->selectRow(27, 2, false);
        s->chooseThePickerViewStringClickedWithButton();
        QCOMPARE(s->fieldText(TeacherDormitoryScreenDetailViewController::SignEnd), QStringLiteral("2026年02月28日"));
        s->clickRightButSetBegin();
        QCOMPARE(handed.size(), 2);
        // The chosen ids replace 301 and keep the order in which they were handed back.
        QCOMPARE(handed.last().value("classList").toArray(), QJsonArray({305, 302, 319}));
        QCOMPARE(handed.last().value("signTimeEnd").toString(), QStringLiteral("2026-02-28 23:59"));
        QCOMPARE(handed.last().value("signTimeBegin").toString(), QStringLiteral("2026-12-14 00:00"));
    }

    void dayLists_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("last");
        QTest::newRow("february 2024") << 2024 << "02" << "29";
        QTest::newRow("february 2026") << 2026 << "02" << "28";
        // 2000 is a leap year because 400 divides it; 2100, divisible by 100 but not by 400, is
        // not.
        QTest::newRow("february 2000") << 2000 << "02" << "29";
        QTest::newRow("february 2100") << 2100 << "02" << "28";
        QTest::newRow("april") << 2026 << "04" << "30";
        QTest::newRow("december") << 2026 << "12" << "31";
    }
    void dayLists()
    {
        QFETCH(int, year);
        QFETCH(QString, month);
        QFETCH(QString, last);
        const QStringList days = DormDateWheel::days(year, month);
        QCOMPARE(days.first(), QStringLiteral("01"));
        QCOMPARE(days.last(), last);
        QCOMPARE(DormDateWheel::years(QDate(year, 5, 1)), QStringList{QString::number(year)});
    }

    // A day past the new month's end falls back to its last day; the wheels keep their rows.
    void filterDayFallsBack()
    {
        auto* s = new TeacherDormitoryScreenDetailViewController;
        openStack({s});
        s->openField(TeacherDormitoryScreenDetailViewController::PublishBegin);
        QCOMPARE(s->pickerView()->numberOfRowsInComponent(0), 1);
        QCOMPARE(s->pickerView()->numberOfRowsInComponent(2), 31);
        // The 31st (row 30) has to be chosen before April (row 3): the shorter month then cuts the
        // list to 30 rows and pulls the selection back to row 29, the 30th.
        s->pickerView()->selectRow(30, 2, false);
        s->pickerView()->selectRow(3, 1, false);
        s->pickerViewDidSelectRow(s->pickerView(), 3, 1);
        QCOMPARE(s->pickerView()->numberOfRowsInComponent(2), 30);
        QCOMPARE(s->pickerView()->selectedRowInComponent(2), 29);
        s->chooseThePickerViewStringClickedWithButton();
        QCOMPARE(s->fieldText(0), QStringLiteral("2026年04月30日"));
        QCOMPARE(s->fieldValue(0), QStringLiteral("2026-04-30"));
        s->openField(TeacherDormitoryScreenDetailViewController::SignBegin);
        // The wheels are shared by the fields: SignBegin opens on the April left by PublishBegin,
        // and confirming untouched stores that date with 00:00 added.
        QCOMPARE(s->pickerView()->selectedRowInComponent(1), 3);
        s->chooseThePickerViewStringClickedWithButton();
        QCOMPARE(s->fieldValue(2), QStringLiteral("2026-04-30 00:00"));
    }
};

SA_TEST_MAIN(TstDormStaffFilter)
#include "tst_dorm_staff_filter.moc"
