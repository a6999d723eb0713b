/*
 * Checks CommonHttpTool against a local DevServer: what its calls send, and what the caller
 * receives for good, incomplete, refused or undecipherable replies. calls() maps a name to a path
 * and a Runner with fixed arguments, so data rows can choose a call by name. A Runner starts its
 * call with callbacks from model, done and failed, which write into a ToolOutcome; finish then
 * waits and checks that exactly one callback and the expected number of requests took place. The
 * tests share the server, the outcome, the stored token and AppConfig. init renews the handlers,
 * request log, outcome and token before each row, but a test that changes AppConfig has to restore
 * it itself.
 */
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/model/GetUserWholeInfoResult.h"

#include <QJsonDocument>

namespace {

// Filled by the callbacks and compared with a data row afterwards. kind stays empty until a
// callback runs; a success leaves code and text untouched, and a failure leaves result empty.
// callbacks is a count so that a call answering twice is noticed.
struct ToolOutcome {
    QString kind;        // "success" or "failure"
    qint64 code = 0;
    QString text;        // the failure's message
    QJsonObject result;  // the success's model as JSON (empty for calls without a result)
    int callbacks = 0;
};

using Runner = std::function<void(ToolOutcome&)>;

// Success callback that keeps the model as JSON, so one comparison covers all the fields the model
// writes out. The caller must name M, since it cannot be deduced from the argument, and o must
// outlive the call because it is held by reference.
template <class M>
CommonHttpTool::Success<M> model(ToolOutcome& o)
{
    return [&o](const M& m) { ++o.callbacks; o.kind = QStringLiteral("success"); o.result = m.toJsonObject(); };
}
// For calls that hand back no model. result stays empty, which is why their rows expect an empty
// object.
CommonHttpTool::Done done(ToolOutcome& o)
{
    return [&o] { ++o.callbacks; o.kind = QStringLiteral("success"); };
}
// A later callback would overwrite what an earlier one wrote, so the contents alone cannot reveal
// a double answer; only the count does.
HttpFailure failed(ToolOutcome& o)
{
    return [&o](qint64 code, const QString& msg) { ++o.callbacks; o.kind = QStringLiteral("failure"); o.code = code; o.text = msg; };
}

// path is where the test installs its handler and looks up the request, so it must be the path
// that run really calls.
struct Call {
    QString path;
    Runner run;
};

// Every enciphered call of the class with fixed arguments.
QMap<QString, Call> calls()
{
    using T = CommonHttpTool;
    // The keys are the values of the data rows' call column. An unknown name yields a Call with an
    // empty path and an empty run.
    QMap<QString, Call> c;
    c[QStringLiteral("checkTokenValid")] = {CommonPaths::kCheckToken, [](ToolOutcome& o) { T::checkTokenValid(10001, done(o), failed(o)); }};
    c[QStringLiteral("logoutWithId")] = {CommonPaths::kLogout, [](ToolOutcome& o) {
        // Logout hands over a bare QJsonObject, which has no toJsonObject(), so model() does not
        // fit and the callback is written out.
        T::logoutWithId(10001, [&o](const QJsonObject& obj) { ++o.callbacks; o.kind = QStringLiteral("success"); o.result = obj; }, failed(o));
    }};
    // Old password, new password, then the id, whereas checkPassword takes the id first. The row
    // expects old123 as password and new456 as passwordNew, so swapped arguments would show.
    c[QStringLiteral("changePassword")] = {CommonPaths::kUpdatePassword, [](ToolOutcome& o) { T::changePassword(QStringLiteral("old123"), QStringLiteral("new456"), 10001, done(o), failed(o)); }};
    c[QStringLiteral("checkPassword")] = {CommonPaths::kCheckPassword, [](ToolOutcome& o) { T::checkPassword(10001, QStringLiteral("123456"), done(o), failed(o)); }};
    c[QStringLiteral("getUserEmailAndDeviceId")] = {CommonPaths::kEmailAndDevice, [](ToolOutcome& o) { T::getUserEmailAndDeviceId(10001, model<GetEmailDeviceResult>(o), failed(o)); }};
    c[QStringLiteral("bindEmail")] = {CommonPaths::kBindEmail, [](ToolOutcome& o) { T::bindEmail(QStringLiteral("li@example.edu.cn"), 10001, done(o), failed(o)); }};
    c[QStringLiteral("bindDevice")] = {CommonPaths::kBindDevice, [](ToolOutcome& o) {
        // The bind device row expects exactly these five fields inside deviceInfo; a field set
        // here has to be added there.
        DeviceInfo d;
        d.userId = 10001;
        d.deviceId = QStringLiteral("DEV-1");
        d.manufacturer = QStringLiteral("Apple");
        d.systemName = QStringLiteral("Linux");
        d.model = QStringLiteral("pc");
        T::bindDevice(d, done(o), failed(o));
    }};
    c[QStringLiteral("saveFeedBackLog")] = {CommonPaths::kFeedback, [](ToolOutcome& o) { T::saveFeedBackLog(10001, QStringLiteral("签到页面卡顿"), done(o), failed(o)); }};
    c[QStringLiteral("getAllEnumInfos")] = {CommonPaths::kAllEnums, [](ToolOutcome& o) { T::getAllEnumInfos(model<GetAllEnumsResult>(o), failed(o)); }};
    c[QStringLiteral("getProvinceInfos")] = {CommonPaths::kProvinces, [](ToolOutcome& o) { T::getProvinceInfos(model<GetProvinceInfosResult>(o), failed(o)); }};
    c[QStringLiteral("getSysUserMenuWithId")] = {CommonPaths::kSysMenu, [](ToolOutcome& o) { T::getSysUserMenuWithId(10001, model<GetSysMenuResult>(o), failed(o)); }};
    c[QStringLiteral("getSchoolPositionsWithSchoolId")] = {CommonPaths::kSchoolPositions, [](ToolOutcome& o) { T::getSchoolPositionsWithSchoolId(1001, model<GetSchoolPositionsResult>(o), failed(o)); }};
    c[QStringLiteral("getWholeUserInfoById")] = {CommonPaths::kWholeUserInfo, [](ToolOutcome& o) { T::getWholeUserInfoById(10001, model<GetUserWholeInfoResult>(o), failed(o)); }};
    // 501 is sent as stdId, not as userId. The staff and course calls below likewise send their
    // argument as staffId.
    c[QStringLiteral("getStdWholeInfoWithId")] = {CommonPaths::kStdWholeInfo, [](ToolOutcome& o) { T::getStdWholeInfoWithId(501, model<GetStdWholeInfoResult>(o), failed(o)); }};
    c[QStringLiteral("getStaffBaseInfoWithId")] = {CommonPaths::kStaffBaseInfo, [](ToolOutcome& o) { T::getStaffBaseInfoWithId(20001, model<GetStaffBaseInfoResult>(o), failed(o)); }};
    c[QStringLiteral("getTchCourseInfoListWithId")] = {CommonPaths::kTchCourseList, [](ToolOutcome& o) { T::getTchCourseInfoListWithId(20001, model<GetTchCourseInfoListDetail>(o), failed(o)); }};
    c[QStringLiteral("getSysBannerListWithSchoolId")] = {CommonPaths::kBannerList, [](ToolOutcome& o) { T::getSysBannerListWithSchoolId(1001, model<GetSysBannerListResult>(o), failed(o)); }};
    // School id first, then user id; the two values differ, so an exchange would show in the sent
    // parameters.
    c[QStringLiteral("getSchoolTree")] = {CommonPaths::kSchoolTree, [](ToolOutcome& o) { T::getSchoolTree(1001, 20001, model<GetSchoolTreeResult>(o), failed(o)); }};
    return c;
}

using TestSupport::obj;

// Same words as the callbacks write into ToolOutcome::kind; the tests compare the two directly.
const QString kFail = QStringLiteral("failure");
const QString kOk = QStringLiteral("success");

} // namespace

