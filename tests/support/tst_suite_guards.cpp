// The suites' guard against a network manager that outlives the application (runSuiteMain in
// TestSupport.cpp), shown failing on managers planted on purpose: the suite runs itself again
// with one planted, and the planted run must fail or pass as its kind says.
#include "support/TestSupport.h"
#include "platform/net/NetworkManagers.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
constexpr const char* kPlantVariable = "SA_PLANTED_MANAGER";

// Plants the manager a run names, and leaves it as the kind says.
void plant(const QByteArray& kind)
{
    if (kind == "static") {
        static QNetworkAccessManager* held = new QNetworkAccessManager;   // never deleted
        Q_UNUSED(held);
    } else if (kind == "applicationChild") {
        new QNetworkAccessManager(QCoreApplication::instance());   // goes with the application's children
    } else if (kind == "orphanChild") {
        auto* holder = new QObject;   // a holder never deleted
        new QNetworkAccessManager(holder);
    } else if (kind == "made") {
        NetworkManagers::make();   // held by nothing: ended as the application ends
    } else if (kind == "madeChild") {
        NetworkManagers::make(new QObject);   // the child of a holder never deleted
    } else if (kind == "deleted") {
        delete new QNetworkAccessManager;
    }
}
} // namespace

class TstSuiteGuards : public QObject {
    Q_OBJECT
private slots:
    void managerAliveAtTheEndFailsTheSuite_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<bool>("fails");
        QTest::newRow("none") << QByteArray("none") << false;
        QTest::newRow("new, held in a static") << QByteArray("static") << true;
        QTest::newRow("new, child of the application") << QByteArray("applicationChild") << true;
        QTest::newRow("new, child of an object never deleted") << QByteArray("orphanChild") << true;
        QTest::newRow("new, deleted before the end") << QByteArray("deleted") << false;
        QTest::newRow("NetworkManagers, held by nothing") << QByteArray("made") << false;
        QTest::newRow("NetworkManagers, child of an object never deleted") << QByteArray("madeChild") << false;
    }
    void managerAliveAtTheEndFailsTheSuite()
    {
        QFETCH(QByteArray, kind);
        QFETCH(bool, fails);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kPlantVariable), QString::fromLatin1(kind));
        // The planted static is still reachable at exit: no leak for a leak checker to report.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationFilePath(), {TestSupport::suiteName()});
        QVERIFY(run.waitForFinished(TestSupport::kPatienceMs * 2));
        const QString err = QString::fromLocal8Bit(run.readAllStandardError());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY2((run.exitCode() != 0) == fails, qPrintable(QStringLiteral("exit %1: %2").arg(run.exitCode()).arg(err)));
        QCOMPARE(err.contains(QLatin1String("network manager")), fails);
    }
};

SA_TEST_CUSTOM_MAIN([](int argc, char** argv) {
    if (const QByteArray kind = qgetenv(kPlantVariable); !kind.isEmpty()) {
        plant(kind);
        return 0;
    }
    TestSupport::prepareSuite();
    TstSuiteGuards tc;
    return QTest::qExec(&tc, argc, argv);
})

#include "tst_suite_guards.moc"
