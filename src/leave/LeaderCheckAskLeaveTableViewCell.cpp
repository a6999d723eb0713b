/*
 * Turns one row of leave data into a card in an approver's list. setCellModel fills the labels
 * through the static text functions, which need no cell and can be called on their own. The state
 * word and its colour come as a pair from getExamineStateWithState, and layoutSubviews places the
 * labels by fixed offsets from the card's edges.
 */
#include "leave/LeaderCheckAskLeaveTableViewCell.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "platform/ui/UILabel.h"

LeaderCheckAskLeaveTableViewCell::StateLook
LeaderCheckAskLeaveTableViewCell::getExamineStateWithState(const std::optional<qint64>& leaveStatusId,
                                                           const std::optional<qint64>& dealStatusId)
{
    // A missing status counts as 0 and lands in the default: empty text and no colour.
    switch (leaveStatusId.value_or(0)) {
    case 1:
        // Only the presence of dealStatusId matters; even a stored 0 gives "待审批".
        return {dealStatusId ? QStringLiteral("待审批") : QStringLiteral("待处理"), Palette::textLight()};
    case 2: return {QStringLiteral("通过"), Palette::theme()};
    case 3: return {QStringLiteral("拒绝"), Palette::standardRed()};
    default: return {};
    }
}

QString LeaderCheckAskLeaveTableViewCell::spanText(const LeaderAskLeaveCheckDetail& row)
{
    return LeaveDisplay::spanText(row.beginTime, row.endTime, LeaveDisplay::kSlashedDate);
}

QString LeaderCheckAskLeaveTableViewCell::reasonText(const LeaderAskLeaveCheckDetail& row)
{
    return QStringLiteral("请假事由: ") + row.leaveTypeName.value_or(QString());
}

LeaderCheckAskLeaveTableViewCell::LeaderCheckAskLeaveTableViewCell(UITableViewCellStyle style,
                                                                   const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_nameTextL = ViewUtil::label(m_backView, Palette::kFontTitle, Palette::textLight());
    m_classNameL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_detailContentL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_resonTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_detailStateL = ViewUtil::label(m_backView, Palette::kFontBody, Palette::textLight());
    m_detailStateL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void LeaderCheckAskLeaveTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The gap between rows lies above the card: in a row 91 high it covers 5 to 91.
    m_backView->setGeometry(10, 5, w - 20, contentView()->height() - 5);
    const int inner = m_backView->width();
    m_nameTextL->setGeometry(15, 8, 110, 24);
    // The class name takes what the fixed labels leave. In a card 300 wide the name ends at 125,
    // the class runs from 130 to 195 and the state from 205 to 285.
    m_classNameL->setGeometry(130, 8, inner - 235, 24);
    m_detailStateL->setGeometry(inner - 95, 8, 80, 24);
    m_detailContentL->setGeometry(15, 35, inner - 30, 20);
    m_resonTextL->setGeometry(15, 58, inner - 30, 20);
}

void LeaderCheckAskLeaveTableViewCell::setCellModel(const LeaderAskLeaveCheckDetail& row)
{
    // Every label is written even when its field is missing, so a reused cell keeps no text from
    // its previous row.
    m_nameTextL->setText(row.stdName.value_or(QString()));
    m_classNameL->setText(row.className.value_or(QString()));
    m_detailContentL->setText(spanText(row));
    m_resonTextL->setText(reasonText(row));
    const StateLook look = getExamineStateWithState(row.leaveStatusId, row.dealStatusId);
    m_detailStateL->setText(look.text);
    // A reused cell may keep its old colour here, but that happens only with an empty state text,
    // so it doesn't show.
    if (look.color) m_detailStateL->setTextColor(*look.color);
}

#include "moc_LeaderCheckAskLeaveTableViewCell.cpp"