class TstCommonHttpTool : public QObject {
    Q_OBJECT
    DevServer server;
    // A member and not a local, so the references held by callbacks stay valid when a test
    // function returns early. init assigns to it in place and keeps its address.
    ToolOutcome outcome;

    // before is the number of requests the path had received ahead of the call; the tests pass 0
    // because init empties the log. With 0 the count must then be exactly 1, so a request sent
    // twice fails as well.
    void finish(int before, const QString& path, bool expectRequest = true)
    {
        QVERIFY(TestSupport::waitFor([&] { return outcome.callbacks > 0; }));
        QVERIFY(TestSupport::settle());   // a second callback queued behind the first runs before this
        QCOMPARE(outcome.callbacks, 1);
        QCOMPARE(server.requestCount(path), before + (expectRequest ? 1 : 0));
    }

    // Sends a later request (the unauthenticated school list) and waits for its answer: a request
    // sent before it over the same client has reached the server by then. Returns the number of
    // other requests the server has seen.
    int requestsBeforeALaterOne()
    {
        // This replaces any handler a test had set for the school list, so it belongs at the end
        // of a test.
        server.setHandler(CommonPaths::kGetSchoolList, [](const DevRequest&) {
            return DevReply::plain(QJsonObject{{QStringLiteral("code"), 200}});
        });
        // Uses its own outcome, so the callback count of the call under test is not disturbed.
        ToolOutcome later;
        CommonHttpTool::getSchoolList(model<GetSchoolList>(later), failed(later));
        // The -1 cannot equal the 0 the tests expect, so a missing answer fails the test and is
        // not taken for silence.
        if (!TestSupport::waitFor([&] { return later.callbacks > 0; }))
            return -1;
        // The later request is itself in the log and is subtracted: 1 in all minus 1 for the
        // school list gives 0, while one stray request would give 2 - 1 = 1.
        return int(server.requests().size()) - server.requestCount(CommonPaths::kGetSchoolList);
    }

private slots:
    void initTestCase()
    {
        // Done once for the whole class. init does not touch the address or the login key.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        AppConfig::instance().setLoginPublicKey(DevServer::devPublicKeyPem());
    }

