/*
 * Draws line charts with Qt Charts and paints a separate legend by hand. The chart's setters store
 * their input in one private struct and call rebuild(), which discards the series and axes and
 * makes new ones from the stored state. Getters such as yLabels() and gridLineValues() answer from
 * what the latest rebuild recorded. A legend wraps its titles once, when it is constructed, so one
 * made before a setSeries call keeps showing the earlier lines.
 */
#include "platform/ui/UILineChartView.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include <QLocale>
#include <QPainter>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <algorithm>
#include <cmath>

namespace {
// Text starts at this x. The mark is drawn to its left, with its line from x 1 to 15 and its dot
// centred at x 8.
constexpr int kLegendMarkWidth = 20;
const QColor kLegendText(128, 128, 128);   // white 0.5

QFont legendFont()
{
    QFont f = UIFont::systemFontOfSize(12);
    f.setBold(true);
    return f;
}

// Category labels must differ from each other: repeated (or empty) texts get invisible
// zero-width spaces appended.
QString uniqueLabel(const QString& text, int index) { return text + QString(index + 1, QChar(0x200B)); }

// A round maximum at or above `value` (1, 2 or 5 times a power of ten).
double niceCeiling(double value)
{
    // Written as a negated test so that NaN, for which every comparison is false, also ends here
    // along with zero and negatives; log10 gives no usable power for these.
    if (!(value > 0))
        return 1;
    // For 37 the magnitude is 10, the steps try 10 and 20, and 50 is returned. A value already
    // round, such as 20, stays as it is.
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * magnitude >= value)
            return step * magnitude;
    return 10 * magnitude;
}
} // namespace

// ---- legend ---------------------------------------------------------------------------------

UILineChartLegend::UILineChartLegend(const QList<UILineChartSeries>& series, int maxWidth, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const QFontMetrics fm(legendFont());
    // At least one letter wide, so a maxWidth smaller than the mark does not give a negative text
    // width. A maxWidth of 160 leaves 140 for text.
    const int textWidth = qMax(fm.horizontalAdvance(QLatin1Char('M')), maxWidth - kLegendMarkWidth);
    int widest = 0;
    for (const UILineChartSeries& s : series) {
        QString rest = s.title;
        bool first = true;
        // The body runs before the test so that an empty title still gets one line, and with it
        // its colour mark.
        do {
            // As many characters as fit on the line (titles are mostly Chinese: any break will do).
            int n = 1;
            // n starts at 1, so each pass takes at least one character even when that character is
            // wider than the line; otherwise rest would never get shorter.
            while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= textWidth)
                ++n;
            if (rest.isEmpty())
                n = 0;
            m_lines.append({rest.left(n), s.color, first});
            widest = qMax(widest, fm.horizontalAdvance(rest.left(n)));
            rest = rest.mid(n);
            first = false;
        } while (!rest.isEmpty());
    }
    // Shrinks to the text when it is narrower than maxWidth: a widest line of 60 with three lines
    // in all gives 80 by 45.
    resize(qMin(maxWidth, kLegendMarkWidth + widest), kLineHeight * int(m_lines.size()));
}

QStringList UILineChartLegend::lineTexts() const
{
    QStringList t;
    for (const Line& l : m_lines)
        t << l.text;
    return t;
}

// Works out the place of each line for both callers and paintEvent, so a change of layout here
// moves the painted text with it. Run i belongs to m_lines entry i, which paintEvent relies on.
QList<UIDrawnTextRun> UILineChartLegend::drawnTextRuns() const
{
    QList<UIDrawnTextRun> runs;
    for (int i = 0; i < m_lines.size(); ++i) {
        UIDrawnTextRun run;
        run.text = run.whole = m_lines.at(i).text;
        run.font = legendFont();
        run.rect = QRect(kLegendMarkWidth, i * kLineHeight, width() - kLegendMarkWidth, kLineHeight);
        run.flags = Qt::AlignLeft | Qt::AlignVCenter;
        run.clip = rect();
        run.ownSize = true;
        runs << run;
    }
    return runs;
}

void UILineChartLegend::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<UIDrawnTextRun> runs = drawnTextRuns();
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines.at(i);
        const UIDrawnTextRun& text = runs.at(i);
        if (l.first) {
            // QRect::center() rounds down to whole numbers: the first row covers y 0 to 14, so its
            // mark is at 7, and the second row's at 22.
            const double cy = text.rect.center().y();
            p.setPen(QPen(l.color, 1.5));
            p.drawLine(QPointF(1, cy), QPointF(kLegendMarkWidth - 5, cy));
            p.setBrush(l.color);
            p.drawEllipse(QPointF((kLegendMarkWidth - 4) / 2.0, cy), 2.5, 2.5);
        }
        p.setPen(kLegendText);
        p.setFont(text.font);
        p.drawText(text.rect, text.flags, text.text);
    }
}

