/*
 * Shows booking counts by hour as one line-chart card per date, in a table that loads once. The
 * first showEvent runs build(), which makes the table and calls request(); the template in the
 * header stores the days that fetchDays delivers, and the table then shows their cards or the
 * empty text. For each row makeCell hands the day to a card's setData, which fills the texts and
 * the chart, takes the y axis from BookingChartRules and rebuilds the legend, which lays the card
 * out again.
 */
#include "enrollment/staff/BookingStatisticView.h"
#include "foundation/ui/ViewUtil.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UILineChartView.h"
#include "platform/ui/UIScrollView.h"

#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

namespace BookingChartRules {
namespace {
// Rounds n / 4 up for counts of 0 or more: 5 gives 8 / 4 = 2, 4 gives 1 and 0 gives 0.
qint64 quarterUp(qint64 n) { return (n + 3) / 4; }
} // namespace

YAxis registrationAxis(qint64 largest)
{
    // A largest count of 10 gives s = 3, so the axis ends at 12 with the labels 0, 3, 6 and 9. The
    // end is a multiple of 4 at or above the count, so no point lies beyond it.
    if (largest >= 4) {
        const qint64 s = quarterUp(largest);
        return {double(4 * s), {0.0, double(s), double(2 * s), double(3 * s)}};
    }
    return {std::nullopt, {0, 1, 2, 3}};
}

YAxis stationAxis(qint64 largest)
{
    const qint64 c = std::max<qint64>(1, quarterUp(largest));
    return {double(4 * c), {0.0, double(c), double(2 * c), double(3 * c)}};
}

int registrationSpliterTop(int sumBottom) { return sumBottom + 5; }

int stationSpliterTop(int pointCount, int sumBottom, int legendBottom)
{
    return pointCount < 3 ? sumBottom + 8 : legendBottom + 5;
}

// The palette's flat colours in the chart's own order.
const QList<QColor>& flatColorArray()
{
    // Built at the first call and shared afterwards. The palette must hold at least nine colours,
    // since the indexes run to 8.
    static const QList<QColor> colours = [] {
        QList<QColor> out;
        for (int i : {0, 2, 8, 1, 3, 4, 5, 6, 7}) out << Palette::flatColours().at(i);
        return out;
    }();
    return colours;
}

QColor lineColor(int index)
{
    const QList<QColor>& colours = flatColorArray();
    // The double remainder keeps a negative index in range as well: with nine colours, 10 gives 1
    // and -1 gives 8. The colour is a copy, so the alpha set below leaves the shared list as it
    // is.
    QColor c(colours.at(((index % colours.size()) + colours.size()) % colours.size()));
    c.setAlphaF(0.7f);
    return c;
}
} // namespace BookingChartRules

namespace {
constexpr int kDateLeft = 18;
constexpr int kDateTop = 8;
constexpr int kDateMaxHeight = 15;
constexpr int kSumGap = 2;
constexpr int kChartGap = 5;

// The white card: corner radius 4, its content clipped to it.
class CardView : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::panel());
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    // Children paint over their parent, so the rounded brush alone would leave square corners
    // where they cover it. The mask cuts those off and has to be made again for each size.
    void resizeEvent(QResizeEvent*) override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

QList<UILineChartYLabel> labelsOf(const QList<double>& values)
{
    QList<UILineChartYLabel> labels;
    for (double v : values) labels << UILineChartYLabel{v, QString::number(qint64(v))};
    return labels;
}

void applyAxis(UILineChartView* chart, const BookingChartRules::YAxis& axis)
{
    if (axis.maximum) {
        chart->setYAxis(*axis.maximum, labelsOf(axis.labels));
    } else {
        // The labels stay; a maximum fixed for an earlier date goes.
        chart->setYLabels(labelsOf(axis.labels));
        chart->clearYMaximum();
    }
}
} // namespace

// ---- the card ----------------------------------------------------------------------------------