    // Qt Test runs this before every test function and again before every data row, so no row sees
    // another's handlers, requests or outcome.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        outcome = {};
        // The token comes from the server itself, so both sides hold the same session. Tests of
        // calls that need no session remove it again.
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
    }

    // Enciphered calls: what the server deciphers, and what the caller receives for a reply.
    void encipheredCalls_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QJsonObject>("sentParams");
        QTest::addColumn<QByteArray>("replyData");   // data JSON; empty: no data; "FAIL": server failure
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QJsonObject>("result");

        // A row must stream exactly the type its column declares, so the codes are held as qint64
        // and zeros are written as qint64(0).
        const qint64 missing = int(ModelErrorCode::MissingField);
        // The two codes mark different gaps: NilInput when the part to be parsed is not there at
        // all, MissingField when it is there but lacks a required member.
        const qint64 nil = int(ModelErrorCode::NilInput);
        const QString userInfoFmt = QStringLiteral("获取用户信息失败,服务端返回数据格式错误");

        // The reply's data is ignored by this call, so arbitrary content still counts as success
        // and no result is expected.
        QTest::newRow("token check") << "checkTokenValid" << obj(R"({"userId":10001})") << QByteArray(R"({"anything":1})") << kOk << qint64(0) << QString() << QJsonObject();
        QTest::newRow("logout") << "logoutWithId" << obj(R"({"userId":10001})") << QByteArray(R"({"ok":true})") << kOk << qint64(0) << QString() << obj(R"({"ok":true})");
        // Logout needs data in the reply, unlike the password calls below, which succeed without
        // any.
        QTest::newRow("logout without data") << "logoutWithId" << obj(R"({"userId":10001})") << QByteArray() << kFail << nil << QStringLiteral("登出失败,服务端返回数据格式错误") << QJsonObject();
        QTest::newRow("change password") << "changePassword" << obj(R"({"userId":10001,"password":"old123","passwordNew":"new456"})") << QByteArray() << kOk << qint64(0) << QString() << QJsonObject();
        QTest::newRow("check password") << "checkPassword" << obj(R"({"userId":10001,"password":"123456"})") << QByteArray() << kOk << qint64(0) << QString() << QJsonObject();
        QTest::newRow("email and device") << "getUserEmailAndDeviceId" << obj(R"({"userId":10001})")
            << QByteArray(R"({"userEmailAndDeviceInfo":{"email":"li@example.edu.cn","deviceInfo":{"deviceId":"D1","model":"pc"}}})") << kOk << qint64(0) << QString()
            << obj(R"({"userEmailAndDeviceInfo":{"email":"li@example.edu.cn","deviceInfo":{"deviceId":"D1","model":"pc"}}})");
        // An empty record is accepted, as both of its parts are optional; in the next row the
        // record itself is absent, and that is a failure.
        QTest::newRow("email and device, both empty") << "getUserEmailAndDeviceId" << obj(R"({"userId":10001})") << QByteArray(R"({"userEmailAndDeviceInfo":{}})") << kOk << qint64(0) << QString() << obj(R"({"userEmailAndDeviceInfo":{}})");
        QTest::newRow("email and device, no record") << "getUserEmailAndDeviceId" << obj(R"({"userId":10001})") << QByteArray("{}") << kFail << missing << userInfoFmt << QJsonObject();
        QTest::newRow("bind email") << "bindEmail" << obj(R"({"userId":10001,"email":"li@example.edu.cn"})") << QByteArray() << kOk << qint64(0) << QString() << QJsonObject();
        QTest::newRow("bind device") << "bindDevice" << obj(R"({"deviceInfo":{"userId":10001,"deviceId":"DEV-1","manufacturer":"Apple","systemName":"Linux","model":"pc"}})") << QByteArray() << kOk << qint64(0) << QString() << QJsonObject();
        QTest::newRow("feedback always type 2") << "saveFeedBackLog" << obj(R"({"userId":10001,"logType":2,"logContent":"签到页面卡顿"})") << QByteArray() << kOk << qint64(0) << QString() << QJsonObject();

        QTest::newRow("enums") << "getAllEnumInfos" << QJsonObject()
            << QByteArray(R"({"enumsList":[{"enumAttr":"SEX_ID","enumId":1,"enumValue":"男","enumOrder":1,"enumKey":1}]})") << kOk << qint64(0) << QString()
            << obj(R"({"enumsList":[{"enumAttr":"SEX_ID","enumId":1,"enumValue":"男","enumOrder":1,"enumKey":1}]})");
        // A missing list is accepted and stays missing in the result. In the next row a single
        // entry without enumKey makes the whole reply fail.
        QTest::newRow("enums without list") << "getAllEnumInfos" << QJsonObject() << QByteArray("{}") << kOk << qint64(0) << QString() << QJsonObject();
        QTest::newRow("enum entry without key") << "getAllEnumInfos" << QJsonObject()
            << QByteArray(R"({"enumsList":[{"enumAttr":"SEX_ID","enumId":1,"enumValue":"男","enumOrder":1}]})") << kFail << missing << QStringLiteral("获取枚举资源失败,服务端返回数据格式错误") << QJsonObject();
        // The second province has no cityList. That is allowed, and the result must not gain an
        // empty one.
        QTest::newRow("provinces") << "getProvinceInfos" << QJsonObject()
            << QByteArray(R"({"distList":[{"provCode":"42","provName":"湖北省","cityList":[{"cityCode":"4201","cityName":"武汉市"}]},{"provCode":"11","provName":"北京市"}]})") << kOk << qint64(0) << QString()
            << obj(R"({"distList":[{"provCode":"42","provName":"湖北省","cityList":[{"cityCode":"4201","cityName":"武汉市"}]},{"provCode":"11","provName":"北京市"}]})");
        QTest::newRow("city without name") << "getProvinceInfos" << QJsonObject()
            << QByteArray(R"({"distList":[{"provCode":"42","provName":"湖北省","cityList":[{"cityCode":"4201"}]}]})") << kFail << missing << QStringLiteral("获取省市资源失败,服务端返回数据格式错误") << QJsonObject();
        QTest::newRow("menu") << "getSysUserMenuWithId" << obj(R"({"userId":10001})")
            << QByteArray(R"({"appMenu":{"menuId":1,"isLeaf":0,"nextLevelList":[{"menuId":2,"isLeaf":1,"menuSign":"20","menuName":"课程签到"}]}})") << kOk << qint64(0) << QString()
            << obj(R"({"appMenu":{"menuId":1,"isLeaf":0,"nextLevelList":[{"menuId":2,"isLeaf":1,"menuSign":"20","menuName":"课程签到"}]}})");
        // appMenu is present but is an array, so the code is TypeMismatch and not MissingField.
        QTest::newRow("menu not an object") << "getSysUserMenuWithId" << obj(R"({"userId":10001})") << QByteArray(R"({"appMenu":[1]})") << kFail << qint64(int(ModelErrorCode::TypeMismatch)) << QStringLiteral("获取系统菜单失败,服务端返回数据格式错误") << QJsonObject();
        QTest::newRow("places") << "getSchoolPositionsWithSchoolId" << obj(R"({"schoolId":1001})")
            << QByteArray(R"({"addressList":[{"addressId":7,"addressName":"第一教学楼","latitude":30.5,"longitude":114.25,"addressMatchRadii":150}]})") << kOk << qint64(0) << QString()
            << obj(R"({"addressList":[{"addressId":7,"addressName":"第一教学楼","latitude":30.5,"longitude":114.25,"addressMatchRadii":150}]})");
        // The data is a JSON string and not an object, so the handler below sends the bytes as
        // text, which the client then cannot parse as JSON.
        QTest::newRow("places, not JSON") << "getSchoolPositionsWithSchoolId" << obj(R"({"schoolId":1001})") << QByteArray(R"("<html>")") << kFail << qint64(int(ModelErrorCode::InvalidJson)) << QStringLiteral("获取学校位置失败,服务端返回数据格式错误") << QJsonObject();
        QTest::newRow("whole user info") << "getWholeUserInfoById" << obj(R"({"userId":10001})")
            << QByteArray(R"({"userWholeInfo":{"sysUserInfo":{"userId":10001,"userType":1},"sysRoleList":[{"roleId":3,"roleCd":"STD","roleName":"学生","roleDesc":"在校学生"}]}})") << kOk << qint64(0) << QString()
            << obj(R"({"userWholeInfo":{"sysUserInfo":{"userId":10001,"userType":1},"sysRoleList":[{"roleId":3,"roleCd":"STD","roleName":"学生","roleDesc":"在校学生"}]}})");
        // One role without roleDesc rejects the whole reply, although the row above shows that
        // most other parts of the record may be left out.
        QTest::newRow("whole user info, role without description") << "getWholeUserInfoById" << obj(R"({"userId":10001})")
            << QByteArray(R"({"userWholeInfo":{"sysRoleList":[{"roleId":3,"roleCd":"STD","roleName":"学生"}]}})") << kFail << missing << userInfoFmt << QJsonObject();
        // The stdWholeInfo wrapper is taken off before parsing, so the expected result begins at
        // stdInfo.
        QTest::newRow("student record") << "getStdWholeInfoWithId" << obj(R"({"stdId":501})")
            << QByteArray(R"({"stdWholeInfo":{"stdInfo":{"stdName":"李晓明","grade":2023},"stdCertificateList":[{"certificateName":"英语四级"},{"certificateName":"计算机二级"}]}})") << kOk << qint64(0) << QString()
            << obj(R"({"stdInfo":{"stdName":"李晓明","grade":2023},"stdCertificateList":[{"certificateName":"英语四级"},{"certificateName":"计算机二级"}]})");
        QTest::newRow("student record, empty record") << "getStdWholeInfoWithId" << obj(R"({"stdId":501})") << QByteArray(R"({"stdWholeInfo":{"stdInfo":{}}})") << kOk << qint64(0) << QString() << obj(R"({"stdInfo":{}})");
        // Without the wrapper there is nothing to parse, hence NilInput, even though a stdInfo is
        // there one level too high. In the next row the wrapper exists and lacks stdInfo, hence
        // MissingField.
        QTest::newRow("student record, no stdWholeInfo") << "getStdWholeInfoWithId" << obj(R"({"stdId":501})") << QByteArray(R"({"stdInfo":{}})") << kFail << nil << userInfoFmt << QJsonObject();
        QTest::newRow("student record, no stdInfo") << "getStdWholeInfoWithId" << obj(R"({"stdId":501})") << QByteArray(R"({"stdWholeInfo":{}})") << kFail << missing << userInfoFmt << QJsonObject();
        // The number 1001 in staffCd comes out as the text "1001". The model reads the key
        // natonId, spelled just so, and drops nationId, so only "01" is in the result.
        QTest::newRow("staff record, numbers as text") << "getStaffBaseInfoWithId" << obj(R"({"staffId":20001})")
            << QByteArray(R"({"staffInfo":{"staffCd":1001,"natonId":"01","nationId":"99","staffName":"王芳"}})") << kOk << qint64(0) << QString()
            << obj(R"({"staffCd":"1001","natonId":"01","staffName":"王芳"})");
        QTest::newRow("staff record, not an object") << "getStaffBaseInfoWithId" << obj(R"({"staffId":20001})") << QByteArray(R"({"staffInfo":"王芳"})") << kFail << qint64(int(ModelErrorCode::TypeMismatch)) << userInfoFmt << QJsonObject();
        // courseId 31 becomes the text "31", and a course without a courseId is still accepted.
        QTest::newRow("courses") << "getTchCourseInfoListWithId" << obj(R"({"staffId":20001})")
            << QByteArray(R"({"tchCourseInfoList":[{"courseId":31,"courseName":"高等数学"},{"courseName":"线性代数"}]})") << kOk << qint64(0) << QString()
            << obj(R"({"tchCourseInfoList":[{"courseId":"31","courseName":"高等数学"},{"courseName":"线性代数"}]})");
        QTest::newRow("courses, empty object") << "getTchCourseInfoListWithId" << obj(R"({"staffId":20001})") << QByteArray("{}") << kOk << qint64(0) << QString() << QJsonObject();
        QTest::newRow("banners") << "getSysBannerListWithSchoolId" << obj(R"({"schoolId":1001})")
            << QByteArray(R"({"sysBannerList":[{"bannerId":1,"bannerOrder":2,"imgUrl":"img/banner1.png"}]})") << kOk << qint64(0) << QString()
            << obj(R"({"sysBannerList":[{"bannerId":1,"bannerOrder":2,"imgUrl":"img/banner1.png"}]})");
        // Messages are compared exactly, and this one has a full-width comma where the other
        // format errors have an ASCII one.
        QTest::newRow("banners, full-width comma") << "getSysBannerListWithSchoolId" << obj(R"({"schoolId":1001})") << QByteArray(R"({"sysBannerList":{}})") << kFail << qint64(int(ModelErrorCode::TypeMismatch)) << QStringLiteral("获取首页轮播信息失败，服务端返回数据格式错误") << QJsonObject();
        QTest::newRow("school tree") << "getSchoolTree" << obj(R"({"schoolId":1001,"userId":20001})")
            << QByteArray(R"({"schoolTree":{"schoolId":1001,"academyList":[{"academyId":1,"gradeList":[{"gradeId":2023}]}]}})") << kOk << qint64(0) << QString()
            << obj(R"({"schoolTree":{"schoolId":1001,"academyList":[{"academyId":1,"gradeList":[{"gradeId":2023}]}]}})");
        QTest::newRow("school tree, no tree") << "getSchoolTree" << obj(R"({"schoolId":1001,"userId":20001})") << QByteArray("{}") << kOk << qint64(0) << QString() << QJsonObject();
        // FAIL is a marker for the handler, not data. The server's own code 512 and its text must
        // reach the caller, not the client's format error.
        QTest::newRow("server failure passes through") << "getSchoolTree" << obj(R"({"schoolId":1001,"userId":20001})") << QByteArray("FAIL") << kFail << qint64(512) << QStringLiteral("学校不存在") << QJsonObject();
        // A reply that cannot be deciphered with the session key is reported just like one without
        // data, as NilInput with the call's own message.
        QTest::newRow("reply under a wrong key") << "getAllEnumInfos" << QJsonObject() << QByteArray("WRONGKEY") << kFail << nil << QStringLiteral("获取枚举资源失败,服务端返回数据格式错误") << QJsonObject();
    }

    // Installs a reply for the chosen call, runs it, then checks the request as the server read it
    // before checking what the caller was given.
    void encipheredCalls()
    {
        QFETCH(QString, call);
        QFETCH(QJsonObject, sentParams);
        QFETCH(QByteArray, replyData);
        QFETCH(QString, kind);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        QFETCH(QJsonObject, result);

        const Call c = calls().value(call);
        // Catches a misspelled name in a row; running the empty function of a default Call would
        // throw.
        QVERIFY(!c.path.isEmpty());
        // Captures replyData by value, as the server keeps the handler after this function has
        // returned. The two markers and the empty case are tested first because none of them is
        // meant to be parsed.
        server.setHandler(c.path, [replyData](const DevRequest&) {
            if (replyData == "FAIL") return DevReply::failure(512, QStringLiteral("学校不存在"));
            if (replyData == "WRONGKEY") {
                // Cipher text under another key, sent as it is.
                return DevReply::clearText(DevServer::encodeData(QJsonObject{{QStringLiteral("enumsList"), QJsonArray()}},
                                                                 QStringLiteral("ffffffffffffffff"), true));
            }
            if (replyData.isEmpty()) return DevReply::success();
            const QJsonDocument doc = QJsonDocument::fromJson(replyData);
            // An object is sent as data in its own right; anything else travels as a string
            // holding the raw bytes.
            return DevReply::success(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(QString::fromUtf8(replyData)));
        });
        c.run(outcome);
        finish(0, c.path);

        const auto sent = server.lastRequest(c.path);
        // Must hold before params means anything, as they are read from the deciphered para.
        QVERIFY(sent->paraDecrypted);
        // Compares the whole object, so a surplus parameter fails just as a missing one does.
        QCOMPARE(sent->params, sentParams);
        QCOMPARE(outcome.kind, kind);
        // Only the columns for the expected kind are compared: the code and message of a success
        // row and the result of a failure row are fillers.
        if (kind == kFail) {
            QCOMPARE(outcome.code, code);
            QCOMPARE(outcome.text, message);
        } else {
            QCOMPARE(outcome.result, result);
        }
    }

    // Without a session key nothing goes out under a zero key.
    void noSessionKeySendsNothing_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("message");
        const QString dataError = QStringLiteral("数据异常，请重新登录");
        // Rows are made from calls(), so a call added there is covered here without further work.
        for (const QString& name : calls().keys()) {
            // The token check reports its own message, telling the user that the account has
            // expired, and has its rows below.
            if (name == QLatin1String("checkTokenValid")) continue;
            QTest::newRow(qPrintable(name)) << name << QString() << dataError;
        }
        // A token that exists but is one character short of 16 must be treated like no token at
        // all.
        QTest::newRow("enums, 15-character token") << "getAllEnumInfos" << QStringLiteral("0123456789abcde") << dataError;
        QTest::newRow("token check, 15-character token") << "checkTokenValid" << QStringLiteral("0123456789abcde") << QStringLiteral("账号过期，请重新登录");
        QTest::newRow("token check, no token") << "checkTokenValid" << QString() << QStringLiteral("账号过期，请重新登录");
    }

    void noSessionKeySendsNothing()
    {
        QFETCH(QString, call);
        QFETCH(QString, token);
        QFETCH(QString, message);
        // A null token in the row means that none is stored, so the one init put there has to be
        // removed.
        if (token.isNull()) NSUserDefaultUtil::removeOSKToken(); else NSUserDefaultUtil::storeOSKToken(token);
        const Call c = calls().value(call);
        c.run(outcome);
        QCOMPARE(outcome.callbacks, 1);   // at once, before the call returns
        QCOMPARE(outcome.kind, kFail);
        // -1 marks a refusal made by the client itself, before any server was asked.
        QCOMPARE(outcome.code, qint64(-1));
        QCOMPARE(outcome.text, message);
        // Silence cannot be proved by waiting, so a later request is used as a marker. The school
        // list works for this because it needs no session.
        QCOMPARE(requestsBeforeALaterOne(), 0);
    }

    void schoolListIsUnauthenticated_data()
    {
        QTest::addColumn<QByteArray>("replyData");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QJsonObject>("result");
        // The second school has no orgCd, which is optional. The last two rows show that orgName
        // and orgId are both required.
        QTest::newRow("schools") << QByteArray(R"({"schoolList":[{"orgId":1001,"orgName":"江城理工大学","orgCd":"JCLG"},{"orgId":1002,"orgName":"南湖师范学院"}]})") << kOk << qint64(0)
                                 << obj(R"({"schoolList":[{"orgId":1001,"orgName":"江城理工大学","orgCd":"JCLG"},{"orgId":1002,"orgName":"南湖师范学院"}]})");
        QTest::newRow("no list") << QByteArray("{}") << kOk << qint64(0) << QJsonObject();
        QTest::newRow("school without name") << QByteArray(R"({"schoolList":[{"orgId":1001}]})") << kFail << qint64(int(ModelErrorCode::MissingField)) << QJsonObject();
        QTest::newRow("school without id") << QByteArray(R"({"schoolList":[{"orgName":"江城理工大学"}]})") << kFail << qint64(int(ModelErrorCode::MissingField)) << QJsonObject();
    }

    void schoolListIsUnauthenticated()
    {
        QFETCH(QByteArray, replyData);
        QFETCH(QString, kind);
        QFETCH(qint64, code);
        QFETCH(QJsonObject, result);
        // init has stored a token; without it the call must still succeed, and no cookie may be
        // sent.
        NSUserDefaultUtil::removeOSKToken();
        server.setHandler(CommonPaths::kGetSchoolList, [replyData](const DevRequest&) {
            return DevReply::plain(QJsonDocument::fromJson(replyData).object());
        });
        CommonHttpTool::getSchoolList(model<GetSchoolList>(outcome), failed(outcome));
        finish(0, CommonPaths::kGetSchoolList);
        const auto sent = server.lastRequest(CommonPaths::kGetSchoolList);
        QVERIFY(!sent->hasCookie);
        // value() returns an empty string for an absent key too, so the presence of para is
        // checked on its own before its emptiness.
        QVERIFY(sent->form.contains(QStringLiteral("para")));
        QCOMPARE(sent->form.value(QStringLiteral("para")), QString());
        QCOMPARE(outcome.kind, kind);
        if (kind == kFail) {
            QCOMPARE(outcome.code, code);
            QCOMPARE(outcome.text, QStringLiteral("获取学校列表失败,服务端返回数据格式错误"));
        } else {
            QCOMPARE(outcome.result, result);
        }
    }

    // The second row differs from the first only in the missing userType, which is enough to make
    // the login fail.
    void loginSendsRsaCredentials_data()
    {
        QTest::addColumn<QByteArray>("replyData");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("result");
        QTest::newRow("logged in") << QByteArray(R"({"userId":10001,"schoolId":12,"userType":1})") << kOk << obj(R"({"userId":10001,"schoolId":12,"userType":1})");
        QTest::newRow("no user type") << QByteArray(R"({"userId":10001,"schoolId":12})") << kFail << QJsonObject();
    }

    void loginSendsRsaCredentials()
    {
        QFETCH(QByteArray, replyData);
        QFETCH(QString, kind);
        QFETCH(QJsonObject, result);
        NSUserDefaultUtil::removeOSKToken();
        const QString token = QStringLiteral("AAAABBBBCCCCDDDDEEEEFFFF00001111");
        server.setHandler(CommonPaths::kLogin, [replyData, token](const DevRequest&) {
            DevReply r = DevReply::plain(QJsonDocument::fromJson(replyData).object());
            // The token is handed over in the cookie alone and is not in the body, so finding it
            // in the store later proves that the client read the header.
            r.headers.append({"Set-Cookie", "token=" + token.toUtf8() + "; Path=/"});
            return r;
        });
        // Long enough to need more than one RSA block.
        const QString password = QString(QStringLiteral("密码")).repeated(30);
        CommonHttpTool::loginWithSchoolId(12, QStringLiteral("2023010101"), password, model<LoginResult>(outcome), failed(outcome));
        finish(0, CommonPaths::kLogin);
        const auto sent = server.lastRequest(CommonPaths::kLogin);
        QVERIFY(sent->paraDecrypted);
        // The id is passed as the number 12 but must arrive as the text "12"; comparing QJsonValue
        // objects checks the type as well.
        QCOMPARE(sent->params.value(QStringLiteral("schoolId")), QJsonValue(QStringLiteral("12")));
        QCOMPARE(sent->params.value(QStringLiteral("loginName")).toString(), QStringLiteral("2023010101"));
        // Two characters repeated 30 times make 60 characters, or 180 bytes in UTF-8. They must
        // come back whole and in order, which tests how the blocks are split and joined.
        QCOMPARE(sent->params.value(QStringLiteral("password")).toString(), password);
        // Checked for both rows, so the token is stored even when the body of the reply is then
        // rejected.
        QCOMPARE(NSUserDefaultUtil::getOSKToken(), token);
        QCOMPARE(outcome.kind, kind);
        if (kind == kFail) {
            QCOMPARE(outcome.code, qint64(int(ModelErrorCode::MissingField)));
            QCOMPARE(outcome.text, QStringLiteral("登录失败,服务端返回数据格式错误"));
        } else {
            QCOMPARE(outcome.result, result);
        }
    }

    // Sets no handler for the login path, so the server's own login answers and compares the
    // credentials with the account added here.
    void loginAgainstTheDemoAccount()
    {
        server.addUser({10001, 1001, QStringLiteral("2023010101"), QString(), QStringLiteral("123456"), 1});
        CommonHttpTool::loginWithSchoolId(1001, QStringLiteral("2023010101"), QStringLiteral("123456"), model<LoginResult>(outcome), failed(outcome));
        finish(0, CommonPaths::kLogin);
        QCOMPARE(outcome.kind, kOk);
        QCOMPARE(outcome.result.value(QStringLiteral("userId")).toInteger(), 10001);
    }

    void loginWithAnUnusableKeySendsNothing()
    {
        // The frame is that of a PEM key but the content cannot be read as one, so enciphering the
        // credentials has to fail.
        AppConfig::instance().setLoginPublicKey(QStringLiteral("-----BEGIN PUBLIC KEY-----\nnonsense\n-----END PUBLIC KEY-----\n"));
        CommonHttpTool::loginWithSchoolId(1001, QStringLiteral("2023010101"), QStringLiteral("123456"), model<LoginResult>(outcome), failed(outcome));
        // Restored before the first check, because a failing QCOMPARE leaves the function and the
        // bad key would stay for later tests.
        AppConfig::instance().setLoginPublicKey(DevServer::devPublicKeyPem());
        // There is no wait before this, so the failure must be reported before the call returns.
        QCOMPARE(outcome.kind, kFail);
        QCOMPARE(outcome.code, qint64(-1));
        QCOMPARE(requestsBeforeALaterOne(), 0);
    }

    // The address is placed in single-quoted text that is not standard JSON. A single quote or a
    // backslash in it could change that text's structure, so such addresses are refused, not
    // escaped.
    void resetPassword_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("para");
        QTest::newRow("plain address") << QStringLiteral("li@example.edu.cn") << true << QStringLiteral("{'email':'li@example.edu.cn'}");
        QTest::newRow("unicode kept as typed") << QStringLiteral("李@例子.cn") << true << QStringLiteral("{'email':'李@例子.cn'}");
        QTest::newRow("single quote refused") << QStringLiteral("o'neil@example.com") << false << QString();
        QTest::newRow("quote breaking out refused") << QStringLiteral("a@b.cn','admin':'1") << false << QString();
        QTest::newRow("backslash refused") << QStringLiteral("a\\@b.cn") << false << QString();
    }

    void resetPassword()
    {
        QFETCH(QString, email);
        QFETCH(bool, sent);
        QFETCH(QString, para);
        NSUserDefaultUtil::removeOSKToken();
        server.setHandler(CommonPaths::kResetPassword, [](const DevRequest&) { return DevReply::success(); });
        CommonHttpTool::resetPassword(email, done(outcome), failed(outcome));
        // A refused address is reported at once by the client, so this branch neither waits nor
        // calls finish, which would expect a request.
        if (!sent) {
            QCOMPARE(outcome.kind, kFail);
            QCOMPARE(outcome.code, qint64(-1));
            QCOMPARE(outcome.text, QStringLiteral("输入邮箱格式错误"));
            QCOMPARE(requestsBeforeALaterOne(), 0);
            return;
        }
        finish(0, CommonPaths::kResetPassword);
        QCOMPARE(outcome.kind, kOk);
        const auto req = server.lastRequest(CommonPaths::kResetPassword);
        // para is compared as plain text, since without a session this call does not encipher it.
        // The match is exact, down to the quotes and the unescaped characters.
        QCOMPARE(req->form.value(QStringLiteral("para")), para);
        QVERIFY(!req->hasCookie);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file has to be included below it.
SA_TEST_MAIN(TstCommonHttpTool)
#include "tst_common_http_tool.moc"
