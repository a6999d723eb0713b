/*
 * Queues texts from any thread and speaks them one at a time, on a QTextToSpeech engine or on a
 * timer that only takes up the time. startSpeaking and stopSpeaking change the queue under m_mutex
 * and post the rest to the GUI thread, where pump takes the next text into m_current and
 * finishCurrent ends it, tells the delegate and pumps again. Texts and stops share one run of
 * sequence numbers, which decides what a stop that runs late may end. The delegate is called with
 * the mutex released, so it can call back in.
 */
#include "SpeechSynthesizer.h"

#include "platform/dispatch/Dispatch.h"

#include <QTimer>
#include <optional>

#ifdef SA_HAVE_TEXT_TO_SPEECH
#include <QTextToSpeech>
#endif

namespace {
QMutex& utilityMutex()
{
    static QMutex m;
    return m;
}
QString& utilityText()
{
    static QString s;
    return s;
}
int& utilityLogLevel()
{
    static int level = 1;
    return level;
}
} // namespace

void SpeechUtility::createUtility(const QString& params)
{
    QMutexLocker lock(&utilityMutex());
    utilityText() = params;
}

QString SpeechUtility::utilityParams()
{
    QMutexLocker lock(&utilityMutex());
    return utilityText();
}

void SpeechUtility::setLogLevel(int level)
{
    QMutexLocker lock(&utilityMutex());
    utilityLogLevel() = level;
}

int SpeechUtility::logLevel()
{
    QMutexLocker lock(&utilityMutex());
    return utilityLogLevel();
}

SpeechSynthesizer& SpeechSynthesizer::sharedInstance()
{
    static SpeechSynthesizer* synthesizer = new SpeechSynthesizer();   // lives until the process ends
    return *synthesizer;
}

void SpeechSynthesizer::setParameter(const QString& value, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    m_parameters.append({key, value});
}

QString SpeechSynthesizer::parameter(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    // Searched from the newest: setParameter appends without replacing, so the last value set for
    // a key wins. After speed "50" and then "70" this returns "70".
    for (auto it = m_parameters.crbegin(); it != m_parameters.crend(); ++it) {
        if (it->first == key) return it->second;
    }
    return {};
}

QList<QPair<QString, QString>> SpeechSynthesizer::parameterLog() const
{
    QMutexLocker lock(&m_mutex);
    return m_parameters;
}

void SpeechSynthesizer::setDelegate(SpeechSynthesizerDelegate* delegate)
{
    QMutexLocker lock(&m_mutex);
    m_delegate = delegate;
    // Null for a delegate that is no QObject. The end of such a delegate cannot be noticed here,
    // so setDelegate(nullptr) must be called before it goes.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void SpeechSynthesizer::startSpeaking(const QString& text)
{
    {
        QMutexLocker lock(&m_mutex);
        m_spoken.append(text);
        m_calls.append(QStringLiteral("speak:") + text);
        // Numbered and queued under one lock, so the numbers follow the order of the calls.
        m_waiting.push_back({m_nextSeq++, text});
    }
    Dispatch::mainAsync([this] { pump(); });
}

void SpeechSynthesizer::stopSpeaking()
{
    std::deque<Item> dropped;
    qint64 seq = 0;
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(QStringLiteral("stop"));
        // Texts asked for before the stop never start; later ones are not touched.
        dropped.swap(m_waiting);
        // The stop takes a number too. With texts 1 and 2, stop 3 and text 4, pump may already
        // have started text 4 when the posted stop runs; stopUpTo(3) then leaves it alone.
        seq = m_nextSeq++;
    }
    Dispatch::mainAsync([this, seq, dropped = std::move(dropped)] {
        stopUpTo(seq);
        for (const Item& item : dropped) notify(kErrorStopped, item.text);
        pump();
    });
}

bool SpeechSynthesizer::isSpeaking() const
{
    QMutexLocker lock(&m_mutex);
    // m_current stays set until the posted stop has run, so this can still be true just after
    // stopSpeaking.
    return m_current.has_value() || !m_waiting.empty();
}

QStringList SpeechSynthesizer::spokenTexts() const
{
    QMutexLocker lock(&m_mutex);
    return m_spoken;
}

QStringList SpeechSynthesizer::recordedCalls() const
{
    QMutexLocker lock(&m_mutex);
    return m_calls;
}

void SpeechSynthesizer::clearRecord()
{
    QMutexLocker lock(&m_mutex);
    m_spoken.clear();
    m_calls.clear();
}

void SpeechSynthesizer::setEngineName(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    m_engineName = name;
}

QString SpeechSynthesizer::engineName() const
{
    QMutexLocker lock(&m_mutex);
    return m_engineName;
}

bool SpeechSynthesizer::hasEngine() const
{
#ifdef SA_HAVE_TEXT_TO_SPEECH
    // Looked up once; the first answer holds for the rest of the process.
    static const bool available = !QTextToSpeech::availableEngines().isEmpty();
    return available;
#else
    return false;
#endif
}

void SpeechSynthesizer::setEngineEnabled(bool enabled)
{
    QMutexLocker lock(&m_mutex);
    m_engineEnabled = enabled;
}

void SpeechSynthesizer::setRecorderSpeakingTime(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_recorderTime = std::max(0, ms);
}

bool SpeechSynthesizer::useEngine() const
{
    QMutexLocker lock(&m_mutex);
    return m_engineEnabled && m_engineName != QLatin1String("none") && hasEngine();
}

