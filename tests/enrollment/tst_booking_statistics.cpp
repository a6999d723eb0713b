// The booking statistics ("统计范围" and "信息统计" with its two chart pages) driven against the
// development server's enrollment world, their y-axis, rule, range-row and palette rules, the date
// cards, and the sample archive screen "学生档案". Screenshots when SCREENSHOT_DIR is set.
#include "dorm/BedTestWorld.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/AcademyLeaderNewsStuInfoMainViewController.h"
#include "enrollment/staff/BookingStatisticView.h"
#include "enrollment/staff/EnrollStatisticController.h"
#include "enrollment/staff/EnrollStatisticSelectAcademyController.h"
#include "enrollment/staff/LeaderNewsStuInfoOrangeDetailCell.h"
#include "enrollment/staff/OrgCountCells.h"
#include "enrollment/staff/StaffWelcomNewsMainController.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/TextCells.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILineChartView.h"
#include "platform/ui/UIScrollView.h"

#include <QSignalSpy>
#include <algorithm>

namespace bookingstats {
namespace P = WelcomeNewsPaths;
using Axis = BookingChartRules::YAxis;

// Logs in as `userId` the way the app does: the session values hold the ids the screens read.
void bookingLogIn(BedTestWorld& w, qint64 userId)
{
    w.logIn(userId, std::nullopt);
    AppSessionValues::getInstance().setCurUserId(userId);
    AppSessionValues::getInstance().setSchoolId(DemoAccounts::kSchoolId);
}

// The rows of a table in view, top to bottom, as their cells show them.
template <class Cell>
QList<Cell*> bookingCells(UITableView* table)
{
    QList<Cell*> cells;
    for (UITableViewCell* c : table->visibleCells()) {
        if (auto* cell = qobject_cast<Cell*>(c)) cells << cell;
    }
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return cells;
}

QStringList rangeTexts(UITableView* table)
{
    QStringList texts;
    for (TextContentCell* c : bookingCells<TextContentCell>(table)) texts << c->contentLabel->text();
    return texts;
}

QStringList archiveRowNames(UITableView* table)
{
    QStringList names;
    QList<UITableViewCell*> cells = table->visibleCells();
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    for (UITableViewCell* c : cells) {
        if (auto* major = qobject_cast<LeaderNewsStuInfoOrangeDetailCell*>(c))
            names << major->currNameLabel->text() + QLatin1Char('|') + major->iconImgv->objectName();
        else if (auto* cls = qobject_cast<LeaderNewsStuInfoOrangeSecondDetailCell*>(c))
            names << QStringLiteral("  ") + cls->currNameLabel->text();
    }
    return names;
}

AcademyBO academyOf(qint64 id, const QString& name)
{
    AcademyBO a;
    a.academyId = id;
    a.academyName = name;
    return a;
}

HourStatistic hourOf(qint64 hour, qint64 count)
{
    HourStatistic h;
    h.hour = hour;
    h.stdCnt = count;
    return h;
}

StdRegTime regDay(const QString& date, qint64 total, const QList<HourStatistic>& hours)
{
    StdRegTime d;
    d.excpRegDate = date;
    d.stdCnt = total;
    d.hourList = hours;
    return d;
}

// A pick-up date with `points` reception points over the hours 8 to 10, point j counting j + 1
// in every hour.
StdArrTime arrDay(int points, QList<HourStatistic> firstHours = {hourOf(8, 1), hourOf(9, 1), hourOf(10, 1)})
{
    StdArrTime d;
    d.arrDate = QStringLiteral("2026-09-01");
    d.stdCnt = 12;
    QList<ArrAddr> list;
    for (int j = 0; j < points; ++j) {
        ArrAddr a;
        a.recvAddressId = j + 1;
        a.recvAddressName = QStringLiteral("接站点%1").arg(j + 1);
        QList<HourStatistic> hours;
        for (const HourStatistic& h : firstHours) hours << hourOf(h.hour, h.stdCnt * (j + 1));
        a.hourList = hours;
        list << a;
    }
    d.arrAddrList = list;
    return d;
}

// The rule's top, as placed on the card.
int ruleTop(BookingChartCell& cell) { return cell.spliter->y(); }
int sumBottom(BookingChartCell& cell) { return cell.sumInfoLabel->geometry().bottom() + 1; }

template <class Cell>
void layOut(Cell& cell)
{
    cell.resize(375, cell.heightForWidth(375));
    cell.layoutSubviews();
}
} // namespace bookingstats
using namespace bookingstats;

class TstBookingStatistics : public QObject {
    Q_OBJECT
    BedTestWorld w;

    // The range screen pushed over a root, its tree arrived (or failed).
    EnrollStatisticSelectAcademyController* openRange(ScreenDriver& ui, bool* ok = nullptr)
    {
        auto* range = new EnrollStatisticSelectAcademyController;
        QSignalSpy tree(range, &EnrollStatisticSelectAcademyController::treeLoaded);
        ui = w.showPushed(range);
        if (!TestSupport::waitFor([&] { return tree.size() == 1; })) return nullptr;
        if (ok) *ok = tree.first().first().toBool();
        return range;
    }

