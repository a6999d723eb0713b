// The demo server as a person trying the app meets it: every feature world installed from the
// fixture folder (or the server refuses to start), one store for all uploaded pictures, the
// demo accounts' ids in every world, the menu of a login without a menu of its own, every
// address it hands out made from its own base URL (whatever its port) and loading, and every
// demo notice naming a record the server opens.
#include "support/TestSupport.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "devserver/ChatRelay.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/UploadStore.h"
#include "foundation/model/MenuModels.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "platform/ui/UIImageView.h"
#include "session/service/IMHttpTool.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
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

// Every text of `value` (at any depth) that names an address: http(s), or a path on the server.
void collectAddresses(const QJsonValue& value, QStringList& out)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")) || DevServer::isServerPath(text))
            out << text;
    } else if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) collectAddresses(v, out);
    } else if (value.isObject()) {
        for (const QJsonValue& v : value.toObject()) collectAddresses(v, out);
    }
}

// The decoded body of a relay frame's "content".
QJsonObject frameContent(const QJsonObject& frame)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(frame.value("content").toString().toLatin1())).object();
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

    // The data of a service call made as the app makes it, for the session of `userId`.
    std::optional<QJsonValue> serviceData(qint64 userId, const QString& path, const QJsonObject& params)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        std::optional<QJsonValue> data;
        bool done = false;
        const auto ended = [&](const QString& text) {
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
            data = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
            done = true;
        };
        if (path.startsWith(kServicePathPrefix)) {
            ServiceCall::post(path, params, true, ended, [&](qint64, const QString&) { done = true; });
        } else {
            AFNHttpTool::requestWithUrl(path, FormFields{{QStringLiteral("para"), QString()}}, false, ended,
                                        [&](qint64, const QString&) { done = true; });
        }
        TestSupport::waitFor([&] { return done; });
        return data;
    }

    // Why an address the server handed out is not one a person can open: not absolute, not on
    // this server, or nothing that loads there (a page for .html, a picture through the app's
    // picture loader otherwise). Empty when it is.
    QString addressFault(const QString& address)
    {
        if (!address.startsWith(server.baseUrl())) return QStringLiteral("not on %1: %2").arg(server.baseUrl(), address);
        if (address.endsWith(QLatin1String(".html"))) {
            QNetworkAccessManager nam;
            QNetworkReply* reply = nam.get(QNetworkRequest(QUrl(address)));
            TestSupport::waitFor([reply] { return reply->isFinished(); });
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray body = reply->readAll();
            delete reply;
            return status == 200 && body.toLower().contains("<html") ? QString() : QStringLiteral("no page at %1").arg(address);
        }
        std::optional<QImage> picture;
        ImageLoader::shared().load(QUrl(address), this, [&](const QImage& image) { picture = image; });
        TestSupport::waitFor([&] { return picture.has_value(); });
        return picture && !picture->isNull() ? QString() : QStringLiteral("no picture at %1").arg(address);
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        QString error;
        QVERIFY2(DemoData::seed(server, &error), qPrintable(error));
        // Any port but the program's default: nothing may count on it.
        QVERIFY(server.listen() != 0);
        if (server.port() == 8866) QVERIFY(server.listen() != 0 && server.port() != 8866);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    // The replies that name pictures and pages: every address in them is on this server, made
    // from its own base URL, and loads (menu icons, banner pictures and the pages a banner opens,
    // school emblems, record photos and portraits, group pictures, activity posters).
    void repliesNameAddressesOnThisServer_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("params");
        QTest::addColumn<int>("atLeast");
        const auto service = [](const char* method) { return kServicePathPrefix + QLatin1String(method); };
        QTest::newRow("student menu") << qint64(DemoAccounts::kStudent) << service("sysUserService/getSysUserMenuApp")
                                      << QJsonObject{{"userId", DemoAccounts::kStudent}} << 8;
        QTest::newRow("academy leader menu") << qint64(DemoAccounts::kAcademyLeader) << service("sysUserService/getSysUserMenuApp")
                                             << QJsonObject{{"userId", DemoAccounts::kAcademyLeader}} << 4;
        // At least three banners, each its own page; two can show one picture (the 校园生活
        // column's events share theirs: on 11-01 two of the three banners do).
        QTest::newRow("banners") << qint64(DemoAccounts::kStudent) << service("sysBannerService/getSysBannerList")
                                 << QJsonObject{{"schoolId", DemoAccounts::kSchoolId}} << 4;
        // Every school of the log-in's choice has its emblem.
        QTest::newRow("school emblems") << qint64(0) << CommonPaths::kGetSchoolList << QJsonObject{} << 4;
        QTest::newRow("student record") << qint64(DemoAccounts::kStudent) << service("resStudentService/getStdWholeInfo")
                                        << QJsonObject{{"stdId", DemoAccounts::kStudentRecordId}} << 1;
        QTest::newRow("staff record") << qint64(DemoAccounts::kTeacher) << service("resStaffService/getStaffBaseInfo")
                                      << QJsonObject{{"staffId", DemoAccounts::kTeacherRecordId}} << 1;
        QTest::newRow("portraits and groups") << qint64(DemoAccounts::kStudent) << service("imCommonService/getUserWholeInfo")
                                              << QJsonObject{{"userId", DemoAccounts::kStudent}} << 5;
        QTest::newRow("activity poster") << qint64(DemoAccounts::kStudent) << service("activityService/getActivityDetailStd")
                                         << QJsonObject{{"stdId", DemoAccounts::kStudentRecordId}, {"activityId", 4001}} << 1;
    }
    void repliesNameAddressesOnThisServer()
    {
        QFETCH(qint64, userId);
        QFETCH(QString, path);
        QFETCH(QJsonObject, params);
        QFETCH(int, atLeast);
        QVERIFY(server.port() != 8866);
        const std::optional<QJsonValue> data = serviceData(userId ? userId : DemoAccounts::kStudent, path, params);
        QVERIFY(data);
        QStringList addresses;
        collectAddresses(*data, addresses);
        addresses.removeDuplicates();
        QVERIFY2(addresses.size() >= atLeast, qPrintable(addresses.join(QLatin1Char(' '))));
        for (const QString& address : std::as_const(addresses)) {
            const QString fault = addressFault(address);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // The notices of the demo carry portraits, group pictures and links on the server whose relay
    // sends them.
    void noticesNameAddressesOnThisServer()
    {
        ChatRelay relay;
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(server);
        QStringList addresses;
        connect(&relay, &ChatRelay::messageRouted, this,
                [&](qint64, const QJsonObject& frame) { collectAddresses(frameContent(frame), addresses); });
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("everything"), DemoAccounts::kStudent, &error), qPrintable(error));
        addresses.removeDuplicates();
        QVERIFY2(addresses.size() >= 3, qPrintable(addresses.join(QLatin1Char(' '))));
        for (const QString& address : std::as_const(addresses)) {
            const QString fault = addressFault(address);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // Every server path in the fixtures names something the server serves.
    void everyFixtureAddressIsServed()
    {
        QStringList paths;
        QDirIterator it(QStringLiteral(SA_DEVSERVER_FIXTURES), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
            collectAddresses(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), paths);
        }
        paths.removeDuplicates();
        QVERIFY(paths.size() > 40);
        for (const QString& path : std::as_const(paths)) {
            QVERIFY2(DevServer::isServerPath(path), qPrintable(path + QStringLiteral(": a fixture names an address elsewhere")));
            const QString fault = addressFault(server.baseUrl() + path);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // No fixture, page or source of the devserver names the program's default address: the
    // server makes every address it hands out from its own base URL.
    void noFixedAddressInTheDevserver()
    {
        const QDir root(QStringLiteral(SA_DEVSERVER_FIXTURES "/.."));
        QVERIFY(root.exists(QStringLiteral("DevServer.cpp")));
        int read = 0;
        QDirIterator it(root.absolutePath(), {"*.cpp", "*.h", "*.json", "*.html", "*.svg", "*.qrc", "*.txt"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            ++read;
            QVERIFY2(!bytes.contains("127.0.0.1:8866"), qPrintable(root.relativeFilePath(f.fileName())));
            if (f.fileName().endsWith(QLatin1String(".json")))
                QVERIFY2(!bytes.contains("http://127.0.0.1"), qPrintable(root.relativeFilePath(f.fileName())));
        }
        QVERIFY(read > 100);
    }

    // The rewrite itself: in a field that names a picture or page, one path on the server
    // becomes an address under the base; anything else stays as written, and so does a user's
    // text that looks like a path (a signature, a greeting, a reason). A server that does not
    // hand out absolute addresses (a test's scripted replies) sends its paths as they are.
    void absoluteAddresses_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral("http://127.0.0.1:20001/");
        QTest::newRow("picture") << "menuIcon" << "static/menu/leave.png" << base + "static/menu/leave.png";
        QTest::newRow("portrait") << "userPortrait" << "static/portrait/10001.png" << base + "static/portrait/10001.png";
        QTest::newRow("page from the root") << "url" << "/static/news/library-week.html" << base + "static/news/library-week.html";
        QTest::newRow("launch picture") << "imgUrl" << "velmora-webapp/static/images/cover/app_buffer_bkg.jpg"
                                        << base + "velmora-webapp/static/images/cover/app_buffer_bkg.jpg";
        QTest::newRow("an upload's path") << "path" << "static/uploads/10001/1.jpg" << base + "static/uploads/10001/1.jpg";
        QTest::newRow("absolute elsewhere") << "posterUrl" << "https://example.org/static/a.png" << "https://example.org/static/a.png";
        QTest::newRow("a list") << "photoUrl" << "static/a.jpg,static/b.jpg" << "static/a.jpg,static/b.jpg";
        QTest::newRow("climbs out") << "groupFlag" << "static/../keys/dev.pem" << "static/../keys/dev.pem";
        QTest::newRow("a sentence") << "imgUrl" << "static/ 是一个目录" << "static/ 是一个目录";
        QTest::newRow("another tree") << "imgUrl" << "keys/dev_login_private.pem" << "keys/dev_login_private.pem";
        QTest::newRow("empty") << "imgUrl" << "" << "";
        QTest::newRow("a user's signature") << "userSign" << "static/x.png" << "static/x.png";
        QTest::newRow("a request's greeting") << "reqInfo" << "static/menu/leave.png" << "static/menu/leave.png";
        QTest::newRow("a notice's content") << "content" << "/static/news/library-week.html" << "/static/news/library-week.html";
        QTest::newRow("a nick name") << "userNickName" << "static/x.png" << "static/x.png";
    }
    void absoluteAddresses()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString base = QStringLiteral("http://127.0.0.1:20001/");
        const QJsonObject nested{{key, text}, {"rows", QJsonArray{QJsonObject{{key, text}}, 7}}, {"c", true}};
        const QJsonObject out = DevServer::withAbsoluteAddresses(nested, base).toObject();
        QCOMPARE(out.value(key).toString(), expected);
        const QJsonArray rows = out.value("rows").toArray();
        QCOMPARE(rows.at(0).toObject().value(key).toString(), expected);
        QCOMPARE(rows.at(1).toInt(), 7);
        QCOMPARE(out.value("c").toBool(), true);
        // A text in a list of a field that names no picture stays as written.
        QCOMPARE(DevServer::withAbsoluteAddresses(QJsonObject{{"rows", QJsonArray{text}}}, base)
                     .toObject().value("rows").toArray().at(0).toString(),
                 text);

        DevServer scripted;
        QVERIFY(scripted.listen() != 0);
        scripted.setHandler(QStringLiteral("velmora-webapp/app/service/x/y"),
                            [key, text](const DevRequest&) { return DevReply::success(QJsonObject{{key, text}}); });
        AppConfig::instance().setBaseUrl(scripted.baseUrl());
        NSUserDefaultUtil::storeOSKToken(scripted.openSession(1));
        std::optional<QString> got;
        ServiceCall::post(QStringLiteral("velmora-webapp/app/service/x/y"), {}, true, [&](const QString& d) { got = d; },
                          [&](qint64, const QString&) { got = QString(); });
        QVERIFY(TestSupport::waitFor([&] { return got.has_value(); }));
        AppConfig::instance().setBaseUrl(server.baseUrl());
        QCOMPARE(QJsonDocument::fromJson(got->toUtf8()).object().value(key).toString(), text);
    }

    // Every demo notice that names a record opens it through the route the app calls: the
    // activity of activity notices, the leave request of leave notices (for the student, its
    // counselor and the academy leader), the course of a changed sign state and the lesson plan
    // of an evaluation.
    void demoNoticesOpenTheirRecords_data()
    {
        QTest::addColumn<qint64>("receiver");
        QTest::newRow("the student") << qint64(DemoAccounts::kStudent);
        QTest::newRow("the counselor") << qint64(DemoAccounts::kCounselor);
        QTest::newRow("the academy leader") << qint64(DemoAccounts::kAcademyLeader);
    }
    void demoNoticesOpenTheirRecords()
    {
        QFETCH(qint64, receiver);
        const auto evaluation = EvaluationWorld::install(*new DevServer(this));
        int opened = 0;
        for (const QString& name : DemoNotices::namesFor(QStringLiteral("everything"))) {
            const std::optional<ChatNotice> notice = DemoNotices::notice(name, receiver);
            // A receiver without such a record (a counselor's night check) gets none.
            if (!notice) continue;
            const QJsonObject body = notice->content.toObject();
            const QString object = notice->objectName;
            if (object.startsWith(QLatin1String("QV:Leave"))) {
                // The student's detail, or the approver's on the step waiting.
                const QJsonObject request = body.value("leaveApplication").toObject();
                const QJsonObject step = body.value("curNoteInfo").toObject();
                QVERIFY2(request.value("leaveId").toInteger() > 0, qPrintable(name));
                NSUserDefaultUtil::storeOSKToken(server.openSession(receiver));
                std::optional<QString> failure;
                std::optional<StudentAskLeaveApplicationDetail> detail;
                QJsonArray notes;
                SchoolAskLeaveServiceTool::shareSeverManager().getAskLeavePageDetailWithLeaveId(
                    request.value("leaveId").toInteger(),
                    [&](const StudentAskLeaveApplicationDetail& d, const QJsonArray& n) { detail = d; notes = n; },
                    [&](qint64, const QString& m) { failure = m; });
                QVERIFY(TestSupport::waitFor([&] { return detail || failure; }));
                QVERIFY2(detail, qPrintable(name + QLatin1Char(' ') + failure.value_or(QString())));
                QCOMPARE(detail->stdId, std::optional<qint64>(request.value("stdId").toInteger()));
                QCOMPARE(detail->stdName, std::optional<QString>(request.value("stdName").toString()));
                bool stepFound = false;
                for (const QJsonValue& n : std::as_const(notes))
                    stepFound |= n.toObject().value("leaveNoteId").toInteger() == step.value("leaveNoteId").toInteger();
                QVERIFY2(stepFound, qPrintable(name));
                if (object == QLatin1String("QV:LeaveRequestMsg")) {
                    QCOMPARE(request.value("curNoteId").toInteger(), step.value("leaveNoteId").toInteger());
                }
                ++opened;
            } else if (receiver == DemoAccounts::kStudent
                       && (body.value("activityDetail").isObject() || object == QLatin1String("QV:ActivitySignResultMsg"))) {
                const qint64 activityId = body.value("activityDetail").isObject()
                                              ? body.value("activityDetail").toObject().value("activityId").toInteger()
                                              : body.value("stdSignDetail").toObject().value("activityId").toInteger();
                NSUserDefaultUtil::storeOSKToken(server.openSession(receiver));
                std::optional<QString> outcome;
                ActivityFromServiceHttpTool::getActivityDetailStdWithStdId(
                    DemoAccounts::kStudentRecordId, activityId, [&](const ActivityDetail&) { outcome = QString(); },
                    [&](qint64, const QString& m) { outcome = m; });
                QVERIFY(TestSupport::waitFor([&] { return outcome.has_value(); }));
                QVERIFY2(outcome->isEmpty(), qPrintable(name + QLatin1Char(' ') + *outcome));
                ++opened;
            } else if (receiver == DemoAccounts::kStudent && object == QLatin1String("QV:ModifyCourseSignStatusMsg")) {
                const qint64 courseId = body.value("updBefore").toObject().value("courseId").toInteger();
                NSUserDefaultUtil::storeOSKToken(server.openSession(receiver));
                std::optional<int> lessons;
                SignInSearchByStudnetHttpTool::studentHisClassSignGetStdCourseDetailWithStdId(
                    DemoAccounts::kStudentRecordId, CourseSignWorld::kTermId, courseId,
                    [&](const StdTeamCourseAllTimesList& l) { lessons = int(l.stdCourseDetailList.value_or(QList<StdTeamCourseTimesDetailDTO>()).size()); },
                    [&](qint64, const QString&) { lessons = -1; });
                QVERIFY(TestSupport::waitFor([&] { return lessons.has_value(); }));
                QVERIFY2(*lessons > 0, qPrintable(name));
                ++opened;
            } else if (object == QLatin1String("QV:CourseSignResultMsg")) {
                const QJsonObject detail = body.value("stdSignDetail").toObject();
                if (detail.contains("stdPlanId")) QVERIFY2(evaluation->plan(detail.value("stdPlanId").toInteger()), qPrintable(name));
            }
        }
        QVERIFY(opened >= (receiver == DemoAccounts::kStudent ? 10 : 2));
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
        // The log-in shows every school with its logo: a school without one stops the demo.
        QTest::newRow("school without a logo")
            << "unauthorized/getSchoolList.json"
            << QByteArray(R"({"schoolList": [{"orgId": 1004, "orgName": "汉口职业技术学院"}]})") << "汉口职业技术学院 has no logo";
        QTest::newRow("school logo not served")
            << "unauthorized/getSchoolList.json"
            << QByteArray(R"({"schoolList": [{"orgId": 1004, "orgName": "汉口职业技术学院", "orgIcon": "static/school/none.png"}]})")
            << "static/school/none.png is not served";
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

    // A new student's tiles read as the screens they open are titled: code 38 opens 接站信息
    // (the arrival booking), not the record form 信息填报 that 新生须知 leads to.
    void newStudentTilesNameTheirScreens_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        for (const qint64 user : {DemoAccounts::kNewStudent, qint64(10004)}) {
            const QByteArray who = QByteArray::number(user);
            QTest::newRow(who + " arrival booking") << user << "38" << QStringLiteral("接站信息");
            QTest::newRow(who + " arrival route") << user << "42" << QStringLiteral("报到路线");
        }
    }
    void newStudentTilesNameTheirScreens()
    {
        QFETCH(qint64, userId);
        QFETCH(QString, code);
        QFETCH(QString, label);
        const auto menu = menuOf(userId);
        QVERIFY(menu);
        QStringList labels;
        const std::function<void(const MenuItemBO&)> walk = [&](const MenuItemBO& node) {
            if (node.isLeaf.value_or(0) != 0 && node.menuSign.value_or(QString()) == code) labels << node.menuName.value_or(QString());
            for (const MenuItemBO& child : node.nextLevelList.value_or(QList<MenuItemBO>())) walk(child);
        };
        walk(*menu);
        QCOMPARE(labels, QStringList{label});
    }

    // A login without a menu of its own gets the student's menu, with no new student's entries.
    void theDefaultMenuIsTheStudents()
    {
        const qint64 stranger = 10077;
        server.addUser({stranger, DemoAccounts::kSchoolId, QStringLiteral("2023019999"), {}, DemoAccounts::password(), 1});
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
