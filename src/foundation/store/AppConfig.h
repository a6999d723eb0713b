#pragma once
// The installation's settings: where the server is, the server's public login key, the key
// that enciphers the settings store, and the web origins trusted with the session token.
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
    static QString defaultLoginPublicKey(); // the development server's key
    static QString defaultSettingsKey();
    static QString defaultConfigPath();

    // Reads the config file (missing keys keep their values; a damaged file changes nothing).
    void loadFile(const QString& path);
    // Applies "--config PATH" (read first) and "--server URL" from the arguments.
    void applyArguments(const QStringList& arguments);
    // The config file applyArguments() read (or would have read), for the kits' own sections.
    QString configPath() const;
    void resetToDefaults();

    QString baseUrl() const;               // always ends in "/"
    void setBaseUrl(const QString& url);
    QString loginPublicKey() const;
    void setLoginPublicKey(const QString& pem);
    QString settingsKey() const;
    void setSettingsKey(const QString& key);
    QStringList trustedWebOrigins() const; // besides the server's own origin
    void setTrustedWebOrigins(const QStringList& origins);

private:
    AppConfig();
    mutable QMutex m_mutex;
    QString m_baseUrl;
    QString m_loginPublicKey;
    QString m_settingsKey;
    QStringList m_trustedOrigins;
    QString m_configPath;
};
