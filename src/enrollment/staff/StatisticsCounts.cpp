/*
 * Builds the widgets of the counts block once and positions them on request. The dots and the two
 * outer captions are children of the given parent, while the counts and their captions belong to
 * the white box and use its coordinates. place() derives most positions from the widget placed
 * just before, so its steps must keep their order, and it has to run again when a count's text
 * changes.
 */
#include "enrollment/staff/StatisticsCounts.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <QPainter>

namespace {
// A filled circle.
class Dot : public QWidget {
public:
    Dot(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
    {
        resize(StatisticsCounts::kDotSide, StatisticsCounts::kDotSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// The white box of the counts: corner radius 4, a 0.5-point border.
class CountBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Palette::textLight(), 0.5));
        p.setBrush(Palette::panel());
        // The pen is centred on the path, so insetting by half its width of 0.5 keeps the whole
        // border inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    }
};


// A one-line label at its natural size.
void fit(UILabel* label, int x, int y)
{
    const QSize s = label->sizeThatFits(0);
    label->setGeometry(x, y, s.width(), s.height());
}

int centredTop(const UILabel* label, int centreY)
{
    // Gives the top that puts a label's middle on centreY: a height of 20 around 67 gives 57.
    // Labels of different font sizes line up this way.
    return centreY - label->sizeThatFits(0).height() / 2;
}

constexpr int kSide = 18;                                       // the dots' and captions' left
// 18 + 10 + 8 = 36.
constexpr int kCaptionX = kSide + StatisticsCounts::kDotSide + 8;   // a caption after its dot
constexpr int kBoxHeight = 82;
} // namespace

StatisticsCounts::StatisticsCounts(const Captions& captions, QWidget* parent)
{
    m_redDot = new Dot(Palette::alarm(), parent);
    m_rangeCaption = ViewUtil::label(parent, 15, Palette::textLight(), captions.range);
    m_box = new CountBox(parent);
    m_totalCaption = ViewUtil::label(m_box, 15, Palette::textLight(), QStringLiteral("新生总数"));
    m_total = ViewUtil::label(m_box, 19, Palette::textMedium());
    m_doneCaption = ViewUtil::label(m_box, 13, Palette::textLight(), captions.done);
    m_done = ViewUtil::label(m_box, 15, Palette::textMedium());
    m_notDoneCaption = ViewUtil::label(m_box, 13, Palette::textLight(), captions.notDone);
    m_notDone = ViewUtil::label(m_box, 15, Palette::textMedium());
    m_greenDot = new Dot(Palette::theme(), parent);
    m_rowsCaption = ViewUtil::label(parent, 15, Palette::textLight(), captions.rows);
    // Qt keeps a child hidden if it is added to a parent that is already visible, hence the
    // explicit show.
    for (QWidget* w : {m_redDot, m_box, m_greenDot}) w->show();
}

void StatisticsCounts::place(int top, int width)
{
    m_redDot->move(kSide, top);
    fit(m_rangeCaption, kCaptionX, centredTop(m_rangeCaption, top + kDotSide / 2));
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the true edge before the
    // gap of 10. With top 62 and a caption 18 high, the caption spans 58 to 75 and the box starts
    // at 86. A width below 16 gives an empty box, not a negative one.
    m_box->setGeometry(8, m_rangeCaption->geometry().bottom() + 1 + 10, std::max(0, width - 16), kBoxHeight);

    // From here to the not-done count, positions are relative to the box's own corner.
    fit(m_totalCaption, kSide, kSide);
    const int totalCentre = m_totalCaption->geometry().center().y();
    fit(m_total, m_totalCaption->geometry().right() + 1 + 10, centredTop(m_total, totalCentre));
    // Hangs below the total's number, whose larger font reaches lower than its caption.
    fit(m_doneCaption, kSide, m_total->geometry().bottom() + 1 + 10);
    const int doneCentre = m_doneCaption->geometry().center().y();
    fit(m_done, m_doneCaption->geometry().right() + 1 + 10, centredTop(m_done, doneCentre));
    // Starts after the done number, so a longer count pushes this pair to the right instead of
    // being covered.
    fit(m_notDoneCaption, m_done->geometry().right() + 1 + kSide, m_doneCaption->y());
    fit(m_notDone, m_notDoneCaption->geometry().right() + 1 + 10, centredTop(m_notDone, doneCentre));

    // Back in the parent's coordinates: a box starting at 86 with height 82 ends at 168, so the
    // green dot's top is 186.
    const int greenTop = m_box->geometry().bottom() + 1 + 18;
    m_greenDot->move(kSide, greenTop);
    fit(m_rowsCaption, kCaptionX, centredTop(m_rowsCaption, greenTop + kDotSide / 2));
}
