#include "UserDefaults.h"
#include "AppPaths.h"

#include <QFile>
#include <QSettings>

namespace {
std::unique_ptr<UserDefaults>& instanceSlot()
{
    static std::unique_ptr<UserDefaults> slot;
    return slot;
}
QMutex& instanceMutex()
{
    static QMutex m;
    return m;
}
} // namespace

UserDefaults& UserDefaults::standard()
{
    QMutexLocker lock(&instanceMutex());
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefaults);
    }
    return *slot;
}

void UserDefaults::resetStandard()
{
    QMutexLocker lock(&instanceMutex());
    instanceSlot().reset();
}

UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(AppPaths::dataRoot() + QStringLiteral("/defaults.ini"),
                                             QSettings::IniFormat))
{
    // A damaged file reads as empty: QSettings reports FormatError and holds no keys.
    if (m_settings->status() == QSettings::FormatError) {
        m_settings->clear();
    }
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : QByteArray();
}

bool UserDefaults::contains(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

void UserDefaults::setObject(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(key, value);
    m_settings->sync();
    AppPaths::makeOwnerOnly(m_settings->fileName());
}

void UserDefaults::removeObject(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    m_settings->sync();
}

void UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}
