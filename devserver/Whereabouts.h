#pragma once
// Where the school's students are held, as the worlds that hold them tell it when asked: the
// activities a student signed up for or signed (ActivityWorld) and the night checks a student
// signed (DormCheckWorld). One rule reads it: nobody is in two places at once. A sign is refused
// when the student signed another place whose hours meet the one signed, and a night check is
// refused when a student it calls is due at an activity in its window. Each world tells its own
// places through a source and asks about the others' alone, so neither reads the other's records.
//
//   auto places = Whereabouts::of(server);
//   places->setSource(Whereabouts::Kind::Activity, [weak](qint64 stdId) { ... });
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
    enum class Kind { Activity, DormCheck };
    struct Place {
        Kind kind = Kind::Activity;
        QString what;           // as a refusal names it: 活动“新生辩论赛”, 查寝
        QDateTime begin, end;
        bool signedThere = false;   // signed there; else only due there (signed up for it)

        // "您已在活动“新生辩论赛”（01-16 09:00-11:30）签到，同一时间只能在一处签到"
        QString signedThereText() const;
    };
    // The places of one student (by record id) that the world knows of.
    using Source = std::function<QList<Place>(qint64 stdId)>;

    // The server's one record of where students are, made on first use.
    static std::shared_ptr<Whereabouts> of(DevServer& server);

    // A world installed again tells its places in place of the first.
    void setSource(Kind kind, Source source);
    // The first place of the student told by a world other than `asking` whose hours meet
    // [begin, end): signed places only when `signedOnly`, else places due too.
    std::optional<Place> meeting(Kind asking, qint64 stdId, const QDateTime& begin, const QDateTime& end,
                                 bool signedOnly) const;
    // Whether two spans of time meet: one begins before the other ends, both ways. A place that
    // ends as another begins does not meet it.
    static bool meets(const QDateTime& begin, const QDateTime& end, const QDateTime& otherBegin, const QDateTime& otherEnd)
    {
        return begin < otherEnd && otherBegin < end;
    }

private:
    mutable QMutex m_mutex;
    QMap<int, Source> m_sources;
};
