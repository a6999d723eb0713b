/*
 * Keeps the installation's settings in one process-wide object whose fields are read and written
 * under m_mutex, with getters returning copies. Values come in layers: the constructor sets the
 * defaults, then applyArguments reads the config file and lets the command line override it.
 * Setters that return bool check the text first and keep the old value when they refuse. The base
 * URL and the clock start are also passed on, to PictureUrl and AppClock, and those calls are made
 * outside the lock.
 */
#include "AppConfig.h"
#include "DevLoginKey.h"
#include "foundation/time/AppClock.h"
#include "foundation/time/ServerTime.h"
#include "platform/maps/PositionSourceSetting.h"
#include "platform/net/PictureUrl.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

AppConfig& AppConfig::instance()
{
    // Built at the first call, which C++ makes once even with several threads. The constructor
    // reaches PictureUrl and AppClock, so their setters must not call instance() in turn while it
    // is still running.
    static AppConfig config;
    return config;
}

AppConfig::AppConfig()
{
    resetToDefaults();
}

QString AppConfig::defaultBaseUrl() { return QStringLiteral("http://127.0.0.1:8866/"); }
QString AppConfig::defaultChatRelayUrl() { return QStringLiteral("ws://127.0.0.1:8867/"); }
QString AppConfig::defaultLoginPublicKey() { return QString::fromLatin1(kDevLoginPublicKeyPem); }
// Eight digits, then eight lower-case letters, as the stored settings expect.
QString AppConfig::defaultSettingsKey() { return QStringLiteral("20161108qvstuaff"); }
QString AppConfig::defaultConfigPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/student-affairs.conf");
}

QString AppConfig::defaultMapsApiKey() { return QStringLiteral("9f8beab1c10f00b710cc6598e278d5ac"); }
QString AppConfig::defaultMapsCloudTableId() { return QStringLiteral("e2d94b7fa0c83e1d9b6f4a20"); }
QString AppConfig::defaultCustomerServiceId() { return QStringLiteral("9000"); }

namespace {
// Keys and table ids are plain tokens: letters, digits, "-" and "_".
bool isToken(const QString& s)
{
    // At least one character, so an empty key or id is refused.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return re.match(s).hasMatch();
}

bool hasScheme(const QString& url, QLatin1String plain, QLatin1String secure)
{
    // QUrl lowers the scheme, so "WSS" passes for "wss"; an address with three slashes after the
    // scheme fails for want of a host.
    const QUrl parsed(url);
    return parsed.isValid() && !parsed.host().isEmpty() && (parsed.scheme() == plain || parsed.scheme() == secure);
}

bool isHttpUrl(const QString& url)
{
    return hasScheme(url, QLatin1String("http"), QLatin1String("https"));
}

bool isEngineName(const QString& s)
{
    // Zero characters are allowed here, unlike in isToken: the empty name stands for the first
    // engine installed.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]{0,64}$"));
    return re.match(s).hasMatch();
}
} // namespace

// Puts back each setting but m_configPath, which keeps naming the file applyArguments chose.
void AppConfig::resetToDefaults()
{
    // Server pictures named by relative paths resolve against the server's base URL.
    PictureUrl::setServerBaseUrl(QUrl(defaultBaseUrl()));
    QMutexLocker lock(&m_mutex);
    m_baseUrl = defaultBaseUrl();
    m_chatRelayUrl = defaultChatRelayUrl();
    m_loginPublicKey = defaultLoginPublicKey();
    m_settingsKey = defaultSettingsKey();
    m_trustedOrigins.clear();
    m_mapsApiKey = defaultMapsApiKey();
    m_mapsCloudTableId = defaultMapsCloudTableId();
    m_mapsServiceUrl.clear();
    m_customerServiceId = defaultCustomerServiceId();
    m_locationSource = QStringLiteral("devserver");
    m_speechEngine.clear();
    m_schoolName = defaultSchoolName();
    m_clockStart.clear();
    // Released by hand, since the lock would otherwise last to the end of the function and cover
    // the next call.
    lock.unlock();
    AppClock::runFrom({});
}

