#pragma once
// Where the school's students are held, as the worlds that hold them tell it when asked: the
// activities a student signed up for or signed (ActivityWorld), the night checks a student
// signed (DormCheckWorld) and the lessons a student signed (the register, LessonRegister). One
// rule reads it: nobody is in two places at once. Every sign (a lesson's, a check's, an
// activity's of any length) is refused when the student signed another place whose hours meet
// the one signed, and a night check is refused when a student it calls is due at an activity in
// its window. An activity over several days is attended a day at a time, in sessions the demo
// keeps no hours of: its sign holds the student at its place at the moment of the sign (a place
// of one moment, begin == end), so it is refused inside a lesson, check or one-day activity the
// student signed, and a later sign whose hours hold that moment is refused. Each world tells its
// own places through a source and asks about the others' alone, so none reads another's records.
//
//   auto places = Whereabouts::of(server);
//   places->setSource(Whereabouts::Kind::Activity, [weak](qint64 stdId, QDateTime, QDateTime) { ... });
//   if (auto p = places->meeting(Whereabouts::Kind::DormCheck, stdId, begin, end, true)) refuse(p->signedThereText());
//
// A world asks while it holds none of its own locks: a source takes its world's lock, and two
// worlds' locks are never held together.
#include <QDateTime>
#include <QMap>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DevServer;

class Whereabouts {
public:
    enum class Kind { Activity, DormCheck, Lesson };
    struct Place {
        Kind kind = Kind::Activity;
        QString what;           // as a refusal names it: 活动“新生辩论赛”, 查寝, 课程“高等数学”
        QDateTime begin, end;   // begin == end: a moment (a sign of an activity over days)
        bool signedThere = false;   // signed there; else only due there (signed up for it)
        // The place's own hours where its signs hold the student longer (a lesson signed before
        // its begin or after its end); invalid: begin and end. A window that only asks who is
        // due where (a check published) is judged by them; a sign by begin and end.
        QDateTime hoursBegin, hoursEnd;

        // "您已在活动“新生辩论赛”（01-16 09:00-11:30）签到，同一时间只能在一处签到"; a moment
        // reads "（12-16 21:35）"
        QString signedThereText() const;
    };
    // The places of one student (by record id) that the world knows of; a source may leave out
    // those that cannot meet [begin, end) (the register reads only the days around it).
    using Source = std::function<QList<Place>(qint64 stdId, const QDateTime& begin, const QDateTime& end)>;

    // The server's one record of where students are, made on first use.
    static std::shared_ptr<Whereabouts> of(DevServer& server);

    // A world installed again tells its places in place of the first.
    void setSource(Kind kind, Source source);
    // The first place of the student told by a world other than `asking` whose hours meet
    // [begin, end): signed places only when `signedOnly`, else places due too.
    std::optional<Place> meeting(Kind asking, qint64 stdId, const QDateTime& begin, const QDateTime& end,
                                 bool signedOnly) const;
    // Whether two spans of time meet: one begins before the other ends, both ways. A place that
    // ends as another begins does not meet it. A moment (begin == end) meets a span from its
    // begin up to, not including, its end, and the same moment. Every test of one place's hours
    // against another's (lessons, checks, activities, the activities' seeding) is this one.
    static bool meets(const QDateTime& begin, const QDateTime& end, const QDateTime& otherBegin, const QDateTime& otherEnd)
    {
        if (begin == end) return otherBegin == otherEnd ? begin == otherBegin : otherBegin <= begin && begin < otherEnd;
        if (otherBegin == otherEnd) return begin <= otherBegin && otherBegin < end;
        return begin < otherEnd && otherBegin < end;
    }

private:
    mutable QMutex m_mutex;
    QMap<int, Source> m_sources;
};
