// The line chart: the axis model the statistics screens compute (labels, fixed or chosen
// maximum, grid lines in their colour), the legend and data that is not as it should be.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UILineChartView.h"
#include "platform/ui/UIWindow.h"
#include <QTest>
#include <QSignalSpy>
#include <cmath>
#include <limits>

namespace {
const QColor kOrange = QColor::fromRgbF(1, 0.5, 0);

// Rows of the image in which most pixels are of the colour's hue (lines are drawn smoothed, so
// lighter or darker): the horizontal lines drawn in it.
// The middle row of each horizontal line of the colour's hue, from the top.
QList<int> horizontalLineRows(const QImage& chart, const QColor& color)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, chart);
    QList<int> rows;
    int start = -1;
    for (int y = 0; y <= image.height(); ++y) {
        int hits = 0;
        for (int x = 0; y < image.height() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() > 60 && qAbs(c.hsvHue() - color.hsvHue()) < 12)
                ++hits;
        }
        const bool line = y < image.height() && hits > image.width() / 3;
        if (line && start < 0)
            start = y;
        if (!line && start >= 0) {
            rows << (start + y - 1) / 2;
            start = -1;
        }
    }
    return rows;
}

int horizontalLinesIn(const QImage& chart, const QColor& color)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, chart);
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.height(); ++y) {
        int hits = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.hsvSaturation() > 60 && qAbs(c.hsvHue() - color.hsvHue()) < 12)
                ++hits;
        }
        const bool line = hits > image.width() / 3;
        if (line && !inLine)
            ++lines;
        inLine = line;
    }
    return lines;
}
} // namespace

class TstUiLineChart : public QObject {
    Q_OBJECT
private slots:
    // Labels at the given values with a grid line at each; a reused chart clears its fixed
    // maximum and chooses a round one from the data again.
    void axisModel()
    {
        UILineChartView chart;
        chart.resize(2 * 375 - 10, 180);
        chart.setGridLineColor(kOrange);
        chart.setXLabels({"8:00", "9:00", "10:00", "11:00", "12:00"});
        chart.setYAxis(30, UILineChartView::numberLabels({0, 10, 20, 30}));
        chart.setSeries({{"报到预约", QColor(0, 187, 156, 220), {3, 12, 7, 25, 18}}});
        QCOMPARE(chart.yLabels(), QStringList({"0", "10", "20", "30"}));
        QCOMPARE(chart.gridLineValues(), QList<double>({0, 10, 20, 30}));
        QCOMPARE(chart.yRangeMaximum(), 30.0);
        QCOMPARE(chart.plottedPointCount(0), 5);
        // The grid lines above the x axis are drawn in the grid colour.
        QVERIFY(horizontalLinesIn(chart.renderImage(), kOrange) >= 3);

        chart.setSeries({{"报到预约", QColor(0, 187, 156, 220), {3, 47, 7}}});
        chart.clearYMaximum();
        QVERIFY(!chart.yMaximum());
        QCOMPARE(chart.yRangeMaximum(), 50.0);
        // The labels given stay where they stand; without any the chart labels its own steps.
        QCOMPARE(chart.yLabels(), QStringList({"0", "10", "20", "30"}));
        QCOMPARE(chart.gridLineValues(), QList<double>({0, 10, 20, 30}));
        chart.setYLabels({});
        QCOMPARE(chart.yLabels(), QStringList({"0", "10", "20", "30", "40", "50"}));
        QCOMPARE(chart.gridLineValues().last(), 50.0);
        QVERIFY(horizontalLinesIn(chart.renderImage(), kOrange) >= 4);   // the top one may lie on the frame
    }

    // Each label stands at its own value, whatever the maximum: an axis to 4c labelled 0, c,
    // 2c, 3c (as the enrollment statistics draw it) puts a value of 3c on the grid line of "3c".
    void labelsStandAtTheirValues_data()
    {
        QTest::addColumn<double>("step");
        QTest::newRow("c = 2") << 2.0;
        QTest::newRow("c = 3") << 3.0;
        QTest::newRow("c = 1") << 1.0;
    }
    void labelsStandAtTheirValues()
    {
        QFETCH(double, step);
        const QColor blue(0, 60, 235);
        UILineChartView chart;
        chart.resize(300, 200);
        chart.setGridLineColor(kOrange);
        chart.setXLabels({"8时", "9时", "10时"});
        chart.setYAxis(4 * step, UILineChartView::numberLabels({0, step, 2 * step, 3 * step}));
        QCOMPARE(chart.gridLineValues(), QList<double>({0, step, 2 * step, 3 * step}));
        QCOMPARE(chart.yRangeMaximum(), 4 * step);
        // The grid alone, then a flat line at 3c, the top label's value (drawn over its grid line).
        const QImage image = chart.renderImage();
        const QList<int> grid = horizontalLineRows(image, kOrange);
        chart.setSeries({{"人数", blue, {3 * step, 3 * step, 3 * step}}});
        const QList<int> line = horizontalLineRows(chart.renderImage(), blue);
        QVERIFY2(grid.size() >= 3, qPrintable(QString::number(grid.size())));
        QCOMPARE(line.size(), 1);
        // The line at 3c lies on a grid line: the one of "3c".
        int nearest = image.height();
        for (int row : grid)
            nearest = qMin(nearest, qAbs(row - line.first()));
        QVERIFY2(nearest <= 2, qPrintable(QStringLiteral("line at %1, nearest grid line %2 away").arg(line.first()).arg(nearest)));
        // Keeping the labels when the maximum goes back to the chart's choice.
        chart.clearYMaximum();
        QCOMPARE(chart.yLabels().last(), QString::number(3 * step));
        QCOMPARE(chart.gridLineValues().last(), 3 * step);
    }

