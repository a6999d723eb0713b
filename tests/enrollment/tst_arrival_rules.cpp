// The arrival booking's own rules, as tables: reading and showing time texts, the days of a
// month, the year a picked time is stored with, and the checks of a booking against its windows.
#include "support/TestSupport.h"

#include "enrollment/registration/EnrollRouteController.h"
#include "enrollment/registration/WriteEnrollInfoController.h"

namespace {
using BookingForm = WriteEnrollInfoController;
using MaybeTime = std::optional<QString>;

// Table cells are texts; "<absent>" stands for a value that is not there.
const QString kAbsentCell = QStringLiteral("<absent>");

// A null pointer becomes the marker text, so a QString column can tell an absent time from an
// empty one: `nullptr` gives "<absent>", while "" stays an empty but present text.
QString timeCell(const char* t)
{
    return t ? QString::fromUtf8(t) : kAbsentCell;
}

// Undoes `timeCell` inside the test slots. Just the exact marker becomes nullopt; an empty or
// unreadable text stays a present value, so the parser under test gets to see it.
MaybeTime cellTime(const QString& t)
{
    // `MaybeTime(t)` is spelled out because the two branches of the conditional need a common
    // type; `std::nullopt` and a bare QString have none.
    return t == kAbsentCell ? std::nullopt : MaybeTime(t);
}
} // namespace

// Table tests for the static rules, run without a server or a screen. Qt Test pairs each `_data`
// slot with the slot of the same name and runs that once per row. The names given to QFETCH must
// match the column names, and the cells of a row must follow the column order and types.
class TstArrivalRules : public QObject {
    Q_OBJECT
private slots:
    // An empty `shown` cell has two meanings: nothing is displayed, and the stored text must not
    // parse. A row for a readable time therefore needs a non-empty label.
    void timeTexts_data()
    {
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a time") << timeCell("2026-09-01 08:00:00") << QStringLiteral("09-01 08:00");
        QTest::newRow("late in the day") << timeCell("2026-12-31 23:59:00") << QStringLiteral("12-31 23:59");
        QTest::newRow("absent") << timeCell(nullptr) << QString();
        QTest::newRow("empty") << timeCell("") << QString();
        // Seconds are part of the stored format: the same moment written with ":00" at the end
        // gives "09-01 08:00", without it nothing.
        QTest::newRow("no seconds") << timeCell("2026-09-01 08:00") << QString();
        // The shape is right but the day does not exist. It must be refused, not rolled over into
        // March.
        QTest::newRow("not a date") << timeCell("2026-02-30 08:00:00") << QString();
        QTest::newRow("garbage") << timeCell("明天上午") << QString();
    }
    void timeTexts()
    {
        QFETCH(QString, storedText);
        const MaybeTime stored = cellTime(storedText);
        QFETCH(QString, shown);
        QCOMPARE(BookingForm::formatTime(stored), shown);
        QCOMPARE(BookingForm::getDateFromString(stored).has_value(), !shown.isEmpty());
    }

    // Each row follows one pick through both steps. The numbers 9, 1, 8, 30 become the padded
    // label "09-01 08:30", and with the year 2026 that label becomes "2026-09-01 08:30:00".
    void pickedTexts_data()
    {
        QTest::addColumn<int>("year");
        // The slot reads this list by position, so the order matters. Month and day count from 1
        // here, unlike the picker's wheel rows, which count from 0.
        QTest::addColumn<QList<int>>("picked");   // month, day, hour, minute
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("stored");
        QTest::newRow("9-1 8:30") << 2026 << QList<int>{9, 1, 8, 30} << QStringLiteral("09-01 08:30")
                                  << QStringLiteral("2026-09-01 08:30:00");
        QTest::newRow("midnight") << 2027 << QList<int>{1, 5, 0, 0} << QStringLiteral("01-05 00:00")
                                  << QStringLiteral("2027-01-05 00:00:00");
        QTest::newRow("last minute") << 2026 << QList<int>{12, 31, 23, 59} << QStringLiteral("12-31 23:59")
                                     << QStringLiteral("2026-12-31 23:59:00");
    }
    void pickedTexts()
    {
        QFETCH(int, year);
        QFETCH(QList<int>, picked);
        QFETCH(QString, label);
        QFETCH(QString, stored);
        const QString shown = BookingForm::pickedLabel(picked[0], picked[1], picked[2], picked[3]);
        QCOMPARE(shown, label);
        // The stored text is built from the label, not from the four numbers, so the label has to
        // carry everything except the year and the zero seconds.
        const QString text = BookingForm::pickedTimeText(year, shown);
        QCOMPARE(text, stored);
        // What is stored reads back as what was shown.
        QCOMPARE(BookingForm::formatTime(text), label);
    }

