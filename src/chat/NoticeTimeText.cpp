/*
 * Turns a notice's begin and end texts into the period line of a card; both functions read them
 * through ServerTime and give an empty text when the begin cannot be read.
 */
#include "chat/NoticeTimeText.h"

#include "foundation/time/ServerTime.h"
#include "sign/resign/ReSignTimeText.h"

namespace NoticeTimeText {

namespace {
const QString kHourMinute = QStringLiteral("HH:mm");
} // namespace

QString signPeriod(const std::optional<QString>& begin, const std::optional<QString>& end, const QString& longFormat)
{
    const QDateTime b = ServerTime::read(begin);
    const QDateTime e = ServerTime::read(end);
    if (!b.isValid() || !e.isValid()) {
        return {};
    }
    // With "MM-dd HH:mm", 08:00 to 09:30 on 1 March gives "03-01 08:00-09:30"; an end on 2 March
    // gives "03-01 08:00-03-02 09:30".
    const QString endText = b.date() == e.date() ? e.toString(kHourMinute) : e.toString(longFormat);
    return QStringLiteral("%1-%2").arg(b.toString(longFormat), endText);
}

QString resignTimeLine(const std::optional<QString>& begin, const std::optional<QString>& end, const QLocale& locale)
{
    const QDateTime b = ServerTime::read(begin);
    if (!b.isValid()) {
        return {};
    }
    const QDateTime e = ServerTime::read(end);
    // An unreadable end does not drop the line: it stops after the dash, as in "08:00-".
    return QStringLiteral("签到时间:  %1 %2-%3")
        .arg(ReSignTimeText::dayHalf(b, locale), b.toString(kHourMinute), e.isValid() ? e.toString(kHourMinute) : QString());
}

} // namespace NoticeTimeText
