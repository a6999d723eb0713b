// The synthesizer with its engine off (the recorder): call order across threads, stops that
// drop waiting texts, and one completion per text.
#include "support/TestSupport.h"

#include "platform/speech/SpeechSynthesizer.h"

#include <QSemaphore>
#include <QThread>

namespace {
class Completions : public QObject, public SpeechSynthesizerDelegate {
public:
    QList<QPair<int, QString>> ended;
    void onSpeakingCompleted(int errorCode, const QString& text) override
    {
        QVERIFY(QThread::currentThread() == qApp->thread());
        ended.append({errorCode, text});
    }
    QStringList texts() const
    {
        QStringList t;
        for (const auto& e : ended) t << e.second;
        return t;
    }
};
} // namespace

class TstSpeech : public QObject {
    Q_OBJECT
    SpeechSynthesizer& tts = SpeechSynthesizer::sharedInstance();
    std::unique_ptr<Completions> done;

private slots:
    void init()
    {
        tts.setEngineEnabled(false);
        tts.setRecorderSpeakingTime(0);
        tts.clearRecord();
        done = std::make_unique<Completions>();
        tts.setDelegate(done.get());
    }
    void cleanup() { tts.setDelegate(nullptr); }

    // Threads hand texts over in a fixed order (each waits for the previous call); the texts
    // are spoken, and end, in exactly that order.
    void orderKeptAcrossThreads()
    {
        tts.setRecorderSpeakingTime(20);
        QSemaphore turnA(1), turnB(0);
        QStringList expected;
        for (int i = 0; i < 6; ++i) expected << QStringLiteral("A%1").arg(i) << QStringLiteral("B%1").arg(i);
        std::unique_ptr<QThread> a(QThread::create([&] {
            for (int i = 0; i < 6; ++i) {
                turnA.acquire();
                tts.startSpeaking(QStringLiteral("A%1").arg(i));
                turnB.release();
            }
        }));
        std::unique_ptr<QThread> b(QThread::create([&] {
            for (int i = 0; i < 6; ++i) {
                turnB.acquire();
                tts.startSpeaking(QStringLiteral("B%1").arg(i));
                turnA.release();
            }
        }));
        a->start();
        b->start();
        QVERIFY(a->wait(5000) && b->wait(5000));
        QTRY_COMPARE_WITH_TIMEOUT(done->ended.size(), expected.size(), 5000);
        QCOMPARE(done->texts(), expected);
        for (const auto& e : done->ended) QCOMPARE(e.first, SpeechSynthesizer::kErrorNone);
        QStringList calls;
        for (const QString& t : expected) calls << QStringLiteral("speak:") + t;
        QCOMPARE(tts.recordedCalls(), calls);
    }

    // A stop ends the current text and drops the waiting ones (each still ends once, as
    // stopped); a text asked for after the stop is spoken.
    void stopDropsWaitingTexts()
    {
        tts.setRecorderSpeakingTime(60000);
        tts.startSpeaking(QStringLiteral("开始步行导航，全程568米"));
        tts.startSpeaking(QStringLiteral("前方50米左转"));
        tts.startSpeaking(QStringLiteral("前方30米右转"));
        QTRY_VERIFY(tts.isSpeaking());
        std::unique_ptr<QThread> stopper(QThread::create([this] { tts.stopSpeaking(); }));
        stopper->start();
        QVERIFY(stopper->wait(5000));
        tts.setRecorderSpeakingTime(0);
        tts.startSpeaking(QStringLiteral("已到达目的地附近，本次导航结束"));
        QTRY_COMPARE(done->ended.size(), 4);
        const QList<QPair<int, QString>> expected{{SpeechSynthesizer::kErrorStopped, QStringLiteral("开始步行导航，全程568米")},
                                                  {SpeechSynthesizer::kErrorStopped, QStringLiteral("前方50米左转")},
                                                  {SpeechSynthesizer::kErrorStopped, QStringLiteral("前方30米右转")},
                                                  {SpeechSynthesizer::kErrorNone, QStringLiteral("已到达目的地附近，本次导航结束")}};
        QCOMPARE(done->ended, expected);
        QCOMPARE(tts.recordedCalls().at(3), QStringLiteral("stop"));
        QCOMPARE(tts.spokenTexts().size(), 4);
    }

    // Nothing to stop: nothing happens; the next text is spoken as usual.
    void stopWithNothingToSpeak()
    {
        tts.stopSpeaking();
        tts.stopSpeaking();
        tts.startSpeaking(QStringLiteral("前方路口右转"));
        QTRY_COMPARE(done->ended.size(), 1);
        QCOMPARE(done->ended.first(), qMakePair(SpeechSynthesizer::kErrorNone, QStringLiteral("前方路口右转")));
        QCOMPARE(tts.recordedCalls(), (QStringList{"stop", "stop", "speak:前方路口右转"}));
    }

    // A delegate that is gone is not called.
    void goneDelegate()
    {
        tts.setRecorderSpeakingTime(50);
        auto* gone = new Completions;
        tts.setDelegate(gone);
        tts.startSpeaking(QStringLiteral("一"));
        delete gone;
        QTRY_VERIFY(!tts.isSpeaking());   // "一" ended with no one to tell
        tts.setDelegate(done.get());
        tts.startSpeaking(QStringLiteral("二"));
        QTRY_COMPARE(done->texts(), QStringList{"二"});
    }

    void parametersKept()
    {
        tts.setParameter(QStringLiteral("60"), SpeechSynthesizer::kSpeed);
        tts.setParameter(QStringLiteral("40"), SpeechSynthesizer::kSpeed);
        QCOMPARE(tts.parameter(SpeechSynthesizer::kSpeed), QStringLiteral("40"));
        QCOMPARE(tts.parameterLog().last(), qMakePair(SpeechSynthesizer::kSpeed, QStringLiteral("40")));
    }
};

SA_TEST_MAIN(TstSpeech)
#include "tst_speech.moc"