    // February covers each branch of the leap year rule: 2026 is a common year, 2028 divides by 4,
    // 2100 divides by 100 but not by 400, and 2000 divides by 400.
    void daysOfMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("January") << 2026 << 1 << 31;
        QTest::newRow("February, 2026") << 2026 << 2 << 28;
        QTest::newRow("February, 2028") << 2028 << 2 << 29;
        QTest::newRow("February, 2100") << 2100 << 2 << 28;
        QTest::newRow("February, 2000") << 2000 << 2 << 29;
        QTest::newRow("April") << 2026 << 4 << 30;
        QTest::newRow("September") << 2026 << 9 << 30;
        QTest::newRow("December") << 2026 << 12 << 31;
    }
    void daysOfMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(BookingForm::daysInMonth(year, month), days);
    }

    // The wheels offer no year, so it is taken from the window. Across new year, a day on or after
    // the begin's month and day gets the begin's year and an earlier one the end's: with
    // 2026-12-28 to 2027-01-10, 12-30 is in 2026 and 1-5 in 2027. With one readable bound its year
    // is used, with none the year passed in.
    void yearOfPickedTime_data()
    {
        QTest::addColumn<QString>("beginText");
        QTest::addColumn<QString>("endText");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("year");
        const QString sept = timeCell("2026-09-01 08:00:00"), septEnd = timeCell("2026-09-03 18:00:00");
        const QString dec = timeCell("2026-12-28 08:00:00"), jan = timeCell("2027-01-10 18:00:00");
        QTest::newRow("inside a window of one year") << sept << septEnd << 9 << 2 << 2026;
        // Begin and end share a year, so a day ahead of the window keeps it: 8-20 becomes
        // 2026-08-20, not a date in the following year.
        QTest::newRow("before a window of one year") << sept << septEnd << 8 << 20 << 2026;
        QTest::newRow("December of a window across new year") << dec << jan << 12 << 30 << 2026;
        QTest::newRow("January of a window across new year") << dec << jan << 1 << 5 << 2027;
        QTest::newRow("the begin's own day") << dec << jan << 12 << 28 << 2026;
        // One day ahead of the begin falls on the other side of the split. 2027-12-27 lies outside
        // the window, as 2026-12-27 would.
        QTest::newRow("a day before the begin") << dec << jan << 12 << 27 << 2027;
        QTest::newRow("no end: the begin's year") << dec << timeCell(nullptr) << 1 << 5 << 2026;
        QTest::newRow("no begin: the end's year") << timeCell(nullptr) << jan << 12 << 30 << 2027;
        // An unreadable bound counts like an absent one, which leaves just the fallback year.
        QTest::newRow("no window: this year") << timeCell(nullptr) << timeCell("bad") << 5 << 5 << 2031;
    }
    void yearOfPickedTime()
    {
        QFETCH(QString, beginText);
        QFETCH(QString, endText);
        const MaybeTime begin = cellTime(beginText), end = cellTime(endText);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, year);
        // The current year is an argument, so the result does not depend on the clock. 2031 occurs
        // in no window of the table, so a row expecting it can get it only through the fallback.
        QCOMPARE(BookingForm::bookingYear(begin, end, month, day, 2031), year);
    }

    // A booking made in December for a January window passes its check once stored.
    void bookingAcrossNewYearPasses()
    {
        // `isRecv` is left unset, so just the registration time is checked, and no pick-up window
        // or arrival time is needed.
        StdReserveInfo info;
        info.regBeginTime = QStringLiteral("2026-12-28 08:00:00");
        info.regEndTime = QStringLiteral("2027-01-10 18:00:00");
        const QString label = BookingForm::pickedLabel(1, 5, 9, 0);
        // The current year passed is 2026, as in December. The window gives 1-5 the year 2027;
        // kept in 2026 the booking would lie before the begin, 2026-12-28, and be refused.
        info.excpRegTime = BookingForm::pickedTimeText(BookingForm::bookingYear(info.regBeginTime, info.regEndTime, 1, 5, 2026), label);
        QCOMPARE(*info.excpRegTime, QStringLiteral("2027-01-05 09:00:00"));
        QCOMPARE(BookingForm::checkReserve(info), std::optional<QString>());
    }

    // Every row shares one pair of windows, registration from 09-01 08:00 to 09-03 18:00 and
    // pick-up from 08-31 07:00 to 09-02 20:00. Both ends are inclusive, and the rows on and one
    // minute beyond a bound hold that edge.
    void windowChecks_data()
    {
        QTest::addColumn<QString>("booking");
        QTest::addColumn<QString>("alert");   // empty: passes
        // Two adjacent literals that join into one run of fields, hence the comma closing the
        // first. The braces are added by `row`.
        const QString windows = R"("regBeginTime":"2026-09-01 08:00:00","regEndTime":"2026-09-03 18:00:00",)"
                                R"("recvBeginTime":"2026-08-31 07:00:00","recvEndTime":"2026-09-02 20:00:00")";
        // Wraps the windows and a row's own fields into one JSON object. `fields` must hold at
        // least one field, or the comma before it would break the JSON. Both places are filled by
        // a single `arg` call, so a percent sign in the inserted text is not taken for a place
        // marker.
        const auto row = [&](const char* name, const QString& fields, const QString& alert) {
            QTest::newRow(name) << QStringLiteral("{%1,%2}").arg(windows, fields) << alert;
        };
        const QString regEarly = QStringLiteral("报到起始时间为：09-01 08:00\n报到时间早于起始时间");
        const QString regLate = QStringLiteral("报到结束时间为：09-03 18:00\n报到时间晚于结束时间");
        const QString arrEarly = QStringLiteral("接站起始时间为：08-31 07:00\n到达时间早于起始时间");
        const QString arrLate = QStringLiteral("接站结束时间为：09-02 20:00\n到达时间晚于结束时间");
        row("inside, no pick-up", R"("excpRegTime":"2026-09-02 10:00:00")", {});
        row("on the registration begin", R"("excpRegTime":"2026-09-01 08:00:00")", {});
        row("on the registration end", R"("excpRegTime":"2026-09-03 18:00:00")", {});
        row("a minute before the begin", R"("excpRegTime":"2026-09-01 07:59:00")", regEarly);
        row("a minute after the end", R"("excpRegTime":"2026-09-03 18:01:00")", regLate);
        // Switching pick-up off does not excuse a missing registration time.
        row("no registration time", R"("isRecv":0)", BookingForm::kNoRegTime);
        // A text that does not parse gives the same alert as no time at all, rather than passing
        // unchecked.
        row("unreadable registration time", R"("excpRegTime":"9月2日")", BookingForm::kNoRegTime);
        row("pick-up inside", R"("excpRegTime":"2026-09-02 10:00:00","isRecv":1,"arrTime":"2026-09-01 09:00:00")", {});
        row("pick-up on both bounds", R"("excpRegTime":"2026-09-01 08:00:00","isRecv":1,"arrTime":"2026-08-31 07:00:00")", {});
        row("pick-up on its end", R"("excpRegTime":"2026-09-01 08:00:00","isRecv":1,"arrTime":"2026-09-02 20:00:00")", {});
        row("arrival too early", R"("excpRegTime":"2026-09-02 10:00:00","isRecv":1,"arrTime":"2026-08-30 09:00:00")", arrEarly);
        row("arrival too late", R"("excpRegTime":"2026-09-02 10:00:00","isRecv":1,"arrTime":"2026-09-02 20:01:00")", arrLate);
        // Both times are beyond their windows, yet one alert is expected: the registration check
        // comes first and ends the checking.
        row("registration checked first", R"("excpRegTime":"2026-09-04 10:00:00","isRecv":1,"arrTime":"2026-09-05 09:00:00")", regLate);
        row("no arrival time with pick-up", R"("excpRegTime":"2026-09-02 10:00:00","isRecv":1)", BookingForm::kNoArrTime);
        // The arrival is weeks after the pick-up window and still passes, because `isRecv` 0 skips
        // that check.
        row("pick-up off: arrival not checked", R"("excpRegTime":"2026-09-02 10:00:00","isRecv":0,"arrTime":"2026-10-01 09:00:00")", {});
        row("pick-up absent: arrival not checked", R"("excpRegTime":"2026-09-02 10:00:00","arrTime":"2020-01-01 00:00:00")", {});
    }
    void windowChecks()
    {
        QFETCH(QString, booking);
        QFETCH(QString, alert);
        const auto info = StdReserveInfo::fromJsonObject(TestSupport::obj(booking.toUtf8().constData()));
        QVERIFY(info);
        // A passing booking yields nullopt, folded here into the empty text that stands for
        // "passes" in the table.
        QCOMPARE(BookingForm::checkReserve(*info).value_or(QString()), alert);
    }

    // Each bound is enforced on its own. A missing or unreadable one sets no limit on its side,
    // while the other still holds, as the second row shows.
    void absentBoundsSetNoLimit_data()
    {
        QTest::addColumn<QString>("booking");
        QTest::addColumn<QString>("alert");
        QTest::newRow("no begin") << R"({"regEndTime":"2026-09-03 18:00:00","excpRegTime":"2000-01-01 00:00:00"})" << QString();
        QTest::newRow("no begin, after the end") << R"({"regEndTime":"2026-09-03 18:00:00","excpRegTime":"2026-09-04 00:00:00"})"
                                                 << QStringLiteral("报到结束时间为：09-03 18:00\n报到时间晚于结束时间");
        QTest::newRow("unreadable end") << R"({"regBeginTime":"2026-09-01 08:00:00","regEndTime":"x","excpRegTime":"2030-01-01 00:00:00"})"
                                        << QString();
        // Pick-up is on and an arrival time is given, but neither arrival bound exists, so even
        // 2030 passes.
        QTest::newRow("no pick-up window") << R"({"excpRegTime":"2026-09-02 10:00:00","isRecv":1,"arrTime":"2030-01-01 00:00:00"})"
                                           << QString();
    }
    void absentBoundsSetNoLimit()
    {
        QFETCH(QString, booking);
        QFETCH(QString, alert);
        const auto info = StdReserveInfo::fromJsonObject(TestSupport::obj(booking.toUtf8().constData()));
        QVERIFY(info);
        QCOMPARE(BookingForm::checkReserve(*info).value_or(QString()), alert);
    }

    // A node's coordinate: the longitude comes as text; a node with a value missing or
    // unreadable has none (it is not put at 0,0).
    void nodeCoordinates_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("number and text") << R"({"latitude":30.5066,"longitude":"114.41538"})" << true << 30.5066 << 114.41538;
        // A longitude sent as a JSON number is accepted just like one sent as text.
        QTest::newRow("both numbers") << R"({"latitude":30.5,"longitude":114.4})" << true << 30.5 << 114.4;
        QTest::newRow("absent") << R"({})" << false << 0.0 << 0.0;
        QTest::newRow("no latitude") << R"({"longitude":"114.41538"})" << false << 0.0 << 0.0;
        QTest::newRow("no longitude") << R"({"latitude":30.5})" << false << 0.0 << 0.0;
        QTest::newRow("unreadable longitude") << R"({"latitude":30.5,"longitude":"东经114度"})" << false << 0.0 << 0.0;
        // A latitude ends at 90 degrees, so 95 leaves the node without a coordinate even though
        // both values can be read.
        QTest::newRow("out of range") << R"({"latitude":95,"longitude":"114.4"})" << false << 0.0 << 0.0;
    }
    void nodeCoordinates()
    {
        QFETCH(QString, node);
        QFETCH(bool, placed);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const auto n = RegLineNode::fromJsonObject(TestSupport::obj(node.toUtf8().constData()));
        QVERIFY(n);
        const std::optional<MapCoordinate> c = EnrollRouteController::coordinateOf(*n);
        QCOMPARE(c.has_value(), placed);
        // Rows without a coordinate stop here; their 0.0 cells only fill the columns and are not
        // compared.
        if (!c) return;
        // QCOMPARE compares doubles with a small relative tolerance, so the conversion from text
        // need not match to the last bit.
        QCOMPARE(c->latitude, latitude);
        QCOMPARE(c->longitude, longitude);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
SA_TEST_MAIN(TstArrivalRules)
#include "tst_arrival_rules.moc"
