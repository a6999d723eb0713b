// Seeded random runs of actions on the demo school, the rules after each step (DemoRuns.h).
#include "DemoRuns.h"

#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LeaveWorld.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator64>
#include <QRegularExpression>

#include <algorithm>

namespace demoworld::runs {

using schoolrules::Hazard;
using schoolrules::School;
using schoolrules::SignTaken;
using SchoolSign = schoolrules::SignTaken;
using schoolrules::Walk;
using schoolrules::eachObject;
using schoolrules::idOf;
using schoolrules::readAs;

namespace {

// The demo student's two ids: kMe is his user id, which names who acts, and kMine is his student
// record id, which names whose lessons, checks and leave are meant. kMine is also the default of
// Done::touched and the fallback where a reply names no student.
constexpr qint64 kMe = DemoAccounts::kStudent;
constexpr qint64 kMine = DemoAccounts::kStudentRecordId;

// The objects of a reply that hold every key of `keys`.
QList<QJsonObject> objectsWith(const QJsonObject& data, const QStringList& keys)
{
    // The shape of the reply around the records does not matter to the callers: they name the keys
    // that tell one kind of record from the others and take whatever matches, in the order
    // eachObject hands the objects over.
    QList<QJsonObject> found;
    eachObject(data, [&](const QJsonObject& o) {
        // The test is on the key being there, not on its value, so a record whose key holds null
        // or an empty text still matches. Callers that care about the value test it themselves
        // afterwards.
        if (std::all_of(keys.cbegin(), keys.cend(), [&](const QString& k) { return o.contains(k); })) found << o;
    });
    return found;
}

// The modulo makes a raw 32-bit number a valid index: a pick of 17 in a list of 5 gives index 2.
// The list must not be empty, which is why callers return early on an empty one. The result refers
// into the list, so the list has to outlive it.
template <typename T>
const T& chosen(const QList<T>& from, quint32 pick) { return from.at(int(pick % quint32(from.size()))); }

// This text goes into the log and also into the beginTime and endTime that the publish and edit
// requests send, so the format cannot be changed for the log's sake alone.
QString at(const QDateTime& t) { return t.toString(kTimeFormat); }

// What one step did, and whom it touched: the students whose lessons, checks and leave it may have
// changed, and the people whose chat records (friends, remarks, groups, cards) it changed.
struct Done {
    // More than a log line: tookEffect searches this text for the words of a success, and run()
    // skips the rules after a step whose text lacks them, unless the clock moved or a hazard was
    // provoked.
    QString said;
    // A handler that names a student replaces this default list rather than adding to it. take()
    // then adds the acting student and run() adds the demo student again.
    QList<qint64> touched{kMine};
    // Left empty by the steps that do not touch chat. Two ids here make faultsAfter read the chat
    // records as those people and add the two rules that judge them.
    QList<qint64> chatUsers = {};
};

// A student who acts: the demo student most often, now and then a classmate with an account.
struct Who {
    // The defaults make a plain Who{} the demo student, which is what whoOf returns when no
    // classmate acts.
    qint64 userId = kMe;
    qint64 stdId = kMine;
};

// The face photo a photo sign sends: JPEG bytes, as the image pipeline sends them.
QByteArray aPhoto()
{
    // The lambda is called on the spot and its result kept in a static, so the picture is drawn
    // and encoded at the first call and the later uploads send the same bytes.
    static const QByteArray bytes = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(200, 180, 160));
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return out;
    }();
    return bytes;
}

// Whether a step changed the school: a route that took its action, or the clock moved.
bool tookEffect(const QString& said) { return said.contains(QLatin1String(": done")) || said.endsWith(QLatin1String("photo done")); }

// Turns one Step after another into requests to the school's server and notes what the rules need
// to know of them. The steps of a run share one Runner: `did`, the notices caught and the groups
// made build up over the run, while `provoked` and `moved` belong to a single step and are cleared
// by the caller before take(). The School is held by reference and has to outlive the Runner; the
// tally may be null.
class Runner {
public:
    // The relay is connected here, before the first step, so that a request notice sent by an
    // early step is there when a later one looks for it.
    Runner(School& s, Tally* tally) : m_s(s), m_tally(tally)
    {
        // The classmates who log in act; a student of the roster without an account cannot.
        for (const DemoSchool::Student& st : DemoSchool::roster(DemoAccounts::kClassId, s.server.fixtureDir())) {
            // Three conditions: the roster entry has a user id, is not the demo student (he is the
            // default actor), and has an account. Without the last, a classmate would be chosen
            // whose requests could not be made as a logged-in person.
            if (st.userId > 0 && st.userId != kMe && DemoAccounts::find(st.userId)) m_classmates << Who{st.userId, st.stdId};
        }
        // The chat notices the relay routes, as the receivers' apps get them: a friend's or a
        // member's request is answered from its notice.
        m_routed = QObject::connect(&s.relay, &ChatRelay::messageRouted, [this](qint64 to, const QJsonObject& frame) {
            const QString objectName = frame.value("objectName").toString();
            // The frame's content is JSON wrapped in base64. Content that does not decode to a
            // JSON object gives an empty body, and the next line drops the frame.
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromBase64(frame.value("content").toString().toLatin1())).object();
            if (!objectName.isEmpty() && !body.isEmpty()) m_notices << Notice{to, objectName, body};
        });
    }
    // The lambda connected in the constructor holds `this`, and in run() the school is declared
    // before the Runner and so lives longer. Left connected, a message routed after the Runner is
    // gone would write into a dead object.
    ~Runner() { QObject::disconnect(m_routed); }
    // A copy would share the one connection: its destructor would cut the original off from the
    // relay, and the lambda would still fill the original's notices.
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // What the run did that the rules read: the signs its routes took, the lesson plans and the
    // check entries a member of staff set the state of.
    Walk did;
    // The hazards the step taken provoked.
    QList<schoolrules::Provoked> provoked;

    Done take(const Step& step)
    {
        // The actor is settled before the handler starts, because whoText, beforeSign and the
        // student's handlers read m_who instead of taking the student as an argument.
        m_who = whoOf(step);
        Done done = takeAs(step);
        // m_who is read again after the step, since aim may have put a classmate in the actor's
        // place. This also covers the handlers that return just a text, whose touched list holds
        // the demo student alone.
        if (!done.touched.contains(m_who.stdId)) done.touched << m_who.stdId;
        return done;
    }

private:
    // A classmate acts one step in four, as chosen by the step's own bits.
    Who whoOf(const Step& step) const
    {
        // The top four bits of `how` decide: the values 0, 4, 8 and 12 of the sixteen let a
        // classmate act. The empty test comes first and also keeps the next line's modulo from
        // dividing by zero. The classmate is chosen from the upper half of `pick`, so that the
        // choice is not simply the one chosen() makes from the same number.
        if (m_classmates.isEmpty() || (step.how >> 28) % 4 != 0) return Who{};
        return m_classmates.at(int((step.pick >> 16) % quint32(m_classmates.size())));
    }
    // Empty for the demo student, so a log line that names no student is about him.
    QString whoText() const { return m_who.userId == kMe ? QString() : QStringLiteral("student %1 ").arg(m_who.stdId); }

    // A step provokes a hazard of each kind once.
    void provoke(Hazard kind, const QString& what)
    {
        // The first text of a kind is kept and later ones are dropped. A moved check that calls
        // three students on leave therefore counts as one hazard, and signActivity may look for
        // hazards twice without counting them double.
        if (std::none_of(provoked.cbegin(), provoked.cend(), [&](const schoolrules::Provoked& p) { return p.kind == kind; }))
            provoked << schoolrules::Provoked{kind, what};
    }

    // The requests agreed by now, as the leave world holds them.
    QList<LeaveWorld::Request> agreedRequests()
    {
        // A server without a leave world counts as one without requests. The time test below
        // matters as much as the status: a request whose last step is dealt with later than the
        // clock is not agreed yet for the hazards judged here.
        QList<LeaveWorld::Request> agreed;
        const LeaveWorld* leave = LeaveWorld::of(m_s.server);
        for (const LeaveWorld::Request& r : leave ? leave->requests() : QList<LeaveWorld::Request>()) {
            if (r.leaveStatusId == 2 && !r.steps.isEmpty() && r.steps.last().dealTime <= now()) agreed << r;
        }
        return agreed;
    }
    // Whether a request of the student agreed by now covers the half day of `moment`.
    bool onLeave(qint64 stdId, const QDateTime& moment)
    {
        // The list is kept in a variable so that both iterators below come from the same one;
        // calling agreedRequests() twice would pair iterators of two different temporaries.
        const QList<LeaveWorld::Request> agreed = agreedRequests();
        return std::any_of(agreed.cbegin(), agreed.cend(), [&](const LeaveWorld::Request& r) {
            return r.stdId == stdId && leaveHolds(r.beginTime, r.endTime, moment);
        });
    }
    // A place of one day or of several: the moment a leave is read at.
    static QDateTime leaveMoment(const QDateTime& begin, const QDateTime& end, const QDateTime& at) { return begin.date() == end.date() ? begin : at; }
    // A sign made that holds the student now at a place other than `place` (as the rules read a
    // sign's hold: from its moment to its place's end).
    std::optional<SchoolSign> holding(qint64 stdId, const QString& place)
    {
        // The time is read once, so that the signs in the loop are judged at the same moment.
        const QDateTime t = now();
        for (const SchoolSign& s : did.signsTaken) {
            // The place texts are compared as they stand. A lesson's end sign does not clash with
            // its own start sign, because both carry the text "lesson" and the same plan number.
            if (s.stdId != stdId || s.place == place || s.at > t) continue;
            // A place that spans several dates holds the student just at the moment of his sign. A
            // place of one date holds him until its end, or for one second when he signed after
            // the end: signed at 07:50 for 08:00 to 09:35, he is held until 09:35; signed at
            // 09:40, he is held at 09:40:00 and free at 09:40:01.
            const bool days = s.begin.date() != s.end.date();
            if (days ? s.at == t : t < std::max(s.at.addSecs(1), s.end)) return s;
        }
        return std::nullopt;
    }
    // Hazards of a sign about to be tried: under an agreed leave, at a second place.
    void beforeSign(Hazard underLeave, const QDateTime& begin, const QDateTime& end, const QString& place, const QString& what)
    {
        // Called before the first request of a sign, so that a sign the route refuses still counts
        // as a hazard tried. Noting a hazard does not stop the step: the caller goes on and the
        // route has to answer.
        if (onLeave(m_who.stdId, leaveMoment(begin, end, now()))) provoke(underLeave, what);
        if (const auto other = holding(m_who.stdId, place))
            provoke(Hazard::SignAtSecondPlace, QStringLiteral("%1, held at %2 since %3").arg(what, other->what, at(other->at)));
    }
    // The signs made in a check by now: the run's, and those its staff list shows (a classmate's).
    bool signsMadeIn(const QJsonObject& check)
    {
        // The run's own signs are looked through first, which needs no request. The staff lists
        // below are read when those give nothing, and they also show signs that the run did not
        // make.
        const qint64 rpt = idOf(check, "rptSignDorId");
        if (std::any_of(did.signsTaken.cbegin(), did.signsTaken.cend(),
                        [&](const SchoolSign& s) { return s.place == QStringLiteral("check %1").arg(rpt) && s.at <= now(); }))
            return true;
        // Nobody can have signed a check that has not begun, so the reads for its classes are
        // spared.
        if (timeOf(check.value("beginTime")) > now()) return false;
        for (const QJsonValue& cls : classesOf(check)) {
            for (const QJsonObject& e : objectsWith(read(DemoAccounts::kCounselor, "SignDormitoryService/getSignDormitoryStdList",
                                                         {{"userId", DemoAccounts::kCounselor}, {"rptSignDorId", rpt}, {"classId", cls}, {"signStatus", -1}}),
                                                    {"signDorId", "stdId"})) {
                // An entry whose sign time is missing or does not parse counts as unsigned, and so
                // does one dated after the clock.
                const QDateTime t = timeOf(e.value("signDorTime"));
                if (t.isValid() && t <= now()) return true;
            }
        }
        return false;
    }
    // The students of a check's classes on an agreed leave over its half day.
    QList<qint64> onLeaveIn(const QJsonArray& classes, const QDateTime& begin)
    {
        // Goes by the roster of the classes, not by the entries of a check, so the same question
        // can be asked of a window and of classes that a check does not have yet. moveCheck
        // compares the two answers.
        QList<qint64> away;
        for (const QJsonValue& cls : classes) {
            for (const DemoSchool::Student& st : DemoSchool::roster(cls.toInteger(), m_s.server.fixtureDir())) {
                if (onLeave(st.stdId, begin)) away << st.stdId;
            }
        }
        return away;
    }

    Done takeAs(const Step& step)
    {
        // The actions of people go to a handler of their own, while the clock's moves are worked
        // out here. There is no default case, so a compiler can point out an enumerator that was
        // added without a case; a value outside the enum reaches the empty Done at the end, which
        // run() takes as a step without effect.
        switch (step.act) {
        case Act::SignStart: return signLesson(step, 1);
        case Act::SignEnd: return signLesson(step, 2);
        case Act::StaffChange: return staffChange(step);
        case Act::LeaveAsk: return leaveAsk(step);
        case Act::LeaveDecide: return leaveDecide(step);
        case Act::ReSignAsk: return reSignAsk(step);
        case Act::ReSignDecide: return reSignDecide(step);
        case Act::Evaluate: return evaluate(step);
        case Act::CheckPublish: return checkPublish(step);
        case Act::CheckSign: return checkSign(step);
        case Act::ActivityJoin: return activityJoin(step);
        case Act::ActivitySign: return activitySign(step);
        case Act::CheckEdit: return checkEdit(step);
        case Act::CheckDelete: return checkDelete(step);
        case Act::CheckMark: return checkMark(step);
        case Act::LeaderChange: return leaderChange(step);
        case Act::PastChange: return pastChange(step);
        case Act::ActivityLeave: return activityLeave(step);
        case Act::ActivityCancel: return activityCancel(step);
        case Act::DormReSignAsk: return dormReSignAsk(step);
        case Act::DormReSignDecide: return dormReSignDecide(step);
        case Act::ProfileChange: return profileChange(step);
        case Act::NoticeChange: return noticeChange(step);
        case Act::ChatChange: return chatChange(step);
        case Act::Aim: return aim(step);
        // From 10 to 309 minutes on: a pick of 605 leaves 5 and moves the clock by 15 minutes.
        case Act::ClockOn: return clockTo(now().addSecs(60 * (10 + step.pick % 300)));
        case Act::ClockMidnight:
            // Lands on tomorrow between 00:05 and 10:04, so midnight is crossed whatever the hour
            // is now.
            return clockTo(QDateTime(today().addDays(1), QTime(0, 5)).addSecs(60 * (step.pick % 600)));
        case Act::ClockWeekend: {
            QDate d = today().addDays(1);
            while (d.dayOfWeek() < 6) d = d.addDays(1);
            // From a Wednesday the loop above stops at Saturday, and `how` takes that day or the
            // Sunday after it. The time lies between 08:00 and 20:59.
            return clockTo(QDateTime(d.addDays(step.how % 2), QTime(8, 0)).addSecs(60 * (step.pick % 780)));
        }
        case Act::ClockHoliday: {
            // The next closed day of this term (the clock never leaves the term).
            const QDate last = DemoSchool::currentTerm(today()).end;
            // The search begins tomorrow, so a step taken on a closed day goes on to another one.
            QDate d = today().addDays(1);
            while (d <= last && !DemoSchool::schoolClosed(d)) d = d.addDays(1);
            // The clock is left where it is and `moved` stays false, so run() does not check the
            // rules again for this step.
            if (d > last) return {QStringLiteral("no closed day left in the term")};
            return clockTo(QDateTime(d, QTime(8, 0)).addSecs(60 * (step.pick % 780)));
        }
        }
        return {};
    }

    QDateTime now()
    {
        // The helpers of this class take the time through here, so that the server's clock is
        // ticked before it is read. reach() is the one other place that touches the clock.
        m_s.server.clock().tick();
        return m_s.server.clock().now();
    }
    QDate today() { return now().date(); }
    Done clockTo(const QDateTime& t)
    {
        // The text is built from the clock after the move and not from `t`, so a target already
        // past is reported as the time it really is.
        reach(t);
        return {QStringLiteral("the clock at ") + at(now())};
    }
    // The clock moved on to `t` when it is earlier.
    void reach(const QDateTime& t)
    {
        // The clock does not go back: a target at or before the present is ignored and `moved` is
        // left alone. Callers rely on this when they aim at the opening of a window that may be
        // open already.
        if (t <= now()) return;
        m_s.server.clock().setNow(t);
        moved = true;
    }

