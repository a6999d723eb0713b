/*
 * Sets up the teacher's list rows and course detail cells on top of two shared base cells. The
 * list rows only pass flags and a time caption to their base. The detail cells add their lines in
 * the constructor and keep what addLine returns, so that the accessors and setters can reach the
 * labels later. The cell for a handled request extends the one for a pending request by one line
 * and inherits its setters.
 */
#include "coursesign/resign/TeacherAgainSignCells.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "sign/resign/ReSignTimeText.h"

TeacherNowAgainSignTableViewCell::TeacherNowAgainSignTableViewCell(UITableViewCellStyle style,
                                                                   const QString& reuseIdentifier, QWidget* parent)
    : AgainSignRowCell(CourseLine | AgreeButton, QStringLiteral("上课时间:"), style, reuseIdentifier, parent)
{
}

TeacherThenAgainSignTableViewCell::TeacherThenAgainSignTableViewCell(UITableViewCellStyle style,
                                                                     const QString& reuseIdentifier, QWidget* parent)
    : AgainSignRowCell(CourseLine | HandlingState, QStringLiteral("上课时间:"), style, reuseIdentifier, parent)
{
}

AgainSignApplicationContentInfoTableViewCell::AgainSignApplicationContentInfoTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignDetailCell(QStringLiteral("申请内容"), style, reuseIdentifier, parent)
{
    // The kept lines are what the header's accessors hand out, so each has to be assigned here
    // before a page fills the cell.
    m_course = addLine(QStringLiteral("课程名称:"), Palette::textLight(), Palette::textDark());
    m_time = addLine(QStringLiteral("上课时间:"), Palette::textLight(), Palette::textLight());
    m_address = addLine(QStringLiteral("上课地点:"), Palette::textLight(), Palette::textLight());
    m_reason = addLine(QStringLiteral("申请理由:"), Palette::textLight(), Palette::textLight());
}

void AgainSignApplicationContentInfoTableViewCell::getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin,
                                                                                 const std::optional<QString>& end)
{
    // Writes only the value label; the caption set in the constructor stays as it is.
    m_time.value->setText(ReSignTimeText::rowLine(begin, end));
}

AgainSignApplicationKeNowSignStateTableViewCell::AgainSignApplicationKeNowSignStateTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignApplicationKeNowSignStateTableViewCell(false, style, reuseIdentifier, parent)
{
}

// Both state cells are built through this constructor, so a change to these three lines shows for
// pending and handled requests alike.
AgainSignApplicationKeNowSignStateTableViewCell::AgainSignApplicationKeNowSignStateTableViewCell(
    bool, UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignDetailCell(QStringLiteral("签到状态"), style, reuseIdentifier, parent)
{
    m_before = addLine(QStringLiteral("申请时状态:"), Palette::textDark(), Palette::textDark());
    m_start = addLine(QStringLiteral("上课签到:"), Palette::textLight(), Palette::textLight());
    m_end = addLine(QStringLiteral("下课签到:"), Palette::textLight(), Palette::textLight());
}

QString AgainSignApplicationKeNowSignStateTableViewCell::getTheStringWithTheString(const std::optional<QString>& time)
{
    // The absent case is tested first because an empty optional must not be dereferenced. Absent
    // and "" both give "未签到"; other text goes on to be formatted.
    if (!time || time->isEmpty()) return QStringLiteral("未签到");
    return ReSignTimeText::moment(time);
}

void AgainSignApplicationKeNowSignStateTableViewCell::setBeginTimeSign(const std::optional<QString>& time)
{
    // Both setters use the same conversion, so a missing start and a missing end read alike, and
    // each can be set without the other.
    m_start.value->setText(getTheStringWithTheString(time));
}

void AgainSignApplicationKeNowSignStateTableViewCell::setEndTimeSign(const std::optional<QString>& time)
{
    m_end.value->setText(getTheStringWithTheString(time));
}

AgainSignApplicationKeThenSignStateTableViewCell::AgainSignApplicationKeThenSignStateTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignApplicationKeNowSignStateTableViewCell(true, style, reuseIdentifier, parent)
{
    // Runs after the base constructor, so this line is added fourth, after the state when asked
    // and the two sign times.
    m_after = addLine(QStringLiteral("当前状态:"), Palette::textDark(), Palette::textDark());
}

#include "moc_TeacherAgainSignCells.cpp"
