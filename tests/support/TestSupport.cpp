#include "TestSupport.h"
#include "platform/store/UserDefaults.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace TestSupport {

void isolateAppData()
{
    QStandardPaths::setTestModeEnabled(true);
    // Each test program gets folders of its own: CTest runs programs in parallel, and one
    // program emptying the folders must not pull files from under another.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (!program.isEmpty() && !QCoreApplication::applicationName().endsWith(program)) {
        QCoreApplication::setApplicationName(QCoreApplication::applicationName() + QLatin1Char('-') + program);
    }
    for (auto loc : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation}) {
        QDir(QStandardPaths::writableLocation(loc)).removeRecursively();
    }
    UserDefaults::resetStandard();
}

bool waitFor(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(1);
    }
    return true;
}

} // namespace TestSupport