BookingChartCell::BookingChartCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::background());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setSeparator(false, Qt::transparent, 0);
    whiteBkg = new CardView(contentView());
    whiteBkg->show();
    dateLabel = ViewUtil::label(whiteBkg, Palette::kFontDetail, Palette::theme());
    sumInfoLabel = ViewUtil::label(whiteBkg, Palette::kFontDetail, Palette::theme());
    spliter = ViewUtil::panel(whiteBkg, Palette::theme());
    spliter->show();
    scrollBkgView = new UIScrollView(whiteBkg);
    scrollBkgView->setBackgroundColor(Palette::panel());
    scrollBkgView->setShowsHorizontalScrollIndicator(false);
    scrollBkgView->setShowsVerticalScrollIndicator(false);
    scrollBkgView->setAlwaysBounceVertical(false);
    scrollBkgView->show();
    // Keep the chart last: layoutSubviews takes a non-null lineChart as the sign that the other
    // views exist.
    lineChart = new UILineChartView(scrollBkgView->contentView());
    lineChart->setGridLineColor(Palette::chartGrid());
    lineChart->show();
}

int BookingChartCell::dateHeight() const { return std::min(kDateMaxHeight, dateLabel->sizeThatFits(0).height()); }
int BookingChartCell::sumHeight() const { return sumInfoLabel->sizeThatFits(0).height(); }

// Stacks the card from top to bottom, each piece placed from the end of the one above.
// QRect::bottom() is top + height - 1, hence the + 1 wherever the next free row is needed.
void BookingChartCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!lineChart) return;   // not built yet
    // The card fills the row whatever the content view's pending size.
    const int w = width();
    whiteBkg->setGeometry(0, kCardInset, w, std::max(0, height() - 2 * kCardInset));
    const int cardWidth = whiteBkg->width();
    // The date stops short of the legend's column: a card 375 wide leaves it 375 - 18 - 10 - 160 =
    // 187.
    dateLabel->setGeometry(kDateLeft, kDateTop, std::max(0, cardWidth - kDateLeft - kLegendRight - kLegendWidth), dateHeight());
    sumInfoLabel->setGeometry(kDateLeft, dateLabel->geometry().bottom() + 1 + kSumGap,
                              std::max(0, cardWidth - kDateLeft - kLegendRight), sumHeight());
    int legendBottom = kDateTop;
    if (legend) {
        legend->move(cardWidth - kLegendRight - legend->width(), kDateTop);
        legendBottom = legend->geometry().bottom() + 1;
    }
    const int rule = spliterTop(sumInfoLabel->geometry().bottom() + 1, legendBottom);
    spliter->setGeometry(0, rule, cardWidth, 1);   // half a point, drawn as the thinnest line
    const int chartTop = rule + 1 + kChartGap;
    scrollBkgView->setGeometry(0, chartTop, w, kChartHeight);
    // As high as the area (the content view clips to the content size), so it scrolls sideways only.
    scrollBkgView->setContentSize(QSizeF(2.0 * w, kChartHeight));
    lineChart->setGeometry(0, 0, std::max(0, 2 * w - 10), kChartHeight);
}

// Repeats the sums of layoutSubviews without placing anything, so a change to one belongs in the
// other too. With both texts 15 high the total ends at 8 + 15 + 2 + 15 = 40, the registration rule
// is at 45 and the row is 5 + 45 + 1 + 5 + 180 + 5 = 241 high.
int BookingChartCell::heightForWidth(int) const
{
    const int sumBottom = kDateTop + dateHeight() + kSumGap + sumHeight();
    const int legendBottom = kDateTop + (legend ? legend->height() : 0);
    const int rule = spliterTop(sumBottom, legendBottom);
    return kCardInset + rule + 1 + kChartGap + kChartHeight + kCardInset;
}

void BookingChartCell::showDate(const QString& date, qint64 total)
{
    dateLabel->setText(date);
    sumInfoLabel->setText(QStringLiteral("共%1人预约").arg(total));
}

