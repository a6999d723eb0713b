/*
 * Finds where else a student is held by asking a callback for each kind of place, keeping no
 * places itself. setSource() fills the table, and meeting() walks a copy of it and stops at the
 * first place that meets the span.
 */
#include "devserver/Whereabouts.h"

#include "devserver/DevServer.h"

#include <QMutexLocker>

QString Whereabouts::Place::signedThereText() const
{
    QString window = begin.toString(QStringLiteral("MM-dd HH:mm"));
    if (end != begin) {
        window += QLatin1Char('-') + end.toString(begin.date() == end.date() ? QStringLiteral("HH:mm") : QStringLiteral("MM-dd HH:mm"));
    }
    return QStringLiteral("您已在%1（%2）签到，同一时间只能在一处签到").arg(what, window);
}

std::shared_ptr<Whereabouts> Whereabouts::of(DevServer& server)
{
    if (auto places = server.world<Whereabouts>()) return places;
    auto places = std::make_shared<Whereabouts>();
    server.ownWorld(places);
    return places;
}

void Whereabouts::setSource(Kind kind, Source source)
{
    QMutexLocker lock(&m_mutex);
    m_sources.insert(int(kind), std::move(source));
}

std::optional<Whereabouts::Place> Whereabouts::meeting(Kind asking, qint64 stdId, const QDateTime& begin,
                                                       const QDateTime& end, bool signedOnly) const
{
    QMap<int, Source> sources;
    {
        QMutexLocker lock(&m_mutex);
        sources = m_sources;
    }
    // The sources are called outside this lock: each takes its own world's.
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        // QMap sorts by key, so sources are asked in the order of Kind: an activity is named
        // before a lesson when both meet.
        if (it.key() == int(asking) || !it.value()) continue;
        for (const Place& p : it.value()(stdId, begin, end)) {
            // A lesson of 10:00-11:40 signed at 09:50 may have begin 09:50 and hoursBegin 10:00: a
            // check of 09:30-10:00 then misses it, while a sign in that span meets it.
            const bool byHours = !signedOnly && p.hoursBegin.isValid() && p.hoursEnd.isValid();
            if ((p.signedThere || !signedOnly) && meets(begin, end, byHours ? p.hoursBegin : p.begin, byHours ? p.hoursEnd : p.end)) return p;
        }
    }
    return std::nullopt;
}
