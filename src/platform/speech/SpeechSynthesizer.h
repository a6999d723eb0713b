#pragma once
// Speech synthesis: spoken route prompts. One serial worker: calls from any thread are applied
// in the order they were made; texts are spoken one after another, a text that arrives while
// another is spoken waits its turn, stopSpeaking ends the current text and drops the waiting
// ones, and the delegate hears once of every text's end (on the GUI thread).
//
// The engine is QTextToSpeech with the engine named by setEngineName() (the first one installed
// by default; "none" for none). Without an engine it is a silent recorder, which always keeps
// what it was asked (texts, stops, parameters) for tests.
//
//   SpeechUtility::createUtility("appid=1a2b3c4d,timeout=20000");
//   auto& tts = SpeechSynthesizer::sharedInstance();
//   tts.setParameter("50", SpeechSynthesizer::kSpeed);
//   tts.setDelegate(this);                 // SpeechSynthesizerDelegate
//   tts.startSpeaking("前方路口左转");
#include <QList>
#include <QMutex>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

class QTextToSpeech;
class QTimer;

class SpeechUtility {
public:
    // The kit's set-up text, "appid=...,timeout=..."; kept as given.
    static void createUtility(const QString& params);
    static QString utilityParams();
    // 0 switches the kit's own logging off.
    static void setLogLevel(int level);
    static int logLevel();
};

class SpeechSynthesizerDelegate {
public:
    virtual ~SpeechSynthesizerDelegate() = default;
    // A text ended: errorCode 0 spoken, kErrorStopped stopped or dropped, kErrorEngine failed.
    virtual void onSpeakingCompleted(int errorCode, const QString& text) {}
};

class SpeechSynthesizer {
public:
    static inline const QString kSpeed = QStringLiteral("speed");
    static inline const QString kVolume = QStringLiteral("volume");
    static inline const QString kVoiceName = QStringLiteral("voice_name");
    static inline const QString kSampleRate = QStringLiteral("sample_rate");
    static inline const QString kAudioFilePath = QStringLiteral("tts_audio_path");   // empty: no file
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorStopped = 1;
    static constexpr int kErrorEngine = 2;

    static SpeechSynthesizer& sharedInstance();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    void setParameter(const QString& value, const QString& key);
    QString parameter(const QString& key) const;
    // Every parameter set, in order (key, value).
    QList<QPair<QString, QString>> parameterLog() const;

    // The delegate is called on the GUI thread; a QObject delegate that is gone is not called.
    void setDelegate(SpeechSynthesizerDelegate* delegate);

    // From any thread.
    void startSpeaking(const QString& text);
    void stopSpeaking();
    bool isSpeaking() const;

    // The recorder: every text asked for, and every call ("speak:TEXT", "stop") in order.
    QStringList spokenTexts() const;
    QStringList recordedCalls() const;
    void clearRecord();

    // The engine: a name of QTextToSpeech::availableEngines(), "" for the first one, "none" for
    // the recorder only. Invalid names fall back to the first engine (with a warning).
    void setEngineName(const QString& name);
    QString engineName() const;
    bool hasEngine() const;
    // Tests keep the recorder only.
    void setEngineEnabled(bool enabled);
    // How long the recorder takes to "speak" a text (ms); 0 ends it at once.
    void setRecorderSpeakingTime(int ms);

private:
    SpeechSynthesizer() = default;
    struct Item {
        qint64 seq;
        QString text;
    };
    void pump();                       // GUI thread: starts the next text when idle
    void finishCurrent(int errorCode); // GUI thread
    void stopUpTo(qint64 seq);         // GUI thread
    void notify(int errorCode, const QString& text);
    bool useEngine() const;
    void speakOnEngine(const QString& text);
    void applyEngineParameters();

    mutable QMutex m_mutex;
    QList<QPair<QString, QString>> m_parameters;
    QStringList m_spoken;
    QStringList m_calls;
    std::deque<Item> m_waiting;
    qint64 m_nextSeq = 1;
    bool m_engineEnabled = true;
    QString m_engineName;
    int m_recorderTime = 0;
    SpeechSynthesizerDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;

    // GUI thread only.
    std::optional<Item> m_current;
    bool m_stopRequested = false;
    QTextToSpeech* m_engine = nullptr;
    QString m_engineMadeFor;
    QTimer* m_recorderTimer = nullptr;
};
