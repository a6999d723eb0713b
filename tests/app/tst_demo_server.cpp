// The demo server as a person trying the app meets it: every feature world installed from the
// fixture folder (or the server refuses to start), one store for all uploaded pictures, the
// demo accounts' ids in every world, and the menu of a login without a menu of its own.
#include "support/TestSupport.h"

#include "devserver/ChatRelay.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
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
QByteArray jpegOf(const QColor& color)
{
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// The picture served at `url`, fetched as any client would.
QImage fetchPicture(const QString& url)
{
    QNetworkAccessManager nam;
    QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(url)));
    TestSupport::waitFor([reply] { return reply->isFinished(); });
    const QImage image = QImage::fromData(reply->readAll());
    delete reply;
    return image;
}

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 30 && qAbs(a.green() - b.green()) < 30 && qAbs(a.blue() - b.blue()) < 30;
}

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

QStringList leafCodes(const MenuItemBO& node)
{
    if (node.isLeaf.value_or(0) != 0) return {node.menuSign.value_or(QString())};
    QStringList codes;
    for (const MenuItemBO& child : node.nextLevelList.value_or(QList<MenuItemBO>())) codes << leafCodes(child);
    return codes;
}
} // namespace

class TstDemoServer : public QObject {
    Q_OBJECT
    ChatRelay relay;   // outlives the server's routes that name it
    DevServer server;

    std::optional<MenuItemBO> menuOf(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        std::optional<MenuItemBO> menu;
        bool done = false;
        CommonHttpTool::getSysUserMenuWithId(
            userId, [&](const GetSysMenuResult& r) { menu = r.appMenu; done = true; }, [&](qint64, const QString&) { done = true; });
        TestSupport::waitFor([&] { return done; });
        return menu;
    }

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

    // A leave proof picture and a portrait of one user, through two features: each is served
    // back with its own bytes at an address of its own.
    void uploadsOfTwoFeaturesKeepTheirOwnAddresses()
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(DemoAccounts::kStudent));
        QString proofPath;
        bool leaveDone = false;
        SchoolAskLeaveServiceTool::shareSeverManager().stdLeaveImageUploadServiceWithUserId(
            DemoAccounts::kStudent, {jpegOf(Qt::red)}, [&](const QString& p) { proofPath = p; leaveDone = true; },
            [&](qint64, const QString&) { leaveDone = true; });
        QVERIFY(TestSupport::waitFor([&] { return leaveDone; }));
        QVERIFY(!proofPath.isEmpty());

        QString portraitPath;
        bool portraitDone = false;
        IMHttpTool::uploadUserPotrait(
            DemoAccounts::kStudent, jpegOf(Qt::blue),
            [&](const UploadPortraitResult& r) { portraitPath = r.path; portraitDone = true; },
            [&](qint64, const QString&) { portraitDone = true; });
        QVERIFY(TestSupport::waitFor([&] { return portraitDone; }));
        QVERIFY(!portraitPath.isEmpty());

        QVERIFY2(proofPath != portraitPath, qPrintable(proofPath));
        const QImage proof = fetchPicture(proofPath);
        const QImage portrait = fetchPicture(portraitPath);
        QVERIFY(!proof.isNull() && !portrait.isNull());
        QVERIFY(near(proof.pixelColor(12, 12), Qt::red));
        QVERIFY(near(portrait.pixelColor(12, 12), Qt::blue));
        QCOMPARE(server.uploads().files().size(), 2);
    }

    // The relay attached to the demo carries the worlds' notices (in the program as in every
    // in-process demo): a leave request filed by the student waits at the relay for the
    // class's counselor as a leave notice.
    void theAttachedRelayCarriesTheWorldsNotices()
    {
        QVERIFY(relay.listen() != 0);
        DemoData::attachRelay(server, relay);
        NSUserDefaultUtil::storeOSKToken(server.openSession(DemoAccounts::kStudent));
        const int before = relay.pendingCount(LeaveWorld::kCounselorUserId);
        std::optional<bool> saved;
        SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
            DemoAccounts::kStudentRecordId, LeaveWorld::kTermId, 1, QStringLiteral("2026-12-20 08:00:00"),
            QStringLiteral("2026-12-20 17:00:00"), QStringLiteral("发烧"), std::nullopt, [&] { saved = true; },
            [&](qint64, const QString& message) { qWarning() << message; saved = false; });
        QVERIFY(TestSupport::waitFor([&] { return saved.has_value(); }));
        QVERIFY(*saved);
        QTRY_COMPARE(relay.pendingCount(LeaveWorld::kCounselorUserId), before + 1);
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

    // The course-sign world's lessons are taught by the demo teacher to the demo student's class.
    void worldsUseTheDemoAccountsIds()
    {
        DevServer own;
        const auto world = CourseSignWorld::install(own);
        const auto student = DemoAccounts::find(DemoAccounts::kStudent);
        const auto teacher = DemoAccounts::find(DemoAccounts::kTeacher);
        QVERIFY(student && teacher);
        for (qint64 planId : {CourseSignWorld::kStartSignPlan, CourseSignWorld::kEndSignPlan, CourseSignWorld::kClosedPlan}) {
            const QJsonObject plan = world->plan(planId);
            QCOMPARE(plan.value("stdId").toInteger(), student->recordId);
            QCOMPARE(plan.value("tchId").toInteger(), teacher->recordId);
            QCOMPARE(plan.value("classId").toInteger(), student->classId);
            QCOMPARE(plan.value("classId").toInteger(), teacher->classId);
            QCOMPARE(plan.value("academyId").toInteger(), student->academyId);
        }
    }

    // A login without a menu of its own gets the student's menu, with no new student's entries.
    void theDefaultMenuIsTheStudents()
    {
        const qint64 stranger = 10077;
        server.addUser({stranger, DemoAccounts::kSchoolId, QStringLiteral("2016019999"), {}, DemoAccounts::password(), 1});
        const auto fallback = menuOf(stranger);
        const auto student = menuOf(DemoAccounts::kStudent);
        QVERIFY(fallback && student);
        const QStringList codes = leafCodes(*fallback);
        QCOMPARE(codes, leafCodes(*student));
        for (const char* freshman : {"36", "38", "40", "42"}) QVERIFY2(!codes.contains(freshman), freshman);
        QVERIFY(codes.contains("20"));
        for (const MenuItemBO& top : fallback->nextLevelList.value_or(QList<MenuItemBO>()))
            QVERIFY(top.menuName != QStringLiteral("迎新服务"));
    }
};

SA_TEST_MAIN(TstDemoServer)
#include "tst_demo_server.moc"