    // The statistics screen of the range row showing `row`, its pick-up page loaded.
    EnrollStatisticController* openStatistics(ScreenDriver& ui, const QString& row)
    {
        if (!ui.tap(ui.findCell(row)) || !w.settled()) return nullptr;
        auto* stats = w.top<EnrollStatisticController>();
        if (!stats) return nullptr;
        StationStatisticView* station = stats->stationStatisticView();
        if (!TestSupport::waitFor([&] { return w.count(P::kGetStdArrTimeSum) >= 1; })) return nullptr;
        if (!TestSupport::waitFor([&] {
                ProgressHUD* hud = ProgressHUD::HUDForView(station);
                return !hud || !hud->isVisible();
            }))
            return nullptr;
        return stats;
    }

    static bool pageSettled(QWidget* page)
    {
        return TestSupport::waitFor([page] {
            ProgressHUD* hud = ProgressHUD::HUDForView(page);
            return !hud || !hud->isVisible();
        });
    }

private slots:
    void initTestCase() { QVERIFY(w.start()); }
    void init()
    {
        QVERIFY(w.fresh());
        bookingLogIn(w, BedTestWorld::kStaff);
    }
    void cleanup()
    {
        w.closeWindow();
        UIAnimation::setEnabled(false);
    }

    // ---- the rules

    void registrationAxis_data()
    {
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<Axis>("axis");
        const Axis small{std::nullopt, {0, 1, 2, 3}};
        QTest::newRow("no hours") << qint64(0) << small;
        QTest::newRow("3: the chart chooses") << qint64(3) << small;
        QTest::newRow("a bad negative count") << qint64(-2) << small;
        QTest::newRow("4") << qint64(4) << Axis{4.0, {0, 1, 2, 3}};
        QTest::newRow("5") << qint64(5) << Axis{8.0, {0, 2, 4, 6}};
        QTest::newRow("8") << qint64(8) << Axis{8.0, {0, 2, 4, 6}};
        QTest::newRow("10") << qint64(10) << Axis{12.0, {0, 3, 6, 9}};
    }
    void registrationAxis()
    {
        QFETCH(qint64, largest);
        QFETCH(Axis, axis);
        QCOMPARE(BookingChartRules::registrationAxis(largest), axis);
    }

    void stationAxis_data()
    {
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<Axis>("axis");
        // An all-zero date is drawn as c = 1 rather than an axis from 0 to 0.
        QTest::newRow("all zero") << qint64(0) << Axis{4.0, {0, 1, 2, 3}};
        QTest::newRow("1") << qint64(1) << Axis{4.0, {0, 1, 2, 3}};
        QTest::newRow("4") << qint64(4) << Axis{4.0, {0, 1, 2, 3}};
        QTest::newRow("5") << qint64(5) << Axis{8.0, {0, 2, 4, 6}};
        QTest::newRow("8") << qint64(8) << Axis{8.0, {0, 2, 4, 6}};
        QTest::newRow("9") << qint64(9) << Axis{12.0, {0, 3, 6, 9}};
    }
    void stationAxis()
    {
        QFETCH(qint64, largest);
        QFETCH(Axis, axis);
        QCOMPARE(BookingChartRules::stationAxis(largest), axis);
    }

    void rulePlacementAndPalette()
    {
        QCOMPARE(BookingChartRules::registrationSpliterTop(40), 45);
        QCOMPARE(BookingChartRules::stationSpliterTop(0, 40, 8), 48);
        QCOMPARE(BookingChartRules::stationSpliterTop(2, 40, 38), 48);
        QCOMPARE(BookingChartRules::stationSpliterTop(3, 40, 53), 58);
        QCOMPARE(BookingChartRules::flatColorArray().size(), 9);
        QColor first("#1abc9c");
        first.setAlphaF(0.7f);
        QCOMPARE(BookingChartRules::lineColor(0), first);
        QCOMPARE(BookingChartRules::lineColor(9), first);
        QCOMPARE(BookingChartRules::lineColor(8).name(), QStringLiteral("#e74c3c"));
    }

    void rangeRows_data()
    {
        using Row = EnrollStatisticRange::Row;
        QTest::addColumn<QList<AcademyBO>>("academies");
        QTest::addColumn<QList<Row>>("rows");
        QTest::newRow("none") << QList<AcademyBO>{} << QList<Row>{};
        QTest::newRow("one: that academy alone")
            << QList<AcademyBO>{academyOf(11, "计算机学院")} << QList<Row>{{"计算机学院", 11, "计算机学院"}};
        QTest::newRow("two: the whole range first")
            << QList<AcademyBO>{academyOf(11, "计算机学院"), academyOf(12, "机械学院")}
            << QList<Row>{{"管辖范围内全部统计", std::nullopt, "管辖范围内"}, {"计算机学院", 11, "计算机学院"}, {"机械学院", 12, "机械学院"}};
    }
    void rangeRows()
    {
        using Row = EnrollStatisticRange::Row;
        QFETCH(QList<AcademyBO>, academies);
        QFETCH(QList<Row>, rows);
        QCOMPARE(EnrollStatisticRange::rows(academies), rows);
    }

