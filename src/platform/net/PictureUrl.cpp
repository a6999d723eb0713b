/*
 * Turns a picture's URL into the one that may be fetched, or into an empty URL. One mutex-guarded
 * state holds the base URL and the allowed folders; until the setters fill it, relative paths and
 * local files resolve to nothing. Local files are checked against the folders by resolve, and the
 * rest goes through resolveRemote, which accepts http(s) with a host.
 */
#include "platform/net/PictureUrl.h"
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

namespace {
struct State {
    QMutex mutex;
    QUrl base;
    QStringList folders;   // canonical paths
};

State& state()
{
    static State s;
    return s;
}

bool isHttp(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}
} // namespace

namespace PictureUrl {

void setServerBaseUrl(const QUrl& base)
{
    if (!base.isValid() || !isHttp(base))
        return;
    QMutexLocker lock(&state().mutex);
    state().base = base;
}

QUrl serverBaseUrl()
{
    QMutexLocker lock(&state().mutex);
    return state().base;
}

void allowLocalFolder(const QString& folder)
{
    QDir().mkpath(folder);
    // The folder has to exist by now, since a missing one has an empty canonical path. Links and
    // ".." are resolved here as they are for the file in resolve, so the two can be compared as
    // text.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    QMutexLocker lock(&state().mutex);
    if (!state().folders.contains(canonical))
        state().folders.append(canonical);
}

QUrl resolveRemote(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid())
        return {};
    if (url.isRelative()) {
        // A server path ("static/leave/1.jpg" or "/img/a.jpg"); without a base there is nothing
        // to fetch it from. A relative URL with a host ("//host/x") is no path of ours.
        const QUrl base = serverBaseUrl();
        if (base.isEmpty() || !url.host().isEmpty())
            return {};
        const QUrl resolved = base.resolved(url);
        return isHttp(resolved) ? resolved : QUrl();
    }
    return isHttp(url) ? url : QUrl();
}

QUrl resolve(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid())
        return {};
    // Stays ahead of the lock: resolveRemote reads the base under the same mutex, which is not
    // recursive.
    if (!url.isLocalFile())
        return resolveRemote(url);
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (file.isEmpty())
        return {};
    QMutexLocker lock(&state().mutex);
    // The added slash keeps "/data/pics" from admitting "/data/pics-old/a.jpg". The canonical path
    // that was checked is returned, not the caller's.
    for (const QString& folder : std::as_const(state().folders))
        if (file.startsWith(folder + QLatin1Char('/')))
            return QUrl::fromLocalFile(file);
    return {};
}

bool isFetchable(const QUrl& url) { return !resolve(url).isEmpty(); }

} // namespace PictureUrl