// Both setData methods call this after setSeries, so the legend is made while the chart holds the
// new date's lines. The layout at the end is needed because the legend's height can move the rule.
void BookingChartCell::rebuildLegend()
{
    if (legend) {
        // deleteLater() leaves the old legend alive until control is back in the event loop, so it
        // is hidden at once to keep it from showing beside the new one.
        legend->hide();
        legend->deleteLater();
    }
    legend = lineChart->makeLegend(kLegendWidth);
    legend->setParent(whiteBkg);
    legend->show();
    layoutSubviews();
}

void EnrollStatisticChartCell::setData(const StdRegTime& day)
{
    m_day = day;
    showDate(day.excpRegDate, day.stdCnt);
    // A day without an hour list gives an empty line: largest stays 0 and the axis takes the
    // labels 0 to 3.
    const QList<HourStatistic> hours = day.hourList.value_or(QList<HourStatistic>{});
    QStringList x;
    QList<double> values;
    qint64 largest = 0;
    for (const HourStatistic& h : hours) {
        x << QString::number(h.hour);
        values << double(h.stdCnt);
        largest = std::max(largest, h.stdCnt);
    }
    lineChart->setXLabels(x);
    applyAxis(lineChart, BookingChartRules::registrationAxis(largest));
    lineChart->setSeries({{QStringLiteral("报到预约"), BookingChartRules::lineColor(0), values}});
    rebuildLegend();
}

int EnrollStatisticChartCell::spliterTop(int sumBottom, int) const
{
    return BookingChartRules::registrationSpliterTop(sumBottom);
}

void StationStatisticChartCell::setData(const StdArrTime& day)
{
    // Stored first, because the layout that rebuildLegend() starts asks spliterTop(), which counts
    // the points in m_day.
    m_day = day;
    showDate(day.arrDate, day.stdCnt);
    const QList<ArrAddr> points = day.arrAddrList.value_or(QList<ArrAddr>{});
    QStringList x;
    if (!points.isEmpty()) {
        for (const HourStatistic& h : points.first().hourList.value_or(QList<HourStatistic>{})) x << QString::number(h.hour);
    }
    qint64 largest = 0;
    QList<UILineChartSeries> lines;
    for (int j = 0; j < points.size(); ++j) {
        const QList<HourStatistic> hours = points.at(j).hourList.value_or(QList<HourStatistic>{});
        for (const HourStatistic& h : hours) largest = std::max(largest, h.stdCnt);
        // Read by position of the first point's hours; a shorter list is drawn only over the
        // positions it has.
        QList<double> values;
        // With hours 8, 9 and 10 at the first point and two counts at this one, the values are
        // those two and then NaN, which keeps every line as long as the x labels.
        for (int k = 0; k < x.size(); ++k) values << (k < hours.size() ? double(hours.at(k).stdCnt) : std::nan(""));
        lines << UILineChartSeries{points.at(j).recvAddressName, BookingChartRules::lineColor(j), values};
    }
    lineChart->setXLabels(x);
    applyAxis(lineChart, BookingChartRules::stationAxis(largest));
    lineChart->setSeries(lines);
    rebuildLegend();
}

int StationStatisticChartCell::spliterTop(int sumBottom, int legendBottom) const
{
    // With the total ending at 40 and the legend at 60, two points put the rule at 48 and three
    // put it at 65.
    return BookingChartRules::stationSpliterTop(int(m_day.arrAddrList.value_or(QList<ArrAddr>{}).size()), sumBottom,
                                                legendBottom);
}

// ---- the page ----------------------------------------------------------------------------------

BookingStatisticView::BookingStatisticView(const LoadName& loadName, QWidget* parent)
    : QWidget(parent), m_loadName(loadName)
{
    ViewUtil::setBackgroundColor(this, Palette::background());
}

BookingStatisticView::~BookingStatisticView() = default;

