#pragma once
// The installation's settings: where the server and its chat relay are, the server's public
// login key, the key that enciphers the settings store, the web origins trusted with the
// session token, and the maps, location and speech kits' settings, the customer service's chat
// account (config file only: no screen offers them).
// They are read from a config file (INI) and the command line; defaults point at the local
// development server.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

class AppConfig {
public:
    static AppConfig& instance();
    AppConfig(const AppConfig&) = delete;
    AppConfig& operator=(const AppConfig&) = delete;

    static QString defaultBaseUrl();       // "http://127.0.0.1:8866/"
    static QString defaultChatRelayUrl();  // "ws://127.0.0.1:8867/"
    static QString defaultLoginPublicKey(); // the development server's key
    static QString defaultSettingsKey();
    static QString defaultConfigPath();

    // Reads the config file (missing keys keep their values; a damaged file changes nothing).
    void loadFile(const QString& path);
    // Applies "--config PATH" (read first), "--server URL", "--chat URL", "--location SOURCE" and
    // "--clock TIME" from the arguments (a malformed value is refused with a warning).
    void applyArguments(const QStringList& arguments);
    // The config file applyArguments() read (or would have read), for the kits' own sections.
    QString configPath() const;
    void resetToDefaults();

    QString baseUrl() const;               // always ends in "/"
    void setBaseUrl(const QString& url);
    // [chat] relayUrl: the chat relay, ws:// or wss:// with a host; anything else is refused.
    QString chatRelayUrl() const;
    bool setChatRelayUrl(const QString& url);
    QString loginPublicKey() const;
    void setLoginPublicKey(const QString& pem);
    QString settingsKey() const;
    void setSettingsKey(const QString& key);
    QStringList trustedWebOrigins() const; // besides the server's own origin
    void setTrustedWebOrigins(const QStringList& origins);

    // [maps] apiKey, cloudTableId, serviceUrl; [location] source; [speech] engine. A malformed
    // value is refused (false) and the setting keeps its value; the file falls back to the
    // default with a warning.
    static QString defaultMapsApiKey();
    static QString defaultMapsCloudTableId();
    QString mapsApiKey() const;
    bool setMapsApiKey(const QString& key);
    QString mapsCloudTableId() const;
    bool setMapsCloudTableId(const QString& id);
    // The maps service: "<base URL>maps/" unless set (ends in "/"). The maps kit reads it
    // through currentMapsServiceUrl (MapServices::setServiceUrlSource) at every request.
    QString mapsServiceUrl() const;
    bool setMapsServiceUrl(const QString& url);
    static QString currentMapsServiceUrl() { return instance().mapsServiceUrl(); }
    // [chat] customerServiceId: the chat account of the customer service ("客服小妹"); the
    // default is the development server relay's service account. A plain token (letters,
    // digits, "-", "_"); anything else is refused.
    static QString defaultCustomerServiceId();
    QString customerServiceId() const;
    bool setCustomerServiceId(const QString& id);
    // "devserver" (default), "devserver:HOST:PORT", "nmea:PATH", "fixed:LAT,LON", "system", "none", "denied".
    QString locationSource() const;
    bool setLocationSource(const QString& source);
    // An engine name of Qt's text to speech, "" for the first one installed, "none" for none.
    QString speechEngine() const;
    bool setSpeechEngine(const QString& engine);
    // [clock] start (or --clock): the demo clock's start, "yyyy-MM-dd HH:mm"; the app's clock
    // (AppClock) starts there and runs on. Refused (false) when it does not read; empty: the
    // system's time.
    QString clockStart() const;
    bool setClockStart(const QString& text);
    // [school] name: the school's name the student record shows (the record carries none).
    static QString defaultSchoolName();    // the demo school, "江城理工大学"
    QString schoolName() const;
    bool setSchoolName(const QString& name);   // refused when empty

private:
    AppConfig();
    mutable QMutex m_mutex;
    QString m_baseUrl;
    QString m_chatRelayUrl;
    QString m_loginPublicKey;
    QString m_settingsKey;
    QStringList m_trustedOrigins;
    QString m_configPath;
    QString m_mapsApiKey;
    QString m_mapsCloudTableId;
    QString m_mapsServiceUrl;   // empty: under the base URL
    QString m_customerServiceId;
    QString m_locationSource;
    QString m_speechEngine;
    QString m_schoolName;
    QString m_clockStart;
};
