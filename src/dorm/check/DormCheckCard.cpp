/*
 * Builds and lays out a two-panel card whose sizes come from a look fixed at construction. The
 * constructor creates caption and value labels as pairs in one list, and both the layout and the
 * value accessors find them by position in it. A subclass fills the values through showCheck,
 * while the geometry is worked out again in layoutSubviews from the cell's current size.
 */
#include "dorm/check/DormCheckCard.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr int kDormCardCaptionX = 15;
constexpr int kDormCardCaptionWidth = 72;
} // namespace

DormCheckCardCell::DormCheckCardCell(const DormCheckCardLook& look, UITableViewCellStyle style,
                                     const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent), m_look(look)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_shangBackView = ViewUtil::panel(contentView(), Palette::panel());
    m_xiaBackView = ViewUtil::panel(contentView(), Palette::panel());

    m_rows << qMakePair(ViewUtil::label(m_shangBackView, Palette::kFontDetail, Palette::textLight(), QStringLiteral("查寝编号：")),
                        ViewUtil::label(m_shangBackView, Palette::kFontDetail, Palette::textLight()));
    // The order of these captions must match the Row enum, whose values index m_rows: the serial
    // pair appended above is 0, "发起人：" is 1 and "签到范围：" is 6. A caption moved or inserted here
    // alone would put values beside the wrong captions.
    for (const QString& caption : {QStringLiteral("发起人："), QStringLiteral("发布时间："), QStringLiteral("发起部门："),
                                   QStringLiteral("开始时间："), QStringLiteral("结束时间："), QStringLiteral("签到范围：")}) {
        m_rows << qMakePair(ViewUtil::label(m_xiaBackView, Palette::kFontDetail, Palette::textDark(), caption),
                            ViewUtil::label(m_xiaBackView, Palette::kFontDetail, Palette::textDark()));
    }
}

int DormCheckCardCell::cardWidth() const
{
    return contentView()->width() - 2 * m_look.margin;
}

void DormCheckCardCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = cardWidth();
    const int h = contentView()->height();
    m_shangBackView->setGeometry(m_look.margin, m_look.margin, w, m_look.upperHeight);
    const int lowerTop = m_look.margin + m_look.upperHeight + 1;
    // With a margin of 10 and an upper height of 40 the lower panel starts at 51, leaving a
    // 1-point line of the cell's background between the two. The clamp keeps the height from going
    // negative while the cell is still shorter than that.
    m_xiaBackView->setGeometry(m_look.margin, lowerTop, w, qMax(0, h - lowerTop));
    // The number in the upper panel; the six lower rows one under the other.
    const int valueX = kDormCardCaptionX + kDormCardCaptionWidth;
    // For a card 345 wide the value gets 345 - 30 - 72 = 243 points, which leaves 15 free at the
    // right, the same as at the left.
    const int valueW = w - 2 * kDormCardCaptionX - kDormCardCaptionWidth;
    m_rows.at(0).first->setGeometry(kDormCardCaptionX, 0, kDormCardCaptionWidth, m_look.upperHeight);
    m_rows.at(0).second->setGeometry(valueX, 0, valueW - m_look.upperRightSpace, m_look.upperHeight);
    for (int i = 1; i < m_rows.size(); ++i) {
        // Row 0 sits in the upper panel, so row 1 is placed at firstRowTop itself and row 3 two
        // row heights below it.
        const int y = m_look.firstRowTop + (i - 1) * m_look.rowHeight;
        m_rows.at(i).first->setGeometry(kDormCardCaptionX, y, kDormCardCaptionWidth, m_look.rowHeight);
        m_rows.at(i).second->setGeometry(valueX, y, valueW, m_look.rowHeight);
    }
}

#include "moc_DormCheckCard.cpp"
