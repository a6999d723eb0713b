#include "TestSupport.h"
#include "platform/store/UserDefaults.h"

#include <QElapsedTimer>

namespace TestSupport {

void isolateAppData()
{
    QStandardPaths::setTestModeEnabled(true);
    for (auto loc : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation}) {
        QDir(QStandardPaths::writableLocation(loc)).removeRecursively();
    }
    UserDefaults::resetStandard();
}

bool settle(int ms)
{
    auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handled] { *handled = true; }, Qt::QueuedConnection);
    return waitFor([handled] { return *handled; }, ms);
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
