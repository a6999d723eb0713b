#include "TestSupport.h"

#include <QNetworkReply>
#include "platform/store/UserDefaults.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>

namespace TestSupport {

void useOwnDataFolders()
{
    // The same suite of another checkout or build tree can run at the same moment on this
    // machine (a second worktree, CI beside a developer): the program's own path keeps their
    // folders apart. Called once per process, after the application name is set.
    const QByteArray where = QCryptographicHash::hash(QCoreApplication::applicationFilePath().toUtf8(),
                                                      QCryptographicHash::Sha1).toHex().left(8);
    QCoreApplication::setApplicationName(QCoreApplication::applicationName() + u'-' + QString::fromLatin1(where));
    QStandardPaths::setTestModeEnabled(true);
}

void isolateAppData()
{
    useOwnDataFolders();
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

void drainReplies()
{
    waitFor([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return qApp->findChildren<QNetworkReply*>().isEmpty();
    }, 3000);
}

QByteArray pictureBytes(const char* format, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x00, 0xbb, 0x9c));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace TestSupport
