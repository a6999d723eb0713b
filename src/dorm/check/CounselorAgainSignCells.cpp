/*
 * Sets up the rows for dormitory re-sign requests on top of two shared cell kinds. The list rows
 * differ only in what they ask the base row for, an agree button or a handling state. The detail
 * rows add captioned lines to a titled cell and keep them, so that the page can fill in the values
 * later through the accessors.
 */
#include "dorm/check/CounselorAgainSignCells.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "sign/resign/ReSignTimeText.h"

CounselorNowAgainSignTableViewCell::CounselorNowAgainSignTableViewCell(UITableViewCellStyle style,
                                                                       const QString& reuseIdentifier, QWidget* parent)
    : AgainSignRowCell(AgreeButton, QStringLiteral("查寝时间:"), style, reuseIdentifier, parent)
{
}

CounseloThenAgainSignTableViewCell::CounseloThenAgainSignTableViewCell(UITableViewCellStyle style,
                                                                       const QString& reuseIdentifier, QWidget* parent)
    : AgainSignRowCell(HandlingState, QStringLiteral("查寝时间:"), style, reuseIdentifier, parent)
{
}

AgainSignApplicationDorContentInfoTableViewCell::AgainSignApplicationDorContentInfoTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignDetailCell(QStringLiteral("申请内容"), style, reuseIdentifier, parent)
{
    // Each line keeps a caption and a value label. Only the captions are given here; the values
    // are set each time the page supplies a cell.
    m_time = addLine(QStringLiteral("查寝时间:"), Palette::textLight(), Palette::textLight());
    m_address = addLine(QStringLiteral("查寝地点:"), Palette::textLight(), Palette::textLight());
    m_reason = addLine(QStringLiteral("申请理由:"), Palette::textLight(), Palette::textLight());
}

// Fills only the time line; the page writes the place and the reason straight into their value
// labels.
void AgainSignApplicationDorContentInfoTableViewCell::getTheTimeOnCellWithBeginTime(
    const std::optional<QString>& begin, const std::optional<QString>& end)
{
    m_time.value->setText(ReSignTimeText::rowLine(begin, end));
}

// The row for a request still pending, with a single line, since only the state at the time of
// asking is shown.
AgainSignApplicationDorNowSignStateTableViewCell::AgainSignApplicationDorNowSignStateTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignDetailCell(QStringLiteral("签到状态"), style, reuseIdentifier, parent)
{
    m_before = addLine(QStringLiteral("申请时状态:"), Palette::textDark(), Palette::textDark());
}

// The row for a handled request. Its second line is why the page gives it a height of 110 instead
// of 90.
AgainSignApplicationDorThenSignStateTableViewCell::AgainSignApplicationDorThenSignStateTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignDetailCell(QStringLiteral("签到状态"), style, reuseIdentifier, parent)
{
    m_before = addLine(QStringLiteral("申请时状态:"), Palette::textDark(), Palette::textDark());
    m_now = addLine(QStringLiteral("当前状态:"), Palette::textDark(), Palette::textDark());
}

#include "moc_CounselorAgainSignCells.cpp"