public:
    // Set by reach() for a jump of whatever size. run() reads it after the step, so a step whose
    // action was refused is still checked against the rules when time passed on the way to it.
    bool moved = false;   // the clock moved far in the last step taken

private:
    // An action through the app's protocol, counted by its route in the tally.
    Got act(qint64 userId, const QString& path, const QJsonObject& params) { return actOn(userId, kService + path, params, {}); }
    // Requests that may change a record come through here and are counted; plain reads go through
    // read() and are not. The key is the full path, the same text that lacking() later looks up
    // among the routes that change something.
    Got actOn(qint64 userId, const QString& fullPath, const QJsonObject& params, const QList<QByteArray>& files)
    {
        const Got g = callOn(m_s.server, userId, fullPath, params, files);
        // The conditional picks one of the two maps, and the increment works on its entry for this
        // path. A path met for the first time starts at 0. Without a tally the request is made
        // just the same.
        if (m_tally) ++(g.ok ? m_tally->taken : m_tally->refused)[fullPath];
        return g;
    }
    Got upload(qint64 userId, const QString& service, const QJsonObject& params)
    {
        // Uploads are counted like other actions, under the upload path and not under the path of
        // the service routes. The same face photo serves for signs, leave pictures, portraits and
        // group flags.
        return actOn(userId, QStringLiteral("velmora-webapp/app/upload/image/") + service, params, {aPhoto()});
    }
    QJsonObject read(qint64 userId, const QString& path, const QJsonObject& params)
    {
        // Just the data of the reply is handed on, not whether the read succeeded. Callers look
        // for the keys they need and report that there is nothing to do when they find none.
        return readAs(m_s, userId, kService + path, params).data;
    }
    // The word "done" is part of a contract. Callers put a colon and a space before this text, and
    // tookEffect searches for that combination, so rewording the success or leaving out the colon
    // would make run() skip the rules after a step that did change the school.
    static QString outcome(const Got& g) { return g.ok ? QStringLiteral("done") : QStringLiteral("refused (%1)").arg(g.message); }

    // Right answers to the questions served, as `right` knows them.
    template <typename World>
    static QJsonArray rightAnswers(const QJsonObject& served, const World& right)
    {
        // A question that `right` does not know still gets an entry, with an empty answer, so the
        // reply covers the questions served one for one.
        QJsonArray answers;
        for (const QJsonValue& v : served.value("questionList").toArray()) {
            const qint64 id = idOf(v.toObject(), "questionId");
            QStringList options;
            // `right` returns something that can be empty, which is why it is tested before its
            // options are read. Options 3 and 5 are sent as the text "3,5".
            if (const auto q = right(id))
                for (qint64 option : q->right) options << QString::number(option);
            answers.append(QJsonObject{{"questionId", id}, {"answer", options.join(QLatin1Char(','))}});
        }
        return answers;
    }

    QList<QJsonObject> myLessonsToday()
    {
        // Read as the acting student, with his user id and his record id together, so a
        // classmate's step works on the classmate's own lessons. The three keys are the least a
        // lesson needs here: which plan it is, when it begins and when it ends.
        return objectsWith(read(m_who.userId, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", m_who.userId}, {"stdId", m_who.stdId}}),
                           {"stdPlanId", "beginTime", "endTime"});
    }

    Done signLesson(const Step& step, int end)
    {
        // `end` is 1 for the sign at the start and 2 for the one at the end. It selects the time
        // field, the window and the signType sent.
        QList<QPair<QJsonObject, QDateTime>> open;   // a lesson and the moment its window closes
        for (const QJsonObject& l : myLessonsToday()) {
            const QDateTime t = timeOf(l.value(end == 1 ? "beginTime" : "endTime"));
            const QDateTime closes = t.addSecs(15 * 60);
            // A lesson counts as open while its window has not closed and the sign in question is
            // missing. Its window need not have opened: the clock is moved into it below.
            if (closes > now() && !l.contains(end == 1 ? "firstSignTime" : "lastSignTime")) open << qMakePair(l, closes);
        }
        if (open.isEmpty()) return {QStringLiteral("no lesson to sign")};
        const auto& [lesson, closes] = chosen(open, step.pick);
        const QDateTime opens = timeOf(lesson.value(end == 1 ? "beginTime" : "endTime")).addSecs(end == 1 ? -15 * 60 : -10 * 60);
        // For a lesson at 08:00 the start window runs from 07:45 to 08:15, which is 1800 seconds.
        // The modulo by 1740 gives a moment from 07:45:00 to 08:13:59, a minute or more before it
        // closes. The end window is 1500 seconds long, from 10 minutes before the end to 15 after.
        // If the clock is past the moment chosen it stays put, and that is still before the close.
        reach(opens.addSecs(step.how % quint32(opens.secsTo(closes) - 60)));
        return signLessonNow(lesson, end);
    }
    // The acting student signs `lesson` at its start (1) or end (2) now.
    Done signLessonNow(const QJsonObject& lesson, int end)
    {
        // Goes the way of the sign screen: hazards noted, questions asked for, answers sent, then
        // the photo. It does not move the clock, so the caller has to bring it to the wanted
        // moment first; aim uses this to sign at moments of its own.
        const qint64 plan = idOf(lesson, "stdPlanId");
        const QString what = QStringLiteral("%1%2 %3 at its %4, at %5")
                                 .arg(whoText(), lesson.value("courseName").toString(), lesson.value("beginTime").toString(),
                                      end == 1 ? QStringLiteral("start") : QStringLiteral("end"), at(now()));
        const QDateTime lessonBegin = timeOf(lesson.value("beginTime"));
        const QDateTime lessonEnd = timeOf(lesson.value("endTime"));
        // The place text built here has to be the same as the one stored with the sign further
        // down, because holding() and signsMadeIn() compare these texts.
        beforeSign(Hazard::SignUnderLeaveLesson, lessonBegin, lessonEnd, QStringLiteral("lesson %1").arg(plan), what);
        const Got served = act(m_who.userId, "stdCourseSignService/getRandomQuestion", {{"stdPlanId", plan}, {"signType", end}});
        // Without questions there is nothing to answer. The hazards were noted before this point,
        // so a sign refused here under a leave is still read by the rules.
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        // Questions served are noted apart from signs taken: serving them under a leave or at a
        // closed window can matter to a rule even if no sign follows.
        did.served << schoolrules::Served{m_who.stdId, what, lessonBegin, lessonEnd, now()};
        // The right answers are looked up in the server's own world, not through a route, since
        // the questions served are answered by id.
        const auto world = m_s.server.world<CourseSignWorld>();
        const Got answered = act(m_who.userId, "stdCourseSignService/answerQuestion",
                                 {{"stdPlanId", plan}, {"signType", end},
                                  {"answerList", rightAnswers(served.data, [&](qint64 id) { return world->question(id); })}});
        // The lesson's route answers its judgement inside "answerResult".
        if (answered.ok && idOf(answered.data.value("answerResult").toObject(), "isCorrect") == 1)
            did.signsTaken << SignTaken{m_who.stdId, what, timeOf(lesson.value("beginTime")), timeOf(lesson.value("endTime")), now(),
                                        QStringLiteral("lesson %1").arg(plan)};
        // The photo goes up when the answers were received, right or wrong, because `answered.ok`
        // says that the request was taken and not that the answers were right. The sign above asks
        // for isCorrect as well.
        QString photo;
        // The face photo after the answers, as the sign screen takes it.
        if (answered.ok)
            photo = QStringLiteral(", photo ") + outcome(upload(m_who.userId, QStringLiteral("stdCourseSignUploadService"),
                                                               {{"userId", m_who.userId}, {"stdPlanId", plan}, {"signType", end}}));
        return {what + QLatin1String(": ") + outcome(answered) + photo};
    }

    Done staffChange(const Step& step)
    {
        // One of five states, 0 to 4. Since 5 and 2 have no common factor, either of the two
        // people chosen below can come with each state.
        const qint64 state = step.how % 5;
        QList<QJsonObject> plans;
        qint64 by = DemoAccounts::kTeacher;
        // An even `how` acts as the teacher, whose plans are reached in three reads: his lessons
        // of the day, the classes of each lesson, and the students of each class. An odd one acts
        // as the counselor, who can ask for a student's lessons directly.
        if (step.how % 2 == 0) {
            const qint64 tch = DemoAccounts::kTeacherRecordId;
            for (const QJsonObject& l : objectsWith(read(by, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", tch}}), {"dayNumId"})) {
                for (const QJsonObject& c : objectsWith(read(by, "rptCourseSignTchCurService/getTchCourseClassSum",
                                                             {{"tchId", tch}, {"dayNumId", l.value("dayNumId")}}),
                                                        {"classId"}))
                    plans << objectsWith(read(by, "rptCourseSignTchCurService/getStdSignDetail",
                                              {{"tchId", tch}, {"dayNumId", l.value("dayNumId")}, {"classId", c.value("classId")}, {"signStatus", 9}}),
                                         {"stdPlanId", "stdId"});
            }
        } else {
            by = DemoAccounts::kCounselor;
            const QList<DemoSchool::Student> roster = DemoSchool::roster(DemoAccounts::kClassId, m_s.server.fixtureDir());
            // One pick in three takes the demo student. The rest choose from the roster with pick
            // / 3, so that the choice does not depend on the remainder just used: a pick of 10
            // leaves 1 and takes index 3 of a roster that long.
            const qint64 stdId = step.pick % 3 == 0 || roster.isEmpty() ? kMine : chosen(roster, step.pick / 3).stdId;
            plans = objectsWith(read(by, "rptCourseSignSchCurService/getStdSignDetail", {{"userId", by}, {"stdId", stdId}, {"signStatus", 9}}),
                                {"stdPlanId", "stdId"});
        }
        if (plans.isEmpty()) return {QStringLiteral("no lesson for %1 to change").arg(by)};
        const QJsonObject& plan = chosen(plans, step.pick);
        const Got got = act(by, "stdCourseSignService/updateSignStatusBatch",
                            {{"userId", by}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan.value("stdPlanId")}, {"signStatus", state}}}}});
        // Noted after a success and read by the rules through carry(), so that they can tell a
        // state set by staff from one that came of a sign or a leave. A refused change must not be
        // noted, or the rules would excuse a state nobody set.
        if (got.ok) did.plansSetByStaff << idOf(plan, "stdPlanId");
        // The student of the plan is handed back as touched, so that the walk after the step reads
        // his lessons and not just the demo student's.
        return {QStringLiteral("%1 sets %2's %3 %4 to %5: %6")
                    .arg(by).arg(plan.value("stdName").toString(), plan.value("courseName").toString(), plan.value("beginTime").toString())
                    .arg(state).arg(outcome(got)),
                {idOf(plan, "stdId")}};
    }

    // A request as the leave form sends it: from a 上午 (00:00:00) or a 下午 (12:30:00) to the end
    // of a 上午 (12:30:00) or of a 下午 (23:59:59), of one day up to six (more than three days
    // goes to a second approver), now and then with a picture.
    Done leaveAsk(const Step& step)
    {
        // The request begins today or up to three days from now.
        const QDate first = today().addDays(step.pick % 4);
        // `how / 4` sets the length: divisible by 3, the last day is 3 to 6 days after the first;
        // otherwise it is the same day or the next. With `how` 12 the quotient is 3 and the leave
        // is a long one, with 4 it is 1 and the leave ends the next day, with 8 it is 2 and it
        // ends on its first day.
        const QDate last = first.addDays((step.how / 4) % 3 == 0 ? 3 + (step.pick / 4) % 4 : (step.how / 4) % 2);
        const bool fromNoon = step.how % 2 == 1;
        const bool toNoon = (step.how / 2) % 2 == 1;
        // From 12:30 to 12:30 of one day is no time at all, so nothing is sent and the step counts
        // as having had no effect.
        if (first == last && fromNoon && toNoon) return {QStringLiteral("no half day from a 下午 to a 上午 of one day")};
        const QString begin = first.toString(Qt::ISODate) + (fromNoon ? QStringLiteral(" 12:30:00") : QStringLiteral(" 00:00:00"));
        const QString end = last.toString(Qt::ISODate) + (toNoon ? QStringLiteral(" 12:30:00") : QStringLiteral(" 23:59:59"));
        QString pictures;
        // Uses bits far from those that set the hours and the length. If the upload is refused the
        // request goes out without a picture rather than not at all.
        if ((step.how >> 12) % 3 == 0) {
            const Got picture = upload(m_who.userId, QStringLiteral("stdLeaveImageUploadService"), {{"userId", m_who.userId}});
            if (picture.ok) pictures = picture.data.value("path").toString();
        }
        // Noted before the request is sent, so it counts whether the route takes the leave or not.
        if (m_who.userId != kMe) provoke(Hazard::ClassmateLeave, QStringLiteral("student %1 asks for %2 to %3").arg(m_who.stdId).arg(begin, end));
        const Got got = act(m_who.userId, "stdLeaveService/saveLeaveApplication",
                            {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"leaveType", 1 + int(step.pick / 4 % 2)},
                             {"beginTime", begin}, {"endTime", end}, {"leaveContent", QStringLiteral("家中有事")}, {"images", pictures}});
        return {QStringLiteral("%1leave asked for %2 to %3%4: %5").arg(whoText(), begin, end, pictures.isEmpty() ? QString() : QStringLiteral(" with a picture"), outcome(got))};
    }

    // A request about to be agreed: a leave agreed over a sign made is a hazard.
    void beforeAgreeing(const QJsonObject& r)
    {
        // Called before the agreement is sent. One-day places are judged by the moment they begin
        // and longer ones by the moment of the sign, as in beforeSign, so that both orders of sign
        // and leave are judged alike.
        const QDateTime begin = timeOf(r.value("beginTime"));
        const QDateTime end = timeOf(r.value("endTime"));
        for (const SchoolSign& sign : did.signsTaken) {
            if (sign.stdId == idOf(r, "stdId") && sign.at <= now() && leaveHolds(begin, end, leaveMoment(sign.begin, sign.end, sign.at))) {
                provoke(Hazard::LeaveAfterSign, QStringLiteral("leave %1 agreed over %2").arg(idOf(r, "leaveId")).arg(sign.what));
                // One sign is enough: provoke() would drop a second hazard of this kind anyway.
                break;
            }
        }
    }

    Done leaveDecide(const Step& step)
    {
        // Each request is kept together with the approver in whose list it was found, because the
        // decision has to be sent as that person. The key curNoteId is asked for since it goes
        // back as leaveNoteId.
        QList<QPair<qint64, QJsonObject>> waiting;
        for (qint64 u : {DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader}) {
            for (const QJsonObject& r : objectsWith(read(u, "stdLeaveService/getLeaveApplicationWaiting",
                                                         {{"queryPara", QJsonObject{{"termId", DemoSchool::kTermId}}}, {"pageNo", 1}, {"pageSize", 100}}),
                                                    {"leaveId", "curNoteId"}))
                waiting << qMakePair(u, r);
        }
        if (waiting.isEmpty()) return {QStringLiteral("no leave waiting")};
        // The student's own requests first, as often as not.
        QList<QPair<qint64, QJsonObject>> mine;
        // "Own" means the demo student's here, whoever is acting in this step.
        for (const auto& w : waiting) {
            if (idOf(w.second, "stdId") == kMine) mine << w;
        }
        // Bit 0 of `pick` chooses the list and the remaining bits the request in it. With no
        // request of the demo student's waiting, the whole list is used.
        const auto& [by, r] = chosen(step.pick % 2 == 0 && !mine.isEmpty() ? mine : waiting, step.pick / 2);
        // The status sent is 3 to refuse, one time in three, and 2 to agree.
        const int decision = step.how % 3 == 0 ? 3 : 2;
        // A refusal lays no leave over a sign, so the hazard is looked for just before an
        // agreement.
        if (decision == 2) beforeAgreeing(r);
        const Got got = act(by, "stdLeaveService/dealStdLeaveApplication",
                            {{"leaveId", r.value("leaveId")}, {"leaveNoteId", r.value("curNoteId")}, {"dealStatus", decision},
                             {"dealDesc", decision == 2 ? QStringLiteral("同意") : QStringLiteral("不同意")}});
        // A record without a student id is put down to the demo student, so that the step still
        // has somebody to check.
        const qint64 stdId = idOf(r, "stdId") > 0 ? idOf(r, "stdId") : kMine;
        return {QStringLiteral("%1 %2 leave %3 (%4 to %5) of student %6: %7")
                    .arg(by).arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses")).arg(idOf(r, "leaveId"))
                    .arg(r.value("beginTime").toString(), r.value("endTime").toString()).arg(stdId).arg(outcome(got)),
                {stdId}};
    }

    // `how` selects the road. Bits 4 and up decide whether a seat on leave is tried, and with no
    // such seat the step goes on to the offered lessons; bit 0 prefers the lessons of the teacher
    // who logs in. Other steps rely on this: aim passes 0 to get the first road, and reSignDecide
    // clears bit 0.
    Done reSignAsk(const Step& step)
    {
        // One time in three the student asks for a seat of today that reads 请假, which 补签申请
        // does not offer: the route is to refuse it.
        if ((step.how >> 4) % 3 == 0) {
            QList<QJsonObject> away;
            for (const QJsonObject& l : myLessonsToday()) {
                // Status 4 is the one this file treats as 请假 for a lesson. The lesson must also
                // have begun by now.
                if (idOf(l, "signStatus") == 4 && timeOf(l.value("beginTime")) <= now()) away << l;
            }
            if (!away.isEmpty()) {
                const QJsonObject& l = chosen(away, step.pick);
                const QString what = whoText() + QStringLiteral("re-sign asked for %1 %2, read 请假").arg(l.value("courseName").toString(), l.value("beginTime").toString());
                provoke(Hazard::ReSignOnLeave, what);
                const Got got = act(m_who.userId, "signCourseReqService/saveCourseSignReq", {{"stdPlanId", l.value("stdPlanId")}, {"reqReason", QStringLiteral("手机没电")}});
                // Noted when the route takes the request, which gives the rules a re-sign asked
                // from a seat on leave. The plan id is filled in and the entry id left at 0;
                // dormReSignAsk does it the other way round.
                if (got.ok) did.reSignsAsked << schoolrules::ReSignAsked{idOf(l, "stdPlanId"), 0, what, 4};
                return {what + QStringLiteral(": ") + outcome(got)};
            }
        }
        const QList<QJsonObject> offered = objectsWith(read(m_who.userId, "signCourseReqService/getCourseSignReqList", {{"stdId", m_who.stdId}}),
                                                       {"stdPlanId", "beginTime"});
        if (offered.isEmpty()) return {whoText() + QStringLiteral("no lesson offered for a re-sign")};
        // The teacher who logs in decides his lessons' requests: his, one time in two.
        QList<QJsonObject> his;
        for (const QJsonObject& l : offered) {
            // The teacher is recognised by the name the reply gives, so this works as long as the
            // route and nameOfUser write it alike.
            if (l.value("staffName").toString() == DemoSchool::nameOfUser(DemoAccounts::kTeacher)) his << l;
        }
        // An even `how` prefers the teacher's own lessons; with none of those the choice falls
        // back to the whole offer, which is known not to be empty.
        const QJsonObject& l = chosen(step.how % 2 == 0 && !his.isEmpty() ? his : offered, step.pick);
        const Got got = act(m_who.userId, "signCourseReqService/saveCourseSignReq", {{"stdPlanId", l.value("stdPlanId")}, {"reqReason", QStringLiteral("手机没电")}});
        const QString what = whoText() + QStringLiteral("re-sign asked for %1 %2").arg(l.value("courseName").toString(), l.value("beginTime").toString());
        return {what + QStringLiteral(": ") + outcome(got)};
    }

    Done reSignDecide(const Step& step)
    {
        const qint64 t = DemoAccounts::kTeacher;
        QList<QJsonObject> waiting;
        for (const QJsonObject& r : objectsWith(read(t, "signCourseReqService/getCourseSignReqTchList",
                                                     {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"reqId", "dealStatusId"})) {
            // Requests that were decided stay in this list too. A status of 1 is taken as still
            // waiting.
            if (idOf(r, "dealStatusId") == 1) waiting << r;
        }
        // Nothing waiting for the teacher who logs in: the student asks for a lesson of his first.
        QString asked;
        // The request just made is found by reading the list again. The text of the asking is kept
        // in front of the result, so if nothing can be decided after all, a request that was taken
        // still shows as done and the rules are checked.
        if (waiting.isEmpty()) {
            Step ask = step;
            // With bit 0 cleared reSignAsk prefers this teacher's lessons, whose requests come to
            // his list. The other bits stay, so it may still try a seat on leave first.
            ask.how &= ~1u;   // the teacher's lessons
            asked = reSignAsk(ask).said + QStringLiteral("; ");
            for (const QJsonObject& r : objectsWith(read(t, "signCourseReqService/getCourseSignReqTchList",
                                                         {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                    {"reqId", "dealStatusId"})) {
                if (idOf(r, "dealStatusId") == 1) waiting << r;
            }
        }
        if (waiting.isEmpty()) return {asked + QStringLiteral("no re-sign waiting")};
        const QJsonObject& r = chosen(waiting, step.pick);
        const int decision = step.how % 3 == 0 ? 3 : 2;
        const Got got = act(t, "signCourseReqService/dealCourseSignReq", {{"reqId", r.value("reqId")}, {"dealUserId", t}, {"dealStatus", decision}});
        // The student comes from the request, as it may have been asked for by a classmate in an
        // earlier step.
        const qint64 stdId = idOf(r, "stdId") > 0 ? idOf(r, "stdId") : kMine;
        return {asked + QStringLiteral("the teacher %1 re-sign %2 (%3): %4")
                    .arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses")).arg(idOf(r, "reqId"))
                    .arg(r.value("courseName").toString(), outcome(got)),
                {stdId}};
    }

    Done evaluate(const Step& step)
    {
        // Holds lessons the route reports as not evaluated, and lessons of today that are still to
        // come. The clock is moved on for the second kind once one is chosen.
        QList<QJsonObject> open;
        for (const QJsonObject& l : objectsWith(read(m_who.userId, "evaluateCurService/getEvaluateListForStd", {{"userId", m_who.userId}, {"stdId", m_who.stdId}}),
                                                {"stdPlanId", "isEvaluate"})) {
            if (idOf(l, "isEvaluate") == 0) open << l;
        }
        // Today's lessons not yet over may be evaluated later today.
        for (const QJsonObject& l : myLessonsToday()) {
            // The list is searched first so that a lesson the route already reported does not come
            // up twice and get a double chance.
            if (std::none_of(open.cbegin(), open.cend(), [&](const QJsonObject& o) { return idOf(o, "stdPlanId") == idOf(l, "stdPlanId"); })
                && timeOf(l.value("beginTime")) > now())
                open << l;
        }
        if (open.isEmpty()) return {QStringLiteral("nothing to evaluate")};
        const QJsonObject& l = chosen(open, step.pick);
        for (const QJsonObject& lesson : myLessonsToday()) {
            // A lesson of today is evaluated from 0 to 39 minutes after its evaluation opens. A
            // lesson of an earlier day is not found in this loop, so it is evaluated at the
            // present time.
            if (idOf(lesson, "stdPlanId") == idOf(l, "stdPlanId"))
                reach(DemoSchool::evaluationOpens(timeOf(lesson.value("endTime"))).addSecs(60 * (step.how % 40)));
        }
        // The level runs from 1 to 5, while the two tags are the same in each evaluation.
        const Got got = act(m_who.userId, "evaluateCurService/saveEvaluate",
                            {{"stdPlanId", l.value("stdPlanId")}, {"evaluateLevel", 1 + int(step.how % 5)}, {"evaluateTagIds", "1,2"}});
        return {whoText() + QStringLiteral("evaluates %1 %2 at %3: %4").arg(l.value("courseName").toString(), l.value("beginTime").toString(), at(now()), outcome(got))};
    }

    Done checkPublish(const Step& step)
    {
        const auto [begin, end] = windowOf(step);
        const bool tonight = begin.date() == today();
        // A window that starts late this evening can run past midnight, for example from 23:50 for
        // 20 minutes. Such a check is not published. A window on a later day is sent as it is, and
        // the route judges it.
        if (tonight && end.date() != today()) return {QStringLiteral("no time left today for a check")};
        const QString day = begin.date().toString(Qt::ISODate);
        // One time in three for both classes of the teacher's grade, so that an edit may drop one.
        const bool both = (step.pick >> 20) % 3 == 0;
        // The list of classes and the text in rangName describe the same thing twice and have to
        // be kept in step.
        const QJsonArray classes = both ? QJsonArray{DemoAccounts::kClassId, 302} : QJsonArray{DemoAccounts::kClassId};
        const Got got = act(DemoAccounts::kTeacher, "SignDormitoryService/publishSignDormitory",
                            {{"userId", DemoAccounts::kTeacher}, {"signDate", day}, {"beginTime", at(begin)}, {"endTime", at(end)},
                             {"classList", classes}, {"rangName", both ? QStringLiteral("软件2301,软件2302") : QStringLiteral("软件2301")}});
        return {QStringLiteral("the teacher publishes a check %1 to %2%3: %4").arg(at(begin), end.toString("HH:mm"), both ? QStringLiteral(" for two classes") : QString(), outcome(got))};
    }

    Done checkSign(const Step& step)
    {
        QList<QJsonObject> open;
        for (const QJsonObject& e : objectsWith(read(m_who.userId, "SignDormitoryService/getStdSignDormitoryList", {{"userId", m_who.userId}}),
                                                {"signDorId", "beginTime", "endTime"})) {
            // An entry reading 请假 is tried too: the route is to refuse it, at its questions.
            if (timeOf(e.value("endTime")) > now().addSecs(60) && (idOf(e, "signStatus") == 0 || idOf(e, "signStatus") == 2)) open << e;
        }
        if (open.isEmpty()) return {whoText() + QStringLiteral("no night check to sign")};
        const QJsonObject& e = chosen(open, step.pick);
        const QDateTime begin = timeOf(e.value("beginTime"));
        // The sign comes up to ten minutes after the begin, but no later than half way through. In
        // a check from 21:00 to 21:10 a `how` that leaves 450 is cut to 300 seconds, which is
        // 21:05. In a check already past that moment the clock stays and the sign is made at once.
        reach(begin.addSecs(qMin<qint64>(step.how % 600, begin.secsTo(timeOf(e.value("endTime"))) / 2)));
        return signCheckNow(e, step.how);
    }
    // The acting student signs the check entry `e` now (by a photo too one time in three).
    Done signCheckNow(const QJsonObject& e, quint32 how)
    {
        // The same order as a lesson's sign: hazards, questions, answers, photo. The differences
        // are that the entry is named by signDorId while the place is named by the whole check's
        // rptSignDorId, and that the judgement stands directly in the reply's data.
        const QDateTime begin = timeOf(e.value("beginTime"));
        const QString what = whoText() + QStringLiteral("signs check %1 at %2").arg(idOf(e, "rptSignDorId")).arg(at(now()));
        // The place is the check and not the student's entry in it, since signsMadeIn() looks for
        // signs of anybody in that check.
        beforeSign(Hazard::SignUnderLeaveCheck, begin, timeOf(e.value("endTime")), QStringLiteral("check %1").arg(idOf(e, "rptSignDorId")), what);
        const Got served = act(m_who.userId, "SignDormitoryService/getRandomQuestion", {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")}});
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        did.served << schoolrules::Served{m_who.stdId, what, begin, timeOf(e.value("endTime")), now()};
        const auto world = m_s.server.world<DormCheckWorld>();
        const Got got = act(m_who.userId, "SignDormitoryService/answerQuestion",
                            {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")},
                             {"answerList", rightAnswers(served.data, [&](qint64 id) { return world->question(id); })}});
        // An accepted request with wrong answers is no sign, so isCorrect is tested as well.
        if (got.ok && idOf(got.data, "isCorrect") == 1)
            did.signsTaken << SignTaken{m_who.stdId, what, timeOf(e.value("beginTime")), timeOf(e.value("endTime")), now(),
                                        QStringLiteral("check %1").arg(idOf(e, "rptSignDorId"))};
        QString photo;
        // A `how` of 0, as aim passes it, takes this branch and sends a photo.
        if (got.ok && (how >> 8) % 3 == 0)
            photo = QStringLiteral(", photo ") + outcome(upload(m_who.userId, QStringLiteral("signDormitoryUploadService"),
                                                               {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")}}));
        return {what + QLatin1String(": ") + outcome(got) + photo};
    }

    QList<QJsonObject> rolesOf(qint64 activityId)
    {
        // Read as the acting student, so enrollAble and isExist in the roles speak about him: the
        // callers take the first as "open to him" and the second as "already his".
        return objectsWith(read(m_who.userId, "activityService/getActivityDetailStd", {{"stdId", m_who.stdId}, {"activityId", activityId}}), {"actRoleId"});
    }

    Done activityJoin(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> open;   // an activity and a role open to the student
        // The list of activities does not tell which roles are open, so the roles are read for
        // each activity in turn. One page of up to 100 is looked at.
        for (const QJsonObject& a : objectsWith(read(m_who.userId, "activityService/getActivityForStdAll",
                                                     {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                if (idOf(r, "enrollAble") == 1) open << qMakePair(a, r);
            }
        }
        if (open.isEmpty()) return {QStringLiteral("no activity open to join")};
        const auto& [a, r] = chosen(open, step.pick);
        const Got got = act(m_who.userId, "activityService/stdEnrollAct", {{"stdId", m_who.stdId}, {"userId", m_who.userId}, {"actRoleId", r.value("actRoleId")}, {"stdResume", ""}});
        return {whoText() + QStringLiteral("joins %1 (%2) as %3: %4")
                    .arg(a.value("activityName").toString(), a.value("beginTime").toString(), r.value("actRoleName").toString(), outcome(got))};
    }

    Done activitySign(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> held;   // an activity and the student's role in it
        for (const QJsonObject& a : objectsWith(read(m_who.userId, "activityService/getActivityForStdSelf",
                                                     {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime", "endTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                if (idOf(r, "isExist") == 1) held << qMakePair(a, r);
            }
        }
        if (held.isEmpty()) return {whoText() + QStringLiteral("no activity of the student's to sign")};
        const auto& [a, r] = chosen(held, step.pick);
        // The clock is left alone here. signActivity first tries at the present time and moves on
        // when that is refused.
        return signActivity(a, r, step.how);
    }
    // The acting student signs activity `a` in his role `r`, at its start or end as `how` says.
    Done signActivity(const QJsonObject& a, const QJsonObject& r, quint32 how)
    {
        // An even `how` signs at the start (1) and an odd one at the end (2). A `how` of 0 gives
        // the start, wrong answers and a photo, which is the road the aimed steps take.
        const int type = 1 + int(how % 2);
        // The same four fields are sent for the questions, the answers and the photo, so one
        // object serves for the three.
        const QJsonObject params{{"stdId", m_who.stdId}, {"userId", m_who.userId}, {"actRoleId", r.value("actRoleId")}, {"signType", type}};
        const QDateTime actBegin = timeOf(a.value("beginTime"));
        const QDateTime actEnd = timeOf(a.value("endTime"));
        const QString place = QStringLiteral("activity %1").arg(idOf(a, "activityId"));
        // An activity of one day and one of several are separate hazards, because a leave is held
        // against the begin of the first and against the moment of the sign in the second.
        const Hazard underLeave = actBegin.date() == actEnd.date() ? Hazard::SignUnderLeaveActivityDay : Hazard::SignUnderLeaveActivityDays;
        // A lambda and not a fixed text, because the clock may move between the first and the
        // second try and the text has to give the time at which it was made.
        const auto named = [&] {
            return whoText() + QStringLiteral("signs %1 at its %2, at %3").arg(a.value("activityName").toString(),
                                                                       type == 1 ? QStringLiteral("start") : QStringLiteral("end"), at(now()));
        };
        // Noted for the first try as well, which may be refused for being outside the window.
        beforeSign(underLeave, actBegin, actEnd, place, named());
        Got served = act(m_who.userId, "activityService/getRandomQuestion", params);
        if (!served.ok) {
            // Not yet in its window: the clock moves to the moment the window of that end is at.
            reach(timeOf(a.value(type == 1 ? "beginTime" : "endTime")));
            // After the clock has moved another leave may cover the moment, or another place may
            // hold the student, so the hazards are looked for again. A kind already noted is not
            // added twice.
            beforeSign(underLeave, actBegin, actEnd, place, named());
            served = act(m_who.userId, "activityService/getRandomQuestion", params);
        }
        const QString what = named();
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        did.served << schoolrules::Served{m_who.stdId, what, actBegin, actEnd, now()};
        // One time in three the answers go wrong and the photo is the second road to the sign.
        const bool byPhoto = (how >> 8) % 3 == 0;
        QJsonObject answer = params;
        // The activities' questions are reached through a static function, so no world object is
        // fetched here as it is for lessons and checks.
        QJsonArray answers = rightAnswers(served.data, [](qint64 id) { return ActivityWorld::question(id); });
        if (byPhoto) {
            for (int i = 0; i < answers.size(); ++i) {
                // Reading an element of a QJsonArray gives a copy, so the changed object has to be
                // put back with replace() to reach the request.
                QJsonObject o = answers.at(i).toObject();
                o.insert("answer", QStringLiteral("999"));
                answers.replace(i, o);
            }
        }
        answer.insert("answerList", answers);
        const Got answered = act(m_who.userId, "activityService/answerQuestion", answer);
        // Ends here when the right answers were given, and also when the wrong ones were refused
        // outright, since the photo is the second road just after an attempt that was received.
        if (!byPhoto || !answered.ok) {
            if (answered.ok && idOf(answered.data, "isCorrect") == 1)
                did.signsTaken << SignTaken{m_who.stdId, what, timeOf(a.value("beginTime")), timeOf(a.value("endTime")), now(),
                                                      QStringLiteral("activity %1").arg(idOf(a, "activityId"))};
            return {what + QLatin1String(": ") + outcome(answered)};
        }
        const Got photo = upload(m_who.userId, QStringLiteral("stdActivitySignUploadService"), params);
        // On this road the accepted photo is the sign, so no judgement of the answers is asked
        // for.
        if (photo.ok) did.signsTaken << SignTaken{m_who.stdId, what, timeOf(a.value("beginTime")), timeOf(a.value("endTime")), now(),
                                                      QStringLiteral("activity %1").arg(idOf(a, "activityId"))};
        return {what + QStringLiteral(": answers wrong, by a photo ") + outcome(photo)};
    }


    // A check window of the step: tonight most often, tomorrow, or a day later in the term, from
    // the evening on or at any hour of the day (over its lessons, to be refused).
    QPair<QDateTime, QDateTime> windowOf(const Step& step)
    {
        // Of the six remainders of `how`, 0 to 2 mean today, 3 tomorrow, and 4 and 5 a day from 2
        // to 21 days on. With `how` 10 the remainder is 4 and 10 / 6 is 1, so the day is three
        // days from now.
        const int later = step.how % 6 < 3 ? 0 : step.how % 6 == 3 ? 1 : 2 + int((step.how / 6) % 20);
        // Today's window starts 5 to 244 minutes from now. On a later day an even `how` starts
        // between 20:00 and 23:49 and an odd one between 07:00 and 22:59. Going on with `how` 10
        // and a pick of 100, the check starts at 21:40 and lasts 20 minutes, to 22:00.
        QDateTime begin = later == 0 ? now().addSecs(60 * (5 + step.pick % 240))
                                     : QDateTime(today().addDays(later), QTime(0, 0))
                                           .addSecs(60 * (step.how % 2 ? 7 * 60 + step.pick % (16 * 60) : 20 * 60 + step.pick % 230));
        // Seconds are cut off, so that the window begins on a full minute. Today's start still
        // lies more than four minutes ahead after this.
        begin.setTime(QTime(begin.time().hour(), begin.time().minute()));
        return {begin, begin.addSecs(60 * (10 + step.how % 30))};
    }

    // The checks `by` published or may mark, as the staff list shows them; `open`: not ended.
    QList<QJsonObject> checksOf(qint64 by, bool mine, bool open)
    {
        // `mine` narrows the list on the server's side through myType, while `open` filters here
        // by the clock. Marking needs ended checks as well and passes false for `open`.
        QList<QJsonObject> found;
        QJsonObject query{{"userId", by}};
        if (mine) query.insert("myType", "1");
        for (const QJsonObject& c : objectsWith(read(by, "SignDormitoryService/getSignDormitoryList", {{"userId", by}, {"queryPara", query}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"rptSignDorId", "beginTime", "endTime"})) {
            if (!open || timeOf(c.value("endTime")) > now()) found << c;
        }
        return found;
    }
    static QJsonArray classesOf(const QJsonObject& check)
    {
        QJsonArray ids;
        // The classes come as one text joined by commas, so "302,305" gives the ids 302 and 305.
        // Going through a variant also copes with a single id sent as a number, and empty parts
        // are skipped.
        for (const QString& id : check.value("classRangId").toVariant().toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) ids.append(id.toLongLong());
        return ids;
    }

    // A check's edit: to another window (in the future, or begun already), onto the evening of an
    // agreed leave of a student it calls, or its hours kept and a class dropped.
    Done checkEdit(const Step& step)
    {
        const qint64 t = DemoAccounts::kTeacher;
        const QList<QJsonObject> checks = checksOf(t, true, true);
        if (checks.isEmpty()) return {QStringLiteral("no check of the teacher's to edit")};
        const QJsonObject& c = chosen(checks, step.pick);
        const QDateTime oldBegin = timeOf(c.value("beginTime"));
        QJsonArray classes = classesOf(c);
        // The random window is the plain case. The kinds below replace it when their condition
        // holds, and an edit whose kind does not apply keeps this window.
        auto [begin, end] = windowOf(step);
        QString how;
        // Kinds 0, 1 and 2 are the special edits and 3 to 5 stay plain. Bits 16 and up are used
        // because windowOf already spends the low ones.
        const int kind = int((step.how >> 16) % 6);
        // A class can be dropped when at least one remains. A check of one class that comes up
        // with kind 0 is moved like a plain one.
        if (kind == 0 && classes.size() > 1) {
            classes.removeAt(int(step.pick % quint32(classes.size())));
            begin = oldBegin;
            end = timeOf(c.value("endTime"));
            how = QStringLiteral(", class %1 dropped").arg(idOf(c, "classRangId"));
        } else if (kind == 1) {
            // Begun already: from some minutes ago.
            begin = now().addSecs(-60 * qint64(1 + step.pick % 20));
            begin.setTime(QTime(begin.time().hour(), begin.time().minute()));
            end = begin.addSecs(60 * (20 + step.how % 30));
        } else if (kind == 2) {
            // Onto the evening of a request agreed for a student of its classes.
            QList<LeaveWorld::Request> covering;
            for (const LeaveWorld::Request& r : agreedRequests()) {
                const auto student = DemoSchool::studentOfRecord(r.stdId, m_s.server.fixtureDir());
                // The ids are compared as JSON numbers, as classesOf stores them. A request that
                // has run out is no use, since the check is to be moved into it.
                if (student && classes.contains(QJsonValue(student->classId)) && r.endTime > now()) covering << r;
            }
            if (!covering.isEmpty()) {
                const LeaveWorld::Request& r = chosen(covering, step.pick);
                QDate day = std::max(r.beginTime.date(), today());
                if (!leaveHolds(r.beginTime, r.endTime, QDateTime(day, QTime(21, 0)))) day = day.addDays(1);
                begin = QDateTime(day, QTime(20, 30)).addSecs(60 * (step.pick % 120));
                // The evening start may already be past when the leave covers today. The check
                // then begins 2 to 31 minutes from now instead.
                if (begin <= now()) begin = now().addSecs(60 * (2 + step.pick % 30));
                begin.setTime(QTime(begin.time().hour(), begin.time().minute()));
                end = begin.addSecs(60 * (10 + step.how % 30));
                how = QStringLiteral(", onto leave %1").arg(r.leaveId);
            }
        }
        // The last argument is true when a class was really dropped: kind 0 alone does not say so,
        // but the text in `how` was set in that branch.
        return moveCheck(c, begin, end, classes, how, kind == 0 && !how.isEmpty());
    }
    // The teacher moves check `c` to `begin`-`end` for `classes` (`dropped`: its hours kept, a class
    // dropped), the hazards it provokes noted.
    Done moveCheck(const QJsonObject& c, const QDateTime& begin, const QDateTime& end, const QJsonArray& classes, const QString& how, bool dropped)
    {
        const qint64 t = DemoAccounts::kTeacher;
        const QDateTime oldBegin = timeOf(c.value("beginTime"));
        // Asked before the update is sent, because afterwards the lists show the check in its new
        // state and with its new classes.
        const bool made = signsMadeIn(c);
        const QString what = QStringLiteral("the teacher moves check %1 (%2) to %3-%4%5")
                                 .arg(idOf(c, "rptSignDorId")).arg(c.value("beginTime").toString(), at(begin), end.toString("HH:mm"), how);
        // Both kinds are edits after signs; which one is noted depends on whether the hours were
        // kept and a class dropped or the window was changed.
        if (made) provoke(dropped ? Hazard::ClassDroppedAfterSigns : Hazard::CheckEditedAfterSigns, what);
        // Just plain moves count here, recognised by the empty text, and the check must not have
        // begun at its old hour.
        if (oldBegin > now() && how.isEmpty()) provoke(Hazard::CheckMovedBeforeSignsDue, what);
        // The two lists compare who was away at the old begin among the old classes with who is
        // away at the new begin among the new classes. Somebody in the second list alone has had
        // the check moved onto his leave; somebody in the first alone has had it moved off. A
        // student of a dropped class who was on leave counts as the latter.
        const QList<qint64> awayBefore = onLeaveIn(classesOf(c), oldBegin);
        const QList<qint64> awayAfter = onLeaveIn(classes, begin);
        for (qint64 std : awayAfter) {
            if (!awayBefore.contains(std)) provoke(Hazard::CheckOntoLeave, what + QStringLiteral(" (student %1 away)").arg(std));
        }
        for (qint64 std : awayBefore) {
            if (!awayAfter.contains(std)) provoke(Hazard::CheckOffLeave, what + QStringLiteral(" (student %1 back)").arg(std));
        }
        const Got got = act(t, "SignDormitoryService/updateSignDormitory",
                            {{"userId", t}, {"rptSignDorId", c.value("rptSignDorId")}, {"signDate", begin.date().toString(Qt::ISODate)},
                             {"beginTime", at(begin)}, {"endTime", at(end)}, {"classList", classes}, {"rangName", c.value("classRangName")}});
        // A refusal is kept with the time and the old begin, so that the rules can judge whether
        // the reason the server gave fits the moment.
        if (!got.ok) did.checkRefusals << schoolrules::CheckRefusal{idOf(c, "rptSignDorId"), what, now(), oldBegin, got.message};
        return {what + QStringLiteral(": ") + outcome(got)};
    }

    Done checkDelete(const Step& step)
    {
        const qint64 t = DemoAccounts::kTeacher;
        const QList<QJsonObject> checks = checksOf(t, true, true);
        if (checks.isEmpty()) return {QStringLiteral("no check of the teacher's to delete")};
        return deleteCheck(chosen(checks, step.pick));
    }
    Done deleteCheck(const QJsonObject& c)
    {
        const qint64 t = DemoAccounts::kTeacher;
        // The text is made before the check is deleted, from the record as the list showed it.
        const QString what = QStringLiteral("the teacher deletes check %1 (%2)").arg(idOf(c, "rptSignDorId")).arg(c.value("beginTime").toString());
        // The order matters: once the check is deleted its staff lists can no longer tell whether
        // anybody signed.
        if (signsMadeIn(c)) provoke(Hazard::CheckDeletedAfterSigns, what);
        const Got got = act(t, "SignDormitoryService/deleteSignDormitory", {{"userId", t}, {"rptSignDorId", c.value("rptSignDorId")}});
        // Deletions and edits share one list of refusals, and the rules tell them apart by the
        // text and the message.
        if (!got.ok) did.checkRefusals << schoolrules::CheckRefusal{idOf(c, "rptSignDorId"), what, now(), timeOf(c.value("beginTime")), got.message};
        return {what + QStringLiteral(": ") + outcome(got)};
    }

    // The publisher or the counselor sets a student's state in a check begun: 未签到, 已签到 or 请假.
    struct Found {
        // The entry travels with its check's id, its class and the check's end, which markEntry
        // needs and which come from the check and from the request rather than from the entry.
        QJsonObject entry;
        qint64 rpt = 0, classId = 0;
        QDateTime end;
    };
    // The entries of the checks begun that `by` may mark.
    QList<Found> entriesFor(qint64 by)
    {
        // Goes from the checks to their classes and on to the entries, one read for each class of
        // each check that has begun.
        QList<Found> entries;
        // The teacher's list is narrowed to his own checks, the counselor's is not. Ended checks
        // are kept in both, since marking after the end is one of the hazards.
        for (const QJsonObject& c : checksOf(by, by == DemoAccounts::kTeacher, false)) {
            if (timeOf(c.value("beginTime")) > now()) continue;
            for (const QJsonValue& cls : classesOf(c)) {
                for (const QJsonObject& e : objectsWith(read(by, "SignDormitoryService/getSignDormitoryStdList",
                                                             {{"userId", by}, {"rptSignDorId", c.value("rptSignDorId")}, {"classId", cls}, {"signStatus", -1}}),
                                                        {"signDorId", "stdId"}))
                    entries << Found{e, idOf(c, "rptSignDorId"), cls.toInteger(), timeOf(c.value("endTime"))};
            }
        }
        return entries;
    }
    Done checkMark(const Step& step)
    {
        // Bit 0 chooses the person and the rest the state from 0 to 2: with `how` 5 the counselor
        // marks, and 5 / 2 leaves state 2.
        const qint64 by = step.how % 2 ? DemoAccounts::kCounselor : DemoAccounts::kTeacher;
        const QList<Found> entries = entriesFor(by);
        if (entries.isEmpty()) return {QStringLiteral("no check entry for %1 to mark").arg(by)};
        return markEntry(by, chosen(entries, step.pick), (step.how / 2) % 3);
    }
    Done markEntry(qint64 by, const Found& found, qint64 state)
    {
        const QJsonObject& e = found.entry;
        // The comparison is strict, so a mark at the very second the check ends is not counted as
        // late.
        if (found.end < now())
            provoke(Hazard::MarkAfterCheckEnded, QStringLiteral("%1 marks entry %2 of check %3 (ended %4)").arg(by).arg(idOf(e, "signDorId")).arg(found.rpt).arg(at(found.end)));
        const Got got = act(by, "SignDormitoryService/updateStdSignDormitory", {{"userId", by}, {"signDorId", e.value("signDorId")}, {"signStatus", state}});
        if (got.ok) {
            // Both lists are needed: the entry's id tells the rules that staff set its state, and
            // the mark with its check and class lets readMarked fetch the entry again after this
            // step and the later ones.
            did.entriesSetByStaff << idOf(e, "signDorId");
            did.marks << schoolrules::Marked{idOf(e, "signDorId"), found.rpt, found.classId, state, now(), found.end};
        }
        return {QStringLiteral("%1 marks student %2 in check entry %3 as %4: %5").arg(by).arg(idOf(e, "stdId")).arg(idOf(e, "signDorId")).arg(state).arg(outcome(got)),
                {idOf(e, "stdId")}};
    }

    // A student of the demo class (the demo student one time in three).
    qint64 aStudentOfTheClass(quint32 pick)
    {
        // The same split of `pick` as in staffChange: the remainder decides between the demo
        // student and the roster, the quotient chooses from the roster.
        const QList<DemoSchool::Student> roster = DemoSchool::roster(DemoAccounts::kClassId, m_s.server.fixtureDir());
        return pick % 3 == 0 || roster.isEmpty() ? kMine : chosen(roster, pick / 3).stdId;
    }

    Done setState(qint64 by, const QJsonObject& plan, qint64 state, const QString& how)
    {
        // The batch route is used with a list of one. leaderChange and pastChange share this
        // method, and `how` is a remark for the log that is not sent.
        const Got got = act(by, "stdCourseSignService/updateSignStatusBatch",
                            {{"userId", by}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan.value("stdPlanId")}, {"signStatus", state}}}}});
        if (got.ok) did.plansSetByStaff << idOf(plan, "stdPlanId");
        return {QStringLiteral("%1 sets %2's %3 %4 to %5%6: %7")
                    .arg(by).arg(plan.value("stdName").toString(), plan.value("courseName").toString(), plan.value("beginTime").toString())
                    .arg(state).arg(how, outcome(got)),
                {idOf(plan, "stdId")}};
    }

    Done leaderChange(const Step& step)
    {
        // The two leaders take turns by bit 0. The state uses how / 2 and the lesson pick / 7, so
        // that the person, the student, the lesson and the state are not tied to each other.
        const qint64 by = step.how % 2 ? DemoAccounts::kAcademyLeader : DemoAccounts::kSchoolLeader;
        const QList<QJsonObject> plans = objectsWith(read(by, "rptCourseSignSchCurService/getStdSignDetail",
                                                          {{"userId", by}, {"stdId", aStudentOfTheClass(step.pick)}, {"signStatus", 9}}),
                                                     {"stdPlanId", "stdId"});
        if (plans.isEmpty()) return {QStringLiteral("no lesson today for leader %1 to change").arg(by)};
        return setState(by, chosen(plans, step.pick / 7), (step.how / 2) % 5, QString());
    }

    // A lesson of a day before today, found in the term's history as the counselor reads it,
    // changed by the teacher, the counselor or the academy leader.
    Done pastChange(const Step& step)
    {
        // The reading and the changing are done by different people: the history is read as the
        // counselor whoever makes the change, so the same lessons can be found for each of the
        // three.
        const qint64 reader = DemoAccounts::kCounselor;
        const qint64 by = QList<qint64>{DemoAccounts::kTeacher, DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader}.at(int(step.how % 3));
        const QJsonObject base{{"userId", reader},
                               {"stdId", aStudentOfTheClass(step.pick)},
                               {"termId", DemoSchool::kTermId},
                               {"signStatus", 9},
                               {"beginDate", DemoSchool::currentTerm(today()).begin.toString(Qt::ISODate)},
                               {"endDate", today().addDays(-1).toString(Qt::ISODate)}};
        // The history is read in two steps, first the courses of the student in the term up to
        // yesterday, then the lessons of one course. The second request is the first one with a
        // courseId added.
        const QList<QJsonObject> courses = objectsWith(read(reader, "rptCourseSignSchHisService/getStdCourseSum", base), {"courseId"});
        if (courses.isEmpty()) return {QStringLiteral("no course of the term to change")};
        QJsonObject one = base;
        one.insert("courseId", chosen(courses, step.pick / 5).value("courseId"));
        QList<QJsonObject> past;
        for (const QJsonObject& p : objectsWith(read(reader, "rptCourseSignSchHisService/getStdSignDetail", one), {"stdPlanId", "beginTime"})) {
            // The lesson's own date is tested as well as the range asked for, so a lesson of today
            // cannot slip in as a past one.
            if (timeOf(p.value("beginTime")).date() < today()) past << p;
        }
        if (past.isEmpty()) return {QStringLiteral("no past lesson of the course to change")};
        // The counselor sets state 4 on a past lesson and the two others one of the five states.
        // With `how` 7 the counselor acts and sends 4; with 6 the teacher acts and 6 / 3 gives
        // state 2.
        const qint64 state = by == DemoAccounts::kCounselor ? 4 : (step.how / 3) % 5;
        return setState(by, chosen(past, step.pick / 11), state, QStringLiteral(" (a past lesson)"));
    }

    Done activityLeave(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> mine;   // an activity and the student's role in it
        for (const QJsonObject& a : objectsWith(read(m_who.userId, "activityService/getActivityForStdSelf",
                                                     {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                // Leaving needs the role as well as the activity, so the roles are read to find
                // the one he holds.
                if (idOf(r, "isExist") == 1) mine << qMakePair(a, r);
            }
        }
        if (mine.isEmpty()) return {whoText() + QStringLiteral("no activity to leave")};
        const auto& [a, r] = chosen(mine, step.pick);
        const Got got = act(m_who.userId, "activityService/stdExitAct",
                            {{"stdId", m_who.stdId}, {"userId", m_who.userId}, {"activityId", a.value("activityId")}, {"actRoleId", r.value("actRoleId")}});
        return {whoText() + QStringLiteral("leaves %1 (%2): %3").arg(a.value("activityName").toString(), a.value("beginTime").toString(), outcome(got))};
    }

    Done activityCancel(const Step& step)
    {
        // The list below is read as the same person who cancels, so he is offered activities from
        // his own list.
        const qint64 by = QList<qint64>{DemoAccounts::kTeacher, DemoAccounts::kCounselor, DemoAccounts::kSchoolLeader}.at(int(step.how % 3));
        const QList<QJsonObject> made = objectsWith(read(by, "activityService/getActivityForSchSelf",
                                                         {{"userId", by}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                    {"activityId", "beginTime"});
        if (made.isEmpty()) return {QStringLiteral("no activity of %1 to cancel").arg(by)};
        const QJsonObject& a = chosen(made, step.pick);
        const Got got = act(by, "activityService/cancelAct", {{"userId", by}, {"activityId", a.value("activityId")}, {"reason", QStringLiteral("场地有变")}});
        return {QStringLiteral("%1 cancels %2 (%3): %4").arg(by).arg(a.value("activityName").toString(), a.value("beginTime").toString(), outcome(got))};
    }

    Done dormReSignAsk(const Step& step)
    {
        // One time in three the student asks for an ended check's entry that reads 请假, which
        // 查寝补签 does not offer: the route is to refuse it.
        if ((step.how >> 4) % 3 == 0) {
            QList<QJsonObject> away;
            for (const QJsonObject& e : objectsWith(read(m_who.userId, "SignDormitoryService/getStdSignDormitoryList", {{"userId", m_who.userId}}),
                                                    {"signDorId", "beginTime", "endTime"})) {
                // In a check entry status 2 stands for 请假, where a lesson uses 4. The check must
                // be over, as re-signs concern checks that have ended.
                if (idOf(e, "signStatus") == 2 && timeOf(e.value("endTime")) <= now()) away << e;
            }
            if (!away.isEmpty()) {
                const QJsonObject& e = chosen(away, step.pick);
                const QString what = whoText() + QStringLiteral("re-sign asked for check %1 (%2), read 请假").arg(idOf(e, "rptSignDorId")).arg(e.value("beginTime").toString());
                provoke(Hazard::ReSignOnLeave, what);
                const Got got = act(m_who.userId, "signDormitorySupplementService/reqStdSignDormitorySupplement",
                                    {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")}, {"reqReason", QStringLiteral("手机没电")}});
                // Here the entry id is filled in and the plan id left at 0. The last number is the
                // state the entry was read in, which differs from the one stored for a lesson.
                if (got.ok) did.reSignsAsked << schoolrules::ReSignAsked{0, idOf(e, "signDorId"), what, 2};
                return {what + QStringLiteral(": ") + outcome(got)};
            }
        }
        const QList<QJsonObject> offered = objectsWith(read(m_who.userId, "signDormitorySupplementService/getStdSignDormitorySupplementList", {{"userId", m_who.userId}}),
                                                       {"signDorId", "beginTime"});
        if (offered.isEmpty()) return {whoText() + QStringLiteral("no check offered for a re-sign")};
        const QJsonObject& e = chosen(offered, step.pick);
        const Got got = act(m_who.userId, "signDormitorySupplementService/reqStdSignDormitorySupplement",
                            {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")}, {"reqReason", QStringLiteral("手机没电")}});
        const QString what = whoText() + QStringLiteral("re-sign asked for check %1 (%2)").arg(idOf(e, "rptSignDorId")).arg(e.value("beginTime").toString());
        return {what + QStringLiteral(": ") + outcome(got)};
    }

    Done dormReSignDecide(const Step& step)
    {
        const qint64 c = DemoAccounts::kCounselor;
        const QList<QJsonObject> waiting = objectsWith(read(c, "signDormitorySupplementService/getSignDormitorySupplementList",
                                                            {{"queryPara", QJsonObject{{"userId", c}}}, {"pageNo", 1}, {"pageSize", 100}}),
                                                       {"reqId", "signDorId"});
        if (waiting.isEmpty()) return {QStringLiteral("no check re-sign waiting")};
        const QJsonObject& r = chosen(waiting, step.pick);
        // 2 agrees and 3 refuses, as in the other decisions, though this route calls the field
        // erqStatus.
        const int decision = step.how % 3 == 0 ? 3 : 2;
        const Got got = act(c, "signDormitorySupplementService/updateStdSignDormitorySupplement",
                            {{"userId", c}, {"reqId", r.value("reqId")}, {"signDorId", r.value("signDorId")}, {"erqStatus", decision}});
        // Noted for both decisions once the route has taken them, so the rules treat the entry as
        // one that staff have dealt with.
        if (got.ok) did.entriesSetByStaff << idOf(r, "signDorId");
        const qint64 stdId = idOf(r, "stdId") > 0 ? idOf(r, "stdId") : kMine;
        return {QStringLiteral("the counselor %1 check re-sign %2: %3").arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses")).arg(idOf(r, "reqId")).arg(outcome(got)),
                {stdId}};
    }

    // The acting student, or a member of staff one time in two, changes his own profile: a new
    // portrait uploaded and named, a phone and a sign (what every route that shows the person reads).
    Done profileChange(const Step& step)
    {
        static const QList<qint64> staff{DemoAccounts::kTeacher, DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader};
        // An odd `how` changes the acting student's profile and an even one a member of staff's.
        // The portrait is uploaded as the same user who then names it.
        const qint64 user = step.how % 2 ? m_who.userId : chosen(staff, step.pick);
        const Got portrait = upload(user, QStringLiteral("imUserUploadPortraitService"), {{"userId", user}});
        // The phone is a fixed start and eight digits from `pick`, filled up with zeros on the
        // left: a remainder of 1234 is written as 00001234.
        QJsonObject change{{"userId", user}, {"userTel", QStringLiteral("139%1").arg(step.pick % 100000000, 8, 10, QLatin1Char('0'))},
                           {"userSign", QStringLiteral("今天也要加油")}};
        // The path comes from the reply to the upload. If that was refused the field is left out,
        // so the old portrait is not overwritten with an empty one.
        if (portrait.ok) change.insert("userPortrait", portrait.data.value("path").toString());
        const Got got = act(user, "imUserService/updateUserInfo", {{"userInfo", change}});
        // Staff have no student record, so a change of theirs is checked through the demo
        // student's reads.
        const std::optional<DemoSchool::Student> student = DemoSchool::studentOfUser(user, m_s.server.fixtureDir());
        return {QStringLiteral("%1 changes his profile (portrait %2, phone %3): %4")
                    .arg(user).arg(outcome(portrait), change.value("userTel").toString(), outcome(got)),
                {student ? student->stdId : kMine}};
    }

    // The teacher or the counselor publishes a notice, edits his newest, and one time in three
    // deletes it.
    Done noticeChange(const Step& step)
    {
        const qint64 by = step.how % 2 ? DemoAccounts::kCounselor : DemoAccounts::kTeacher;
        const QString title = QStringLiteral("班级通知 %1").arg(step.pick % 1000);
        const Got saved = act(by, "csNoticeService/saveNotice",
                              {{"userId", by}, {"schoolId", DemoAccounts::kSchoolId}, {"noticeTitle", title}, {"noticeContent", QStringLiteral("请按时参加班会")}});
        // Read after the publishing, so that the new notice is in the list and its id is known;
        // the reply to the saving is not used for it.
        const QList<QJsonObject> own = objectsWith(read(by, "csNoticeService/getNoticePageSelf", {{"userId", by}, {"pageNo", 1}, {"pageSize", 100}}),
                                                   {"noticeId", "noticeTitle"});
        QString said = QStringLiteral("%1 publishes notice %2: %3").arg(by).arg(title, outcome(saved));
        if (own.isEmpty()) return {said};
        // The first entry is taken as the newest, which leans on the order of the list. If the
        // publishing was refused the edit falls on an older notice of the same person.
        const QJsonObject& newest = own.first();
        const Got edited = act(by, "csNoticeService/updateNotice",
                               {{"userId", by}, {"noticeId", newest.value("noticeId")}, {"noticeTitle", title + QStringLiteral("（更新）")},
                                {"noticeContent", QStringLiteral("班会改到周五")}});
        said += QStringLiteral(", edits notice %1: %2").arg(idOf(newest, "noticeId")).arg(outcome(edited));
        // Uses other bits than the choice of the person, so notices of both get deleted over a
        // number of runs.
        if ((step.how >> 8) % 3 == 0) {
            const Got gone = act(by, "csNoticeService/deleteNotice", {{"userId", by}, {"noticeId", newest.value("noticeId")}});
            said += QStringLiteral(", deletes it: %1").arg(outcome(gone));
        }
        return {said};
    }

    // ---- a step aimed at a hazard: the situation made on purpose, then the action tried ----

    static bool schoolDay(const QDate& d) { return !DemoSchool::weekend(d) && !DemoSchool::schoolClosed(d); }
    QDate nextSchoolDay(QDate d)
    {
        const QDate last = DemoSchool::currentTerm(today()).end;
        // The day after `d` is the first one looked at, so `d` itself is not returned. Past the
        // end of the term the result is an invalid date, which callers test before using it.
        do d = d.addDays(1);
        while (d <= last && !schoolDay(d));
        return d <= last ? d : QDate();
    }
    // The clock at `t` of a school day: today's still to come, or the next school day's (false:
    // none left in the term).
    bool toSchoolDayAt(const QTime& t)
    {
        QDate d = today();
        // Today serves if it is a school day and `t` is still ahead. At the exact time of `t` or
        // later the next school day is taken, so a caller that aims at 06:00 gets a whole day
        // before it.
        if (!schoolDay(d) || now().time() >= t) d = nextSchoolDay(d);
        if (!d.isValid()) return false;
        reach(QDateTime(d, t));
        return true;
    }
    // The acting student asks for leave over the whole days `first` to `last` (three at most: the
    // counselor's alone), and the counselor agrees at once.
    QString leaveAgreed(const QDate& first, const QDate& last, bool* agreedOk)
    {
        *agreedOk = false;
        const QString begin = first.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        const QString end = last.toString(Qt::ISODate) + QStringLiteral(" 23:59:59");
        if (m_who.userId != kMe) provoke(Hazard::ClassmateLeave, QStringLiteral("student %1 asks for %2 to %3").arg(m_who.stdId).arg(begin, end));
        const Got asked = act(m_who.userId, "stdLeaveService/saveLeaveApplication",
                              {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"leaveType", 1}, {"beginTime", begin}, {"endTime", end},
                               {"leaveContent", QStringLiteral("家中有事")}, {"images", QString()}});
        const QString said = whoText() + QStringLiteral("leave asked for %1 to %2: %3").arg(begin, end, outcome(asked));
        if (!asked.ok) return said;
        const qint64 c = DemoAccounts::kCounselor;
        for (const QJsonObject& r : objectsWith(read(c, "stdLeaveService/getLeaveApplicationWaiting",
                                                     {{"queryPara", QJsonObject{{"termId", DemoSchool::kTermId}}}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"leaveId", "curNoteId"})) {
            // Other requests may be waiting as well, so the new one is recognised by its student
            // and by both times exactly as they were sent. Changing the way the times are written
            // above would make this miss it.
            if (idOf(r, "stdId") != m_who.stdId || r.value("beginTime").toString() != begin || r.value("endTime").toString() != end) continue;
            // This is where a leave laid over an earlier sign is noted, which the aimed step for
            // that hazard depends on.
            beforeAgreeing(r);
            const Got agreed = act(c, "stdLeaveService/dealStdLeaveApplication",
                                   {{"leaveId", r.value("leaveId")}, {"leaveNoteId", r.value("curNoteId")}, {"dealStatus", 2}, {"dealDesc", QStringLiteral("同意")}});
            *agreedOk = agreed.ok;
            return said + QStringLiteral(", the counselor agrees: ") + outcome(agreed);
        }
        // The flag stays false here and in the other early return, so the caller gives up instead
        // of going on as if the student were on leave.
        return said + QStringLiteral(", not waiting for the counselor");
    }
    // The teacher publishes a check of `begin`-`end` for the demo class (and 软件2302 when `both`):
    // the check as his list shows it.
    std::optional<QJsonObject> published(const QDateTime& begin, const QDateTime& end, bool both, QStringList& said)
    {
        const QJsonArray classes = both ? QJsonArray{DemoAccounts::kClassId, 302} : QJsonArray{DemoAccounts::kClassId};
        const Got got = act(DemoAccounts::kTeacher, "SignDormitoryService/publishSignDormitory",
                            {{"userId", DemoAccounts::kTeacher}, {"signDate", begin.date().toString(Qt::ISODate)}, {"beginTime", at(begin)}, {"endTime", at(end)},
                             {"classList", classes}, {"rangName", both ? QStringLiteral("软件2301,软件2302") : QStringLiteral("软件2301")}});
        said << QStringLiteral("the teacher publishes a check %1 to %2%3: %4").arg(at(begin), end.toString("HH:mm"), both ? QStringLiteral(" for two classes") : QString(), outcome(got));
        if (!got.ok) return std::nullopt;
        // The new check is found by its begin. `begin` must therefore come through the time format
        // unchanged, and callers pass times on a full minute as far as they work them out
        // themselves. Ended checks are not filtered out.
        for (const QJsonObject& c : checksOf(DemoAccounts::kTeacher, true, false)) {
            if (timeOf(c.value("beginTime")) == begin) return c;
        }
        return std::nullopt;
    }
    // The first window of `minutes` from 21:05 of `day` that no check of the teacher's or of the
    // demo classes holds (the seeded evenings hold some), ending before midnight.
    std::optional<QDateTime> freeEvening(const QDate& day, int minutes)
    {
        // Both lists are read without narrowing, because a check of another publisher can call the
        // same classes and would make the server refuse the new one.
        QList<QPair<QDateTime, QDateTime>> held;
        for (qint64 by : {DemoAccounts::kTeacher, DemoAccounts::kCounselor}) {
            for (const QJsonObject& c : checksOf(by, false, false)) held << qMakePair(timeOf(c.value("beginTime")), timeOf(c.value("endTime")));
        }
        QDateTime begin(day, QTime(21, 5));
        // The pass is repeated until it changes nothing, because stepping over one check can land
        // in another that was looked at earlier in the list. The start moves later with each
        // change, so the loop comes to an end.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [b, e] : held) {
                // Two windows clash when they overlap or lie less than two minutes apart. For 55
                // minutes from 21:05 and a check held from 21:30 to 21:50, both tests hold and the
                // start moves to 21:53. The three minutes added leave more than two even after the
                // seconds are cut off.
                if (b < begin.addSecs(60 * (minutes + 2)) && begin.addSecs(-120) < e) {
                    begin = e.addSecs(180);
                    begin.setTime(QTime(begin.time().hour(), begin.time().minute()));
                    moved = true;
                }
            }
        }
        // A window that would end at midnight or later has an end on another date and is given up,
        // so the callers can treat the whole check as belonging to `day`.
        if (begin.addSecs(60 * minutes).date() != day) return std::nullopt;
        return begin;
    }
    // The acting student's entry of check `rpt`, as his own list shows it.
    std::optional<QJsonObject> myEntry(qint64 rpt)
    {
        // Empty when the check does not call the acting student, and the aimed steps then go on
        // without his sign.
        for (const QJsonObject& e : objectsWith(read(m_who.userId, "SignDormitoryService/getStdSignDormitoryList", {{"userId", m_who.userId}}),
                                                {"signDorId", "beginTime", "endTime"})) {
            if (idOf(e, "rptSignDorId") == rpt) return e;
        }
        return std::nullopt;
    }
    // The acting student's first lesson of today.
    std::optional<QJsonObject> firstLessonToday()
    {
        // The earliest begin is searched for, so the order in which the route lists the lessons
        // does not matter.
        std::optional<QJsonObject> first;
        for (const QJsonObject& l : myLessonsToday()) {
            if (!first || timeOf(l.value("beginTime")) < timeOf(first->value("beginTime"))) first = l;
        }
        return first;
    }

    // The runs leave many hazards to chance (a leave agreed over a sign needs a sign, then a leave
    // over its half day, then the agreement); a step aimed at one makes its situation on purpose
    // on a school day to come and tries the action, so that every hazard arises over a few seeds.
    Done aim(const Step& step)
    {
        // The remainder of `pick` is the hazard and the quotient serves for the further choices.
        // stepsOf builds its aimed steps the same way round, so that it can name the kind it
        // wants.
        const Hazard h = Hazard(step.pick % quint32(schoolrules::kHazards));
        QStringList said{QStringLiteral("aimed at %1").arg(schoolrules::nameOf(h))};
        QList<qint64> touched{m_who.stdId};
        // Collects the texts and the students of the single actions, so that the whole aimed step
        // ends as one Done. A success inside it shows in the joined text and has the rules
        // checked.
        const auto done = [&](const Done& d) {
            said << d.said;
            for (qint64 t : d.touched) {
                if (!touched.contains(t)) touched << t;
            }
        };
        const auto told = [&] { return Done{said.join(QStringLiteral("; ")), touched}; };
        bool agreed = false;
        switch (h) {
        case Hazard::ClassmateLeave:
            // Puts a classmate in the place of the actor whatever whoOf chose. take() looks at
            // m_who after the step and so adds him to the touched students.
            if (!m_classmates.isEmpty()) m_who = chosen(m_classmates, step.pick / quint32(schoolrules::kHazards));
            done(leaveAsk(Step{Act::LeaveAsk, step.pick, step.how & ~3u}));   // from a 上午 to a 下午: a request of one day or more
            return told();
        case Hazard::SignUnderLeaveLesson:
        case Hazard::LeaveAfterSign:
        case Hazard::ReSignOnLeave:
        case Hazard::SignAtSecondPlace: {
            // Starting at 06:00 leaves room before the first lesson for the leave to be agreed or
            // a check to be signed. With no school day left in the term the step ends here with
            // just its title.
            if (!toSchoolDayAt(QTime(6, 0))) return told();
            const std::optional<QJsonObject> first = firstLessonToday();
            if (!first) {
                said << QStringLiteral("no lesson today");
                return told();
            }
            const QDateTime begin = timeOf(first->value("beginTime"));
            if (h == Hazard::SignAtSecondPlace) {
                // A check ending a minute before the lesson, signed; the lesson's window opens
                // while the check still holds the student.
                const auto c = published(begin.addSecs(-20 * 60), begin.addSecs(-60), false, said);
                if (!c) return told();
                reach(begin.addSecs(-19 * 60));
                if (const auto e = myEntry(idOf(*c, "rptSignDorId"))) done(signCheckNow(*e, 0));
                reach(begin.addSecs(-14 * 60));
                done(signLessonNow(*first, 1));
                return told();
            }
            // The order makes the hazard: here the sign is made five minutes before the lesson and
            // the leave follows, while the two other kinds need the leave first.
            if (h == Hazard::LeaveAfterSign) {
                reach(begin.addSecs(-5 * 60));
                done(signLessonNow(*first, 1));
            }
            // A leave of one whole day, today, so it covers the lesson whether that is in the
            // morning or the afternoon.
            said << leaveAgreed(today(), today(), &agreed);
            if (!agreed) return told();
            if (h == Hazard::SignUnderLeaveLesson) {
                reach(begin.addSecs(-5 * 60));
                done(signLessonNow(*first, 1));
            }
            if (h == Hazard::ReSignOnLeave) {
                // reSignAsk looks for a lesson on leave that has begun, so the clock goes past the
                // start. With `how` 0 it takes the road of the seat on leave; the request is then
                // expected to be tried and not left to chance.
                reach(begin.addSecs(5 * 60));
                done(reSignAsk(Step{Act::ReSignAsk, step.pick, 0}));
            }
            return told();
        }
        case Hazard::SignUnderLeaveActivityDay:
        case Hazard::SignUnderLeaveActivityDays: {
            const bool days = h == Hazard::SignUnderLeaveActivityDays;
            QList<QPair<QJsonObject, QJsonObject>> open;   // an activity to come and a role of the student's or open to him
            for (const QJsonObject& a : objectsWith(read(m_who.userId, "activityService/getActivityForStdAll",
                                                         {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                    {"activityId", "beginTime", "endTime"})) {
                const QDateTime b = timeOf(a.value("beginTime")), e = timeOf(a.value("endTime"));
                // Keeps activities of the wanted length that are not over. One of a single day
                // must not have begun, so that a leave can be agreed before it; one of several
                // days may be under way.
                if ((b.date() != e.date()) != days || e <= now() || (!days && b <= now())) continue;
                for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                    if (idOf(r, "isExist") == 1 || idOf(r, "enrollAble") == 1) open << qMakePair(a, r);
                }
            }
            if (open.isEmpty()) {
                said << QStringLiteral("no activity to come to sign");
                return told();
            }
            const auto& [a, r] = chosen(open, step.pick / quint32(schoolrules::kHazards));
            // A role that is merely open has to be joined first, since the sign needs one the
            // student holds. A refused enrolment ends the attempt.
            if (idOf(r, "isExist") != 1) {
                const Got joined = act(m_who.userId, "activityService/stdEnrollAct",
                                       {{"stdId", m_who.stdId}, {"userId", m_who.userId}, {"actRoleId", r.value("actRoleId")}, {"stdResume", ""}});
                said << whoText() + QStringLiteral("joins %1: %2").arg(a.value("activityName").toString(), outcome(joined));
                if (!joined.ok) return told();
            }
            // Half an hour before a one-day activity the leave for that date can still be agreed.
            // For one of several days the clock goes to its begin, or stays where it is if that
            // has passed, and the leave covers the day on which the sign is then tried.
            if (!days) reach(timeOf(a.value("beginTime")).addSecs(-30 * 60));
            else reach(timeOf(a.value("beginTime")));
            said << leaveAgreed(today(), today(), &agreed);
            // `how` 0 signs at the start, with the wrong answers and the photo after them.
            if (agreed) done(signActivity(a, r, 0));
            return told();
        }
        default:
            break;
        }
        // The hazards of night checks: an evening of a school day, a check from 21:10.
        if (!toSchoolDayAt(QTime(21, 0))) return told();
        const QDate day = today();
        const QDate next = nextSchoolDay(day);
        // The leave comes before the check. Signing under a leave and moving a check off one need
        // today covered, moving onto one needs the next school day. The other kinds need no leave,
        // and `agreed` is set to true so that the test below lets them pass.
        if (h == Hazard::SignUnderLeaveCheck || h == Hazard::CheckOffLeave) said << leaveAgreed(day, day, &agreed);
        else if (h == Hazard::CheckOntoLeave && next.isValid()) said << leaveAgreed(next, next, &agreed);
        else agreed = true;
        if (!agreed) return told();
        // A short check for the mark that comes after the end, which keeps that moment on the same
        // evening; 40 minutes for the kinds that sign or move it.
        const int minutes = h == Hazard::MarkAfterCheckEnded ? 15 : 40;
        // Fifteen minutes more than the check lasts are asked for, since it begins ten minutes
        // into the free stretch.
        const std::optional<QDateTime> free = freeEvening(day, minutes + 15);
        const std::optional<QDateTime> freeNext = next.isValid() ? freeEvening(next, minutes) : std::nullopt;
        if (!free) {
            said << QStringLiteral("no evening free of checks");
            return told();
        }
        // With the whole evening free the stretch starts at 21:05 and the check at 21:15, ending
        // at 21:55. The clock stood at 21:00, so the kinds that act before the begin have time to
        // do so.
        const QDateTime begin = free->addSecs(10 * 60);
        const QDateTime end = begin.addSecs(60 * minutes);
        // Two classes are called when one is to be dropped later; the other kinds use the demo
        // class alone.
        const auto c = published(begin, end, h == Hazard::ClassDroppedAfterSigns, said);
        if (!c) return told();
        const qint64 rpt = idOf(*c, "rptSignDorId");
        const QJsonArray classes = classesOf(*c);
        if (h == Hazard::SignUnderLeaveCheck || h == Hazard::CheckEditedAfterSigns || h == Hazard::CheckDeletedAfterSigns
            || h == Hazard::ClassDroppedAfterSigns) {
            // The sign is made one minute into the check and the clock then moves to the third, so
            // the sign lies in the past when the edit or the deletion is tried.
            reach(begin.addSecs(60));
            // For a sign under a leave this is the action aimed at, and the switch below has
            // nothing to add for it.
            if (const auto e = myEntry(rpt)) done(signCheckNow(*e, 0));
            reach(begin.addSecs(3 * 60));
        }
        switch (h) {
        case Hazard::CheckEditedAfterSigns:
            // The window keeps the sign inside it, five minutes earlier at the front and ten later
            // at the back, so the hazard is the edit itself.
            done(moveCheck(*c, begin.addSecs(-5 * 60), end.addSecs(10 * 60), classes, QString(), false));
            break;
        case Hazard::CheckDeletedAfterSigns: done(deleteCheck(*c)); break;
        case Hazard::ClassDroppedAfterSigns:
            done(moveCheck(*c, begin, end, QJsonArray{DemoAccounts::kClassId}, QStringLiteral(", class 302 dropped"), true));
            break;
        case Hazard::CheckMovedBeforeSignsDue:
            // Tried while the check has not begun. The empty text marks it as a plain move, which
            // is what moveCheck asks for before it notes this hazard.
            done(moveCheck(*c, begin.addSecs(10 * 60), end.addSecs(10 * 60), classes, QString(), false));
            break;
        case Hazard::CheckOntoLeave:
        case Hazard::CheckOffLeave:
            // Without a free stretch on the next school day the check stays where it is, and the
            // hazard does not arise in this step.
            if (freeNext)
                done(moveCheck(*c, *freeNext, freeNext->addSecs(60 * minutes), classes,
                               QStringLiteral(", %1 a leave").arg(h == Hazard::CheckOntoLeave ? QStringLiteral("onto") : QStringLiteral("off")), false));
            break;
        case Hazard::MarkAfterCheckEnded: {
            reach(end.addSecs(10 * 60));
            for (const Found& f : entriesFor(DemoAccounts::kTeacher)) {
                // entriesFor gives the entries of each check the teacher may mark, so the one
                // wanted is picked by the check just published and by the acting student.
                if (f.rpt == rpt && idOf(f.entry, "stdId") == m_who.stdId) {
                    done(markEntry(DemoAccounts::kTeacher, f, 1));
                    break;
                }
            }
            break;
        }
        default:
            break;
        }
        return told();
    }

    // The newest notice of `objectName` routed to `to` whose body `fits`.
    std::optional<QJsonObject> noticeTo(qint64 to, const QString& objectName, const std::function<bool(const QJsonObject&)>& fits) const
    {
        // The notices stand in the order they were routed, so going backwards finds the latest.
        // Answered notices are not removed; `fits` and this order keep an old request from being
        // taken for the new one.
        for (auto it = m_notices.crbegin(); it != m_notices.crend(); ++it) {
            if (it->to == to && it->objectName == objectName && fits(it->body)) return it->body;
        }
        return std::nullopt;
    }
    static QString nameOf(qint64 user) { return DemoSchool::nameOfUser(user); }
    // The groups `user` is a member of, as his whole information lists them, each with its members.
    QHash<qint64, QHash<qint64, QJsonObject>> groupsOf(qint64 user)
    {
        QHash<qint64, QHash<qint64, QJsonObject>> groups;
        const QJsonObject whole = read(user, "imCommonService/getUserWholeInfo", {{"userId", user}}).value("userWholeInfo").toObject();
        for (const QJsonValue& g : whole.value("userGroupList").toArray()) {
            // The subscript creates the group even if it lists no members, so a caller's
            // contains() on the outer hash tells of the group itself. The reference is used up
            // before the next group is inserted, which could move it.
            QHash<qint64, QJsonObject>& members = groups[idOf(g.toObject(), "groupId")];
            for (const QJsonValue& m : g.toObject().value("groupUserList").toArray()) members.insert(idOf(m.toObject(), "userId"), m.toObject());
        }
        return groups;
    }
    QList<qint64> friendsOf(qint64 user)
    {
        // Read afresh at each call and not kept, since chatChange asks before and after its own
        // requests.
        QList<qint64> ids;
        const QJsonObject whole = read(user, "imCommonService/getUserWholeInfo", {{"userId", user}}).value("userWholeInfo").toObject();
        for (const QJsonValue& f : whole.value("userFriendsList").toArray()) ids << idOf(f.toObject(), "userId");
        return ids;
    }

    // Two people who log in, as the chat screens let them: A asks B to be friends and B answers from
    // the request's notice, A names B in a remark (now and then deletes him); A makes a group of his
    // own (or takes the one he made), gives it a picture and a notice, B asks to join and A answers
    // from the notice, A gives B a card and a role, B writes his own card, and B quits, is removed,
    // the group is dismissed, or all stays. Only groups the runs made are dismissed or left: the
    // seeded groups are what the demo notices name.
    Done chatChange(const Step& step)
    {
        QList<qint64> people;
        for (const DemoAccounts::Account& a : DemoAccounts::all()) people << a.userId;
        const qint64 a = chosen(people, step.pick);
        // A is taken out before B is chosen, so the two are different people. At least two
        // accounts are needed for that second choice.
        people.removeAll(a);
        // The division keeps B from following directly from the remainder that chose A.
        const qint64 b = chosen(people, step.pick / 7);
        QStringList said;
        // Friends.
        if (!friendsOf(a).contains(b)) {
            const Got asked = act(a, "imFriendsReqService/addFriendReq",
                                  {{"friendsReq", QJsonObject{{"reqUserId", a}, {"recvUserId", b}, {"reqInfo", QStringLiteral("我是") + nameOf(a)}}}});
            said << QStringLiteral("%1 asks %2 to be friends: %3").arg(a).arg(b).arg(outcome(asked));
            // The request's id is taken from the notice B received and not from the reply to A, so
            // the answer works when the relay has really delivered it. Without a notice the
            // request stays open.
            const auto notice = noticeTo(b, QStringLiteral("QV:AddFriendRequestMsg"),
                                         [&](const QJsonObject& o) { return idOf(o.value("userInfo").toObject(), "userId") == a; });
            if (asked.ok && notice) {
                // Refused one time in four, so that most pairs go on to the remark.
                const int decision = step.how % 4 == 0 ? 3 : 2;
                const Got dealt = act(b, "imFriendsReqService/dealFriendReq", {{"friendsReqId", notice->value("reqId")}, {"dealStatus", decision}});
                said << QStringLiteral("%1 %2: %3").arg(b).arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses"), outcome(dealt));
            }
        }
        // Asked again instead of carried over, because the answer above may have made them friends
        // or not. A pair who were friends before the step comes here directly.
        if (friendsOf(a).contains(b)) {
            const QString remark = nameOf(b) + ((step.how >> 2) % 2 ? QStringLiteral("（同学）") : QStringLiteral("（老朋友）"));
            said << QStringLiteral("%1 names %2 %3: %4").arg(a).arg(b).arg(remark, outcome(act(a, "imUserFriendsService/updateFriendsDesc",
                                                                                                 {{"userId", a}, {"friendsUserId", b}, {"friendsDesc", remark}})));
            if ((step.how >> 4) % 2 == 0)
                said << QStringLiteral("%1 deletes friend %2: %3").arg(a).arg(b).arg(outcome(act(a, "imUserFriendsService/deleteFriends", {{"userId", a}, {"friendsUserId", b}})));
        }
        // A group of the runs' own, owned by A.
        qint64 group = 0;
        // A group that was dismissed stays in m_groups, so the owner's own list is asked whether
        // it still exists before it is used again.
        for (auto it = m_groups.cbegin(); it != m_groups.cend() && group == 0; ++it) {
            if (it.value() == a && groupsOf(a).contains(it.key())) group = it.key();
        }
        if (group == 0) {
            const QString name = QStringLiteral("%1的学习小组").arg(nameOf(a));
            const Got made = act(a, "imGroupService/createGroup",
                                 {{"groupInfo", QJsonObject{{"groupName", name}, {"groupType", 1}, {"groupDesc", QStringLiteral("一起复习")}}}, {"tagList", QJsonArray{1}}});
            said << QStringLiteral("%1 makes group %2: %3").arg(a).arg(name, outcome(made));
            // A refused creation leaves 0 here, and such a group is not remembered. The return
            // below then ends the step, still naming both people so that the friendship part is
            // checked.
            group = idOf(made.data.value("groupWholeInfo").toObject(), "groupId");
            if (group > 0) m_groups.insert(group, a);
        }
        if (group == 0) return {said.join(QStringLiteral("; ")), {kMine}, {a, b}};
        if ((step.how >> 6) % 2 == 0) {
            const Got flag = upload(a, QStringLiteral("imGroupUploadFlagService"), {{"groupId", group}});
            QJsonObject change{{"groupId", group}, {"groupNotice", QStringLiteral("周五晚上复习高数")}};
            // As with a portrait, the path is sent when the upload went through; the notice is
            // changed in either case.
            if (flag.ok) change.insert("groupFlag", flag.data.value("path").toString());
            said << QStringLiteral("%1 gives group %2 a picture (%3) and a notice: %4")
                        .arg(a).arg(group).arg(outcome(flag), outcome(act(a, "imGroupService/updateGroupInfo", {{"userId", a}, {"groupInfo", change}})));
        }
        if (!groupsOf(a).value(group).contains(b)) {
            const Got asked = act(b, "imGroupReqService/addGroupReq",
                                  {{"groupReq", QJsonObject{{"groupId", group}, {"userId", b}, {"groupReqInfo", QStringLiteral("想一起复习")}}}});
            said << QStringLiteral("%1 asks to join group %2: %3").arg(b).arg(group).arg(outcome(asked));
            // Two tests are needed, as A may own more than one group and several people may have
            // asked to join the same one.
            const auto notice = noticeTo(a, QStringLiteral("QV:JoinGroupRequestMsg"), [&](const QJsonObject& o) {
                return idOf(o, "groupId") == group && idOf(o.value("userInfo").toObject(), "userId") == b;
            });
            if (asked.ok && notice) {
                const int decision = (step.how >> 8) % 4 == 0 ? 3 : 2;
                const Got dealt = act(a, "imGroupReqService/dealGroupReq", {{"groupReqId", notice->value("reqId")}, {"dealUserId", a}, {"dealStatus", decision}});
                said << QStringLiteral("%1 %2: %3").arg(a).arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses"), outcome(dealt));
            }
        }
        // Read again after A's answer. Card, role and the ending make sense for a member, so a
        // refused or unanswered request skips them.
        if (groupsOf(a).value(group).contains(b)) {
            const QString card = nameOf(b);
            said << QStringLiteral("%1 gives %2 the card %3: %4").arg(a).arg(b).arg(card, outcome(act(a, "imGroupService/updateGroupUserDesc",
                                                                                                   {{"userId", a}, {"groupId", group}, {"groupUserId", b}, {"groupUserDesc", card}})));
            const qint64 role = (step.how >> 10) % 2 ? 2 : 3;
            said << QStringLiteral("%1 makes %2 %3: %4").arg(a).arg(b).arg(role == 2 ? QStringLiteral("a manager") : QStringLiteral("a member"),
                                                                         outcome(act(a, "imGroupService/updateGroupUserRole",
                                                                                     {{"userId", a}, {"groupId", group}, {"groupUserId", b}, {"groupUserRole", role}})));
            // B's own card replaces the one A gave him just before, so the record read after the
            // step should be B's unless his request was refused.
            const QString own = nameOf(b) + QStringLiteral("（复习）");
            said << QStringLiteral("%1 writes his card %2: %3").arg(b).arg(own, outcome(act(b, "imGroupService/updateGroupUserDesc",
                                                                                           {{"userId", b}, {"groupId", group}, {"groupUserId", b}, {"groupUserDesc", own}})));
            // One of four endings, and the last leaves the group as it is, so a later step can
            // meet it with its member still inside.
            switch ((step.how >> 12) % 4) {
            case 0:
                said << QStringLiteral("%1 quits group %2: %3").arg(b).arg(group).arg(outcome(act(b, "imGroupService/quitGroup", {{"userId", b}, {"groupId", group}})));
                break;
            case 1:
                said << QStringLiteral("%1 removes %2 from group %3: %4").arg(a).arg(b).arg(group)
                            .arg(outcome(act(a, "imGroupService/deleteGroupUser", {{"dealUserId", a}, {"groupId", group}, {"groupUserId", b}})));
                break;
            case 2:
                said << QStringLiteral("%1 dismisses group %2: %3").arg(a).arg(group).arg(outcome(act(a, "imGroupService/deleteGroup", {{"userId", a}, {"groupId", group}})));
                break;
            default:
                break;
            }
        }
        // Chat touches no lessons, so the demo student is the one walked; A and B go in the third
        // list, which makes run() read the chat records as each of them.
        return {said.join(QStringLiteral("; ")), {kMine}, {a, b}};
    }

    School& m_s;
    Tally* m_tally = nullptr;
    Who m_who;
    QList<Who> m_classmates;
    // One routed message with its content already decoded, kept with the user it was sent to.
    struct Notice {
        qint64 to = 0;
        QString objectName;
        QJsonObject body;
    };
    // Grows over the whole run, so a step may answer a request that an earlier one caused.
    QList<Notice> m_notices;
    QMetaObject::Connection m_routed;
    QHash<qint64, qint64> m_groups;   // the groups the run made, and their owners
};

} // namespace

QString nameOf(Act act)
{
    // The names stand in the order of the enumerators of Act and are looked up by number, so a new
    // act needs its name at the same place. Too many names do not compile, while one too few
    // leaves an empty pointer at the end.
    static const char* const names[kActs] = {"sign at the start", "sign at the end", "a staff change", "leave asked",
                                             "leave decided", "re-sign asked", "re-sign decided", "an evaluation",
                                             "a check published", "a check signed", "an activity joined", "an activity signed",
                                             "a check edited", "a check deleted", "a check entry marked", "a leader's change",
                                             "a past lesson changed", "an activity left", "an activity cancelled",
                                             "a check re-sign asked", "a check re-sign decided", "a profile changed", "a notice changed", "a chat change", "a hazard aimed at", "the clock on", "across midnight", "into a weekend", "into the holiday"};
    return QString::fromLatin1(names[int(act)]);
}

// Shows the three fields of a step in full, so a step in a log can be written down again and
// repeated exactly.
QString describe(const Step& step) { return QStringLiteral("%1 (%2, %3)").arg(nameOf(step.act)).arg(step.pick).arg(step.how); }

// The same seed and count give the same steps. This depends on the order and number of the draws,
// so inserting one changes what the existing seeds do from that point on.
Steps stepsOf(quint64 seed, int count)
{
    QRandomGenerator64 rng(seed);
    Steps steps;
    for (int i = 0; i < count; ++i) {
        // The clock's long moves come less often than the school's actions.
        const quint32 roll = rng.bounded(100u);
        // Drawn even when the roll then replaces it, so each step uses the same draws from the
        // generator. The bound takes in the acts up to and including ClockOn and leaves out the
        // long moves after it, which relies on their place at the end of the enum.
        Act act = Act(rng.bounded(quint32(Act::ClockOn) + 1));
        // Of a hundred rolls, 0 to 3 cross midnight, 4 and 5 go to a weekend and 6 to a closed
        // day.
        if (roll < 4) act = Act::ClockMidnight;
        else if (roll < 6) act = Act::ClockWeekend;
        else if (roll < 7) act = Act::ClockHoliday;
        steps << Step{act, quint32(rng.generate()), quint32(rng.generate())};
    }
    // Two steps of every run aimed at hazards, one in each half, their kinds turning with the seed
    // so that the suite's few seeds aim at every one.
    if (count >= 4) {
        const quint32 kinds = quint32(schoolrules::kHazards);
        // For seed 0 the first half aims at kind 1 and the second at kind 0; for seed 1 they are 3
        // and 2, each taken modulo the number of kinds. The random part of `pick` is a multiple of
        // that number, so aim gets exactly this kind back from the remainder.
        for (int j = 0; j < 2; ++j) {
            // With 40 steps the places lie in 0 to 19 and 20 to 39. The step that stood there is
            // replaced, so the run keeps its length.
            const int at = j * (count / 2) + int(rng.bounded(quint32(count / 2)));
            // The odd kinds early in the run: an activity of several days is still to come then.
            steps[at] = Step{Act::Aim, quint32((seed * 2 + 1 - j) % kinds) + kinds * rng.bounded(1u << 20), quint32(rng.generate())};
        }
    }
    return steps;
}

QDateTime startOf(quint64 seed)
{
    // The term the demo day 2026-12-16 lies in, from its first Monday to its last day.
    const DemoSchool::Term term = DemoSchool::currentTerm(QDate(2026, 12, 16));
    // The seed is altered so that the start does not draw the same numbers as stepsOf does from
    // the same seed.
    QRandomGenerator64 rng(seed ^ 0x5eed'c10c'0000'0000ULL);
    // Counts both ends, so that a draw below this number can also give the last day of the term.
    const qint64 days = term.begin.daysTo(term.end) + 1;
    // A day of the term of the kind the seed asks for (the demo's own day among them).
    const auto dayWhere = [&](const std::function<bool(const QDate&)>& fits) {
        QList<QDate> found;
        for (QDate d = term.begin; d <= term.end; d = d.addDays(1)) {
            if (fits(d)) found << d;
        }
        // Needs at least one day that fits, as there is no entry to choose from an empty list. The
        // kinds asked for below are school days, weekends and closed days of the term.
        return found.at(int(rng.bounded(quint32(found.size()))));
    };
    // Drawn before the switch, in the cases that do not use it too, so the draws after it stand at
    // the same place for each seed.
    const QTime anyMinute = QTime(0, 0).addSecs(60 * int(rng.bounded(24u * 60u)));
    const auto schoolDay = [](const QDate& d) { return !DemoSchool::weekend(d) && !DemoSchool::schoolClosed(d); };
    // The remainder fixes the kind of start and 5 to 7 share the default, a random day and minute.
    // Seed 12 leaves 4 and starts on the demo day; a remainder of 0 starts a school day between
    // 07:30 and 18:29, and 3 starts between 23:45 and 23:59.
    switch (seed % 8) {
    case 0: return QDateTime(dayWhere(schoolDay), QTime(7, 30).addSecs(60 * int(rng.bounded(11u * 60u))));   // at lesson hours
    case 1: return QDateTime(dayWhere([](const QDate& d) { return DemoSchool::weekend(d); }), anyMinute);
    case 2: return QDateTime(dayWhere([](const QDate& d) { return DemoSchool::schoolClosed(d); }), anyMinute);
    case 3: return QDateTime(term.begin.addDays(rng.bounded(days)), QTime(23, 45).addSecs(60 * int(rng.bounded(15u))));   // before midnight
    case 4: return QDateTime(QDate(2026, 12, 16), anyMinute);
    default: return QDateTime(term.begin.addDays(rng.bounded(days)), anyMinute);
    }
}

QStringList stepRules()
{
    // These texts select the rules by name, so they have to match the names in schoolrules letter
    // for letter. Rules that need a walk of the whole school are left to the walk at the end of a
    // run.
    return {QStringLiteral("nothing dated after the clock"),
            QStringLiteral("leave never under a sign"),
            QStringLiteral("course sign counts equal to the lessons they open"),
            QStringLiteral("课程表 is the histories"),
            QStringLiteral("one night check per person and per class at a time"),
            QStringLiteral("an agreed request's lessons read 请假 in every route"),
            QStringLiteral("no evaluation from a seat not attended"),
            QStringLiteral("nothing on a day the school is closed"),
            QStringLiteral("no lesson on a weekend"),
            QStringLiteral("nobody in two places at once"),
            QStringLiteral("no 请假 outside an agreed request's half days"),
            QStringLiteral("no sign taken under an agreed leave"),
            QStringLiteral("no check over a lesson of its classes"),
            QStringLiteral("补签 offers only seats not attended"),
            QStringLiteral("a check entry's 请假 is the agreed requests"),
            QStringLiteral("no sign while signed at another place")};
}

void Tally::add(const Tally& other)
{
    // Merges the counts of another tally into this one. Names missing here start at zero through
    // the subscript, so tallies of runs that used different routes can be added in any order.
    runs += other.runs;
    for (auto it = other.taken.cbegin(); it != other.taken.cend(); ++it) taken[it.key()] += it.value();
    for (auto it = other.refused.cbegin(); it != other.refused.cend(); ++it) refused[it.key()] += it.value();
    for (auto it = other.checked.cbegin(); it != other.checked.cend(); ++it) checked[it.key()] += it.value();
    for (auto it = other.hazards.cbegin(); it != other.hazards.cend(); ++it) {
        // The inner key is the number of the hazard, so the same hazard is counted apart under
        // each rule that names it.
        for (auto h = it.value().cbegin(); h != it.value().cend(); ++h) {
            Judged& j = hazards[it.key()][h.key()];
            j.arose += h->arose;
            j.held += h->held;
            j.broke += h->broke;
            j.unread += h->unread;
        }
    }
}

QString Tally::told() const
{
    QStringList lines{QStringLiteral("over %1 runs, the routes that change a record (taken / refused):").arg(runs)};
    // A route may stand in one map or in both, so the two lists of keys are joined and freed of
    // duplicates. The lines then show the last two parts of the path, which are the service and
    // its method.
    QStringList paths = taken.keys() + refused.keys();
    paths.removeDuplicates();
    paths.sort();
    for (const QString& p : paths)
        lines << QStringLiteral("  %1 / %2  %3").arg(taken.value(p), 6).arg(refused.value(p), 6).arg(p.section(QLatin1Char('/'), -2));
    lines << QStringLiteral("the items each rule checked:");
    QStringList rules = checked.keys();
    rules.sort();
    for (const QString& r : rules) lines << QStringLiteral("  %1  %2").arg(checked.value(r), 9).arg(r);
    lines << QStringLiteral("the hazards each rule names (arose / held / broke / unread):");
    QStringList named;
    // The names come from the rules themselves and not from the tally, so a rule whose hazards did
    // not arise is still listed, with zeros.
    for (const schoolrules::Rule& r : schoolrules::schoolRules()) {
        if (!r.hazards.isEmpty()) named << QString::fromUtf8(r.name);
    }
    for (const QString& r : named) {
        lines << QStringLiteral("  ") + r;
        for (schoolrules::Hazard h : schoolrules::ruleNamed(r)->hazards) {
            // Reading with value() gives a Judged of zeros for a missing entry and, unlike a
            // subscript, adds nothing to the tally, which is const here.
            const Judged j = hazards.value(r).value(int(h));
            lines << QStringLiteral("    %1 / %2 / %3 / %4  %5").arg(j.arose, 6).arg(j.held, 6).arg(j.broke, 5).arg(j.unread, 5).arg(schoolrules::nameOf(h));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

const QHash<QString, QString>& routesNotRun()
{
    // Built once, at the first call. lacking() uses the table in both directions: a route named
    // here may go untaken, and a name here that the server does not list as changing is reported.
    static const QHash<QString, QString> table = [] {
        const QString svc = kService;
        const QString up = QStringLiteral("velmora-webapp/app/upload/image/");
        const QString school = QStringLiteral("no rule of the school's signs, leave, checks or activities reads it; its own suite tests it");
        // The keys are full paths, as the tally counts them, and the values are the reasons for a
        // reader.
        return QHash<QString, QString>{
            {QStringLiteral("devserver/chat/demo-notice"), QStringLiteral("the developer's command at the machine, not an action of the school's people")},
            {QStringLiteral("devserver/chat/notice"), QStringLiteral("the developer's command at the machine, not an action of the school's people")},
            {svc + "GrabDormitoryService/grabDormitoryBed", QStringLiteral("a new student's bed: ") + school},
            {svc + "GrabDormitoryService/cancelDormitoryBed", QStringLiteral("a new student's bed: ") + school},
            {svc + "regStdService/updateStdRegInfo", QStringLiteral("the intake's registration: ") + school},
            {svc + "regStdService/updateStdReserveInfo", QStringLiteral("the intake's registration: ") + school},
            {svc + "sysUserService/updatePassword", QStringLiteral("a password: ") + school},
            {QStringLiteral("velmora-webapp/unauthorized/resetPasswordReq"), QStringLiteral("a password: ") + school},
            {up + "signTestUploadService", QStringLiteral("the camera's trial photo of the sign screen: it records no sign")},
            {QStringLiteral("velmora-webapp/web/upload/image/stdUploadPhotoService"), QStringLiteral("the intake's photo: ") + school},
        };
    }();
    return table;
}

const QHash<QString, QString>& rulesNotFed()
{
    // The key must be the rule's name letter for letter, since lacking() looks it up with the name
    // it is given. An entry excuses a rule that checked nothing, but not a hazard of that rule
    // that did not arise.
    static const QHash<QString, QString> table{
        {QStringLiteral("what staff changed before midnight stays on its day"),
         QStringLiteral("it reads the teacher's change made at 23:55 by changeBeforeMidnight, which tst_demo_walk and tst_demo_days make before "
                        "their walks of later days; the runs' own staff changes, of any day, are read by the other rules")},
    };
    return table;
}

QStringList lacking(const Tally& t, const QStringList& changing, const QStringList& rules)
{
    // An empty result means that the runs together took each changing route, fed each rule and met
    // each hazard that the tables do not excuse.
    QStringList missing;
    for (const QString& p : changing) {
        // The number of refusals helps to tell a route that no step tried from one that was tried
        // and turned down.
        if (t.taken.value(p) == 0 && !routesNotRun().contains(p))
            missing << QStringLiteral("the route %1 was never taken (refused %2 times)").arg(p).arg(t.refused.value(p));
    }
    for (const QString& p : routesNotRun().keys()) {
        // Keeps the table from going stale: an excuse for a route that is gone has to be taken
        // out.
        if (!changing.contains(p)) missing << QStringLiteral("the table of routes not run names %1, which the server no longer serves").arg(p);
    }
    for (const QString& r : rules) {
        if (t.checked.value(r) == 0 && !rulesNotFed().contains(r)) missing << QStringLiteral("the rule \"%1\" checked nothing").arg(r);
        const schoolrules::Rule* rule = schoolrules::ruleNamed(r);
        // A name without a rule behind it gives an empty list of hazards, so it shows up as a rule
        // that checked nothing and not as a crash.
        for (schoolrules::Hazard h : rule ? rule->hazards : QList<schoolrules::Hazard>()) {
            if (t.hazards.value(r).value(int(h)).arose == 0)
                missing << QStringLiteral("the hazard \"%1\" of the rule \"%2\" never arose").arg(schoolrules::nameOf(h), r);
        }
    }
    // The keys of a QHash come in no fixed order, so sorting makes two runs with the same gaps
    // print the same text.
    missing.sort();
    return missing;
}

QStringList Outcome::rulesBroken() const
{
    QStringList names;
    for (const QString& f : faults) {
        // A fault starts with the name of its rule, a colon and a space, and the part before the
        // first of these is taken. A failed read has a heading of its own and so counts as a name
        // too. The names keep the order in which they first appear.
        const QString name = f.section(QStringLiteral(": "), 0, 0);
        if (!names.contains(name)) names << name;
    }
    return names;
}

namespace {
// The walk's findings that the run itself made: the signs its routes took, the plans and entries
// staff set, the marks, refusals, questions served and re-signs asked.
void carry(Walk& w, const Walk& did)
{
    // The findings are copied field by field, and the hazards are not among them. A new field that
    // the Runner fills has to be added here, or the rules will see it empty.
    w.signsTaken = did.signsTaken;
    w.plansSetByStaff = did.plansSetByStaff;
    w.entriesSetByStaff = did.entriesSetByStaff;
    w.marks = did.marks;
    w.checkRefusals = did.checkRefusals;
    w.served = did.served;
    w.reSignsAsked = did.reSignsAsked;
}

// The entries of the checks marked, as the counselor's list shows them (a mark's sign time).
void readMarked(School& s, Walk& w, const Walk& did)
{
    // A set, so that several marks in one class of a check lead to one read. The marks build up
    // over the run, and each later walk therefore reads the earlier ones again.
    QSet<QPair<qint64, qint64>> marked;
    for (const schoolrules::Marked& m : did.marks) marked.insert({m.rptSignDorId, m.classId});
    for (const auto& [rpt, classId] : marked) {
        const QString path = kDorm + QStringLiteral("getSignDormitoryStdList");
        const Got g = readAs(s, DemoAccounts::kCounselor, path,
                             {{"userId", DemoAccounts::kCounselor}, {"rptSignDorId", rpt}, {"classId", classId}, {"signStatus", -1}});
        // A list that cannot be read is passed over without a fault, unlike a person's whole
        // information in readChat.
        if (g.ok) w.reads << schoolrules::Read{DemoAccounts::kCounselor, path, g.data};
    }
}

// What the people of a chat step read of it: their whole information (friends with remarks, groups
// with members and cards), each as the other finds him, and the pages of groups; read by the rules
// of one record per person and of counts equal to their lists.
void readChat(School& s, Walk& w, const QList<qint64>& users)
{
    // For the two people of a chat step this makes eight reads: for each his whole information,
    // the page that finds himself, the page that finds the other, and the page of groups.
    for (qint64 u : users) {
        const QString whole = kService + QStringLiteral("imCommonService/getUserWholeInfo");
        const Got g = readAs(s, u, whole, {{"userId", u}});
        // A refusal here goes to `unread` and becomes a fault, since a person must be able to read
        // his own information. The two pages below are used when they succeed and otherwise left
        // out.
        if (g.ok) w.reads << schoolrules::Read{u, whole, g.data};
        else w.unread << QStringLiteral("getUserWholeInfo as %1: %2").arg(u).arg(g.message);
        for (qint64 other : users) {
            const QString path = kService + QStringLiteral("imUserService/getImUserPage");
            const Got found = readAs(s, u, path, {{"queryPara", QJsonObject{{"userId", other}}}, {"pageNo", 1}, {"pageSize", 100}});
            if (found.ok) w.reads << schoolrules::Read{u, path, found.data};
        }
        const QString groups = kService + QStringLiteral("imGroupService/getImGroupPage");
        const Got page = readAs(s, u, groups, {{"queryPara", QJsonObject{}}, {"pageNo", 1}, {"pageSize", 100}});
        if (page.ok) w.reads << schoolrules::Read{u, groups, page.data};
    }
}

// The faults of a small walk after a step; `checked` gets what each rule checked in it. A chat step
// is read by the rules that read the chat records too.
QStringList faultsAfter(School& s, const QList<qint64>& touched, const Walk& did, QHash<QString, schoolrules::Checked>& checked,
                        const QList<qint64>& chatUsers = {})
{
    // Starts from a fresh Walk each time and gives it the run's findings, the reads of the touched
    // students, the marked entries and, for a chat step, the chat records. The rules then judge
    // what was collected.
    Walk w;
    carry(w, did);
    schoolrules::walkTouched(s, w, touched);
    readMarked(s, w, did);
    QStringList rules = stepRules();
    // The two chat rules are added just for these steps, because a step without chat people has
    // not read the records they judge.
    if (!chatUsers.isEmpty()) {
        readChat(s, w, chatUsers);
        rules << QStringLiteral("one record per person") << QStringLiteral("every count equal to the list it opens");
    }
    QStringList faults = schoolrules::faultsOf(w, rules, &checked);
    // A read that failed would leave the rules with less to judge and so hide a fault. It is
    // reported as a fault under a heading of its own.
    for (const QString& u : w.unread) faults << QStringLiteral("a read failed: ") + u;
    return faults;
}

// A hazard that arose at a step, and the rules that name it.
struct Arisen {
    // The step is the index from 0, the same count as lastFed and failedAt, so the three can be
    // compared.
    schoolrules::Provoked hazard;
    int step = 0;
};
} // namespace

// Plays the steps on a new school and stops at the first fault. The rules are checked before the
// first step (index -1), after each step that changed something (its index) and, if wanted, in a
// walk of the whole school at the end (index steps.size()). failedAt carries these same numbers to
// shrink() and told().
Outcome run(const QDateTime& start, const Steps& steps, bool wholeWalk, Tally* tally)
{
    Outcome out;
    QHash<QString, schoolrules::Checked> checked;   // this run's items, by rule
    QHash<QString, int> lastFed;                     // the last step after which a rule checked something
    QList<Arisen> arisen;
    const auto walked = [&](const QHash<QString, schoolrules::Checked>& ofWalk, int at) {
        for (auto it = ofWalk.cbegin(); it != ofWalk.cend(); ++it) {
            checked[it.key()].add(it.value());
            // A rule that was asked but found nothing to check does not count as fed, which is
            // what later separates a hazard held from one unread.
            if (it.value().size() > 0) lastFed[it.key()] = at;
        }
    };
    // Adds the faults to the outcome and says whether the run is still without any. Callers stop
    // on false, so the index stored is that of the first failure.
    const auto sort = [&](const QStringList& faults, int at) {
        out.faults << faults;
        if (!out.faults.isEmpty()) out.failedAt = at;
        return out.faults.isEmpty();
    };
    // What the run checked and how its rules judged its hazards, into the tally.
    const auto told = [&] {
        // Called once, before whichever return ends the run. The counts are added to the tally, so
        // a second call would double them.
        if (!tally) return;
        for (auto it = checked.cbegin(); it != checked.cend(); ++it) tally->checked[it.key()] += it.value().size();
        const QStringList broken = out.rulesBroken();
        for (const Arisen& a : arisen) {
            for (const schoolrules::Rule& r : schoolrules::schoolRules()) {
                if (!r.hazards.contains(a.hazard.kind)) continue;
                const QString name = QString::fromUtf8(r.name);
                // One hazard is judged once for each rule that names it. It broke the rule if that
                // rule failed at its step or later, held if the rule checked something then, and
                // is otherwise unread. A hazard at step 3 with the rule last fed at step 5 and no
                // fault is held; last fed at step 2, it is unread.
                Judged& j = tally->hazards[name][int(a.hazard.kind)];
                ++j.arose;
                if (broken.contains(name) && out.failedAt >= a.step) ++j.broke;
                else if (lastFed.value(name, -2) >= a.step) ++j.held;
                else ++j.unread;
            }
        }
    };
    const auto school = schoolrules::schoolAt(start);
    if (tally) ++tally->runs;
    {
        QHash<QString, schoolrules::Checked> ofWalk;
        // Checks the school as it was seeded, with no findings of a run yet. A fault here is not
        // the doing of a step, hence the index -1.
        const bool held = sort(faultsAfter(*school, {kMine}, Walk(), ofWalk), -1);
        // Comes before the early return, so that the items of a failing walk are counted as well.
        walked(ofWalk, -1);
        if (!held) {
            told();
            return out;
        }
    }
    // Declared after the school, so it is destroyed before it and can still disconnect from the
    // relay.
    Runner runner(*school, tally);
    for (int i = 0; i < steps.size(); ++i) {
        // Both belong to one step. Left uncleared they would have this step checked for the clock
        // move or the hazards of an earlier one.
        runner.moved = false;
        runner.provoked.clear();
        const Done done = runner.take(steps.at(i));
        // The log counts the steps from 1, while the indices kept for the judgement count from 0.
        out.log << QStringLiteral("%1. %2: %3").arg(i + 1).arg(describe(steps.at(i)), done.said);
        for (const schoolrules::Provoked& p : runner.provoked) {
            out.log << QStringLiteral("   hazard: %1 (%2)").arg(schoolrules::nameOf(p.kind), p.what);
            out.provoked << p;
            arisen << Arisen{p, i};
        }
        // A step refused, or with nothing to do, changed nothing to check again, unless it
        // provoked a hazard (a sign tried under a leave and refused is read as well).
        if (!runner.moved && !tookEffect(done.said) && runner.provoked.isEmpty()) continue;
        QList<qint64> touched = done.touched;
        // The demo student is walked after each step that is checked, even if a handler named
        // somebody else, so an effect on him that was not expected is noticed too.
        if (!touched.contains(kMine)) touched << kMine;
        QHash<QString, schoolrules::Checked> ofWalk;
        // The Runner's findings of the whole run so far are passed, not those of this step alone,
        // because a leave agreed now may clash with a sign made many steps ago.
        const bool held = sort(faultsAfter(*school, touched, runner.did, ofWalk, done.chatUsers), i);
        walked(ofWalk, i);
        if (!held) {
            told();
            return out;
        }
    }
    if (wholeWalk) {
        Walk w;
        carry(w, runner.did);
        // Reached when no step failed. It reads the school at large, which is why it is done once
        // at the end and can be switched off by the caller.
        schoolrules::walkAt(*school, w);
        readMarked(*school, w, runner.did);
        QStringList faults;
        QHash<QString, schoolrules::Checked> ofWalk;
        for (const QString& v : schoolrules::verdictOf(w, &ofWalk)) {
            // The verdict says "<rule> (<n>): <faults>"; the rule's name leads.
            const int cut = v.indexOf(QStringLiteral(" ("));
            // A verdict such as "nobody in two places at once (2): x" is turned into "nobody in
            // two places at once: x", the form in which rulesBroken() finds the name. Text that
            // does not begin with the name of a known rule is kept whole under a heading of its
            // own.
            const QString rule = cut > 0 ? v.left(cut) : QString();
            faults << (schoolrules::ruleNamed(rule) ? rule + QStringLiteral(": ") + v.mid(v.indexOf(QStringLiteral("): ")) + 3)
                                                    : QStringLiteral("the whole walk: ") + v);
        }
        walked(ofWalk, int(steps.size()));
        // The index after the last step marks a failure that just the whole walk found.
        sort(faults, int(steps.size()));
    }
    told();
    return out;
}

Steps shrink(const Steps& steps, const std::function<std::optional<int>(const Steps&)>& failsAt, int budget)
{
    // failsAt runs the steps and gives the index of the failure, or nothing when they pass. What
    // counts as the same failure is up to that function. Steps that do not fail are returned as
    // they came.
    const std::optional<int> first = failsAt(steps);
    if (!first) return steps;
    // What comes after the failing step cannot matter and is cut off. A failure at index 4 keeps
    // five steps, one at -1 keeps none, and one in the whole walk, whose index is the number of
    // steps, is bounded to keep them all.
    Steps shortest = steps.mid(0, qBound(0, *first + 1, int(steps.size())));
    // The budget counts calls of failsAt, which may replay a whole run, and the first call above
    // is one of them.
    --budget;
    bool dropped = true;
    // Another pass is made as long as the last one removed something, because a step that was
    // needed before may be dispensable once a later one is gone.
    while (dropped && budget > 0) {
        dropped = false;
        for (int i = 0; i < shortest.size() && budget > 0; ++i) {
            Steps without = shortest;
            without.removeAt(i);
            --budget;
            if (const std::optional<int> at = failsAt(without)) {
                // The shorter list is cut after its own failing step, which may lie earlier than
                // before, so one try can remove more than one step.
                shortest = without.mid(0, qBound(0, *at + 1, int(without.size())));
                dropped = true;
                // The next step has moved into the place of the removed one, so the index steps
                // back to try it too. From A B C D without B, the loop goes on with C and not with
                // D.
                --i;
            }
        }
    }
    return shortest;
}

QString told(quint64 seed, const QDateTime& start, const Steps& steps, const Outcome& out)
{
    QStringList lines;
    lines << QStringLiteral("seed %1, started at %2, fails %3 of the shortest run of %4 steps:")
                 .arg(seed).arg(at(start))
                 .arg(out.failedAt < 0 ? QStringLiteral("before any step")
                      : out.failedAt >= steps.size() ? QStringLiteral("in the whole walk at the end")
                                                     : QStringLiteral("after step %1").arg(out.failedAt + 1))
                 .arg(steps.size());
    lines << out.log;
    // A few faults of each rule broken, and how many there are.
    for (const QString& rule : out.rulesBroken()) {
        // The name is escaped because it may hold characters with a meaning in a pattern. The
        // start of the line and the colon bind it on both sides, so a rule does not collect the
        // faults of another whose name contains its own.
        const QStringList ofRule = out.faults.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(rule) + QStringLiteral(": ")));
        lines << QStringLiteral("%1 (%2 faults):").arg(rule).arg(ofRule.size());
        // At most four faults are shown, without the name and the two characters after it, as the
        // heading already gives the name and the full count.
        for (const QString& f : ofRule.mid(0, 4)) lines << QStringLiteral("  ") + f.mid(rule.size() + 2);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace demoworld::runs
