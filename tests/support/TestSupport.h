#pragma once
// Shared set-up of the test programs: headless, with the app's folders redirected into
// QStandardPaths' test locations and emptied before the run.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>
#include <QSize>
#include <QThreadPool>

namespace TestSupport {
// Redirects the app's data and config folders into folders of this program's own (test mode,
// named after the program and its path).
void useOwnDataFolders();
// Redirects and empties the app's data and config folders; resets cached stores.
void isolateAppData();
// The object of a JSON text written in a test.
inline QJsonObject obj(const char* json)
{
    QJsonParseError e;
    const QJsonObject o = QJsonDocument::fromJson(QByteArray(json), &e).object();
    Q_ASSERT(e.error == QJsonParseError::NoError);
    return o;
}
// Spins the event loop until `pred` holds or `ms` pass; returns whether it held.
bool waitFor(const std::function<bool()>& pred, int ms = 5000);
// Posts a marker to the GUI thread's event queue and waits until it is handled: every event
// queued before it (a second callback, a queued signal) has been handled by then. Proves that
// nothing more follows without sleeping.
bool settle(int ms = 5000);
// The bytes of a small one-colour picture in `format` ("PNG", "JPG"), as a camera or album gives.
QByteArray pictureBytes(const char* format = "PNG", const QSize& size = QSize(8, 8));
// After a suite's object (and the servers it held) is gone: replies still waiting on those
// servers end with their error, so no request is in flight when the application goes (the
// network library leaks what is still in flight at exit, which would hide our own leaks).
void drainReplies();
} // namespace TestSupport

#define SA_TEST_MAIN(TestObject)                                                  \
    int main(int argc, char* argv[])                                             \
    {                                                                            \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty()          \
                                       ? QByteArray("offscreen")                 \
                                       : qgetenv("QT_QPA_PLATFORM"));            \
        QApplication app(argc, argv);                                            \
        /* One data folder per test program: CTest runs programs in parallel. */ \
        QApplication::setApplicationName(QStringLiteral("sa-") +                \
                                         QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()); \
        QApplication::setOrganizationName(QStringLiteral("StudentAffairsTest")); \
        TestSupport::isolateAppData();                                           \
        /* The pool of a 2-core machine: spare threads must not hide a worker  \
           that waits for the GUI thread while the GUI thread waits for the pool. */ \
        QThreadPool::globalInstance()->setMaxThreadCount(2);                      \
        int result = 0;                                                          \
        {                                                                        \
            TestObject tc;                                                       \
            QTEST_SET_MAIN_SOURCE_PATH                                           \
            result = QTest::qExec(&tc, argc, argv);                              \
        }                                                                        \
        TestSupport::drainReplies();                                             \
        return result;                                                           \
    }
