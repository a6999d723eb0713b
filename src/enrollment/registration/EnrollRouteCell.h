#pragma once
// A row of the arrival route's timeline: a grey line through the whole row at x 36 (so that the
// lines of consecutive rows join), a coloured dot on it, and the node's task, place and
// description, each wrapping without a line limit.
#include "platform/ui/UITableViewCell.h"

class UILabel;

class EnrollRouteCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kLineX = 36;
    static constexpr int kDotSize = 8;
    static constexpr int kDotTop = 30;

    explicit EnrollRouteCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    UILabel* taskLabel = nullptr;
    UILabel* addrLabel = nullptr;
    UILabel* timeLabel = nullptr;
    QWidget* circleView = nullptr;

    // The route's dot colours in order ("#eb4f38", "#56abe4", "#ea8010", "#00bb9c"); a new row's
    // dot is the second.
    static const QList<QColor>& dotPalette();

    QColor circleColor() const;
    void setCircleColor(const QColor& color);

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    // Places the views for `width`; returns the height the row needs.
    int arrange(int width, bool move) const;
    QWidget* m_line = nullptr;
};
