#pragma once
// The rows of the course sign sums that the teacher's screens and the reports share:
// - CourseSignClassSummaryCell: a titled row of an expandable table (a class, a major ...) with
//   its sign rate under the title;
// - CourseSignStdSummaryCell: a student's (or a course's) row of an expandable table, the name
//   and the rate on one line;
// - CourseSignWithoutTitleStatisticCell: the six counts of a sum row, the sub-row under them;
// - CourseSignStatisticCell: a plain row of a name over its six counts (the counselor's today
//   classes and a class's students), as tall as its lines (automatic row heights).
// The cells set no text of their own beyond samples: the screens fill every label.
//
//   auto* cell = table->dequeueReusableCell<CourseSignClassSummaryCell>("Cell", ip);
//   cell->titleLabel->setText(row.className.value_or(QString()));
//   cell->secTitleLabel->setText(CourseSignFigures::rateText(row.signRate));
//   cell->setExpandable(true);
//   auto* counts = table->dequeueReusableCell<CourseSignWithoutTitleStatisticCell>("SubCell", ip);
//   counts->setCountsOf(row);      // "应签到：%@", "签到：%@ |", ... with the row's six counts
#include "platform/ui/UIExpandableTableView.h"

#include <optional>

class UILabel;

class CourseSignClassSummaryCell : public UIExpandableTableViewCell {
    Q_OBJECT
public:
    explicit CourseSignClassSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                        const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* titleLabel = nullptr;      // 15, "#353535"
    UILabel* secTitleLabel = nullptr;   // 13, "#9b9b9b"
    void layoutSubviews() override;
};

class CourseSignStdSummaryCell : public UIExpandableTableViewCell {
    Q_OBJECT
public:
    explicit CourseSignStdSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                      const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* nameLabel = nullptr;       // 15, "#353535"
    UILabel* signRateLabel = nullptr;   // 13, Palette::textLight(), 136 points before the right edge, or
                                        // earlier when its text is wider than 100 points
    void layoutSubviews() override;
};

class CourseSignWithoutTitleStatisticCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit CourseSignWithoutTitleStatisticCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                 const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* shouldSignNumLabel = nullptr;
    UILabel* signNumLabel = nullptr;
    UILabel* leaveNumLabel = nullptr;
    UILabel* lateNumLabel = nullptr;
    UILabel* earlyNumLabel = nullptr;
    UILabel* unsignNumLabel = nullptr;   // the only red one, "#eb4f38"

    // The six count texts; a missing count prints as empty text.
    void setCounts(const std::optional<qint64>& shouldSign, const std::optional<qint64>& sign,
                   const std::optional<qint64>& leave, const std::optional<qint64>& late,
                   const std::optional<qint64>& early, const std::optional<qint64>& unsign);
    template <class Row> void setCountsOf(const Row& row)
    {
        setCounts(row.shouldSignCnt, row.signCnt, row.leaveCnt, row.lateCnt, row.earlyCnt, row.unSignCnt);
    }
    void layoutSubviews() override;
};

class CourseSignStatisticCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit CourseSignStatisticCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* titleLabel = nullptr;          // 15, "#00bb9c"
    UILabel* shouldSignNumLabel = nullptr;  // 13, "#00bb9c"
    UILabel* signNumLabel = nullptr;        // 13, "#00bb9c"
    UILabel* leaveNumLabel = nullptr;       // 13, grey
    UILabel* lateNumLabel = nullptr;        // 13, grey
    UILabel* earlyNumLabel = nullptr;       // 13, grey
    UILabel* unsignNumLabel = nullptr;      // 13, "#eb4f38"

    // The six count texts ("应签到：%@" ...); a missing count prints as empty text.
    template <class Row> void setCountsOf(const Row& row)
    {
        setCounts(row.shouldSignCnt, row.signCnt, row.leaveCnt, row.lateCnt, row.earlyCnt, row.unSignCnt);
    }
    void setCounts(const std::optional<qint64>& shouldSign, const std::optional<qint64>& sign,
                   const std::optional<qint64>& leave, const std::optional<qint64>& late,
                   const std::optional<qint64>& early, const std::optional<qint64>& unsign);
    void layoutSubviews() override;
    // 8 points above the name, the three count lines 5 points apart, 8 points below.
    int heightForWidth(int width) const override;

private:
    // Lays the lines out from the top at `width`; returns the bottom of the last line.
    int placeLines(int width) const;
};

// The six count labels of a sum row, as every summary row lays them out: the due count on one
// line, the signed and leave counts on the next, the late, early and unsigned counts on the
// third, 5 points apart. Rows that carry more lines above (a course's name, its time) use it
// for their lower lines.
struct CourseSignCountLabels {
    UILabel* shouldSign = nullptr;
    UILabel* sign = nullptr;
    UILabel* leave = nullptr;
    UILabel* late = nullptr;
    UILabel* early = nullptr;
    UILabel* unsign = nullptr;

    // Makes the six labels in `parent` (13 points, grey, the unsigned count red) with sample texts.
    static CourseSignCountLabels make(QWidget* parent);
    void set(const std::optional<qint64>& shouldSign, const std::optional<qint64>& sign,
             const std::optional<qint64>& leave, const std::optional<qint64>& late,
             const std::optional<qint64>& early, const std::optional<qint64>& unsign);
    // Lays the three lines out from `top` at `left`, none past `right`; returns the bottom.
    int place(int left, int top, int right) const;
};

// The sign rows' labels are ViewUtil::label with taps passing to the row; the row gives each the
// room its text takes, never a smaller font.
// The height of one line of `l` in the sign rows.
int courseSignLineHeight(const UILabel* l);
// Places `l` at (x, y), one line of its natural width (at most to `right`); returns its bottom.
int courseSignPlaceLine(UILabel* l, int x, int y, int right);
