/*
 * Fills and lays out one row of the past-check list. setRecord() has the base card show the check,
 * then sends the student's sign status to the label in the upper panel. The status arrives as text
 * and is turned into a code, which picks both wording and colour.
 */
#include "dorm/check/CheckDorDetailTVCCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

namespace {
const DormCheckCardLook kPastCard{
    .margin = 8,
    .upperHeight = 36,
    .rowHeight = 19,
    .firstRowTop = 6,
    .upperRightSpace = 85,
};
} // namespace

CheckDorDetailTVCCell::CheckDorDetailTVCCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : DormCheckCardCell(kPastCard, style, reuseIdentifier, parent)
{
    m_stateL = ViewUtil::label(m_shangBackView, Palette::kFontDetail, Palette::textDark());
    m_stateL->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_stateL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CheckDorDetailTVCCell::setRecord(const StdSignDormitoryHisDetail& record)
{
    showCheck(record);
    setStateStr(record.signStatus);
}

void CheckDorDetailTVCCell::setStateStr(const std::optional<QString>& stateStr)
{
    m_stateStr = stateStr;
    m_stateL->setText(getCurriculumStatisticsWith(DormSignState::codeOf(m_stateStr)));
}

// Changes the label's colour as a side effect but only returns the text, so a caller must set that
// itself, as setStateStr() does.
QString CheckDorDetailTVCCell::getCurriculumStatisticsWith(qint64 code)
{
    const DormStateLook look = DormSignState::look(code);
    if (look.known()) {
        m_stateL->setTextColor(look.color);
    }
    return look.text;
}

void CheckDorDetailTVCCell::layoutSubviews()
{
    DormCheckCardCell::layoutSubviews();
    // The label ends 15 short of the card's right edge: on a card 300 wide it runs from 205 to
    // 285.
    m_stateL->setGeometry(cardWidth() - 15 - 80, 0, 80, kPastCard.upperHeight);
}

#include "moc_CheckDorDetailTVCCell.cpp"
