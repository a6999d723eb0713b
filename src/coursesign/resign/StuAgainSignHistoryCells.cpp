/*
 * Builds the history cells for re-sign requests, one for courses and one for dormitories, on a
 * shared base. The base makes the name, badge, time, person and handling labels; the subclasses
 * add captioned lines and, for dormitories, a tail label in their constructors. The setters only
 * fill in text and colour, and layoutAt() works out all positions from the current texts. It
 * serves both measuring and placing, so a change to the spacing reaches the row height and the
 * drawn cell together.
 */
#include "coursesign/resign/StuAgainSignHistoryCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/RoundedPanel.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"
#include "sign/resign/ReSignStates.h"
#include "sign/resign/ReSignTimeText.h"

namespace {
constexpr int kHisTop = 12;
constexpr int kHisBadgeWidth = 52;
constexpr int kHisBadgeHeight = 20;
constexpr int kHisCaptionWidth = 84;
constexpr int kHisLineGap = 6;
constexpr int kHisStateWidth = 60;


int hisLineHeight(const UILabel* label, int width)
{
    // At least 18, the height of the caption beside it, so an empty text still keeps its row; a
    // text that needs 54 gets 54. Width is held at 1 or more for cells measured before they have a
    // real size.
    return qMax(18, label->heightForWidth(qMax(1, width)));
}
} // namespace

StuAgainSignHistoryCellBase::StuAgainSignHistoryCellBase(bool course, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent), m_course(course)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_nameLabel = ViewUtil::label(contentView(), Palette::kFontTitle, Palette::textDark());
    // The label is a child of the coloured panel, so it moves with the panel and is placed
    // relative to it.
    m_signStateBackView = new RoundedPanel(Palette::panel(), Palette::kButtonRadius, contentView());
    m_signStateLabel = ViewUtil::label(m_signStateBackView, Palette::kFontCaption, Qt::white);
    m_signStateLabel->setTextAlignment(Qt::AlignCenter);
    m_timeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_personLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_theChuLiState = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    m_theChuLiState->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

UILabel* StuAgainSignHistoryCellBase::addLine(const QString& caption, UILabel** captionLabel)
{
    Line line{ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), caption),
              ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight())};
    // Zero lifts the limit on lines, so the text wraps and its height depends on the width;
    // hisLineHeight() measures it.
    line.text->setNumberOfLines(0);
    if (captionLabel) *captionLabel = line.caption;
    // Lines are drawn from top to bottom in the order they are added here.
    m_lines.append(line);
    return line.text;
}

void StuAgainSignHistoryCellBase::setTheState(std::optional<qint64> code)
{
    // The same code can look different for a course and a dormitory, so the kind fixed in the
    // constructor goes along.
    const ReSignStates::Look look =
        ReSignStates::badge(code, m_course ? ReSignStates::Kind::Course : ReSignStates::Kind::Dormitory);
    m_signStateLabel->setText(look.text);
    m_signStateBackView->setColor(look.color);
}

void StuAgainSignHistoryCellBase::setTheChuLiStateNum(std::optional<qint64> code)
{
    const ReSignStates::Look look = ReSignStates::handling(code);
    m_theChuLiState->setText(look.text);
    m_theChuLiState->setTextColor(look.color);
    // A handling state that has a badge of its own overwrites the one from setTheState(). Call
    // setTheState() first, or it would replace this badge again; without a value the earlier badge
    // stays.
    if (const std::optional<ReSignStates::Look> badge = ReSignStates::handlingBadge(code)) {
        m_signStateLabel->setText(badge->text);
        m_signStateBackView->setColor(badge->color);
    }
}

void StuAgainSignHistoryCellBase::getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin,
                                                                const std::optional<QString>& end)
{
    m_timeLabel->setText(ReSignTimeText::historyLine(begin, end));
}

