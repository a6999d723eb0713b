#include "FuzzTargets.h"
#include "platform/store/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

void setUp(const char* targetName)
{
    if (QCoreApplication::instance()) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char arg0[] = "sa-fuzz";
    static char* argv[] = {arg0, nullptr};
    new QGuiApplication(argc, argv);
    // The test locations of QStandardPaths, one folder per target: a run never touches the
    // user's own data, and two targets may run at once.
    QCoreApplication::setOrganizationName(QStringLiteral("StudentAffairsFuzz"));
    QCoreApplication::setApplicationName(QStringLiteral("sa-fuzz-") + QString::fromUtf8(targetName));
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    UserDefaults::resetStandard();
    // Replies to the fuzzer's inputs produce warnings by the thousand; keep the output readable.
    qSetMessagePattern(QString());
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtFatalMsg) {
            fprintf(stderr, "fatal: %s\n", qPrintable(msg));
            abort();
        }
    });
}

bool drainUntil(const std::function<bool()>& done)
{
    for (int round = 0; round < 1000 && !done(); ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    return done();
}

void drain()
{
    for (int round = 0; round < 3; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
}

void violated(const char* what, const char* file, int line)
{
    fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", what, file, line);
    fflush(stderr);
    abort();
}

} // namespace FuzzSupport