// ---- chart ----------------------------------------------------------------------------------

struct UILineChartView::Private {
    // The view is a child of the widget and owns the chart, so neither is deleted by hand.
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    QCategoryAxis* x = nullptr;
    QCategoryAxis* y = nullptr;
    QStringList xLabels;
    // Empty means that rebuild() chooses the maximum from the data and the given labels.
    std::optional<double> yMax;
    QList<UILineChartYLabel> yGiven;   // labels of the screen's own, each at its value
    QStringList yShown;         // drawn now
    QList<double> gridValues;
    // The maximum in use, which rebuild() keeps finite and above 0.
    double rangeMax = 1;
    QColor grid = QColor(0xe5, 0xe5, 0xe5);
    QList<UILineChartSeries> series;
    // Finite points per series, in the order of series.
    QList<int> plotted;
};

UILineChartView::UILineChartView(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    resize(UIMetrics::kScreenWidth, 180);
    d->chart = new QChart();
    d->chart->legend()->hide();
    d->chart->setBackgroundVisible(false);
    d->chart->setBackgroundRoundness(0);
    d->chart->setMargins(QMargins(0, 4, 4, 0));
    d->chart->setAnimationOptions(QChart::NoAnimation);
    d->view = new QChartView(d->chart, this);
    d->view->setRenderHint(QPainter::Antialiasing);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setBackgroundBrush(Qt::NoBrush);
    d->view->setAttribute(Qt::WA_TranslucentBackground);
    d->view->viewport()->setAutoFillBackground(false);
    // Mouse events pass through to this widget and, when it ignores them, on to its parents, so a
    // scroll view around the chart still receives them.
    d->view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The resize above came before the view existed, and Qt holds back the resize event of a
    // hidden widget, so the view is given its size here.
    d->view->setGeometry(rect());
    rebuild();
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares it.
UILineChartView::~UILineChartView() = default;

void UILineChartView::setXLabels(const QStringList& labels)
{
    d->xLabels = labels;
    rebuild();
}

QStringList UILineChartView::xLabels() const { return d->xLabels; }

// Sets both values with a single rebuild, where setYMaximum followed by setYLabels would build the
// chart twice.
void UILineChartView::setYAxis(double maximum, const QList<UILineChartYLabel>& labels)
{
    d->yMax = maximum;
    d->yGiven = labels;
    rebuild();
}

void UILineChartView::setYMaximum(double maximum)
{
    d->yMax = maximum;
    rebuild();
}

void UILineChartView::clearYMaximum()
{
    d->yMax.reset();
    rebuild();
}

void UILineChartView::setYLabels(const QList<UILineChartYLabel>& labels)
{
    d->yGiven = labels;
    rebuild();
}

QList<UILineChartYLabel> UILineChartView::yLabelsGiven() const { return d->yGiven; }

QList<UILineChartYLabel> UILineChartView::numberLabels(const QList<double>& values)
{
    QList<UILineChartYLabel> labels;
    for (double v : values)
        labels.append({v, QString::number(v, 'g', QLocale::FloatingPointShortest)});
    return labels;
}

std::optional<double> UILineChartView::yMaximum() const { return d->yMax; }

void UILineChartView::setGridLineColor(const QColor& color)
{
    d->grid = color;
    rebuild();
}

QColor UILineChartView::gridLineColor() const { return d->grid; }

void UILineChartView::setSeries(const QList<UILineChartSeries>& series)
{
    d->series = series;
    rebuild();
}

QList<UILineChartSeries> UILineChartView::series() const { return d->series; }
QStringList UILineChartView::yLabels() const { return d->yShown; }
QList<double> UILineChartView::gridLineValues() const { return d->gridValues; }
double UILineChartView::yRangeMaximum() const { return d->rangeMax; }
// An index outside the series answers 0.
int UILineChartView::plottedPointCount(int seriesIndex) const { return d->plotted.value(seriesIndex, 0); }

UILineChartLegend* UILineChartView::makeLegend(int maxWidth) const
{
    return new UILineChartLegend(d->series, maxWidth);
}

QImage UILineChartView::renderImage()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, and the chart paints no background over it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    render(&p);
    return image;
}

void UILineChartView::resizeEvent(QResizeEvent*) { d->view->setGeometry(rect()); }

