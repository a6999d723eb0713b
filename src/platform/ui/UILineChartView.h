#pragma once
// A line chart for the statistics screens, drawn by Qt Charts (kept out of this header):
// x category labels from texts, y from 0 to a given maximum (or a range the chart chooses) with
// labels that each stand at their own value (or labels the chart chooses), horizontal grid lines
// at the y labels, one or more lines with circle points. Any size; screens put it inside a horizontal scroll view when it is wider than them.
//
//   auto* chart = new UILineChartView(scroll->contentView());
//   chart->resize(2 * w - 10, 180);
//   chart->setGridLineColor(QColor::fromRgbF(1, 0.5, 0));
//   chart->setXLabels({"8:00", "9:00", "10:00"});
//   chart->setYAxis(40, UILineChartView::numberLabels({0, 10, 20, 30}));   // "30" stands at 30
//   chart->clearYMaximum();                              // the range chosen by the chart, same labels
//   chart->setSeries({{"报到预约", QColor(0, 187, 156, 200), {3, 12, 7}}});
//   QWidget* legend = chart->makeLegend(160);           // a new view, owned by the caller
//
// Bad data draws without harm: a NaN value leaves its point out, missing x labels are blank,
// a maximum of 0 or less draws an empty range of height 1.
#include "platform/ui/UIDrawnText.h"
#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

// A y label: its text stands at its value, with a grid line there.
struct UILineChartYLabel {
    double value = 0;
    QString text;
    bool operator==(const UILineChartYLabel&) const = default;
};

struct UILineChartSeries {
    QString title;
    QColor color;
    QList<double> values;   // one per x label
};

// The legend a chart makes: one entry per line (its colour and title), stacked, in bold 12-point
// grey, 15 points per text line; titles wider than the legend wrap onto further lines.
class UILineChartLegend : public QWidget, public UIDrawnTextSource {
    Q_OBJECT
public:
    UILineChartLegend(const QList<UILineChartSeries>& series, int maxWidth, QWidget* parent = nullptr);
    static constexpr int kLineHeight = 15;
    int lineCount() const { return int(m_lines.size()); }
    // The text of each drawn line (a wrapped title gives several).
    QStringList lineTexts() const;
    // Each drawn line as paintEvent draws it.
    QList<UIDrawnTextRun> drawnTextRuns() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Line {
        QString text;
        QColor color;
        bool first;   // the first line of an entry carries its colour mark
    };
    QList<Line> m_lines;
};

class UILineChartView : public QWidget {
    Q_OBJECT
public:
    explicit UILineChartView(QWidget* parent = nullptr);
    ~UILineChartView() override;

    void setXLabels(const QStringList& labels);
    QStringList xLabels() const;
    // y from 0 to `maximum`, each label at its own value: the maximum does not depend on the
    // labels (an axis to 8 may be labelled 0, 2, 4, 6). Labels outside the range are not drawn.
    void setYAxis(double maximum, const QList<UILineChartYLabel>& labels);
    void setYMaximum(double maximum);
    // The chart chooses the range from the data again; the labels stay where they stand.
    void clearYMaximum();
    std::optional<double> yMaximum() const;
    // Labels of one's own; an empty list lets the chart choose five equal steps of the range.
    void setYLabels(const QList<UILineChartYLabel>& labels);
    QList<UILineChartYLabel> yLabelsGiven() const;
    // Labels whose texts are their values ("0", "2.5", ...).
    static QList<UILineChartYLabel> numberLabels(const QList<double>& values);
    void setGridLineColor(const QColor& color);
    QColor gridLineColor() const;
    void setSeries(const QList<UILineChartSeries>& series);
    QList<UILineChartSeries> series() const;

    // What is drawn now (tests and screenshots).
    QStringList yLabels() const;
    QList<double> gridLineValues() const;   // the y of each horizontal grid line
    double yRangeMaximum() const;
    int plottedPointCount(int seriesIndex) const;
    // A new legend of the lines, at most `maxWidth` points wide.
    UILineChartLegend* makeLegend(int maxWidth = 160) const;
    // The chart drawn into an image (works offscreen).
    QImage renderImage();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    struct Private;
    void rebuild();
    std::unique_ptr<Private> d;
};
