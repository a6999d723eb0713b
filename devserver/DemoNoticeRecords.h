#pragma once
// The demo notices of the features (activities, night checks, course sign-in, re-sign requests,
// leave, school notices), each built from the live records of a seeded demo school for its
// receiver, as the school's server would send it: the records it names exist with the same data,
// its times are the records' and read the server's clock, and what the receiver taps opens a
// record the receiver may see. A receiver without such a record (a night check notice for a
// teacher, a leave notice for someone no request names) gets none, with the reason.
//
// Building a notice changes no record: a notice that tells of a change (a check or an activity
// cancelled) carries the change with it, to be made once the notice is sent (`whenSent`).
//
//   const DemoNoticeRecords::Built built = DemoNoticeRecords::build(server, "QV:DormAddMsg", "", 10001);
//   if (const auto* body = std::get_if<DemoNoticeRecords::Body>(&*built)) ... body->content ...
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

class DevServer;

namespace DemoNoticeRecords {
// A notice's body and the change it tells of, made only when the notice has gone (empty: none).
struct Body {
    Body(QJsonObject c, std::function<void()> w = {}) : content(std::move(c)), whenSent(std::move(w)) {}
    QJsonObject content;
    std::function<void()> whenSent;
};
// The body, or why the receiver gets none.
using Built = std::variant<Body, QString>;
// The body of a feature notice (`variant` as in "QV:DormAddMsg/past", empty for the plain one)
// for `toUserId` on `server`, whose worlds DemoData seeded; none when the object name is not a
// feature notice.
std::optional<Built> build(DevServer& server, const QString& objectName, const QString& variant, qint64 toUserId);
} // namespace DemoNoticeRecords
