#pragma once
// Speech synthesis: spoken route prompts. Speaks through QTextToSpeech when the system has an
// engine; otherwise (and always in tests) it records what it was asked to say.
//
//   SpeechUtility::createUtility("appid=1a2b3c4d,timeout=20000");
//   SpeechUtility::setLogLevel(0);
//   auto& tts = SpeechSynthesizer::sharedInstance();
//   tts.setParameter("50", SpeechSynthesizer::kSpeed);
//   tts.startSpeaking("前方路口左转");
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

class QTextToSpeech;

class SpeechUtility {
public:
    // The kit's set-up text, "appid=...,timeout=..."; kept as given.
    static void createUtility(const QString& params);
    static QString utilityParams();
    // 0 switches the kit's own logging off.
    static void setLogLevel(int level);
    static int logLevel();
};

class SpeechSynthesizer {
public:
    static inline const QString kSpeed = QStringLiteral("speed");
    static inline const QString kVolume = QStringLiteral("volume");
    static inline const QString kVoiceName = QStringLiteral("voice_name");
    static inline const QString kSampleRate = QStringLiteral("sample_rate");
    static inline const QString kAudioFilePath = QStringLiteral("tts_audio_path");   // empty: no file

    static SpeechSynthesizer& sharedInstance();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    void setParameter(const QString& value, const QString& key);
    QString parameter(const QString& key) const;
    // Every parameter set, in order (key, value).
    QList<QPair<QString, QString>> parameterLog() const;

    // Speaks on the engine when there is one (called from any thread); always recorded.
    void startSpeaking(const QString& text);
    void stopSpeaking();
    QStringList spokenTexts() const;
    bool hasEngine() const;
    // Tests keep the recorder only.
    void setEngineEnabled(bool enabled);

private:
    SpeechSynthesizer() = default;
    void speakOnEngine(const QString& text);
    mutable QMutex m_mutex;
    QList<QPair<QString, QString>> m_parameters;
    QStringList m_spoken;
    bool m_engineEnabled = true;
    QTextToSpeech* m_engine = nullptr;
};