    void archiveRowEdits()
    {
        using namespace ArchiveRows;
        QStringList data = {"A", "B", "C"};
        QList<Kind> kinds(3, Kind{kFather, kNo});
        const QStringList classes = {"c1", "c2"};
        QVERIFY(expand(data, kinds, 0, classes));
        QVERIFY(expand(data, kinds, 3, classes));   // "B", now under A's classes
        QVERIFY(expand(data, kinds, 6, classes));   // "C"
        QCOMPARE(data, (QStringList{"A", "c1", "c2", "B", "c1", "c2", "C", "c1", "c2"}));
        QVERIFY(!expand(data, kinds, 0, classes));   // already open
        QVERIFY(!expand(data, kinds, 1, classes));   // a class
        QVERIFY(!collapse(data, kinds, 1));
        // Collapsing the first leaves the others' classes under them.
        QVERIFY(collapse(data, kinds, 0));
        QCOMPARE(data, (QStringList{"A", "B", "c1", "c2", "C", "c1", "c2"}));
        QCOMPARE(kinds.at(0), (Kind{kFather, kNo}));
        QCOMPARE(kinds.at(1), (Kind{kFather, kYes}));
        // The last major's run ends with the list.
        QVERIFY(collapse(data, kinds, 4));
        QCOMPARE(data, (QStringList{"A", "B", "c1", "c2", "C"}));
        QCOMPARE(kinds.size(), data.size());
        QVERIFY(!collapse(data, kinds, 9));
        QVERIFY(!expand(data, kinds, -1, classes));
    }

    // ---- the date cards

    void registrationCardReuse()
    {
        EnrollStatisticChartCell cell;
        cell.setData(regDay("2026-09-02", 12, {hourOf(8, 10), hourOf(13, 2)}));
        layOut(cell);
        QCOMPARE(cell.dateLabel->text(), QStringLiteral("2026-09-02"));
        QCOMPARE(cell.sumInfoLabel->text(), QStringLiteral("共12人预约"));   // the server's total, not 12 = 10 + 2 by chance
        QCOMPARE(cell.lineChart->yMaximum(), std::optional<double>(12));
        QCOMPARE(cell.lineChart->yLabels(), (QStringList{"0", "3", "6", "9"}));
        QCOMPARE(cell.lineChart->xLabels(), (QStringList{"8", "13"}));
        QCOMPARE(cell.lineChart->series().size(), 1);
        QCOMPARE(cell.lineChart->series().first().title, QStringLiteral("报到预约"));
        QCOMPARE(ruleTop(cell), sumBottom(cell) + 5);
        QVERIFY(cell.legend);
        QCOMPARE(cell.legend->lineTexts(), QStringList{QStringLiteral("报到预约")});
        QCOMPARE(cell.legend->geometry().right() + 1, cell.whiteBkg->width() - 10);
        QCOMPARE(cell.legend->y(), cell.dateLabel->y());
        QPointer<UILineChartLegend> first = cell.legend;

        // The same card reused for a small date: no fixed maximum, labels 0 to 3, a new legend;
        // the total is the server's even where the hours add up otherwise.
        cell.setData(regDay("2026-09-03", 7, {hourOf(9, 3), hourOf(10, 1)}));
        layOut(cell);
        QVERIFY(!cell.lineChart->yMaximum());
        QCOMPARE(cell.lineChart->yLabels(), (QStringList{"0", "1", "2", "3"}));
        QCOMPARE(cell.sumInfoLabel->text(), QStringLiteral("共7人预约"));
        QCOMPARE(cell.lineChart->xLabels(), (QStringList{"9", "10"}));
        QVERIFY(cell.legend != first);
        QVERIFY(!first || !first->isVisible());

        // A date without hours: its date and total, an empty chart, labels 0 to 3.
        cell.setData(regDay("2026-09-04", 0, {}));
        layOut(cell);
        QCOMPARE(cell.dateLabel->text(), QStringLiteral("2026-09-04"));
        QVERIFY(cell.lineChart->xLabels().isEmpty());
        QCOMPARE(cell.lineChart->plottedPointCount(0), 0);
        QCOMPARE(cell.lineChart->yLabels(), (QStringList{"0", "1", "2", "3"}));
        // The chart area: one screen wide over a chart twice the width less 10, 180 high.
        QCOMPARE(cell.scrollBkgView->width(), 375);
        QCOMPARE(cell.scrollBkgView->height(), 180);
        QCOMPARE(cell.lineChart->size(), QSize(2 * 375 - 10, 180));
        QCOMPARE(cell.scrollBkgView->contentSize().width(), 750.0);
        QCOMPARE(cell.scrollBkgView->contentView()->height(), 180);   // the chart is not clipped away
        QCOMPARE(cell.scrollBkgView->geometry().bottom() + 1, cell.whiteBkg->height());
    }

