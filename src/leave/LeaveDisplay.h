#pragma once
// How the leave screens show requests: times with their half day, the request states, the
// approval steps and the picture paths. Their colours come from the palette.
#include "foundation/model/LeaveModels.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace LeaveDisplay {
// The two day forms of a request's span, named for their look: the student's list and the
// approver's detail write "2026年03月09日", the student's detail and the approver's list
// "2026/03/09".
inline const QString kChineseDate = QStringLiteral("yyyy年MM月dd日");
inline const QString kSlashedDate = QStringLiteral("yyyy/MM/dd");

// Which end of a request's span a time is. The form asks for half days and sends them as the
// school counts them: a begin of 上午 as 00:00:00 and of 下午 as 12:30:00, an end of 上午 as
// 12:30:00 and of 下午 as 23:59:59. The half a time names depends on its end: 12:30:00 begins the
// afternoon but ends the morning, as the server's day count and its leave rules read it.
enum class SpanEnd { Begin, End };
// `time` (the server's "yyyy-MM-dd HH:mm:ss", foundation/time/ServerTime.h) as its date in
// `datePattern` followed by its half day: a begin before 12:30 "上午", from 12:30 on "下午"; an
// end up to 12:30:00 "上午", after it "下午". An empty text for an absent or unreadable time.
// Every screen that shows a request's span writes its ends through this one function.
QString spanEndText(const std::optional<QString>& time, const QString& datePattern, SpanEnd end);
// "<begin>-<end>" of a request, each end by spanEndText.
QString spanText(const std::optional<QString>& beginTime, const std::optional<QString>& endTime,
                 const QString& datePattern);
// "待处理", "通过", "拒绝" for the request states 1, 2, 3; empty for any other.
QString stateText(const std::optional<qint64>& leaveStatusId);
// The state's colour; none (the label keeps its colour) for any other state.
std::optional<QColor> stateColor(const std::optional<qint64>& leaveStatusId);
// One approval step: "等待<角色><人>审批" while waiting (state 1), else "(<角色>)<人>已<结果>".
QString stepText(const StudentAskFlowNoteDetail& step);
bool stepIsWaiting(const StudentAskFlowNoteDetail& step);
// "MM-dd HH:mm" of the step's time; a single blank when it is absent or unreadable.
QString stepTimeText(const std::optional<QString>& dealTime);
// The picture paths of `leaveImages` (cut at ","), empty ones left out.
QStringList picturePaths(const std::optional<QString>& leaveImages);
// Where a picture path is loaded from: as it is when it is an address of its own, otherwise
// under the server's base address.
QUrl pictureUrl(const QString& path);
} // namespace LeaveDisplay