    // Entries stacked, 15 points per line, never wider than asked: a long title wraps.
    void legendWraps()
    {
        UILineChartView chart;
        chart.setSeries({{"东门接待点", Qt::red, {1, 2}},
                         {"火车站接待点与长途汽车站接待点（新生报到专线）", Qt::blue, {2, 1}}});
        std::unique_ptr<UILineChartLegend> legend(chart.makeLegend(160));
        QVERIFY(legend->width() <= 160);
        QVERIFY(legend->lineCount() >= 3);
        QCOMPARE(legend->height(), 15 * legend->lineCount());
        const QStringList lines = legend->lineTexts();
        QCOMPARE(lines.first(), QStringLiteral("东门接待点"));
        QCOMPARE(lines.mid(1).join(QString()), QStringLiteral("火车站接待点与长途汽车站接待点（新生报到专线）"));
        std::unique_ptr<UILineChartLegend> narrow(chart.makeLegend(60));
        QVERIFY(narrow->width() <= 60);
        QVERIFY(narrow->lineCount() > legend->lineCount());
    }

    void badData_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("maximum");   // < 0: chosen by the chart
        QTest::addColumn<int>("plotted");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("empty series") << QStringList{"1日", "2日"} << QList<double>{} << 10.0 << 0;
        QTest::newRow("NaN left out") << QStringList{"1日", "2日", "3日"} << QList<double>{1, nan, 3} << -1.0 << 2;
        QTest::newRow("fewer labels than points") << QStringList{"1日"} << QList<double>{1, 2, 3, 4} << 5.0 << 4;
        QTest::newRow("maximum of 0") << QStringList{"1日", "2日"} << QList<double>{0, 0} << 0.0 << 2;
        QTest::newRow("all NaN, chosen range") << QStringList{} << QList<double>{nan, nan} << -1.0 << 0;
    }
    void badData()
    {
        QFETCH(QStringList, labels);
        QFETCH(QList<double>, values);
        QFETCH(double, maximum);
        QFETCH(int, plotted);
        UILineChartView chart;
        chart.resize(300, 180);
        chart.setXLabels(labels);
        if (maximum >= 0)
            chart.setYAxis(maximum, UILineChartView::numberLabels({0, 1, 2}));
        chart.setSeries({{"人数", Qt::darkGreen, values}});
        QCOMPARE(chart.plottedPointCount(0), plotted);
        QVERIFY(chart.yRangeMaximum() > 0);
        QVERIFY(!chart.renderImage().isNull());
    }

    // A test screen with a chart wider than the screen and its legend.
    void screenshot()
    {
        UIWindow window;
        auto* screen = new QWidget(&window);
        screen->setGeometry(0, 0, 375, 667);
        screen->setStyleSheet("background: white");
        auto* chart = new UILineChartView(screen);
        chart->setGeometry(5, 120, 365, 180);
        chart->setGridLineColor(kOrange);
        chart->setXLabels({"8时", "9时", "10时", "11时", "12时", "13时", "14时"});
        chart->setYAxis(40, UILineChartView::numberLabels({0, 10, 20, 30, 40}));
        chart->setSeries({{"东门接待点", QColor(0, 187, 156, 220), {3, 12, 7, 25, 18, 30, 22}},
                          {"火车站接待点", QColor(235, 79, 56, 200), {8, 5, 16, 11, 27, 14, 9}}});
        UILineChartLegend* legend = chart->makeLegend(160);
        legend->setParent(screen);
        legend->move(375 - 10 - legend->width(), 90);
        window.show();
        ScreenDriver ui(&window);
        ui.screenshot("kit_line_chart");
        QVERIFY(legend->isVisible());
        QCOMPARE(legend->height(), 30);
    }
};

SA_TEST_MAIN(TstUiLineChart)
#include "tst_ui_line_chart.moc"
