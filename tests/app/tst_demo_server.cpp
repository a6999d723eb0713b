// The demo server as a person trying the app meets it: every feature world installed from the
// fixture folder (or the server refuses to start), one store for all uploaded pictures, the
// demo accounts' ids in every world, and the menu of a login without a menu of its own.
#include "support/TestSupport.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "devserver/UploadStore.h"
#include "foundation/model/MenuModels.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "session/service/IMHttpTool.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

namespace {
void copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

} // namespace

class TstDemoServer : public QObject {
    Q_OBJECT
    DevServer server;

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        QString error;
        QVERIFY2(DemoData::seed(server, &error), qPrintable(error));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    // A fixture folder with a damaged world file: the demo does not start, and says which file
    // and what is wrong with it.
    void aDamagedFixtureStopsTheDemo_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");   // empty: the file is missing
        QTest::addColumn<QString>("fault");
        QTest::newRow("broken JSON") << "enrollment/students.json" << QByteArray("{\"students\": [") << "not JSON";
        QTest::newRow("not an object") << "enrollment/ranges.json" << QByteArray("[1, 2]") << "not a JSON object";
        QTest::newRow("missing") << "enrollment/arrival.json" << QByteArray() << "";
    }
    void aDamagedFixtureStopsTheDemo()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        copyFolder(QStringLiteral(SA_DEVSERVER_FIXTURES), dir.path());
        QFile f(dir.filePath(file));
        if (content.isEmpty()) {
            QVERIFY(f.remove());
        } else {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
            f.close();
        }
        DevServer broken;
        broken.setFixtureDir(dir.path());
        QString error;
        QVERIFY(!DemoData::seed(broken, &error));
        QVERIFY2(error.contains(file), qPrintable(error));
        QVERIFY2(error.contains(fault), qPrintable(error));
        // The intact folder starts.
        DevServer intact;
        intact.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(DemoData::seed(intact, &error));
    }

};

SA_TEST_MAIN(TstDemoServer)
#include "tst_demo_server.moc"
