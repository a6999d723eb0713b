#include "KeyedArchiver.h"
#include "AppPaths.h"

#include <QCborMap>
#include <QFile>

namespace KeyedArchiver {

// The archive wraps the root in a small envelope so that a file of some other kind is
// told apart from an archive instead of being read as one.
static const QString kMagic = QStringLiteral("$archiver");
static const QString kRoot = QStringLiteral("$root");

QByteArray archivedData(const QCborValue& root)
{
    QCborMap env;
    env.insert(kMagic, QStringLiteral("StudentAffairs"));
    env.insert(kRoot, root);
    return QCborValue(env).toCbor();
}

std::optional<QCborValue> unarchive(const QByteArray& data)
{
    QCborParserError err;
    const QCborValue v = QCborValue::fromCbor(data, &err);
    if (err.error != QCborError::NoError || !v.isMap()) {
        return std::nullopt;
    }
    const QCborMap env = v.toMap();
    if (env.value(kMagic).toString() != QStringLiteral("StudentAffairs") || !env.contains(kRoot)) {
        return std::nullopt;
    }
    return env.value(kRoot);
}

bool archiveRootObject(const QCborValue& root, const QString& path)
{
    return AppPaths::writeFileAtomically(path, archivedData(root));
}

std::optional<QCborValue> unarchiveObjectWithFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return unarchive(f.readAll());
}

} // namespace KeyedArchiver
