// The fault table: every call road of the login (the login call and the three loads that
// follow it) meets every kind of bad reply a phone meets, while a user logs in on the login
// screen against the development server. For each: the text the user reads, no crash, nothing
// written to the archives or the contact store by the failed road, and the screen usable
// afterwards (the same user logs in at the next tap).
#include "login/ui/ShellTestServer.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/CommonCacheService.h"
#include "home/MainTabBarViewController.h"
#include "login/LoadDataService.h"
#include "login/DeviceInfoUtil.h"
#include "login/ui/LoginViewController.h"
#include "platform/store/AppPaths.h"
#include "platform/store/DiskCache.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UITextField.h"
#include "session/db/DBHelper.h"

#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <sqlite3.h>

namespace {
const QString kEnumsPath = kServicePathPrefix + QStringLiteral("resEnumService/getAllEnums");
const QString kProvincesPath = kServicePathPrefix + QStringLiteral("resDistService/getDistProvAndCity");
const QString kWholeUserPath = kServicePathPrefix + QStringLiteral("imCommonService/getUserWholeInfo");

const QString kNetworkText = QStringLiteral("网络异常，请稍后重试");
const QString kFormatText = QStringLiteral("返回数据格式错误");
const QString kLoginFormatText = QStringLiteral("登录失败,服务端返回数据格式错误");

const QStringList kWholeUserFiles{QStringLiteral("SYS_ROLE_LIST"), QStringLiteral("SYS_USER_INFO"),
                                  QStringLiteral("CURRENT_TERM_INFO"), QStringLiteral("STAFF_INFO"),
                                  QStringLiteral("STUDENT_INFO")};

enum Road { LoginRoad, EnumsRoad, ProvincesRoad, WholeUserRoad };
enum Fault { TimeOut, Refused, Http500Json, HtmlPage, TruncatedBody, CutCipher, WrongKey, WrongDataType };

QString roadPath(int road)
{
    switch (road) {
    case LoginRoad: return kLoginPath;
    case EnumsRoad: return kEnumsPath;
    case ProvincesRoad: return kProvincesPath;
    default: return kWholeUserPath;
    }
}

QJsonValue fixture(const QString& relative)
{
    QFile f(QStringLiteral(SA_SOURCE_DIR "/devserver/fixtures/") + relative);
    f.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The data the road's good reply carries (the teacher's own, for the whole user information).
QJsonValue goodData(int road)
{
    switch (road) {
    case LoginRoad:
        return QJsonObject{{QStringLiteral("userId"), ShellTestServer::kTeacher},
                           {QStringLiteral("schoolId"), 1001}, {QStringLiteral("userType"), 2}};
    case EnumsRoad: return fixture(QStringLiteral("resEnumService/getAllEnums.json"));
    case ProvincesRoad: return fixture(QStringLiteral("resDistService/getDistProvAndCity.json"));
    default: return fixture(QStringLiteral("imCommonService/getUserWholeInfo.20001.json"));
    }
}

QByteArray envelopeBytes(const QString& dataText)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("message"), QStringLiteral("操作成功")},
                                     {QStringLiteral("data"), dataText}})
        .toJson(QJsonDocument::Compact);
}

