#pragma once
// The pictures that clients upload, kept for the feature routes that take them (one store per
// server, `DevServer::uploads()`, so that addresses never repeat across features): each file part
// of a multipart upload is checked to decode as a picture, kept for the session's user and
// served back under a path of its own ("static/uploads/<userId>/<n>.<format>"), so that an
// uploaded portrait or photo can be shown. It answers nothing by itself: each upload route
// gives its own reply.
//
//   UploadStore& store = server.uploads();
//   server.setHandler(path, [&store](const DevRequest& req) {
//       QString error;
//       const QList<UploadStore::Stored> kept = store.keep(req, &error);
//       if (kept.isEmpty()) return DevReply::failure(-1, error);
//       return DevReply::success(kept.first().path);
//   });
#include "devserver/DevServer.h"
#include <QSize>

class UploadStore {
public:
    struct Stored {
        qint64 userId = 0;
        QString partName;       // "file0", ...
        QString path;           // where it is served
        QString contentType;    // as the client labelled it
        QByteArray format;      // what the bytes are ("jpeg", "png", ...)
        QSize size;             // decoded size in pixels
        QByteArray bytes;
    };

    UploadStore(const UploadStore&) = delete;
    UploadStore& operator=(const UploadStore&) = delete;

    // Keeps every file part of `request`; nothing at all (and `error` set) when there is no
    // session user, no file, or a part that is not a picture.
    QList<Stored> keep(const DevRequest& request, QString* error = nullptr);
    QList<Stored> files() const;
    void clear();

    static constexpr qint64 kMaxPixels = 64LL * 1000 * 1000;

private:
    friend class DevServer;
    explicit UploadStore(DevServer& server);
    DevServer& m_server;
    mutable QMutex m_mutex;
    QList<Stored> m_files;
    int m_next = 1;
};
