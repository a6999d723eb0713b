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

#include "SuiteMain.h"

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
// Handles events until `pred` holds or `ms` pass; returns whether it held. Between events the
// thread sleeps rather than spins (a waiting test leaves the cores to the tests beside it), and
// `pred` is looked at after each batch of events and at least every `kRecheckMs`. With
// `runDeletes`, objects given to deleteLater go as they would in a running event loop.
inline constexpr int kRecheckMs = 5;
inline constexpr int kDrainMs = 20;
// How long a wait for what must come gives it by default. A wait ends as soon as its condition
// holds, so only a failure waits this long; it is generous because on a small machine eight
// test programs share two cores. A check that something does NOT come names its own short time.
inline constexpr int kPatienceMs = 15000;
bool waitFor(const std::function<bool()>& pred, int ms = kPatienceMs, bool runDeletes = false);
// Handles events for `ms`, as a user who waits a moment: the same sleeping wait.
void pumpFor(int ms, bool runDeletes = true);
// Posts a marker to the GUI thread's event queue and waits until it is handled: every event
// queued before it (a second callback, a queued signal) has been handled by then. Proves that
// nothing more follows without sleeping.
bool settle(int ms = kPatienceMs);
// Every request of the app's request core has been answered and what the answers queued has
// run: a screen that loads has shown what it loaded (a server's count of requests says only that
// the request arrived, not that its answer did).
bool repliesHandled(int ms = kPatienceMs);
// Whether a request of the app's request core is still waiting for its answer.
bool replyRunning();
// The bytes of a small one-colour picture in `format` ("PNG", "JPG"), as a camera or album gives.
QByteArray pictureBytes(const char* format = "PNG", const QSize& size = QSize(8, 8));
// After a suite's object (and the servers it held) is gone: replies still waiting on those
// servers end with their error, so no request is in flight when the application goes (the
// network library leaks what is still in flight at exit, which would hide our own leaks).
void drainReplies();
// A loopback port on which nothing listens, held for this object's life: bound but not
// listening, so a connection to it is refused, and no other program (a server of a test running
// beside this one, a client's own end) can take it meanwhile. release() frees it for a server of
// this test that comes up on it later.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;
    quint16 port() const { return m_port; }
    void release();

private:
    int m_fd = -1;
    quint16 m_port = 0;
};
} // namespace TestSupport

// Test programs: the suites of one tests/<folder> are built into one program (sa_test in
// cmake/StudentAffairs.cmake), and CTest runs each suite in a process of its own:
//   sa_tests_<folder> <suite> [QTest arguments...]     (--list prints the suites)
// Each suite ends with SA_TEST_MAIN(TestClass) in place of QTEST_MAIN. The program's shared
// main has made the QApplication (headless unless QT_QPA_PLATFORM says otherwise), named it
// after the suite ("sa-<suite>": one data folder per suite, as CTest runs suites in parallel);
// the suite then empties its folders and runs its test class.
namespace TestSupport {
using SuiteRun = int (*)(int argc, char** argv);
// Registers the suite whose source is `file` (its __FILE__); used by the macros below.
struct SuiteRegistration {
    SuiteRegistration(const char* file, SuiteRun run);
};
// The running suite's name (as CTest calls it); a program that starts itself again for the
// same suite passes it as the first argument.
QString suiteName();
// The usual set-up of a suite before its test class runs.
void prepareSuite();
} // namespace TestSupport

#define SA_TEST_CONCAT_(a, b) a##b
#define SA_TEST_CONCAT(a, b) SA_TEST_CONCAT_(a, b)
// A suite whose own function runs in place of the usual set-up (the QApplication exists).
#define SA_TEST_CUSTOM_MAIN(...)                                                        \
    static const TestSupport::SuiteRegistration SA_TEST_CONCAT(saSuite, __COUNTER__)(__FILE__, __VA_ARGS__);
// The usual suite: isolated folders, then the test class with QTest's arguments.
#define SA_TEST_MAIN(TestObject)                                                        \
    SA_TEST_CUSTOM_MAIN([](int argc, char** argv) {                                     \
        TestSupport::prepareSuite();                                                    \
        int result = 0;                                                                 \
        {                                                                               \
            TestObject tc;                                                              \
            QTEST_SET_MAIN_SOURCE_PATH                                                  \
            result = QTest::qExec(&tc, argc, argv);                                     \
        }                                                                               \
        TestSupport::drainReplies();                                                    \
        return result;                                                                  \
    })
// QtTest's own main macros register the suite the same way (the program has one main).
#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) SA_TEST_MAIN(TestObject)
#define QTEST_GUILESS_MAIN(TestObject) SA_TEST_MAIN(TestObject)
#define QTEST_APPLESS_MAIN(TestObject) SA_TEST_MAIN(TestObject)

// QtTest's waiting checks wait as long as every other wait for what must come (kPatienceMs)
// instead of QtTest's five seconds, which a machine busy on every core outlasts: a send's
// acknowledgement, a frame or a reply can take longer than that there, and the check holds as
// soon as its condition does. A check with a time of its own keeps it.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, TestSupport::kPatienceMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, TestSupport::kPatienceMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, TestSupport::kPatienceMs)