void AppConfig::loadFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        return;
    }
    QSettings s(path, QSettings::IniFormat);
    // Tested before the first setter runs, so a file that does not parse changes nothing.
    if (s.status() != QSettings::NoError) {
        return;
    }
    if (s.contains(QStringLiteral("server/baseUrl"))) {
        setBaseUrl(s.value(QStringLiteral("server/baseUrl")).toString());
    }
    if (s.contains(QStringLiteral("server/loginPublicKeyFile"))) {
        // A relative path is taken from the process's working directory, not from the config
        // file's; a file that does not open leaves the key as it was.
        QFile f(s.value(QStringLiteral("server/loginPublicKeyFile")).toString());
        if (f.open(QIODevice::ReadOnly)) {
            setLoginPublicKey(QString::fromUtf8(f.readAll()));
        }
    }
    const QString key = s.value(QStringLiteral("settings/key")).toString();
    // A missing entry reads as an empty text and fails this test too, so it needs no contains().
    if (key.size() == 16) {
        setSettingsKey(key);
    }
    if (s.contains(QStringLiteral("web/trustedOrigins"))) {
        setTrustedWebOrigins(s.value(QStringLiteral("web/trustedOrigins")).toStringList());
    }
    // The kits' settings: a malformed value leaves the default, and says so (never the value:
    // it may be a key).
    const struct {
        const char* name;
        // A member pointer lets one loop serve the whole table; a new row needs a setter of this
        // signature that returns false on refusal.
        bool (AppConfig::*set)(const QString&);
    } kitSettings[] = {{"maps/apiKey", &AppConfig::setMapsApiKey},
                       {"maps/cloudTableId", &AppConfig::setMapsCloudTableId},
                       {"maps/serviceUrl", &AppConfig::setMapsServiceUrl},
                       {"chat/relayUrl", &AppConfig::setChatRelayUrl},
                       {"chat/customerServiceId", &AppConfig::setCustomerServiceId},
                       {"location/source", &AppConfig::setLocationSource},
                       {"speech/engine", &AppConfig::setSpeechEngine},
                       {"school/name", &AppConfig::setSchoolName},
                       {"clock/start", &AppConfig::setClockStart}};
    for (const auto& setting : kitSettings) {
        const QString key = QString::fromLatin1(setting.name);
        // An unquoted comma makes the INI reader split the value into a list ("fixed:LAT,LON"):
        // the text as written is the value.
        const QVariant value = s.value(key);
        // "fixed:30.5,114.3" arrives as "fixed:30.5" and "114.3" and is joined back with the
        // comma.
        const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
        // contains() has to come first: for an absent key the text is empty, which setSpeechEngine
        // and setClockStart accept and would store over the value in force.
        if (s.contains(key) && !(this->*setting.set)(text)) {
            qWarning("config: [%s] is malformed; the default is used", setting.name);
        }
    }
}

void AppConfig::applyArguments(const QStringList& arguments)
{
    const qsizetype c = arguments.indexOf(QStringLiteral("--config"));
    // With "--config" as the last of four arguments, c is 3 and c + 1 is not below 4, so the
    // default path is used.
    const QString path = c >= 0 && c + 1 < arguments.size() ? arguments.at(c + 1) : defaultConfigPath();
    {
        // The lock has its own scope because loadFile's setters take the same mutex, which is not
        // recursive; holding it would deadlock.
        QMutexLocker lock(&m_mutex);
        m_configPath = path;
    }
    loadFile(path);
    // From here on the options come after the file, so they win over it.
    const qsizetype i = arguments.indexOf(QStringLiteral("--server"));
    if (i >= 0 && i + 1 < arguments.size()) {
        setBaseUrl(arguments.at(i + 1));
    }
    const qsizetype chat = arguments.indexOf(QStringLiteral("--chat"));
    if (chat >= 0 && chat + 1 < arguments.size() && !setChatRelayUrl(arguments.at(chat + 1))) {
        qWarning("--chat wants a ws:// or wss:// address; the relay stays %s", qPrintable(chatRelayUrl()));
    }
    // The position source as [location] source takes it: a devserver started on other ports
    // names its feed here ("devserver:127.0.0.1:PORT").
    // The demo clock, as the development server was started with it (run-demo hands both the
    // same value).
    const qsizetype clock = arguments.indexOf(QStringLiteral("--clock"));
    if (clock >= 0 && clock + 1 < arguments.size() && !setClockStart(arguments.at(clock + 1))) {
        qWarning("--clock wants a time such as \"2026-12-16 09:55\"; the clock stays %s",
                 qPrintable(clockStart().isEmpty() ? QStringLiteral("the system's") : clockStart()));
    }
    const qsizetype location = arguments.indexOf(QStringLiteral("--location"));
    if (location >= 0 && location + 1 < arguments.size() && !setLocationSource(arguments.at(location + 1))) {
        qWarning("--location wants a position source such as devserver:HOST:PORT; it stays %s",
                 qPrintable(locationSource()));
    }
}

QString AppConfig::clockStart() const
{
    QMutexLocker lock(&m_mutex);
    return m_clockStart;
}