qint64 rowCount(const char* table)
{
    sqlite3* db = nullptr;
    const QByteArray path = AppPaths::documentPath(DBHelper::databaseFileName()).toUtf8();
    qint64 n = -1;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT count(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            n = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

bool documentExists(const QString& name) { return QFile::exists(AppPaths::documentPath(name)); }

QStringList enumFiles()
{
    QStringList names;
    for (const QJsonValue& e : goodData(EnumsRoad).toObject().value(QStringLiteral("enumsList")).toArray()) {
        const QString name = e.toObject().value(QStringLiteral("enumAttr")).toString();
        if (!names.contains(name)) names << name;
    }
    return names;
}
} // namespace

class TstFaultTable : public QObject {
    Q_OBJECT
    ShellTestServer m_srv;
    ShellTestWindow m_win;
    QString m_liveBaseUrl;

    // `beforeTap` runs once the screen shows its schools, right before the tap on 登录.
    LoginViewController* showLoginAndSubmit(ScreenDriver& ui, const std::function<void()>& beforeTap = {})
    {
        ui = m_win.show(new LoginViewController());
        auto* login = m_win.top<LoginViewController>();
        if (!TestSupport::waitFor([login] { return !login->schoolArray().isEmpty(); })) return nullptr;
        if (beforeTap) beforeTap();
        // The last school and input are restored from the settings; type them anew and tap.
        login->userIdTextField()->clear();
        login->passwordTextField()->clear();
        ui.typeInto(login->userIdTextField(), QStringLiteral("T0001"));
        ui.typeInto(login->passwordTextField(), QStringLiteral("123456"));
        ui.tapText(QStringLiteral("登录"));
        return login;
    }

    bool reachedTabBar()
    {
        return TestSupport::waitFor([this] {
            UIViewController* top = m_win.top<UIViewController>();
            return top && qobject_cast<MainTabBarViewController*>(top->tabBarController());
        }, 15000);
    }

    // A reply of the road that carries its data enciphered under the request's session key
    // (or plain on the login path, which also sets the session cookie as the real one does).
    DevReply dataReply(int road, const DevRequest& req, const QString& dataText)
    {
        DevReply r = DevReply::raw(envelopeBytes(dataText));
        if (road == LoginRoad) {
            r.headers << qMakePair(QByteArray("Set-Cookie"),
                                   (QStringLiteral("token=") + m_srv.server.openSession(ShellTestServer::kTeacher)
                                    + QStringLiteral("; Path=/")).toUtf8());
        }
        Q_UNUSED(req);
        return r;
    }

    QString goodDataText(int road, const DevRequest& req)
    {
        return DevServer::encodeData(goodData(road), req.sessionKey, road != LoginRoad);
    }

    DevReply faultyReply(int road, int fault, const DevRequest& req)
    {
        switch (fault) {
        case TimeOut: { DevReply r; r.never = true; return r; }
        case Http500Json: return DevReply::raw(R"({"code":500,"message":"服务器内部错误"})", 500);
        case HtmlPage: {
            DevReply r = DevReply::raw("<!DOCTYPE html><html><body><h1>认证网关</h1><p>请先登录校园网</p></body></html>");
            r.contentType = QByteArray("text/html; charset=utf-8");
            return r;
        }
        case TruncatedBody: {
            const QByteArray whole = envelopeBytes(goodDataText(road, req));
            return DevReply::raw(whole.left(whole.size() / 2));
        }
        case CutCipher: {
            const QString text = goodDataText(road, req);
            return dataReply(road, req, text.left(text.size() * 2 / 3));
        }
        case WrongKey:
            return dataReply(road, req, DevServer::encodeData(goodData(road), QStringLiteral("ffffffffffffffff"), true));
        case WrongDataType:
            return dataReply(road, req, DevServer::encodeData(QJsonArray{1, 2, 3}, req.sessionKey, road != LoginRoad));
        }
        return {};
    }

    // The scripted faults go; the development server answers every road as usual again.
    void removeFaults()
    {
        for (int road = LoginRoad; road <= WholeUserRoad; ++road) m_srv.server.removeHandler(roadPath(road));
        AppConfig::instance().setBaseUrl(m_liveBaseUrl);
        AFNHttpTool::setRequestTimeoutMs(TestSupport::kPatienceMs);
    }

    // What the user reads when the road fails with the fault.
    static QString expectedText(int road, int fault)
    {
        switch (road) {
        case LoginRoad:
            if (fault == TimeOut || fault == Refused || fault == Http500Json) return kNetworkText;
            if (fault == HtmlPage || fault == TruncatedBody) return kFormatText;
            return kLoginFormatText;
        case EnumsRoad: return QStringLiteral("加载枚举资源失败");
        case ProvincesRoad: return QStringLiteral("加载省市资源失败");
        default: return QStringLiteral("加载即时通讯资源失败");
        }
    }

    void verifyNothingWrittenBy(int road)
    {
        const bool loginFailed = road == LoginRoad;
        if (loginFailed || road == EnumsRoad) {
            for (const QString& name : enumFiles()) QVERIFY2(!documentExists(name), qPrintable(name));
        }
        if (loginFailed || road == ProvincesRoad) QVERIFY(!documentExists(QStringLiteral("PROVINCE_INFO")));
        if (loginFailed || road == WholeUserRoad) {
            for (const QString& name : kWholeUserFiles) QVERIFY2(!documentExists(name), qPrintable(name));
            for (const char* table : {"use_info_tb", "user_relation_tb", "group_info_tb", "group_relation_tb"}) {
                QVERIFY2(rowCount(table) <= 0, table);
            }
        }
    }

    // The screen is usable: the failure has gone, and the next tap logs the same user in.
    void verifyLoginWorksAgain(ScreenDriver& ui, const QString& failureText)
    {
        removeFaults();
        QVERIFY(ui.waitForTextGone(failureText, 10000));
        const int logins = m_srv.server.requestCount(kLoginPath);
        QVERIFY(ui.tapText(QStringLiteral("登录")));
        QVERIFY(reachedTabBar());
        QCOMPARE(m_srv.server.requestCount(kLoginPath), logins + 1);
        // The tab bar shows while the loads still write: wait for what they write.
        QVERIFY(TestSupport::waitFor([] { return documentExists(QStringLiteral("SYS_USER_INFO")); }, 15000));
        QVERIFY(TestSupport::waitFor([] { return rowCount("use_info_tb") > 0; }, 15000));
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        DeviceInfoUtil::storeDeviceIdIntoChainKey(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
        QVERIFY(m_srv.start());
        m_liveBaseUrl = m_srv.server.baseUrl();
        NSUserDefaultUtil::storeSchoolId(1001, QStringLiteral("T0001"), QStringLiteral("123456"));
    }
    void init()
    {
        removeFaults();
        // What an earlier row loaded is gone: a failed road must be seen writing nothing.
        QVERIFY(DataCleanService::cleanCache());
        DiskCache::globalCache().removeAllObjects();
        m_srv.server.clearRequests();
    }
    void cleanup()
    {
        m_win.close();
    }

    void faultOnRoad_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("fault");
        const char* roads[] = {"login", "enums", "provinces", "whole user"};
        const char* faults[] = {"time-out", "refused", "HTTP 500 JSON", "HTML page", "truncated body",
                                "cut cipher text", "wrong key", "data of wrong type"};
        for (int road = LoginRoad; road <= WholeUserRoad; ++road) {
            for (int fault = TimeOut; fault <= WrongDataType; ++fault) {
                // Only the first call of the login can meet a refused connection here.
                if (fault == Refused && road != LoginRoad) continue;
                QTest::addRow("%s, %s", roads[road], faults[fault]) << road << fault;
            }
        }
    }
    void faultOnRoad()
    {
        QFETCH(int, road);
        QFETCH(int, fault);
        std::function<void()> beforeTap;
        if (fault == Refused) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();   // nothing listens there any more
            beforeTap = [port] { AppConfig::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)); };
        } else {
            if (fault == TimeOut) AFNHttpTool::setRequestTimeoutMs(1500);
            m_srv.server.setHandler(roadPath(road), [this, road, fault](const DevRequest& req) {
                return faultyReply(road, fault, req);
            });
        }
        ScreenDriver ui;
        QVERIFY(showLoginAndSubmit(ui, beforeTap));
        const QString text = expectedText(road, fault);
        QVERIFY2(ui.waitForText(text, 15000), qPrintable(ui.visibleTexts().join(QLatin1Char('|'))));
        ui.screenshot(QStringLiteral("fault_%1_%2").arg(road).arg(fault));
        QVERIFY(m_win.top<LoginViewController>());
        verifyNothingWrittenBy(road);
        verifyLoginWorksAgain(ui, text);
    }

    // The session ends (401) while the three loads run: the login's overlay tells the user and
    // goes, and the next tap logs in.
    void sessionEndsDuringLoads()
    {
        m_srv.server.setHandler(kProvincesPath, [](const DevRequest&) {
            return DevReply::failure(401, QStringLiteral("token失效"));
        });
        ScreenDriver ui;
        QVERIFY(showLoginAndSubmit(ui));
        QVERIFY(ui.waitForText(kSessionEndedText, 15000));
        ui.screenshot(QStringLiteral("fault_session_ended"));
        QVERIFY(!documentExists(QStringLiteral("PROVINCE_INFO")));
        QVERIFY(m_win.top<LoginViewController>());
        verifyLoginWorksAgain(ui, kSessionEndedText);
    }

    // The login's reply arrives after its screen has closed: nothing crashes, the loading goes
    // on without the screen, and a new login screen works.
    void replyAfterScreenClosed()
    {
        // The login's reply waits at its gate until its screen has closed, whatever the seed.
        const auto late = std::make_shared<DevReplyGate>();
        m_srv.server.setHandler(kLoginPath, [this, late](const DevRequest& req) {
            DevReply r = dataReply(LoginRoad, req, goodDataText(LoginRoad, req));
            r.gate = late;
            return r;
        });
        ScreenDriver ui;
        QVERIFY(showLoginAndSubmit(ui));
        QVERIFY(TestSupport::waitFor([this] { return m_srv.server.requestCount(kLoginPath) == 1; }));
        m_win.close();
        late->open();
        // The loading that follows the late reply reaches the server, and every reply of it is
        // handled.
        QVERIFY(TestSupport::waitFor([this] { return m_srv.server.requestCount(kWholeUserPath) == 1; }, 15000));
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());

        removeFaults();
        QVERIFY(showLoginAndSubmit(ui));
        QVERIFY(reachedTabBar());
    }
};

SA_TEST_MAIN(TstFaultTable)
#include "tst_fault_table.moc"
