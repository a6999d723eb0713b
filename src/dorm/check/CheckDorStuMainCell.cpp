/*
 * Draws one card of today's checks and reports taps on its sign button. setCheck() stores the row
 * in the button, and a tap hands that button to the delegate, which works the row out again from
 * it.
 */
#include "dorm/check/CheckDorStuMainCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewsWithObj.h"

namespace {
const DormCheckCardLook kTodayCard{
    .margin = 10,
    .upperHeight = 44,
    .rowHeight = 24,
    .firstRowTop = 8,
    .upperRightSpace = 70,
};
} // namespace

CheckDorStuMainCell::CheckDorStuMainCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : DormCheckCardCell(kTodayCard, style, reuseIdentifier, parent)
{
    m_signButton = new ButtonWithObj(m_shangBackView);
    m_signButton->setTitle(QStringLiteral("签到"));
    m_signButton->setTitleColor(Qt::white);
    m_signButton->setTitleFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_signButton->setBackgroundColor(Palette::theme());
    m_signButton->setCornerRadius(5);
    // The cast holds because the button is created above as a ButtonWithObj and this handler is
    // attached to it alone.
    m_signButton->addTarget(this, [this](UIButton* b) { clickeJumpPageButton(static_cast<ButtonWithObj*>(b)); });
}

void CheckDorStuMainCell::setCheck(const StdSignDormitoryDetail& check, int row)
{
    showCheck(check);
    m_signButton->setExtra(kTagBase + row);
}

int CheckDorStuMainCell::tag() const { return m_signButton->extra().toInt(); }

void CheckDorStuMainCell::clickeJumpPageButton(ButtonWithObj* sender)
{
    if (!delegate) {
        return;
    }
    // The delegate reads the row from the sender, so the sender gets this card's tag even if the
    // action is called with another button.
    sender->setExtra(m_signButton->extra());
    delegate->choseTerm(sender);
}

void CheckDorStuMainCell::layoutSubviews()
{
    DormCheckCardCell::layoutSubviews();
    // Centred in the upper panel: (44 - 28) / 2 puts the button 8 below its top.
    m_signButton->setGeometry(cardWidth() - 15 - 64, (kTodayCard.upperHeight - 28) / 2, 64, 28);
}

#include "moc_CheckDorStuMainCell.cpp"
