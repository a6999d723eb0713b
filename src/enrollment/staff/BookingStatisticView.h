#pragma once
// The two pages of the booking statistics ("信息统计"), one implementation for both:
//   - StationStatisticView, "接站统计": per arrival date a card with one line per reception point;
//   - EnrollStatisticView, "报到统计": per registration date a card with one line "报到预约".
// A page is a header line (the title, 48 high) over a grouped table of date cards. It reads the
// user and school ids from the session values and sends its one request the first time it is
// shown (the registration page is hidden at first, so it loads when its tab is first chosen);
// it never reloads. A failure shows the failure toast and leaves the table empty; a reply without
// days shows "没有获取到数据" under the header; a reply that comes after the page has gone is dropped.
//
// A date card (BookingChartCell) is a white card with the date, "共%@人预约" with the server's
// total, a legend rebuilt for every date, a rule and a chart area one screen wide that scrolls
// sideways over a chart twice the width less 10. A reused card keeps nothing of its earlier date.
#include "enrollment/staff/RegStatisticsRecords.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "foundation/ui/ScreenLoad.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class UILabel;
class UILineChartLegend;
class UILineChartView;
class UIScrollView;
class UIViewController;

// The y axis and rule placements of the cards, pure so that they can be read and tested alone.
namespace BookingChartRules {
struct YAxis {
    std::optional<double> maximum;   // absent: the chart chooses the range
    QList<double> labels;            // the values of the y labels, "%ld" each
    bool operator==(const YAxis&) const = default;
};
// Registration: c is the largest hourly count. From 4 on: s = ⌈c/4⌉, a fixed maximum 4s and the
// labels 0, s, 2s, 3s; below it the labels 0 to 3 and no fixed maximum.
YAxis registrationAxis(qint64 largest);
// Pick-up: m is the largest count over every point. c = ⌈m/4⌉, the axis 0 to 4c, the labels
// 0, c, 2c, 3c. A date whose counts are all 0 is drawn as c = 1 (an axis of 0 to 0 shows nothing).
YAxis stationAxis(qint64 largest);
// The rule's top on the card. Registration: 5 under the total. Pick-up: 8 under the total for
// fewer than three points, else 5 under the legend.
int registrationSpliterTop(int sumBottom);
int stationSpliterTop(int pointCount, int sumBottom, int legendBottom);
// The nine line colours of the pick-up card; line j takes colour j mod 9.
const QList<QColor>& flatColorArray();
QColor lineColor(int index);
} // namespace BookingChartRules

// One date card; the members fill it from their record.
class BookingChartCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kCardInset = 5;
    static constexpr int kChartHeight = 180;
    static constexpr int kLegendWidth = 160;
    static constexpr int kLegendRight = 10;

    explicit BookingChartCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

    QWidget* whiteBkg = nullptr;
    UILabel* dateLabel = nullptr;
    UILabel* sumInfoLabel = nullptr;
    QPointer<UILineChartLegend> legend;
    QWidget* spliter = nullptr;
    UIScrollView* scrollBkgView = nullptr;
    UILineChartView* lineChart = nullptr;

protected:
    // The texts, the chart and a new legend of one date.
    void showDate(const QString& date, qint64 total);
    void rebuildLegend();
    // The rule's top on the card, given where the total and the legend end.
    virtual int spliterTop(int sumBottom, int legendBottom) const = 0;

private:
    int dateHeight() const;
    int sumHeight() const;
};

class EnrollStatisticChartCell : public BookingChartCell {
    Q_OBJECT
public:
    using BookingChartCell::BookingChartCell;
    void setData(const StdRegTime& day);
    const StdRegTime& data() const { return m_day; }

protected:
    int spliterTop(int sumBottom, int legendBottom) const override;

private:
    StdRegTime m_day;
};

class StationStatisticChartCell : public BookingChartCell {
    Q_OBJECT
public:
    using BookingChartCell::BookingChartCell;
    void setData(const StdArrTime& day);
    const StdArrTime& stdArrTime() const { return m_day; }

protected:
    int spliterTop(int sumBottom, int legendBottom) const override;

private:
    StdArrTime m_day;
};

