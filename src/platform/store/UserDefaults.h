#pragma once
// The standard user defaults: a small key-value store kept in an owner-only file.
#include <QMutex>
#include <QVariant>
#include <memory>

class QSettings;

class UserDefaults {
public:
    static UserDefaults& standard();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QVariant objectForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;  // empty when absent
    bool contains(const QString& key) const;
    void setObject(const QString& key, const QVariant& value);
    void removeObject(const QString& key);
    void synchronize();
    QString filePath() const;

    // Drops the cached store so the next access reads the file again (tests, user switch).
    static void resetStandard();
    // Changes whenever a value may have changed (a write, a removal, a re-read of the file), so
    // that a reader can keep what it made of a value until then.
    static quint64 generation();

private:
    UserDefaults();
    ~UserDefaults();
    friend struct std::default_delete<UserDefaults>;
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
