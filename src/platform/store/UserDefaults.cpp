/*
 * Keeps named values in an INI file through QSettings and hands out one shared instance, built on
 * first access. One mutex guards the creation and dropping of that instance, and another inside it
 * serializes the reads and writes of its settings. Each write is synced to disk before a
 * process-wide counter goes up, so a reader can keep a derived value for as long as generation()
 * returns the same number.
 */
#include "UserDefaults.h"
#include "AppPaths.h"

#include <QFile>
#include <QSettings>
#include <atomic>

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
std::atomic<quint64> g_generation{0};
// After the change itself, so that a reader who sees the new number reads the new value.
void changed()
{
    // The release pairs with the acquire in generation().
    g_generation.fetch_add(1, std::memory_order_release);
}
} // namespace

quint64 UserDefaults::generation()
{
    return g_generation.load(std::memory_order_acquire);
}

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
    // References handed out by standard() end here; callers must fetch the instance again.
    instanceSlot().reset();
    changed();
}

UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(AppPaths::dataRoot() + QStringLiteral("/defaults.ini"),
                                             QSettings::IniFormat))
{
    // A damaged file reads as empty: QSettings reports FormatError and holds no keys.
    if (m_settings->status() == QSettings::FormatError) {
        m_settings->clear();
    }
    changed();   // the file was read afresh
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    // objectForKey() takes m_mutex, which is not recursive, so locking here as well would
    // deadlock.
    const QVariant v = objectForKey(key);
    // A value of another type, such as a QString, gives an empty array and is not converted.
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
    // The first sync() creates the file, so its permissions can only be narrowed afterwards.
    AppPaths::makeOwnerOnly(m_settings->fileName());
    changed();
}

void UserDefaults::removeObject(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
    m_settings->sync();
    changed();
}

void UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    changed();
}

QString UserDefaults::filePath() const
{
    return m_settings->fileName();
}
