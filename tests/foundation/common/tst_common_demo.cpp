// The demo server's common data, read through the client's own calls and caches: every
// fixture must parse, and the demo accounts must see plausible, consistent data.
#include "support/TestSupport.h"
#include "devserver/CommonRoutes.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/EnumResService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/store/ProvinceInfoService.h"
#include "session/model/GetUserWholeInfoResult.h"

#include <QSet>
#include <atomic>

namespace {

// Outcome of one call. done counts callbacks of either sort, and code and message keep their
// defaults unless the failure callback ran.
struct Result {
    int done = 0;
    bool ok = false;
    qint64 code = 0;
    QString message;
};

// Turns a callback call into a returned value: it starts the call with two lambdas, waits until
// one of them has counted itself, and returns the model, or an empty optional after a failure or a
// timeout. The lambdas refer to this function's locals, so the callback has to arrive before it
// returns.
template <class M>
std::optional<M> fetch(const std::function<void(CommonHttpTool::Success<M>, CommonHttpTool::Failure)>& call, Result* r = nullptr)
{
    Result local;
    // done is not reset here, so a caller's Result must be a fresh one; with done already at 1 the
    // wait would end at once.
    Result& res = r ? *r : local;
    std::optional<M> got;
    call([&](const M& m) { got = m; res.ok = true; ++res.done; },
         [&](qint64 code, const QString& msg) { res.code = code; res.message = msg; ++res.done; });
    TestSupport::waitFor([&] { return res.done > 0; });
    if (!got) qWarning() << "call failed:" << res.code << res.message;
    return got;
}

// Returns whether an answer came, not whether it was a good one: a refused call also gives true,
// so callers test res.ok or res.message as well.
bool runDone(const std::function<void(CommonHttpTool::Done, CommonHttpTool::Failure)>& call, Result& res)
{
    call([&] { res.ok = true; ++res.done; }, [&](qint64 code, const QString& msg) { res.code = code; res.message = msg; ++res.done; });
    return TestSupport::waitFor([&] { return res.done > 0; });
}

// Menu codes the router opens.
const QSet<int> kMenuCodes{10, 16, 17, 18, 19, 20, 21, 23, 24, 26, 27, 28, 29, 30, 31, 32, 34, 36, 38, 40, 42, 44, 46, 48, 49, 50, 51, 90};

// Walks the tree depth first and appends leaves in menu order. A node without isLeaf counts as a
// branch, and a branch without a child list adds nothing.
void collectLeaves(const MenuItemBO& node, QList<MenuItemBO>& leaves)
{
    if (node.isLeaf.value_or(0) != 0) {
        leaves.append(node);
        return;
    }
    // value_or returns the list by value, and the range-for keeps that temporary alive, so child
    // stays valid through the recursion.
    for (const MenuItemBO& child : node.nextLevelList.value_or(QList<MenuItemBO>())) {
        collectLeaves(child, leaves);
    }
}

} // namespace

// All tests share one server, so accounts and passwords outlive the test that touched them. A test
// that changes one has to put it back.
class TstCommonDemo : public QObject {
    Q_OBJECT
    DevServer server;

    // Starts from an empty token store, so whatever key is found at the end must come from this
    // login and not from an earlier test.
    void loginAs(qint64 userId)
    {
        NSUserDefaultUtil::removeOSKToken();
        // Every id except 10001 logs in as the teacher. A third account needs its own branch here,
        // otherwise the userId comparison below fails.
        const QString name = userId == 10001 ? QStringLiteral("2023010101") : QStringLiteral("T0001");
        const auto login = fetch<LoginResult>([&](auto s, auto f) { CommonHttpTool::loginWithSchoolId(1001, name, QStringLiteral("123456"), s, f); });
        QVERIFY(login);
        QCOMPARE(login->userId, userId);
        QVERIFY(NSUserDefaultUtil::getAESKeyFromOSKToken().size() == 16);
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        // loginAs repeats these ids, login names and the password, so both places must change
        // together.
        server.addUser({10001, 1001, QStringLiteral("2023010101"), QString(), QStringLiteral("123456"), 1});
        server.addUser({20001, 1001, QStringLiteral("T0001"), QString(), QStringLiteral("123456"), 2});
        CommonRoutes::install(server);
        QVERIFY(server.listen() != 0);
        // The address is read only once listen() has succeeded, so the client is never pointed at
        // a server that is not up.
        AppConfig::instance().setBaseUrl(server.baseUrl());
        AppConfig::instance().setLoginPublicKey(DevServer::devPublicKeyPem());
    }