void UILineChartView::rebuild()
{
    QChart* chart = d->chart;
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        // removeAxis hands ownership back to the caller, so each axis must be deleted here or
        // every rebuild would leak two. removeAllSeries deletes its series itself.
        chart->removeAxis(axis);
        delete axis;
    }

    // x: one category per point or label, whichever is more; the points sit on the labels.
    int count = int(d->xLabels.size());
    for (const UILineChartSeries& s : std::as_const(d->series))
        count = qMax(count, int(s.values.size()));
    auto* x = new QCategoryAxis();
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The first category ends at 0, so the axis has to start below that for it to have any width.
    x->setStartValue(-1);
    // Three labels and five values give five categories, the last two with no visible text. The
    // padding matters because QCategoryAxis ignores a label it already holds.
    for (int i = 0; i < count; ++i)
        x->append(uniqueLabel(d->xLabels.value(i), i), i);
    // Leaves half a category free at each side: three points give -0.5 to 2.5. With no points the
    // range is still -0.5 to 0.5, not empty.
    x->setRange(-0.5, qMax(0, count - 1) + 0.5);
    x->setGridLineVisible(false);
    x->setLabelsFont(UIFont::systemFontOfSize(10));
    x->setLabelsColor(QColor(0x66, 0x66, 0x66));
    x->setLinePenColor(QColor(0x99, 0x99, 0x99));

    // y: from 0 to the given maximum, or a round maximum of the data (and of the labels given);
    // the labels given stand at their values, or five equal steps of the range are labelled.
    double maximum = 0;
    if (d->yMax) {
        maximum = *d->yMax;
    } else {
        // Starting at 0 means negative values never lower the range. Data of 3, 12 and 7 gives 20;
        // a given label at 30 raises that to 50.
        double top = 0;
        for (const UILineChartSeries& s : std::as_const(d->series))
            for (double v : s.values)
                if (std::isfinite(v))
                    top = qMax(top, v);
        for (const UILineChartYLabel& l : std::as_const(d->yGiven))
            if (std::isfinite(l.value))
                top = qMax(top, l.value);
        maximum = niceCeiling(top);
    }
    const double rangeMax = maximum > 0 && std::isfinite(maximum) ? maximum : 1;
    // A copy, so that the default labels and the sort leave yGiven as the caller set it.
    QList<UILineChartYLabel> labels = d->yGiven;
    if (labels.isEmpty()) {
        // Five steps need six labels: a range of 20 gives 0, 4, 8, 12, 16 and 20.
        for (int i = 0; i <= 5; ++i)
            labels.append({rangeMax * i / 5.0, QString::number(rangeMax * i / 5.0, 'g', 6)});
    }
    // The loop below keeps the first label at each value, and a stable sort makes that the one
    // given first.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const UILineChartYLabel& a, const UILineChartYLabel& b) { return a.value < b.value; });
    auto* y = new QCategoryAxis();
    y->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    y->setStartValue(-1);
    d->yShown.clear();
    d->gridValues.clear();
    for (int i = 0; i < labels.size(); ++i) {
        const UILineChartYLabel& label = labels.at(i);
        // Only labels within the range, at rising values (one label per value), can stand.
        if (!std::isfinite(label.value) || label.value < 0 || label.value > rangeMax)
            continue;
        // QCategoryAxis takes a category only when its end value is above the last one's.
        if (!d->gridValues.isEmpty() && label.value <= d->gridValues.last())
            continue;
        y->append(uniqueLabel(label.text, i), label.value);
        // Keeps the text without its padding. Both lists grow together, so entry i of one matches
        // entry i of the other.
        d->yShown << label.text;
        d->gridValues << label.value;
    }
    y->setRange(0, rangeMax);
    y->setGridLineColor(d->grid);
    y->setGridLineVisible(true);
    y->setLabelsFont(UIFont::systemFontOfSize(10));
    y->setLabelsColor(QColor(0x66, 0x66, 0x66));
    y->setLinePenColor(QColor(0x99, 0x99, 0x99));
    d->rangeMax = rangeMax;

    // The axes must belong to the chart before a series can attach to them, and a series must be
    // added before it attaches, as the loop below does.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    d->x = x;
    d->y = y;

    d->plotted.clear();
    for (const UILineChartSeries& s : std::as_const(d->series)) {
        auto* line = new QLineSeries();
        line->setName(s.title);
        QPen pen(s.color, 1.5);
        line->setPen(pen);
        line->setColor(s.color);
        line->setPointsVisible(true);
        line->setMarkerSize(5);
        int plotted = 0;
        for (int i = 0; i < s.values.size(); ++i) {
            if (!std::isfinite(s.values.at(i)))
                continue;   // an unreadable value leaves its point out
            // x is the index in values, not the number plotted, so later points stay on their
            // labels. 3, NaN, 7 gives points at x 0 and 2, joined by a straight line.
            line->append(i, s.values.at(i));
            ++plotted;
        }
        d->plotted << plotted;
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
}

#include "moc_UILineChartView.cpp"
