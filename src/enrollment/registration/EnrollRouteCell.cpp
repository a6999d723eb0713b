/*
 * Lays out one stop of the route and measures it with the same code. arrange steps down through
 * the three texts once: layoutSubviews runs it to move the views, heightForWidth only to learn the
 * height, so the space asked for and the space used follow the same sums. The texts have to be set
 * before measuring, since the heights come from them.
 */
#include "enrollment/registration/EnrollRouteCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/RoundedPanel.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <QFontMetrics>

namespace {
namespace RouteRowMetrics {
constexpr int kTextGap = 10;     // dot to texts, texts to the right edge
constexpr int kLineGap = 6;
constexpr int kBottom = 2;
constexpr double kFontTask = 15;
constexpr double kFontAddr = 13;
constexpr double kFontTime = 11;
} // namespace RouteRowMetrics

int textHeight(const UILabel* label, int width)
{
    // An empty text still takes one line, so the spacing holds when a place or description is
    // absent.
    if (label->text().isEmpty()) return QFontMetrics(label->font()).height();
    return qMax(label->sizeThatFits(width).height(), QFontMetrics(label->font()).height());
}
} // namespace

const QList<QColor>& EnrollRouteCell::dotPalette()
{
    static const QList<QColor> colours{Palette::alarm(), Palette::markBlue(), Palette::markOrange(), Palette::theme()};
    return colours;
}

EnrollRouteCell::EnrollRouteCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    using namespace RouteRowMetrics;
    setBackgroundColor(Palette::panel());
    m_line = ViewUtil::panel(this, Palette::pickerFrame());
    circleView = new RoundedPanel(dotPalette().at(1), kDotSize / 2.0, this);
    taskLabel = ViewUtil::label(this, kFontTask, Palette::textDark(), {}, {.wraps = true});
    addrLabel = ViewUtil::label(this, kFontAddr, Palette::textDark(), {}, {.wraps = true});
    timeLabel = ViewUtil::label(this, kFontTime, Palette::textLight(), {}, {.wraps = true});
}

QColor EnrollRouteCell::circleColor() const
{
    // The cast relies on the constructor having put a RoundedPanel here; circleView is public and
    // must keep pointing at one.
    return static_cast<RoundedPanel*>(circleView)->color();
}

void EnrollRouteCell::setCircleColor(const QColor& color)
{
    static_cast<RoundedPanel*>(circleView)->setColor(color);
}

int EnrollRouteCell::arrange(int width, bool move) const
{
    using namespace RouteRowMetrics;
    const auto put = [move](QWidget* w, int x, int y, int wd, int h) {
        if (move) w->setGeometry(x, y, wd, h);
    };
    const int dotX = kLineX - kDotSize / 2;
    put(circleView, dotX, kDotTop, kDotSize, kDotSize);
    // The dot starts at 36 - 4 = 32, so texts start at 32 + 8 + 10 = 50. A width of 375 leaves
    // them 315; a very narrow row still gets 1.
    const int textX = dotX + kDotSize + kTextGap;
    const int textWidth = qMax(1, width - textX - kTextGap);
    // The task's first line is centred on the dot.
    const int taskLine = QFontMetrics(taskLabel->font()).height();
    int y = kDotTop + kDotSize / 2 - taskLine / 2;
    const int taskHeight = textHeight(taskLabel, textWidth);
    put(taskLabel, textX, y, textWidth, taskHeight);
    y += taskHeight + kLineGap;
    const int addrHeight = textHeight(addrLabel, textWidth);
    put(addrLabel, textX, y, textWidth, addrHeight);
    y += addrHeight + kLineGap;
    const int timeHeight = textHeight(timeLabel, textWidth);
    put(timeLabel, textX, y, textWidth, timeHeight);
    const int height = y + timeHeight + kBottom;
    put(m_line, kLineX, 0, 1, height);
    return height;
}

void EnrollRouteCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    arrange(width(), true);
    // The line runs the row's whole height, whatever height the table gave it.
    m_line->setGeometry(kLineX, 0, 1, height());
}

int EnrollRouteCell::heightForWidth(int width) const
{
    return arrange(width, false);
}

#include "moc_EnrollRouteCell.cpp"