// Blank text clears the start, readable text sets it, and other text is refused before the field
// or the clock changes.
bool AppConfig::setClockStart(const QString& text)
{
    const QDateTime start = ServerTime::readClockOption(text);
    if (!text.trimmed().isEmpty() && !start.isValid()) return false;
    {
        QMutexLocker lock(&m_mutex);
        m_clockStart = start.isValid() ? text.trimmed() : QString();
    }
    AppClock::runFrom(start);
    return true;
}

// Empty until applyArguments has run; the file it names need not exist.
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
    // mapsServiceUrl() appends to this text: without the slash, a base ending in "/app" would give
    // "/appmaps/".
    const QString base = url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
    {
        QMutexLocker lock(&m_mutex);
        m_baseUrl = base;
    }
    PictureUrl::setServerBaseUrl(QUrl(base));
}

QString AppConfig::chatRelayUrl() const
{
    QMutexLocker lock(&m_mutex);
    return m_chatRelayUrl;
}

bool AppConfig::setChatRelayUrl(const QString& url)
{
    // The trimmed text is both tested and stored; no slash is added, unlike for the base URL.
    const QString trimmed = url.trimmed();
    if (!hasScheme(trimmed, QLatin1String("ws"), QLatin1String("wss"))) return false;
    QMutexLocker lock(&m_mutex);
    m_chatRelayUrl = trimmed;
    return true;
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

QString AppConfig::mapsApiKey() const
{
    QMutexLocker lock(&m_mutex);
    return m_mapsApiKey;
}

bool AppConfig::setMapsApiKey(const QString& key)
{
    // The key is not trimmed: one with a space around it fails the token test.
    if (!isToken(key)) return false;
    QMutexLocker lock(&m_mutex);
    m_mapsApiKey = key;
    return true;
}

QString AppConfig::mapsCloudTableId() const
{
    QMutexLocker lock(&m_mutex);
    return m_mapsCloudTableId;
}

bool AppConfig::setMapsCloudTableId(const QString& id)
{
    if (!isToken(id)) return false;
    QMutexLocker lock(&m_mutex);
    m_mapsCloudTableId = id;
    return true;
}

QString AppConfig::mapsServiceUrl() const
{
    QMutexLocker lock(&m_mutex);
    // Reads m_baseUrl directly, since baseUrl() would lock the mutex a second time. As the address
    // is built at each read, it follows a later setBaseUrl.
    return m_mapsServiceUrl.isEmpty() ? m_baseUrl + QStringLiteral("maps/") : m_mapsServiceUrl;
}

// Once set, the address no longer follows the base URL, and an empty text cannot undo that because
// it has no host; resetToDefaults does.
bool AppConfig::setMapsServiceUrl(const QString& url)
{
    if (!isHttpUrl(url)) return false;
    QMutexLocker lock(&m_mutex);
    m_mapsServiceUrl = url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
    return true;
}

QString AppConfig::customerServiceId() const
{
    QMutexLocker lock(&m_mutex);
    return m_customerServiceId;
}

bool AppConfig::setCustomerServiceId(const QString& id)
{
    if (!isToken(id)) return false;
    QMutexLocker lock(&m_mutex);
    m_customerServiceId = id;
    return true;
}

QString AppConfig::locationSource() const
{
    QMutexLocker lock(&m_mutex);
    return m_locationSource;
}

bool AppConfig::setLocationSource(const QString& source)
{
    // Trimmed first, so that "scripted" with spaces around it is refused as well.
    const QString s = source.trimmed();
    if (!PositionSourceSetting::parse(s) || s == QLatin1String("scripted")) return false;   // scripted is for tests
    QMutexLocker lock(&m_mutex);
    m_locationSource = s;
    return true;
}

QString AppConfig::speechEngine() const
{
    QMutexLocker lock(&m_mutex);
    return m_speechEngine;
}

bool AppConfig::setSpeechEngine(const QString& engine)
{
    const QString e = engine.trimmed();
    if (!isEngineName(e)) return false;
    QMutexLocker lock(&m_mutex);
    m_speechEngine = e;
    return true;
}

QString AppConfig::defaultSchoolName() { return QStringLiteral("江城理工大学"); }

QString AppConfig::schoolName() const
{
    QMutexLocker lock(&m_mutex);
    return m_schoolName;
}

bool AppConfig::setSchoolName(const QString& name)
{
    // Trimming first makes a name of spaces alone count as empty.
    const QString n = name.trimmed();
    if (n.isEmpty()) return false;
    QMutexLocker lock(&m_mutex);
    m_schoolName = n;
    return true;
}