void BookingStatisticView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_built) return;
    // Set before build(), so a later show event does not build again. The opener's fields,
    // viewController among them, must be in place by now: a page first shown without a screen asks
    // nothing and gets no second try.
    m_built = true;
    build();
}

void BookingStatisticView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tableView) m_tableView->setGeometry(rect());
    if (m_header && m_header->width() != width()) {
        m_header->resize(width(), kHeaderHeight);
        m_tableView->setTableHeaderView(m_header);
    }
    if (m_empty && m_empty->width() != width()) {
        m_empty->resize(width(), kHeaderHeight);
        m_tableView->setTableFooterView(m_empty);
    }
}

void BookingStatisticView::build()
{
    m_curUserId = AppSessionValues::getInstance().curUserId();
    m_schoolId = AppSessionValues::getInstance().schoolId();

    // A line of the page across its width: the header, and the empty text beneath it.
    m_header = ViewUtil::label(nullptr, Palette::kFontBody, Palette::textLight(), title,
                               {.alignment = Qt::AlignCenter, .background = Palette::background(), .size = {width(), kHeaderHeight}});

    m_tableView = new UITableView(UITableViewStyle::Grouped, this);
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setEstimatedRowHeight(kEstimatedRowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setTableHeaderView(m_header);
    m_tableView->setGeometry(rect());
    m_tableView->show();

    // The page's load, over the page, for the screen that shows it, named by the page: a
    // failure shows its text whatever became of the overlay, once the screen is on top, and
    // over the screen when the user has switched to the other page meanwhile. No screen set,
    // nothing asked.
    if (!viewController) return;
    QPointer<BookingStatisticView> self(this);
    const ScreenLoad load(*viewController, m_loadName, ScreenLoad::Overlay::Own, this);
    const ScreenLoad::Failure failed = load.toast([self] {
        if (self) emit self->loaded(false);
    });
    request(load.done([self] {
                if (!self) return;
                // request() has stored the days before this runs, so the reload and the row count
                // both see the new list.
                self->m_tableView->reloadData();
                self->showEmptyText(self->numberOfRowsInSection(self->m_tableView, 0) == 0);
                emit self->loaded(true);
            }),
            [failed](const QString& message) { failed(0, message); });
}

// A range without bookings says so under the header rather than leaving a bare page.
void BookingStatisticView::showEmptyText(bool empty)
{
    if (!empty) {
        m_tableView->setTableFooterView(nullptr);
        // Clearing the pointer makes emptyLabel() null again and stops resizeEvent from setting
        // the label as the footer.
        m_empty = nullptr;
        return;
    }
    if (!m_empty)
        m_empty = ViewUtil::label(nullptr, Palette::kFontBody, Palette::textLight(), kEmptyText,
                                  {.alignment = Qt::AlignCenter, .background = Palette::background(), .size = {width(), kHeaderHeight}});
    m_tableView->setTableFooterView(m_empty);
}

UITableViewCell* BookingStatisticView::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    return makeCell(tableView, indexPath);
}

// A reply that lacks the list counts as an empty one, so it ends in the empty text and
// loaded(true), not in the failure path.
void StationStatisticView::fetchDays(DaysSuccess ok, Failure failed)
{
    WelcomeNewsHttpTool::getStdArrTimeSum(
        curUserId(), schoolId(), academyId,
        [ok](const GetStdArrTimeSumResult& result) { ok(result.stdArrTimeSum.value_or(QList<StdArrTime>{})); },
        std::move(failed));
}

void EnrollStatisticView::fetchDays(DaysSuccess ok, Failure failed)
{
    WelcomeNewsHttpTool::getStdExcpRegTimeSum(
        curUserId(), schoolId(), academyId,
        [ok](const GetStdExcpRegTimeSumResult& result) { ok(result.stdExcpRegTimeSum.value_or(QList<StdRegTime>{})); },
        std::move(failed));
}

#include "moc_BookingStatisticView.cpp"
