#include "SpeechSynthesizer.h"

#include "platform/dispatch/Dispatch.h"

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

void SpeechSynthesizer::startSpeaking(const QString& text)
{
    bool speak = false;
    {
        QMutexLocker lock(&m_mutex);
        m_spoken.append(text);
        speak = m_engineEnabled && hasEngine();
    }
    if (speak) {
        // The engine belongs to the GUI thread; prompts come from the global queue.
        Dispatch::mainAsync([this, text] { speakOnEngine(text); });
    }
}

void SpeechSynthesizer::stopSpeaking()
{
#ifdef SA_HAVE_TEXT_TO_SPEECH
    Dispatch::mainAsync([this] {
        if (m_engine) m_engine->stop();
    });
#endif
}

QStringList SpeechSynthesizer::spokenTexts() const
{
    QMutexLocker lock(&m_mutex);
    return m_spoken;
}

bool SpeechSynthesizer::hasEngine() const
{
#ifdef SA_HAVE_TEXT_TO_SPEECH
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

void SpeechSynthesizer::speakOnEngine(const QString& text)
{
#ifdef SA_HAVE_TEXT_TO_SPEECH
    if (!m_engine) {
        m_engine = new QTextToSpeech();
    }
    // The kit's scale is 0..100 with 50 as normal; Qt's is -1..1 for rate and 0..1 for volume.
    bool ok = false;
    const int speed = parameter(kSpeed).toInt(&ok);
    m_engine->setRate(ok ? qBound(-1.0, (speed - 50) / 50.0, 1.0) : 0.0);
    const int volume = parameter(kVolume).toInt(&ok);
    m_engine->setVolume(ok ? qBound(0.0, volume / 100.0, 1.0) : 0.5);
    m_engine->say(text);
#else
    Q_UNUSED(text);
#endif
}