void SpeechSynthesizer::notify(int errorCode, const QString& text)
{
    SpeechSynthesizerDelegate* d = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        d = (m_delegateIsObject && !m_delegateGuard) ? nullptr : m_delegate;
    }
    if (d) d->onSpeakingCompleted(errorCode, text);
}

void SpeechSynthesizer::pump()
{
    if (m_current) return;
    int recorderTime = 0;
    {
        QMutexLocker lock(&m_mutex);
        if (m_waiting.empty()) return;
        // Written under the lock because isSpeaking reads m_current from any thread. Code on the
        // GUI thread reads it unlocked, as no other thread changes it.
        m_current = m_waiting.front();
        m_waiting.pop_front();
        recorderTime = m_recorderTime;
    }
    m_stopRequested = false;
    if (useEngine()) {
        speakOnEngine(m_current->text);
        return;
    }
    // Made on first use in pump, so the timer belongs to the GUI thread whichever thread first
    // asked for the shared instance.
    if (!m_recorderTimer) {
        m_recorderTimer = new QTimer();
        m_recorderTimer->setSingleShot(true);
        QObject::connect(m_recorderTimer, &QTimer::timeout, [this] { finishCurrent(kErrorNone); });
    }
    m_recorderTimer->start(recorderTime);
}

void SpeechSynthesizer::finishCurrent(int errorCode)
{
    if (!m_current) return;
    const QString text = m_current->text;
    {
        QMutexLocker lock(&m_mutex);
        m_current.reset();
    }
    if (m_recorderTimer) m_recorderTimer->stop();
    // m_current is cleared before the delegate is told, so isSpeaking is already false there when
    // nothing waits.
    notify(errorCode, text);
    pump();
}

void SpeechSynthesizer::stopUpTo(qint64 seq)
{
    // Only a text asked for before the stop is ended by it.
    if (!m_current || m_current->seq > seq) return;
    // Set before stop(), which can report Ready through stateChanged; the handler there would then
    // count the text as spoken, not stopped.
    m_stopRequested = true;
#ifdef SA_HAVE_TEXT_TO_SPEECH
    if (m_engine && m_engine->state() == QTextToSpeech::Speaking) {
        m_engine->stop();
    }
#endif
    finishCurrent(kErrorStopped);
}

void SpeechSynthesizer::applyEngineParameters()
{
#ifdef SA_HAVE_TEXT_TO_SPEECH
    // The kit's scale is 0..100 with 50 as normal; Qt's is -1..1 for rate and 0..1 for volume.
    bool ok = false;
    const int speed = parameter(kSpeed).toInt(&ok);
    // Speed "75" gives (75 - 50) / 50 = 0.5, and "120" is cut from 1.4 to 1.0. A missing or
    // non-numeric value gives the normal rate, 0.0.
    m_engine->setRate(ok ? qBound(-1.0, (speed - 50) / 50.0, 1.0) : 0.0);
    const int volume = parameter(kVolume).toInt(&ok);
    m_engine->setVolume(ok ? qBound(0.0, volume / 100.0, 1.0) : 0.5);
    // A voice with a Chinese locale reads the prompts where the engine has one.
    for (const QLocale& locale : m_engine->availableLocales()) {
        if (locale.language() == QLocale::Chinese) {
            m_engine->setLocale(locale);
            break;
        }
    }
#endif
}

void SpeechSynthesizer::speakOnEngine(const QString& text)
{
#ifdef SA_HAVE_TEXT_TO_SPEECH
    const QString wanted = engineName();
    if (!m_engine || m_engineMadeFor != wanted) {
        delete m_engine;
        const QStringList engines = QTextToSpeech::availableEngines();
        QString use = wanted;
        if (!use.isEmpty() && !engines.contains(use)) {
            qWarning("speech: engine \"%s\" is not installed; the first one speaks", qPrintable(use));
            use.clear();
        }
        m_engine = use.isEmpty() ? new QTextToSpeech() : new QTextToSpeech(use);
        // Keeps the name asked for, not the one used: with a name that is not installed the two
        // differ, and comparing the used one would rebuild the engine for every text.
        m_engineMadeFor = wanted;
        QObject::connect(m_engine, &QTextToSpeech::stateChanged, [this](QTextToSpeech::State state) {
            if (!m_current || m_stopRequested) return;
            if (state == QTextToSpeech::Ready) {
                finishCurrent(kErrorNone);
            } else if (state == QTextToSpeech::Error) {
                finishCurrent(kErrorEngine);   // this text fails; the next one is spoken
            }
        });
    }
    if (m_engine->state() == QTextToSpeech::Error) {
        QTimer::singleShot(0, [this] { finishCurrent(kErrorEngine); });
        return;
    }
    applyEngineParameters();
    m_engine->say(text);
    // An engine that neither speaks nor reports an error must not hold the texts behind it.
    const qint64 seq = m_current->seq;
    // A text of 6 characters is given 5000 + 400 * 6 = 7400 ms. The seq check keeps the timer of a
    // text that ended earlier from failing a later one, and m_engine as the context drops the
    // timer when that engine is deleted.
    QTimer::singleShot(5000 + 400 * int(text.size()), m_engine, [this, seq] {
        if (m_current && m_current->seq == seq) finishCurrent(kErrorEngine);
    });
#else
    Q_UNUSED(text);
    QTimer::singleShot(0, [this] { finishCurrent(kErrorEngine); });
#endif
}