    void stationCardPoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("one point") << 1;
        QTest::newRow("two points") << 2;
        QTest::newRow("three points") << 3;
        QTest::newRow("ten points: the palette wraps") << 10;
    }
    void stationCardPoints()
    {
        QFETCH(int, points);
        StationStatisticChartCell cell;
        cell.setData(arrDay(points));
        layOut(cell);
        QCOMPARE(cell.sumInfoLabel->text(), QStringLiteral("共12人预约"));
        QCOMPARE(cell.lineChart->xLabels(), (QStringList{"8", "9", "10"}));
        const QList<UILineChartSeries> lines = cell.lineChart->series();
        QCOMPARE(lines.size(), points);
        for (int j = 0; j < points; ++j) {
            QCOMPARE(lines.at(j).title, QStringLiteral("接站点%1").arg(j + 1));
            QCOMPARE(lines.at(j).color, BookingChartRules::lineColor(j % 9));
        }
        if (points == 10) QCOMPARE(lines.at(9).color.name(), QStringLiteral("#1abc9c"));
        // The largest count is the last point's; c = ⌈m/4⌉.
        const Axis axis = BookingChartRules::stationAxis(points);
        QCOMPARE(cell.lineChart->yMaximum(), axis.maximum);
        // The legend: 15 points per line, its top on the date's, 10 inside the right edge.
        QCOMPARE(cell.legend->height(), UILineChartLegend::kLineHeight * cell.legend->lineCount());
        QCOMPARE(cell.legend->lineCount(), points);
        QCOMPARE(cell.legend->y(), cell.dateLabel->y());
        QVERIFY(cell.legend->width() <= 160);
        QCOMPARE(cell.legend->geometry().right() + 1, cell.whiteBkg->width() - 10);
        if (points < 3)
            QCOMPARE(ruleTop(cell), sumBottom(cell) + 8);
        else
            QCOMPARE(ruleTop(cell), cell.legend->geometry().bottom() + 1 + 5);
        if (points == 3) QCOMPARE(cell.legend->height(), 45);
        // The card grows with the rule: chart area 5 under it, 180 high, down to the card's bottom.
        QCOMPARE(cell.scrollBkgView->y(), ruleTop(cell) + 1 + 5);
        QCOMPARE(cell.scrollBkgView->geometry().bottom() + 1, cell.whiteBkg->height());
    }

    void stationCardOddDates()
    {
        StationStatisticChartCell cell;
        // A point with fewer hours than the first is drawn only over the positions it lists;
        // its counts still count for the axis.
        StdArrTime day = arrDay(2);
        (*day.arrAddrList)[1].hourList = QList<HourStatistic>{hourOf(8, 9)};
        cell.setData(day);
        layOut(cell);
        QCOMPARE(cell.lineChart->plottedPointCount(0), 3);
        QCOMPARE(cell.lineChart->plottedPointCount(1), 1);
        QCOMPARE(cell.lineChart->yMaximum(), std::optional<double>(12));
        QCOMPARE(cell.lineChart->yLabels(), (QStringList{"0", "3", "6", "9"}));

        // All zero: an axis of 0 to 4 labelled 0 to 3.
        cell.setData(arrDay(1, {hourOf(7, 0), hourOf(8, 0)}));
        layOut(cell);
        QCOMPARE(cell.lineChart->yMaximum(), std::optional<double>(4));
        QCOMPARE(cell.lineChart->yLabels(), (QStringList{"0", "1", "2", "3"}));

        // No reception points: the date and total, no lines, no x labels; the reused card's
        // legend of three lines goes.
        cell.setData(arrDay(3));
        layOut(cell);
        StdArrTime empty;
        empty.arrDate = QStringLiteral("2026-09-05");
        empty.stdCnt = 0;
        cell.setData(empty);
        layOut(cell);
        QCOMPARE(cell.dateLabel->text(), QStringLiteral("2026-09-05"));
        QCOMPARE(cell.sumInfoLabel->text(), QStringLiteral("共0人预约"));
        QVERIFY(cell.lineChart->series().isEmpty());
        QVERIFY(cell.lineChart->xLabels().isEmpty());
        QCOMPARE(cell.legend->lineCount(), 0);
        QCOMPARE(ruleTop(cell), sumBottom(cell) + 8);
    }

    // ---- the screens against the devserver

    void menuLeadsToTheWholeRange()
    {
        auto* menu = new StaffWelcomNewsMainController;
        ScreenDriver ui = w.showPushed(menu);
        QVERIFY(ui.waitForText(QStringLiteral("预约统计")));
        QVERIFY(ui.tapText(QStringLiteral("预约统计")));
        QVERIFY(w.settled());
        auto* range = w.top<EnrollStatisticSelectAcademyController>();
        QVERIFY(range);
        QCOMPARE(range->title(), QStringLiteral("统计范围"));
        QVERIFY(TestSupport::waitFor([&] { return range->academyArray().has_value(); }));
        QCOMPARE(range->curUserId(), BedTestWorld::kStaff);
        QCOMPARE(range->schoolId(), DemoAccounts::kSchoolId);
        // The tree is asked for directly, with the school and the user.
        QCOMPARE(w.count(CommonPaths::kSchoolTree), 1);
        QCOMPARE(w.lastParams(CommonPaths::kSchoolTree).value("schoolId").toInteger(), DemoAccounts::kSchoolId);
        QCOMPARE(w.lastParams(CommonPaths::kSchoolTree).value("userId").toInteger(), BedTestWorld::kStaff);
        QStringList expected{QStringLiteral("管辖范围内全部统计")};
        for (const AcademyBO& a : *range->academyArray()) expected << a.academyName.value_or(QString());
        QVERIFY(expected.size() >= 3);
        QVERIFY(TestSupport::waitFor([&] { return rangeTexts(range->tableView()) == expected; }));
        for (TextContentCell* c : bookingCells<TextContentCell>(range->tableView())) {
            QCOMPARE(c->height(), 48);
            QCOMPARE(c->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
        }
        ui.screenshot(QStringLiteral("booking_range"));

        EnrollStatisticController* stats = openStatistics(ui, QStringLiteral("管辖范围内全部统计"));
        QVERIFY(stats);
        QCOMPARE(stats->title(), QStringLiteral("信息统计"));
        QVERIFY(!stats->academyId);
        QCOMPARE(stats->stationStatisticView()->title, QStringLiteral("管辖范围内接站统计"));
        QCOMPARE(stats->enrollStatisticView()->title, QStringLiteral("管辖范围内预约报到统计"));
        QCOMPARE(stats->stationStatisticView()->headerLabel()->text(), QStringLiteral("管辖范围内接站统计"));
        // Only the pick-up page asked, with the user and the school and no academy.
        QCOMPARE(w.count(P::kGetStdArrTimeSum), 1);
        QCOMPARE(w.count(P::kGetStdExcpRegTimeSum), 0);
        const QJsonObject sent = w.lastParams(P::kGetStdArrTimeSum);
        QVERIFY(!sent.contains("academyId"));
        QCOMPARE(sent.value("userId").toInteger(), BedTestWorld::kStaff);
        QCOMPARE(sent.value("schoolId").toInteger(), DemoAccounts::kSchoolId);
        // The seeded world: a date with one point, one with two, one with three.
        QList<int> pointCounts;
        for (const StdArrTime& d : stats->stationStatisticView()->stdArrArray())
            pointCounts << int(d.arrAddrList.value_or(QList<ArrAddr>{}).size());
        QCOMPARE(pointCounts, (QList<int>{1, 2, 3}));
        QVERIFY(!bookingCells<StationStatisticChartCell>(stats->stationStatisticView()->tableView()).isEmpty());
        QVERIFY(stats->stationStatisticView()->isVisible());
        QVERIFY(!stats->enrollStatisticView()->isVisible());
        ui.screenshot(QStringLiteral("booking_station"));
        // The charts are on screen, not clipped away by their scrolling area (the first card is
        // wholly in view; a later one may show only its header above the bottom edge).
        const auto shownCards = bookingCells<StationStatisticChartCell>(stats->stationStatisticView()->tableView());
        QVERIFY(!shownCards.isEmpty());
        QVERIFY(!shownCards.first()->lineChart->visibleRegion().isEmpty());

        // The second tab asks once; neither switching back nor choosing it again asks anew.
        QVERIFY(ui.tap(stats->enrollBtn()));
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetStdExcpRegTimeSum) == 1; }));
        QVERIFY(pageSettled(stats->enrollStatisticView()));
        QVERIFY(!w.lastParams(P::kGetStdExcpRegTimeSum).contains("academyId"));
        QVERIFY(stats->enrollStatisticView()->isVisible());
        QVERIFY(!stats->stationStatisticView()->isVisible());
        QVERIFY(!bookingCells<EnrollStatisticChartCell>(stats->enrollStatisticView()->tableView()).isEmpty());
        // A date whose hours hold at most 3 and one with more.
        bool small = false, large = false;
        for (const StdRegTime& d : stats->enrollStatisticView()->stdRegArray()) {
            qint64 c = 0;
            for (const HourStatistic& h : d.hourList.value_or(QList<HourStatistic>{})) c = std::max(c, h.stdCnt);
            (c <= 3 ? small : large) = true;
        }
        QVERIFY(small && large);
        ui.screenshot(QStringLiteral("booking_registration"));
        QVERIFY(ui.tap(stats->stationBtn()));
        QVERIFY(ui.tap(stats->enrollBtn()));
        QVERIFY(ui.tap(stats->enrollBtn()));
        QTest::qWait(0);
        QCOMPARE(w.count(P::kGetStdExcpRegTimeSum), 1);
        QCOMPARE(w.count(P::kGetStdArrTimeSum), 1);

        // Back to the range: the same list, no new tree.
        QVERIFY(w.pop());
        QCOMPARE(w.top<EnrollStatisticSelectAcademyController>(), range);
        QCOMPARE(w.count(CommonPaths::kSchoolTree), 1);
        QCOMPARE(rangeTexts(range->tableView()), expected);
    }

    void tabStrip()
    {
        ScreenDriver ui;
        QVERIFY(openRange(ui));
        EnrollStatisticController* stats = openStatistics(ui, QStringLiteral("管辖范围内全部统计"));
        QVERIFY(stats);
        QWidget* strip = stats->tabBarBkgView();
        QCOMPARE(strip->height(), 44);
        QCOMPARE(strip->width(), stats->view()->width());
        QCOMPARE(stats->stationBtn()->geometry(), QRect(0, 0, strip->width() / 2, 44));
        QCOMPARE(stats->enrollBtn()->x(), strip->width() / 2);
        QCOMPARE(stats->stationBtn()->titleColorForState(), QColor("#00bb9c"));
        QCOMPARE(stats->enrollBtn()->titleColorForState(), QColor("#353535"));
        QWidget* line = stats->tabLine();
        QCOMPARE(line->height(), 2);
        QCOMPARE(line->geometry().bottom() + 1, 44);
        const auto centre = [line] { return line->x() + line->width() / 2; };
        QCOMPARE(line->width(), strip->width() / 2);
        QCOMPARE(centre(), strip->width() / 4);
        QCOMPARE(stats->stationStatisticView()->geometry(),
                 QRect(0, 44, stats->view()->width(), stats->view()->height() - 44));

        // Animated: the underline moves to the chosen tab's centre, and stays there.
        UIAnimation::setEnabled(true);
        const QList<QPair<UIButton*, int>> taps = {{stats->enrollBtn(), strip->width() * 3 / 4},
                                                   {stats->enrollBtn(), strip->width() * 3 / 4},
                                                   {stats->stationBtn(), strip->width() / 4},
                                                   {stats->enrollBtn(), strip->width() * 3 / 4}};
        for (const auto& [button, x] : taps) {
            QVERIFY(ui.tap(button));
            QVERIFY2(TestSupport::waitFor([&] { return centre() == x; }), qPrintable(QString::number(centre())));
            QCOMPARE(line->y(), 42);
            const bool station = button == stats->stationBtn();
            QCOMPARE(stats->stationBtn()->titleColorForState(), station ? QColor("#00bb9c") : QColor("#353535"));
            QCOMPARE(stats->enrollBtn()->titleColorForState(), station ? QColor("#353535") : QColor("#00bb9c"));
            QCOMPARE(stats->stationStatisticView()->isVisible(), station);
        }
    }

    void oneAcademyRange()
    {
        bookingLogIn(w, DemoAccounts::kAcademyLeader);
        ScreenDriver ui;
        EnrollStatisticSelectAcademyController* range = openRange(ui);
        QVERIFY(range);
        QVERIFY(range->academyArray());
        QCOMPARE(range->academyArray()->size(), 1);
        const QString name = range->academyArray()->first().academyName.value_or(QString());
        const qint64 id = range->academyArray()->first().academyId.value_or(0);
        QVERIFY(TestSupport::waitFor([&] { return rangeTexts(range->tableView()) == QStringList{name}; }));
        ui.screenshot(QStringLiteral("booking_range_one_academy"));
        EnrollStatisticController* stats = openStatistics(ui, name);
        QVERIFY(stats);
        QCOMPARE(stats->academyId, std::optional<qint64>(id));
        QCOMPARE(stats->stationStatisticView()->title, name + QStringLiteral("接站统计"));
        QCOMPARE(stats->enrollStatisticView()->title, name + QStringLiteral("预约报到统计"));
        QCOMPARE(w.lastParams(P::kGetStdArrTimeSum).value("academyId").toInteger(), id);
        QVERIFY(ui.tap(stats->enrollBtn()));
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetStdExcpRegTimeSum) == 1; }));
        QCOMPARE(w.lastParams(P::kGetStdExcpRegTimeSum).value("academyId").toInteger(), id);
    }

    void emptyTreeAndTreeFailure()
    {
        w.server.setHandler(CommonPaths::kSchoolTree, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"schoolTree", QJsonObject{{"schoolId", 1}, {"academyList", QJsonArray{}}}}});
        });
        ScreenDriver ui;
        bool ok = false;
        EnrollStatisticSelectAcademyController* range = openRange(ui, &ok);
        QVERIFY(range && ok);
        QVERIFY(range->tableView()->visibleCells().isEmpty());
        QVERIFY(!ui.hasText(QStringLiteral("确定")));
        w.closeWindow();

        w.refuse(CommonPaths::kSchoolTree, QStringLiteral("学校结构获取失败"));
        range = openRange(ui, &ok);
        QVERIFY(range && !ok);
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("学校结构获取失败")));
        QVERIFY(w.settled());
        QVERIFY(!w.top<EnrollStatisticSelectAcademyController>());
    }

    void pageFailureAndEmptyReply()
    {
        // The pick-up page fails: a toast, no rows, and no claim that the range is empty. The
        // registration page gets no dates: under its header it says there is nothing.
        w.refuse(P::kGetStdArrTimeSum, QStringLiteral("统计服务暂不可用"));
        w.server.setHandler(P::kGetStdExcpRegTimeSum,
                            [](const DevRequest&) { return DevReply::success(QJsonObject{{"stdExcpRegTimeSum", QJsonArray{}}}); });
        ScreenDriver ui;
        QVERIFY(openRange(ui));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("管辖范围内全部统计"))));
        QVERIFY(w.settled());
        auto* stats = w.top<EnrollStatisticController>();
        QVERIFY(stats);
        QSignalSpy stationLoaded(stats->stationStatisticView(), &BookingStatisticView::loaded);
        QVERIFY(TestSupport::waitFor([&] { return stationLoaded.size() == 1; }));
        QCOMPARE(stationLoaded.first().first().toBool(), false);
        QVERIFY(ui.waitForText(QStringLiteral("统计服务暂不可用")));
        QCOMPARE(stats->stationStatisticView()->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!stats->stationStatisticView()->emptyLabel());

        QSignalSpy enrollLoaded(stats->enrollStatisticView(), &BookingStatisticView::loaded);
        QVERIFY(ui.tap(stats->enrollBtn()));
        QVERIFY(TestSupport::waitFor([&] { return enrollLoaded.size() == 1; }));
        QCOMPARE(enrollLoaded.first().first().toBool(), true);
        QVERIFY(pageSettled(stats->enrollStatisticView()));
        QCOMPARE(stats->enrollStatisticView()->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(stats->enrollStatisticView()->headerLabel()->isVisible());
        QVERIFY(ui.waitForText(BookingStatisticView::kEmptyText));
        UILabel* empty = stats->enrollStatisticView()->emptyLabel();
        QVERIFY(empty && empty->isVisible());
        // Under the header, across the page.
        const QRect header(stats->enrollStatisticView()->headerLabel()->mapTo(stats->enrollStatisticView(), QPoint()),
                           stats->enrollStatisticView()->headerLabel()->size());
        QVERIFY(empty->mapTo(stats->enrollStatisticView(), QPoint()).y() >= header.bottom());
        QCOMPARE(empty->width(), stats->enrollStatisticView()->width());
        ui.screenshot(QStringLiteral("booking_registration_empty"));
    }

    // A page's failure that comes after its overlay went (another piece took it away) still
    // shows its text; the page stays empty.
    void pageFailureAfterTheOverlayWent()
    {
        auto gate = w.holdNextReply(P::kGetStdArrTimeSum, DevReply::failure(500, QStringLiteral("统计服务暂不可用")));
        ScreenDriver ui;
        QVERIFY(openRange(ui) && ui.tap(ui.findCell(QStringLiteral("管辖范围内全部统计"))) && w.settled());
        auto* stats = w.top<EnrollStatisticController>();
        QVERIFY(stats && TestSupport::waitFor([&] { return w.count(P::kGetStdArrTimeSum) == 1; }));
        // Gone for good before the reply: hidden and deleted, so nothing can show it again.
        const QPointer<ProgressHUD> overlay = ProgressHUD::HUDForView(stats->stationStatisticView());
        QVERIFY(overlay);
        ProgressHUD::hideHUDForView(stats->stationStatisticView(), false);
        QVERIFY(TestSupport::waitFor([&] { return overlay.isNull(); }, TestSupport::kPatienceMs, true));
        QSignalSpy stationLoaded(stats->stationStatisticView(), &BookingStatisticView::loaded);
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return stationLoaded.size() == 1; }));
        QCOMPARE(stationLoaded.first().first().toBool(), false);
        QVERIFY(ui.waitForText(QStringLiteral("统计服务暂不可用")));
        QCOMPARE(stats->stationStatisticView()->tableView()->numberOfRowsInSection(0), 0);
    }

    // A page's failure that comes after the user switched to the other page shows over the
    // screen, where the user looks, not on the page now hidden; the other page loads and shows
    // its own dates meanwhile.
    void aPageFailureAfterTheUserSwitchedPagesShows()
    {
        auto gate = w.holdNextReply(P::kGetStdArrTimeSum, DevReply::failure(500, QStringLiteral("统计服务暂不可用")));
        ScreenDriver ui;
        QVERIFY(openRange(ui) && ui.tap(ui.findCell(QStringLiteral("管辖范围内全部统计"))) && w.settled());
        auto* stats = w.top<EnrollStatisticController>();
        QVERIFY(stats && TestSupport::waitFor([&] { return w.count(P::kGetStdArrTimeSum) == 1; }));
        QSignalSpy enrollLoaded(stats->enrollStatisticView(), &BookingStatisticView::loaded);
        QVERIFY(ui.tap(stats->enrollBtn()));
        QVERIFY(TestSupport::waitFor([&] { return enrollLoaded.size() == 1; }));
        QVERIFY(stats->stationStatisticView()->isHidden());
        QSignalSpy stationLoaded(stats->stationStatisticView(), &BookingStatisticView::loaded);
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return stationLoaded.size() == 1; }));
        QVERIFY(ui.waitForText(QStringLiteral("统计服务暂不可用")));
        // Over the screen, and no spinner left turning on the hidden page.
        for (ProgressHUD* hud : stats->stationStatisticView()->findChildren<ProgressHUD*>())
            QVERIFY(!hud->isShowing() || hud->mode() != ProgressHUDMode::Indeterminate);
        ui.screenshot(QStringLiteral("booking_failure_of_the_other_page"));
    }

    // A page's failure that comes while the statistics slide out after "返回" shows nothing on
    // the range list the user goes back to; the statistics opened again show their own dates.
    void aLateFailureOfAScreenLeftShowsNothing()
    {
        auto gate = w.holdNextReply(P::kGetStdArrTimeSum, DevReply::failure(500, QStringLiteral("统计服务暂不可用")));
        ScreenDriver ui;
        EnrollStatisticSelectAcademyController* range = openRange(ui);
        QVERIFY(range);
        const QStringList rows = rangeTexts(range->tableView());
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("管辖范围内全部统计"))));
        QVERIFY(w.settled());
        QVERIFY(w.top<EnrollStatisticController>());
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetStdArrTimeSum) == 1; }));
        QVERIFY(w.backWhileTheReplyComes(ui, *gate));
        QCOMPARE(w.top<EnrollStatisticSelectAcademyController>(), range);
        QCOMPARE(rangeTexts(range->tableView()), rows);
        QVERIFY(!ui.hasText(QStringLiteral("统计服务暂不可用")));
        QVERIFY(!w.nav->presentedViewController());

        EnrollStatisticController* stats = openStatistics(ui, QStringLiteral("管辖范围内全部统计"));
        QVERIFY(stats);
        QVERIFY(!stats->stationStatisticView()->stdArrArray().isEmpty());
        QVERIFY(!bookingCells<StationStatisticChartCell>(stats->stationStatisticView()->tableView()).isEmpty());
        QVERIFY(!ui.hasText(QStringLiteral("统计服务暂不可用")));
    }

    // ---- the sample archive screen

    void sampleArchive()
    {
        auto* archive = new AcademyLeaderNewsStuInfoMainViewController;
        ScreenDriver ui = w.showPushed(archive);
        QVERIFY(ui.waitForText(QStringLiteral("学院_专业一")));
        QCOMPARE(archive->title(), QStringLiteral("学生档案"));
        QVERIFY(ui.hasText(QStringLiteral("学院截止到目前统计")));
        const auto headerCounts = [archive] {
            return QStringList{archive->newsNumLabel()->text(), archive->writedNumLabel()->text(),
                               archive->restNumLabel()->text()};
        };
        QCOMPARE(headerCounts(), (QStringList{"5404", "1402", "1402"}));
        UITableView* table = archive->tableView();
        QCOMPARE(archiveRowNames(table), (QStringList{"学院_专业一|san_jiantou_gray", "学院_专业二|san_jiantou_gray",
                                                      "学院_专业三|san_jiantou_gray"}));
        const auto* first = bookingCells<LeaderNewsStuInfoOrangeDetailCell>(table).first();
        QCOMPARE(first->stuTotalTextLabel->text(), QStringLiteral("新生总数:500"));
        QCOMPARE(first->stuHadNumTextLabel->text(), QStringLiteral("已填信息:500"));
        QCOMPARE(first->stuNotNumTextLabel->text(), QStringLiteral("未填信息:500"));
        QVERIFY(!UIImage::imageNamed(QStringLiteral("san_jiantou_gray")).isNull());
        QVERIFY(!UIImage::imageNamed(QStringLiteral("san_jiantou_green")).isNull());

        // The second major opens: its seven classes as rows 2 to 8, the third major at row 9.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学院_专业二"))));
        QStringList data = archive->arr_data();
        QCOMPARE(data.size(), 10);
        QCOMPARE(data.mid(2, 7), AcademyLeaderNewsStuInfoMainViewController::sampleClasses());
        QCOMPARE(data.at(9), QStringLiteral("学院_专业三"));
        QCOMPARE(archive->arr_cell_kind().at(1), (ArchiveRows::Kind{"father", "YES"}));
        QVERIFY(archiveRowNames(table).contains(QStringLiteral("学院_专业二|san_jiantou_green")));
        const auto classes = bookingCells<LeaderNewsStuInfoOrangeSecondDetailCell>(table);
        QVERIFY(!classes.isEmpty());
        QCOMPARE(classes.first()->currNameLabel->text(), QStringLiteral("汉语言文学1班"));
        QCOMPARE(classes.first()->stuHadNumTextLabel->text(), QStringLiteral("已填信息:500"));
        QVERIFY(!classes.first()->iconImgv->isVisible());
        ui.screenshot(QStringLiteral("sample_archive_open"));

        // A class row only deselects.
        QVERIFY(ui.tap(classes.first()));
        QCOMPARE(archive->arr_data(), data);
        QVERIFY(!table->indexPathForSelectedRow());

        // The first and the last open too; the first closes and the others keep theirs.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学院_专业一"))));
        QCOMPARE(archive->arr_data().size(), 17);
        table->setContentOffset(QPointF(0, table->maxContentOffset().y()));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学院_专业三"))));
        QCOMPARE(archive->arr_data().size(), 24);
        table->setContentOffset(QPointF(0, 0));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学院_专业一"))));
        data = archive->arr_data();
        QCOMPARE(data.size(), 17);
        QCOMPARE(data.at(0), QStringLiteral("学院_专业一"));
        QCOMPARE(data.at(1), QStringLiteral("学院_专业二"));
        QCOMPARE(data.at(9), QStringLiteral("学院_专业三"));
        QCOMPARE(data.mid(10), AcademyLeaderNewsStuInfoMainViewController::sampleClasses());
        // Closing the last major removes every row after it.
        table->setContentOffset(QPointF(0, table->maxContentOffset().y()));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学院_专业三"))));
        QCOMPARE(archive->arr_data().size(), 10);
        QCOMPARE(archive->arr_data().last(), QStringLiteral("学院_专业三"));
        QCOMPARE(archive->arr_cell_kind().size(), 10);
        QCOMPARE(headerCounts(), (QStringList{"5404", "1402", "1402"}));
    }

    // A load replaces what the table showed, an open major and its classes included: loaded
    // twice, it shows the three majors closed, each drawn as a major, and they open as at first.
    void sampleArchiveLoadsInPlace()
    {
        auto* archive = new AcademyLeaderNewsStuInfoMainViewController;
        ScreenDriver ui = w.showPushed(archive);
        QVERIFY(ui.waitForText(QStringLiteral("学院_专业二")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学院_专业二"))));
        QVERIFY(ui.waitForText(QStringLiteral("汉语言文学1班")));
        const QStringList closed{"学院_专业一|san_jiantou_gray", "学院_专业二|san_jiantou_gray", "学院_专业三|san_jiantou_gray"};
        for (int load = 0; load < 2; ++load) {
            archive->getTheDataWithUserId(1, 1);
            QCOMPARE(archiveRowNames(archive->tableView()), closed);
            QVERIFY(!ui.hasText(QStringLiteral("汉语言文学1班")));
        }
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("学院_专业三"))));
        QStringList open = closed;
        open.last() = QStringLiteral("学院_专业三|san_jiantou_green");
        for (const QString& c : AcademyLeaderNewsStuInfoMainViewController::sampleClasses()) open << QStringLiteral("  ") + c;
        QCOMPARE(archiveRowNames(archive->tableView()).mid(0, 4), open.mid(0, 4));
        QCOMPARE(archive->arr_cell_kind().size(), archive->arr_data().size());
    }
};

SA_TEST_MAIN(TstBookingStatistics)
#include "tst_booking_statistics.moc"