class BookingStatisticView : public QWidget, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 48;
    static constexpr int kEstimatedRowHeight = 240;
    // Shown under the header when the range holds no booking.
    inline static const QString kEmptyText = QStringLiteral("没有获取到数据");

    ~BookingStatisticView() override;

    QPointer<UIViewController> viewController;   // the screen that shows the page: the page loads for it
    QString title;
    std::optional<qint64> academyId;

    qint64 curUserId() const { return m_curUserId; }
    qint64 schoolId() const { return m_schoolId; }
    UITableView* tableView() const { return m_tableView; }
    UILabel* headerLabel() const { return m_header; }
    // The empty text under the header; null while the page has days.
    UILabel* emptyLabel() const { return m_empty; }
    // Whether the page has been built and its request sent.
    bool hasLoaded() const { return m_built; }

    // UITableViewDataSource / UITableViewDelegate
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return UITableViewAutomaticDimension; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

signals:
    // The reply was shown (true) or the request failed (false).
    void loaded(bool ok);

protected:
    // `loadName`: what the page loads, its load's name for the screen.
    BookingStatisticView(const LoadName& loadName, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The member's request: `shown` after its reply is kept, `failed` with the failure's message.
    virtual void request(std::function<void()> shown, std::function<void(const QString&)> failed) = 0;
    virtual UITableViewCell* makeCell(UITableView* tableView, const NSIndexPath& indexPath) = 0;

private:
    void build();
    void showEmptyText(bool empty);

    bool m_built = false;
    LoadName m_loadName;
    qint64 m_curUserId = 0;
    qint64 m_schoolId = 0;
    UITableView* m_tableView = nullptr;
    UILabel* m_header = nullptr;
    QPointer<UILabel> m_empty;
};

// A page of date cards: its days, one card (Cell, whose setData takes a Day) per day. The member
// gives only its call.
template <class Day, class Cell>
class BookingDaysView : public BookingStatisticView {
public:
    using DaysSuccess = std::function<void(const QList<Day>&)>;
    using Failure = std::function<void(qint64 code, const QString& message)>;

    const QList<Day>& days() const { return m_days; }
    int numberOfRowsInSection(UITableView*, int) override { return int(m_days.size()); }

protected:
    using BookingStatisticView::BookingStatisticView;
    // The member's call for the days of the school (or of `academyId`).
    virtual void fetchDays(DaysSuccess ok, Failure failed) = 0;

    void request(std::function<void()> shown, std::function<void(const QString&)> failed) override
    {
        QPointer<BookingStatisticView> self(this);
        fetchDays(
            [self, shown](const QList<Day>& days) {
                if (!self) return;
                static_cast<BookingDaysView*>(self.data())->m_days = days;
                shown();
            },
            [self, failed](qint64, const QString& message) {
                if (self) failed(message);
            });
    }
    UITableViewCell* makeCell(UITableView* tableView, const NSIndexPath& indexPath) override
    {
        auto* cell = tableView->dequeueReusableCell<Cell>(QStringLiteral("Cell"), indexPath);
        if (indexPath.row >= 0 && indexPath.row < m_days.size()) cell->setData(m_days.at(indexPath.row));
        return cell;
    }

private:
    QList<Day> m_days;
};

class StationStatisticView : public BookingDaysView<StdArrTime, StationStatisticChartCell> {
    Q_OBJECT
public:
    explicit StationStatisticView(QWidget* parent = nullptr) : BookingDaysView("接站统计", parent) {}
    const QList<StdArrTime>& stdArrArray() const { return days(); }

protected:
    void fetchDays(DaysSuccess ok, Failure failed) override;
};

class EnrollStatisticView : public BookingDaysView<StdRegTime, EnrollStatisticChartCell> {
    Q_OBJECT
public:
    explicit EnrollStatisticView(QWidget* parent = nullptr) : BookingDaysView("预约报到统计", parent) {}
    const QList<StdRegTime>& stdRegArray() const { return days(); }

protected:
    void fetchDays(DaysSuccess ok, Failure failed) override;
};
