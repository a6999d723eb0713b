#pragma once
// Which pictures the image loader may fetch. A picture named by the server (or by a chat peer)
// is fetched only over http(s); a relative path resolves against the server's base URL; a local
// file is read only from a folder the app itself keeps pictures in (the chat kit's media store).
// Anything else (file: anywhere else, qrc:, data:, ftp:, ...) resolves to an empty URL, which the
// loader answers with the empty picture: a record from the server can never make the app read a
// local file.
//
//   PictureUrl::setServerBaseUrl(QUrl("http://127.0.0.1:8866/"));   // AppConfig keeps it current
//   PictureUrl::resolve(QUrl("static/leave/1.jpg"));  // http://127.0.0.1:8866/static/leave/1.jpg
//   PictureUrl::resolve(QUrl("file:///etc/passwd"));   // QUrl(): not fetched
// Safe from any thread.
#include <QString>
#include <QUrl>

namespace PictureUrl {
// The base that relative paths resolve against (only an http(s) base is taken).
void setServerBaseUrl(const QUrl& base);
QUrl serverBaseUrl();
// A folder whose files (and its subfolders' files) may be shown by file: URLs.
void allowLocalFolder(const QString& folder);
// The URL to fetch for `url`, or an empty URL when it must not be fetched.
QUrl resolve(const QUrl& url);
bool isFetchable(const QUrl& url);
// Like resolve() without local files: the http(s) URL for `url` (a relative path against the
// server's base URL), or an empty URL. Pages named by outside data load only from it.
QUrl resolveRemote(const QUrl& url);
} // namespace PictureUrl
