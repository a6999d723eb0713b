/*
 * Builds and lays out a lesson row whose height depends on how far the course name wraps. The
 * subviews are made once in the constructor, and the lists then fill in the texts and restyle the
 * button for each row. titleHeight() is the shared measure: layoutSubviews() places the parts from
 * it and heightForWidth() adds up the same gaps, so a change to one sum must be made in the other.
 */
#include "evaluation/StdEuvlueTeachTableViewCell.h"
#include "evaluation/EvaluationResources.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
constexpr int kRowSide = 18;
constexpr int kRowIcon = 18;
constexpr int kRowButtonWidth = 66;
constexpr int kRowButtonHeight = 22;
constexpr int kRowDetailLine = 16;   // a line of 13-point text

} // namespace

StdEuvlueTeachTableViewCell::StdEuvlueTeachTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                         QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // Comes before the icons below, which are looked up by name.
    EvaluationResources::ensureLoaded();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_titleLabel = new UILabel(contentView());
    m_titleLabel->setFont(Palette::font(Palette::kFontBody));
    // Zero means no line limit, so a long course name wraps and titleHeight() grows with it.
    m_titleLabel->setNumberOfLines(0);
    m_teacherIcon = new UIImageView(UIImage::imageNamed(EvaluationResources::kTeacher), contentView());
    m_teacherIcon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_teacherNameLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_clockIcon = new UIImageView(UIImage::imageNamed(EvaluationResources::kClock), contentView());
    m_clockIcon->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_courseTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_line = ViewUtil::panel(contentView(), Palette::background());
    m_evaluateBtn = new ButtonWithObj(contentView());
    m_evaluateBtn->setTitleFont(Palette::font(Palette::kFontDetail));
    m_evaluateBtn->setCornerRadius(Palette::kButtonRadius);
    // Has to follow the creation of the button, because styleButton() writes through
    // m_evaluateBtn.
    styleButton(QString(), Palette::textLight(), 1);
}

void StdEuvlueTeachTableViewCell::styleButton(const QString& title, const QColor& color, double borderWidth)
{
    m_evaluateBtn->setTitle(title);
    m_evaluateBtn->setTitleColor(color);
    m_evaluateBtn->setBorder(borderWidth, color);
}

int StdEuvlueTeachTableViewCell::titleHeight(int width) const
{
    // The title has 18 points free on both sides, so a width of 320 leaves 284 to wrap in. The
    // floor of 1 keeps the measuring width positive when the cell is still narrower than its
    // margins.
    const int w = std::max(1, width - 2 * kRowSide);
    // A missing or short title still takes 18, so the parts below it never move up into its place.
    return std::max(18, m_titleLabel->sizeThatFits(w).height());
}

void StdEuvlueTeachTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int titleH = titleHeight(w);
    m_titleLabel->setGeometry(kRowSide, 8, w - 2 * kRowSide, titleH);
    const int teacherTop = 8 + titleH + 6;
    m_teacherIcon->setGeometry(8, teacherTop, kRowIcon, kRowIcon);
    // The 16-point text line is centred on the 18-point icon, one point lower. At width 320 it
    // starts at 32 and is 270 wide, ending 18 before the right edge.
    m_teacherNameLabel->setGeometry(8 + kRowIcon + 6, teacherTop + (kRowIcon - kRowDetailLine) / 2, w - 8 - kRowIcon - 6 - kRowSide,
                                    kRowDetailLine);
    const int clockTop = teacherTop + kRowIcon + 4;
    m_clockIcon->setGeometry(8, clockTop, kRowIcon, kRowIcon);
    const int timeTop = clockTop + (kRowIcon - kRowDetailLine) / 2;
    m_courseTimeLabel->setGeometry(8 + kRowIcon + 6, timeTop, w - 8 - kRowIcon - 6 - kRowSide, kRowDetailLine);
    const int lineTop = timeTop + kRowDetailLine + 6;
    m_line->setGeometry(0, lineTop, w, 1);
    m_evaluateBtn->setGeometry(w - kRowSide - kRowButtonWidth, lineTop + 1 + 8, kRowButtonWidth, kRowButtonHeight);
}

int StdEuvlueTeachTableViewCell::heightForWidth(int width) const
{
    // Title, teacher, time, line, button, each with its gap; the button's bottom 8 above the cell's.
    const int titleH = titleHeight(width);
    // With a title of 18 this gives 8 + 18 + 6 + 18 + 4 + 1 + 16 = 71, and the row is 116 high.
    // layoutSubviews() then puts the button at 86 to 108, which leaves the 8 below it.
    const int timeBottom = 8 + titleH + 6 + kRowIcon + 4 + (kRowIcon - kRowDetailLine) / 2 + kRowDetailLine;
    return timeBottom + 6 + 1 + 8 + kRowButtonHeight + 8;
}

#include "moc_StdEuvlueTeachTableViewCell.cpp"
