/*
 * Draws rounded labels and lays out two form rows, one with tag chips and one with an introduction
 * of variable height. Both rows create their labels in the constructor as children of the cell and
 * position them in layoutSubviews. For the introduction, rowHeight and layoutSubviews share
 * measure and the same text width, so the height reserved for a row matches the text drawn in it;
 * a change to the margins in one has to be made in the other.
 */
#include "contacts/GroupFormCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"

#include <QPainter>
#include <QPainterPath>
#include <memory>

namespace {
constexpr int kFormTitleLeft = 18;
constexpr double kFormTitleFont = 15;
constexpr double kFormChipFont = 13;
} // namespace

// ---- rounded label ----

RoundedLabel::RoundedLabel(const QString& text, QWidget* parent) : UILabel(text, parent) {}

void RoundedLabel::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void RoundedLabel::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void RoundedLabel::paintEvent(QPaintEvent* e)
{
    // The background goes first so that the base class draws the text over it. The painter lives
    // in this inner block because Qt allows one active painter per widget, and it must be finished
    // before UILabel::paintEvent runs. A fully transparent fill, the default, is skipped.
    if (m_fill.alpha() > 0) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, m_fill);
    }
    UILabel::paintEvent(e);
}

// ---- tags ----

GroupTagRowCell::GroupTagRowCell(const QList<EnumInfoBO>& tags, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, QString(), parent)
{
    setBackgroundColor(Qt::white);
    titleLabel = ViewUtil::label(this, kFormTitleFont, Qt::black, QStringLiteral("群标签"), {.sizedToFit = true});
    for (const EnumInfoBO& tag : tags) {
        auto* chip = new RoundedLabel(tag.enumValue, this);
        chip->setFillColor(Palette::background());
        chip->setFont(UIFont::systemFontOfSize(kFormChipFont));
        chip->setTextColor(Qt::black);
        chip->setTextAlignment(Qt::AlignCenter);
        chip->show();
        tagLabels << chip;
    }
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
}

void GroupTagRowCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = width();
    const int h = height();
    titleLabel->move(kFormTitleLeft, (h - titleLabel->height()) / 2);
    // The labels are siblings of the base cell's own child widgets, so they are raised above them
    // after each layout.
    titleLabel->raise();
    const int n = int(tagLabels.size());
    for (int i = 0; i < n; ++i) {
        // The chips stand right-aligned in list order; the last one ends 32 points in.
        const int right = w + 44 - kChipStep * (n - i);
        // With two chips in a 375-point cell, the right edges are 375 + 44 - 152 = 267 and 343.
        // The second chip starts at 275, which leaves the gap of 8.
        tagLabels.at(i)->setGeometry(right - kChipWidth, (h - kChipHeight) / 2, kChipWidth, kChipHeight);
        tagLabels.at(i)->raise();
    }
}

// ---- introduction ----

const QString GroupIntroRowCell::kPrompt = QStringLiteral("点击填写群介绍，让大家更了解你的群");

GroupIntroRowCell::GroupIntroRowCell(const QString& text, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, QString(), parent)
{
    setBackgroundColor(Qt::white);
    titleLabel = ViewUtil::label(this, kFormTitleFont, Qt::black, QStringLiteral("群介绍"), {.sizedToFit = true});
    textLabel = new UILabel(text.isEmpty() ? kPrompt : text, this);
    textLabel->setFont(UIFont::systemFontOfSize(kFormTitleFont));
    textLabel->setTextColor(Palette::textLight());
    textLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
}

GroupIntroRowCell::TextHeight GroupIntroRowCell::measure(const QString& text, int width)
{
    // As the row's label lays the text out: wrapped at `width`, and on one line, each line as
    // high as its widest font (the Chinese fallback included, whatever the text holds).
    const QFont font = UIFont::systemFontOfSize(kFormTitleFont);
    // The width is kept at 1 or more because 0 is what the one-line measurement below passes.
    const int textHeight = UILabel::sizeOfText(text, font, qMax(1, width)).height();
    const int lineHeight = UILabel::sizeOfText(text, font, 0, 1).height();
    // If a line is 21 high, a text measuring 42 gives {42, true}; a text that fits, or an empty
    // one, gives {21, false}.
    if (textHeight > lineHeight) return {textHeight, true};
    return {lineHeight, false};
}

double GroupIntroRowCell::rowHeight(const QString& text, int rowWidth, double least)
{
    // The title stands at the side margin from the top; the text keeps the same margin below.
    const std::unique_ptr<UILabel> title(ViewUtil::label(nullptr, kFormTitleFont, Qt::black, QStringLiteral("群介绍"), {.sizedToFit = true}));
    const int textWidth = qMax(0, rowWidth - kSide - kRightInset);
    // With a title 20 high and a text 40 high this is 18 + 20 + 1 + 8 + 40 + 8 = 95, and `least`
    // wins only when it is larger.
    const int needed = kFormTitleLeft + title->height() + 1 + kTextGap + measure(text, textWidth).height + kTextGap;
    return qMax(least, double(needed));
}

void GroupIntroRowCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    titleLabel->move(kFormTitleLeft, kFormTitleLeft);
    titleLabel->raise();
    const int textWidth = qMax(0, width() - kSide - kRightInset);
    const TextHeight measured = measure(textLabel->text(), textWidth);
    // Zero lifts the line limit.
    textLabel->setNumberOfLines(measured.wraps ? 0 : 1);
    // QRect::bottom() is top + height - 1, so the 1 is added back to reach the first point below
    // the title.
    textLabel->setGeometry(kSide, titleLabel->geometry().bottom() + 1 + kTextGap, textWidth, measured.height);
    textLabel->raise();
}

#include "moc_GroupFormCells.cpp"