// Places the views for `width` when `place`; returns the height they need.
int StuAgainSignHistoryCellBase::layoutAt(int width, bool place) const
{
    const int m = Palette::kMargin;
    const int inner = qMax(0, width - 2 * m);
    int y = kHisTop;
    // The name gives way to the badge and the handling state. With an inner width of 300 it gets
    // 300 - 52 - 8 - 60 = 180; the badge then spans 188 to 240 and the state 240 to 300, counted
    // from the left margin.
    const int nameWidth = qMax(0, inner - kHisBadgeWidth - 8 - kHisStateWidth);
    if (place) {
        m_nameLabel->setGeometry(m, y, nameWidth, 22);
        m_signStateBackView->setGeometry(m + nameWidth + 8, y + 1, kHisBadgeWidth, kHisBadgeHeight);
        m_signStateLabel->setGeometry(0, 0, kHisBadgeWidth, kHisBadgeHeight);
        m_theChuLiState->setGeometry(width - m - kHisStateWidth, y, kHisStateWidth, 22);
    }
    y += 22 + kHisLineGap;
    // These two keep their room even when empty, so the captioned lines start at 12 + 28 + 24 + 24
    // = 88.
    for (UILabel* l : {m_timeLabel, m_personLabel}) {
        if (place) l->setGeometry(m, y, inner, 18);
        y += 18 + kHisLineGap;
    }
    const int textWidth = qMax(1, inner - kHisCaptionWidth);
    for (const Line& line : m_lines) {
        // Measured in both modes, since y must advance the same way whether or not anything is
        // placed.
        const int h = hisLineHeight(line.text, textWidth);
        if (place) {
            line.caption->setGeometry(m, y, kHisCaptionWidth, 18);
            line.text->setGeometry(m + kHisCaptionWidth, y, textWidth, h);
        }
        y += h + kHisLineGap;
    }
    for (UILabel* l : m_tailLabels) {
        // An empty line (no handler yet) takes no room.
        if (place) l->setVisible(!l->text().isEmpty());
        // The visibility is set before this skip, so a label hidden for one row shows again once
        // it has text and the cell is laid out.
        if (l->text().isEmpty()) continue;
        if (place) l->setGeometry(m, y, inner, 18);
        y += 18 + kHisLineGap;
    }
    // Swaps the gap after the last line for the bottom margin. Two single-row lines and no tail
    // give 88 + 24 + 24 = 136, then 136 - 6 + 12 = 142.
    return y - kHisLineGap + kHisTop;
}

void StuAgainSignHistoryCellBase::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    layoutAt(contentView()->width(), true);
}

int StuAgainSignHistoryCellBase::heightForWidth(int width) const
{
    // Texts wrap by width, so this fits the drawn cell when the content view is as wide as the
    // width measured here.
    return layoutAt(width, false) + 1;
}

StuAgainSignTheCourseTableViewCell::StuAgainSignTheCourseTableViewCell(UITableViewCellStyle, const QString& reuseIdentifier,
                                                                       QWidget* parent)
    : StuAgainSignHistoryCellBase(true, reuseIdentifier, parent)
{
    // The style argument is ignored; the base passes Default on.
    m_shenQingStateTextL = addLine(QStringLiteral("申请前状态："), &m_shenQingStateLabel);
    m_shenQingYuanTextL = addLine(QStringLiteral("申请原因："), &m_shenQingYuanLabel);
}

StuAgainSignThenDormitoryTableViewCell::StuAgainSignThenDormitoryTableViewCell(UITableViewCellStyle,
                                                                               const QString& reuseIdentifier,
                                                                               QWidget* parent)
    : StuAgainSignHistoryCellBase(false, reuseIdentifier, parent)
{
    m_shenQingStateTextL = addLine(QStringLiteral("申请前状态："), &m_shenQingStateLabel);
    m_shenQingTextL = addLine(QStringLiteral("申请原因："), &m_shenQingLabel);
    m_theChuliPersonL = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    // Joining the tail list is what gets this label placed and counted in the height; it sits
    // below the captioned lines.
    m_tailLabels.append(m_theChuliPersonL);
}

#include "moc_StuAgainSignHistoryCells.cpp"
