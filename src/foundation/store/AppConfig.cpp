#include "AppConfig.h"
#include "DevLoginKey.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

AppConfig& AppConfig::instance()
{
    static AppConfig config;
    return config;
}

AppConfig::AppConfig()
{
    resetToDefaults();
}

QString AppConfig::defaultBaseUrl() { return QStringLiteral("http://127.0.0.1:8866/"); }
QString AppConfig::defaultLoginPublicKey() { return QString::fromLatin1(kDevLoginPublicKeyPem); }
// Eight digits, then eight lower-case letters, as the stored settings expect.
QString AppConfig::defaultSettingsKey() { return QStringLiteral("20161108qvstuaff"); }
QString AppConfig::defaultConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/student-affairs.conf");
}

void AppConfig::resetToDefaults()
{
    QMutexLocker lock(&m_mutex);
    m_baseUrl = defaultBaseUrl();
    m_loginPublicKey = defaultLoginPublicKey();
    m_settingsKey = defaultSettingsKey();
    m_trustedOrigins.clear();
}

void AppConfig::loadFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return;
    }
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        return;
    }
    if (s.contains(QStringLiteral("server/baseUrl"))) {
        setBaseUrl(s.value(QStringLiteral("server/baseUrl")).toString());
    }
    if (s.contains(QStringLiteral("server/loginPublicKeyFile"))) {
        QFile f(s.value(QStringLiteral("server/loginPublicKeyFile")).toString());
        if (f.open(QIODevice::ReadOnly)) {
            setLoginPublicKey(QString::fromUtf8(f.readAll()));
        }
    }
    const QString key = s.value(QStringLiteral("settings/key")).toString();
    if (key.size() == 16) {
        setSettingsKey(key);
    }
    if (s.contains(QStringLiteral("web/trustedOrigins"))) {
        setTrustedWebOrigins(s.value(QStringLiteral("web/trustedOrigins")).toStringList());
    }
}

void AppConfig::applyArguments(const QStringList& arguments)
{
    const qsizetype c = arguments.indexOf(QStringLiteral("--config"));
    const QString path = c >= 0 && c + 1 < arguments.size() ? arguments.at(c + 1) : defaultConfigPath();
    {
        QMutexLocker lock(&m_mutex);
        m_configPath = path;
    }
    loadFile(path);
    const qsizetype i = arguments.indexOf(QStringLiteral("--server"));
    if (i >= 0 && i + 1 < arguments.size()) {
        setBaseUrl(arguments.at(i + 1));
    }
}

QString AppConfig::configPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_configPath;
}

QString AppConfig::baseUrl() const
{
    QMutexLocker lock(&m_mutex);
    return m_baseUrl;
}

void AppConfig::setBaseUrl(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        return;
    }
    QMutexLocker lock(&m_mutex);
    m_baseUrl = url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}

QString AppConfig::loginPublicKey() const
{
    QMutexLocker lock(&m_mutex);
    return m_loginPublicKey;
}

void AppConfig::setLoginPublicKey(const QString& pem)
{
    QMutexLocker lock(&m_mutex);
    m_loginPublicKey = pem;
}

QString AppConfig::settingsKey() const
{
    QMutexLocker lock(&m_mutex);
    return m_settingsKey;
}

void AppConfig::setSettingsKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_settingsKey = key;
}

QStringList AppConfig::trustedWebOrigins() const
{
    QMutexLocker lock(&m_mutex);
    return m_trustedOrigins;
}

void AppConfig::setTrustedWebOrigins(const QStringList& origins)
{
    QMutexLocker lock(&m_mutex);
    m_trustedOrigins = origins;
}
