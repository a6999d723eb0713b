/*
 * Turns the file parts of a request into pictures that the server hands out. keep() works in two
 * passes: every part is checked without the lock, and only when all have passed are paths,
 * handlers and records made under it. One bad part among three thus leaves no route and no record.
 */
#include "devserver/UploadStore.h"

#include <QBuffer>
#include <QImageReader>

UploadStore::UploadStore(DevServer& server) : m_server(server) {}

QList<UploadStore::Stored> UploadStore::keep(const DevRequest& request, QString* error)
{
    // Leaves `error` alone on success, so callers test the returned list, not the text.
    auto fail = [error](const QString& text) {
        if (error) {
            *error = text;
        }
        return QList<Stored>{};
    };
    if (request.userId == 0) {
        return fail(kSessionEndedText);
    }
    if (request.files.isEmpty()) {
        return fail(QStringLiteral("图片为空，请重新选择图片"));
    }
    QList<Stored> kept;
    for (const DevUploadedFile& file : request.files) {
        QBuffer buffer;
        buffer.setData(file.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const QByteArray format = reader.format();
        // size() is read without decoding the picture, so the limit is tested before read() does
        // the costly work: 8000 x 8000 is exactly 64,000,000 and passes. The qint64 keeps the
        // product from overflowing int.
        if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels ||
            reader.read().isNull()) {
            return fail(QStringLiteral("上传的文件不是图片"));
        }
        Stored s;
        s.userId = request.userId;
        s.partName = file.name;
        s.contentType = file.contentType;
        s.format = format;
        s.size = size;
        s.bytes = file.bytes;
        kept << s;
    }
    QMutexLocker lock(&m_mutex);
    for (Stored& s : kept) {
        // clear() does not reset m_next, so a path is not given out twice.
        s.path = QStringLiteral("static/uploads/%1/%2.%3").arg(s.userId).arg(m_next++).arg(QString::fromLatin1(s.format));
        const QByteArray bytes = s.bytes;
        const QByteArray type = "image/" + s.format;
        m_server.setHandler(s.path, [bytes, type](const DevRequest&) {
            DevReply reply = DevReply::raw(bytes);
            reply.contentType = type;
            return reply;
        });
        m_files << s;
    }
    return kept;
}

QList<UploadStore::Stored> UploadStore::files() const
{
    QMutexLocker lock(&m_mutex);
    return m_files;
}

void UploadStore::clear()
{
    QMutexLocker lock(&m_mutex);
    for (const Stored& s : std::as_const(m_files)) {
        m_server.removeHandler(s.path);
    }
    m_files.clear();
}