    void schoolListWithoutSession()
    {
        NSUserDefaultUtil::removeOSKToken();
        const auto schools = fetch<GetSchoolList>([](auto s, auto f) { CommonHttpTool::getSchoolList(s, f); });
        QVERIFY(schools && schools->schoolList);
        QVERIFY(schools->schoolList->size() >= 2);
        // Relies on fixture order: school 1001 has to stay the first entry.
        QCOMPARE(schools->schoolList->first().orgId, qint64(1001));
        QCOMPARE(schools->schoolList->first().orgName, QStringLiteral("江城理工大学"));
    }

    void resourcesForEveryDemoUser_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::newRow("student") << qint64(10001);
        QTest::newRow("teacher") << qint64(20001);
    }

    // Runs once per row, with a new login each time. The sizes checked are lower bounds, so the
    // fixtures may grow without changes here.
    void resourcesForEveryDemoUser()
    {
        QFETCH(qint64, userId);
        loginAs(userId);

        const auto menu = fetch<GetSysMenuResult>([&](auto s, auto f) { CommonHttpTool::getSysUserMenuWithId(userId, s, f); });
        QVERIFY(menu && menu->appMenu);
        QList<MenuItemBO> leaves;
        collectLeaves(*menu->appMenu, leaves);
        QVERIFY(leaves.size() >= 8);
        for (const MenuItemBO& leaf : leaves) {
            // A missing or non-numeric sign converts to 0, which is not in kMenuCodes, so it fails
            // here too and the message shows the sign or "none".
            QVERIFY2(kMenuCodes.contains(leaf.menuSign.value_or(QString()).toInt()), qPrintable(leaf.menuSign.value_or(QStringLiteral("none"))));
            QVERIFY(!leaf.menuName.value_or(QString()).isEmpty());
        }
        // Sign 20 has to be in the student's menu and absent from the teacher's. A leaf without a
        // sign compares unequal and is passed over.
        const bool hasStudentSign = std::any_of(leaves.cbegin(), leaves.cend(), [](const MenuItemBO& m) { return m.menuSign == QStringLiteral("20"); });
        QCOMPARE(hasStudentSign, userId == 10001);

        const auto whole = fetch<GetUserWholeInfoResult>([&](auto s, auto f) { CommonHttpTool::getWholeUserInfoById(userId, s, f); });
        QVERIFY(whole && whole->userWholeInfo);
        const UserWholeInfo& info = *whole->userWholeInfo;
        QVERIFY(info.curTerm);
        QVERIFY(info.sysUserInfo);
        // The two records exclude each other: 10001 has only studentInfo, 20001 only staffInfo.
        QCOMPARE(info.studentInfo.has_value(), userId == 10001);
        QCOMPARE(info.staffInfo.has_value(), userId != 10001);
        QVERIFY(info.userFriendsList && !info.userFriendsList->isEmpty());
        QVERIFY(info.userGroupList && !info.userGroupList->isEmpty());

        QVERIFY(fetch<GetSchoolTreeResult>([&](auto s, auto f) { CommonHttpTool::getSchoolTree(1001, userId, s, f); })->schoolTree->academyList->size() >= 3);
        const auto places = fetch<GetSchoolPositionsResult>([](auto s, auto f) { CommonHttpTool::getSchoolPositionsWithSchoolId(1001, s, f); });
        QVERIFY(places && places->addressList && places->addressList->size() >= 5);
        for (const Location& place : *places->addressList) {
            QVERIFY(place.latitude && place.longitude && place.addressMatchRadii && place.addressId);
        }
        QVERIFY(!fetch<GetSysBannerListResult>([](auto s, auto f) { CommonHttpTool::getSysBannerListWithSchoolId(1001, s, f); })->sysBannerList->isEmpty());
        // The three lookups below use the logged-in user's id in both rows, so the student record
        // must also answer for 20001, and the staff record and course list for 10001.
        QVERIFY(fetch<GetStdWholeInfoResult>([&](auto s, auto f) { CommonHttpTool::getStdWholeInfoWithId(userId, s, f); })->stdInfo.stdName);
        QVERIFY(fetch<GetStaffBaseInfoResult>([&](auto s, auto f) { CommonHttpTool::getStaffBaseInfoWithId(userId, s, f); })->staffName);
        QVERIFY(!fetch<GetTchCourseInfoListDetail>([&](auto s, auto f) { CommonHttpTool::getTchCourseInfoListWithId(userId, s, f); })->tchCourseInfoList->isEmpty());
    }

    void enumerationsAndProvinces()
    {
        loginAs(10001);
        // Only the success callbacks add to the counter. The failure callbacks do nothing, so a
        // failed load shows up as the wait below running out before 2 is reached.
        std::atomic<int> loaded{0};
        EnumResService::getInstance().loadResFromServer([&] { ++loaded; }, [](qint64, const QString&) {});
        ProvinceInfoService::getInstance().loadResFromServer([&] { ++loaded; }, [](qint64, const QString&) {});
        QVERIFY(TestSupport::waitFor([&] { return loaded == 2; }));
        auto& enums = EnumResService::getInstance();
        // Every name the client knows needs a list in the fixture; a missing one is reported by
        // its name.
        for (const QString& name : EnumResService::knownEnumNames()) {
            QVERIFY2(enums.getEnumList(name), qPrintable(name));
        }
        QCOMPARE(enums.getSexArray()->size(), 2);
        QCOMPARE(enums.getGroupTypeByKey(1)->enumValue, QStringLiteral("教学安排"));
        // The numeric and the text form of getHomeString are both checked, each giving province
        // and city joined by a hyphen.
        QCOMPARE(*ProvinceInfoService::getInstance().getHomeString(420100), QStringLiteral("湖北省-武汉市"));
        QCOMPARE(*ProvinceInfoService::getInstance().getHomeString(QStringLiteral("430100")), QStringLiteral("湖南省-长沙市"));
    }

    // The steps build on each other: a wrong old password is refused, the right one changes it,
    // then the new one passes and the old one no longer does.
    void passwordChangeAndCheck()
    {
        loginAs(20001);
        Result wrong;
        // runDone is true here although the call is refused, as it only proves that an answer
        // came.
        QVERIFY(runDone([](auto s, auto f) { CommonHttpTool::changePassword(QStringLiteral("bad"), QStringLiteral("654321"), 20001, s, f); }, wrong));
        QVERIFY(!wrong.ok);
        QCOMPARE(wrong.message, QStringLiteral("原密码错误"));
        Result changed;
        QVERIFY(runDone([](auto s, auto f) { CommonHttpTool::changePassword(QStringLiteral("123456"), QStringLiteral("654321"), 20001, s, f); }, changed));
        QVERIFY(changed.ok);
        Result checked;
        QVERIFY(runDone([](auto s, auto f) { CommonHttpTool::checkPassword(20001, QStringLiteral("654321"), s, f); }, checked));
        QVERIFY(checked.ok);
        Result oldOne;
        QVERIFY(runDone([](auto s, auto f) { CommonHttpTool::checkPassword(20001, QStringLiteral("123456"), s, f); }, oldOne));
        // Only the failure callback fills message, so this match also proves that the old password
        // was refused.
        QCOMPARE(oldOne.message, QStringLiteral("密码错误"));
        // Restores the password loginAs uses, as the account lives on in the shared server.
        server.setPassword(20001, QStringLiteral("123456"));
    }

    void passwordResetAndFeedback()
    {
        // The reset has to work for someone who cannot log in, so it runs without a token; the
        // login follows only for the feedback call.
        NSUserDefaultUtil::removeOSKToken();
        Result reset;
        QVERIFY(runDone([](auto s, auto f) { CommonHttpTool::resetPassword(QStringLiteral("wangfang@example.edu.cn"), s, f); }, reset));
        QVERIFY(reset.ok);
        loginAs(10001);
        Result feedback;
        QVERIFY(runDone([](auto s, auto f) { CommonHttpTool::saveFeedBackLog(10001, QStringLiteral("首页轮播图加载较慢"), s, f); }, feedback));
        QVERIFY(feedback.ok);
    }
};

SA_TEST_MAIN(TstCommonDemo)
#include "tst_common_demo.moc"
