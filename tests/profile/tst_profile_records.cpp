// The own school records as the user reads them: the student and staff screens against scripted
// replies (values shown for present, absent and empty fields, the certificate and course lines,
// the failure roads) and the development server's record routes acting for the session.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppRouter.h"
#include "devserver/DevServer.h"
#include "devserver/ProfileRoutes.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "home/MeViewController.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "profile/records/RecordDetailCell.h"
#include "profile/records/StudentDetailInfoTableViewController.h"
#include "profile/records/TeacherDetailInfoTableViewController.h"
#include "profile/social/SocialInfoController.h"
#include "session/service/WholeUserInfoService.h"

#include <QSettings>
#include <cmath>
#include <QTemporaryDir>

namespace {
// Runs the real record screens and client calls against a development server inside the test
// process. A typical test scripts a reply with setHandler, signs in through loginAs, pushes the
// screen with openRecord, waits until the reply has reached the screen's data and then reads its
// cells. init() puts the stock routes back before each test, so scripted replies do not carry
// over, and tests that script nothing see the server's own records. The server lives for the whole
// run; the window and its screens are rebuilt for each test and torn down in cleanup().
const QString kStudentPath = CommonPaths::kStdWholeInfo;
const QString kStaffPath = CommonPaths::kStaffBaseInfo;
const QString kCoursePath = CommonPaths::kTchCourseList;
// The client's own message for a reply it cannot use. The tests search the screen for this text,
// so it has to match the client's wording exactly.
const QString kFormat = QStringLiteral("获取用户信息失败,服务端返回数据格式错误");

// Builds {"stdWholeInfo":{"stdInfo":...}}. With no certificates the list's key is left out
// altogether, so the "none" row covers a missing list rather than an empty array.
QJsonObject studentReply(const QJsonObject& info, const QJsonArray& certificates = {})
{
    QJsonObject whole{{"stdInfo", info}};
    if (!certificates.isEmpty()) whole.insert("stdCertificateList", certificates);
    return QJsonObject{{"stdWholeInfo", whole}};
}

// The data is captured by value, because the handler runs when a request comes in, after the
// caller's temporary object is gone.
DevServer::Handler answer(const QJsonObject& data)
{
    return [data](const DevRequest&) { return DevReply::success(data); };
}

// A refusal carrying `message`, which the screens show in their alert. `delayMs` holds the reply
// back, so that a test can have it arrive after another one.
DevServer::Handler refuse(const QString& message, int delayMs = 0)
{
    return [message, delayMs](const DevRequest&) {
        DevReply r = DevReply::failure(500, message);
        r.delayMs = delayMs;
        return r;
    };
}

// The screen beneath the record screens, standing for the me tab.
class MeStandIn : public UIViewController {
public:
    // The title is how staffFailures recognises this screen once the record screen has been
    // popped.
    MeStandIn() { setTitle(QStringLiteral("我")); }
};
} // namespace

// Qt Test calls init() and cleanup() around every data row, so each row gets fresh routes, an
// empty request log and no window left from the row before.
class TstProfileRecords : public QObject {
    Q_OBJECT
    DevServer server;
    std::unique_ptr<UIWindow> window;
    // Points into the window's hierarchy and is valid only as long as `window` is; cleanup()
    // clears the two together.
    UINavigationController* nav = nullptr;

    // Two things have to agree: the token tells the server whose session a request belongs to, and
    // the current user id is what the screens send as "stdId" or "staffId". Setting only one would
    // make the server and the client disagree about the user.
    void loginAs(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        WholeUserInfoService::getInstance().setCurUserId(userId);
    }

    // The me tab's stand-in with `screen` pushed over it.
    ScreenDriver open(UIViewController* screen)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new MeStandIn());
        window->setRootViewController(nav);
        window->show();
        // Pushed without animation once the window is up, so the screen is already on top when the
        // driver is returned.
        nav->pushViewController(screen, false);
        return ScreenDriver(window.get());
    }

    // Returns once every reply the server sends within `ms` from now has reached the client: a
    // request whose reply is held `ms` comes back after them.
    bool replyAfter(int ms)
    {
        const QString marker = QStringLiteral("velmora-webapp/app/service/testMarker/ping");
        server.setHandler(marker, [ms](const DevRequest&) { DevReply r = DevReply::success(QJsonObject{}); r.delayMs = ms; return r; });
        bool done = false;
        // Success and failure both count as done, since only the arrival of the reply matters
        // here, not its content.
        ServiceCall::postDone(marker, QJsonObject{}, [&done] { done = true; }, [&done](qint64, const QString&) { done = true; });
        return TestSupport::waitFor([&done] { return done; }) && TestSupport::settle();
    }

    template <class Screen>
    Screen* openRecord(ScreenDriver* ui = nullptr)
    {
        auto* screen = new Screen();
        ScreenDriver driver = open(screen);
        if (ui) *ui = driver;
        return screen;
    }

private slots:
    void initTestCase()
    {
        // Switched off for the whole run, so no check has to wait out a transition.
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // Requests now need a session, which is why each test calls loginAs before it opens a
        // screen or makes a call.
        server.setRequireSession(true);
        // The last number is the user's kind, 1 for the two students and 2 for the teacher, the
        // same values that meTabRoads gives the session.
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        server.addUser({10002, 1001, QStringLiteral("2023010102"), {}, QStringLiteral("123456"), 1});
        server.addUser({20001, 1001, QStringLiteral("T0001"), {}, QStringLiteral("123456"), 2});
        QVERIFY(server.listen() != 0);
        // Set only after listen(), because the port is not known before the server is up.
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    void init()
    {
        ProfileRoutes::install(server);
        // Request counts and lastRequest() then speak of the current row alone;
        // staffBeforeReplies, for one, waits for a count of exactly 1.
        server.clearRequests();
    }

    void cleanup()
    {
        window.reset();
        nav = nullptr;
        // Runs the deletions that were posted with deleteLater() now, so that no screen of this
        // test is still alive during the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- student record ----

    void studentValues_data()
    {
        // On the student screen an absent, a null and an empty name all show as blank; compare
        // staffValues_data, where the first two show a placeholder text.
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        const QString school = AppConfig::instance().schoolName();
        QTest::newRow("name present") << TestSupport::obj(R"({"stdName":"李晓明"})") << 0 << "姓名" << "李晓明";
        QTest::newRow("name absent") << QJsonObject() << 0 << "姓名" << "";
        QTest::newRow("name null") << TestSupport::obj(R"({"stdName":null})") << 0 << "姓名" << "";
        QTest::newRow("name empty") << TestSupport::obj(R"({"stdName":""})") << 0 << "姓名" << "";
        // Only the date part of a date-time is shown. The next row is shorter than a full date and
        // has to come through whole, not cut or blanked.
        QTest::newRow("birthday date-time") << TestSupport::obj(R"({"birthday":"2001-09-01 00:00:00"})") << 0 << "出生日期" << "2001-09-01";
        QTest::newRow("birthday short") << TestSupport::obj(R"({"birthday":"2001-9"})") << 0 << "出生日期" << "2001-9";
        QTest::newRow("birthday absent") << QJsonObject() << 0 << "出生日期" << "";
        // The number gets a suffix, 2015 becoming "2015级". The row after it makes sure that a
        // missing grade shows nothing, not the suffix alone.
        QTest::newRow("grade") << TestSupport::obj(R"({"grade":2015})") << 1 << "年级" << "2015级";
        QTest::newRow("grade absent") << QJsonObject() << 1 << "年级" << "";
        // The record names an academy, yet the label "学校" is expected to show the configured
        // school.
        QTest::newRow("school, fixed") << TestSupport::obj(R"({"academyName":"外国语学院"})") << 1 << "学校" << school;
        QTest::newRow("tuition card") << TestSupport::obj(R"({"tuitionCartNo":"6217"})") << 1 << "学费卡号" << "6217";
        QTest::newRow("mother's telephone") << TestSupport::obj(R"({"motherTel":"13607124567"})") << 3 << "母亲联系方式" << "13607124567";
        QTest::newRow("father's employer absent") << QJsonObject() << 3 << "父亲工作单位" << "";
    }
    void studentValues()
    {
        QFETCH(QJsonObject, info);
        QFETCH(int, section);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        loginAs(10001);
        server.setHandler(kStudentPath, answer(studentReply(info)));
        auto* screen = openRecord<StudentDetailInfoTableViewController>();
        // Without this wait the rows that expect a blank would pass on the cells as they stand
        // before the reply.
        QVERIFY(TestSupport::waitFor([screen] { return screen->stdInfo().has_value(); }));
        QCOMPARE(server.lastRequest(kStudentPath)->params.value("stdId").toInteger(), 10001);   // the account id
        // The lower sections may have no cell until they are scrolled into view, so the row is
        // brought up first and its cell awaited.
        screen->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, section), UITableViewScrollPosition::Top, false);
        QVERIFY(TestSupport::waitFor([&] { return screen->sectionCell(section) != nullptr; }));
        RecordDetailCell* cell = screen->sectionCell(section);
        // Section 3 has 7 labelled rows and the other sections used here, 0 and 1, have 10.
        // Section 2 holds the certificates and is tested on its own.
        QVERIFY(cell->rowLabels().size() == (section == 3 ? 7 : 10));
        QCOMPARE(cell->valueFor(label), shown);
    }

    // One line per certificate, in the server's order, with the section's height following.
    void certificates_data()
    {
        QTest::addColumn<QJsonArray>("list");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("none") << QJsonArray() << QStringList() << QStringList();
        QTest::newRow("three, in order") << QJsonArray{QJsonObject{{"certificateName", "英语四级"}, {"certificateTypeName", "等级考试"}},
                                                       QJsonObject{{"certificateName", "计算机二级"}, {"certificateTypeName", "等级考试"}},
                                                       QJsonObject{{"certificateName", "程序设计竞赛三等奖"}, {"certificateTypeName", "竞赛获奖"}}}
                                         << QStringList{"英语四级", "计算机二级", "程序设计竞赛三等奖"}
                                         << QStringList{"等级考试", "等级考试", "竞赛获奖"};
        // A certificate without a type still gets its line, with the right-hand label left empty.
        QTest::newRow("name only") << QJsonArray{QJsonObject{{"certificateName", "普通话二甲"}}} << QStringList{"普通话二甲"} << QStringList{""};
    }
    void certificates()
    {
        QFETCH(QJsonArray, list);
        QFETCH(QStringList, names);
        QFETCH(QStringList, types);
        loginAs(10001);
        server.setHandler(kStudentPath, answer(studentReply(QJsonObject{{"stdName", "李晓明"}}, list)));
        auto* screen = openRecord<StudentDetailInfoTableViewController>();
        QVERIFY(TestSupport::waitFor([screen] { return screen->stdInfo().has_value(); }));
        const NSIndexPath ip = NSIndexPath::indexPathForRow(0, 2);
        // Each certificate adds 26 to a base of 48: none gives 48, three give 126. The height
        // comes from the table, so it can be read before the cell is on screen.
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath(ip).height(), 26.0 * names.size() + 48);
        screen->tableView()->scrollToRowAtIndexPath(ip, UITableViewScrollPosition::Top, false);
        QVERIFY(TestSupport::waitFor([&] { return screen->sectionCell(2) != nullptr; }));
        RecordDetailCell* cell = screen->sectionCell(2);
        // Compared before the loop, which would otherwise index past the end if a line were
        // missing.
        QCOMPARE(cell->lineLefts().size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(cell->lineLefts().at(i)->text(), names.at(i));
            QCOMPARE(cell->lineRights().at(i)->text(), types.at(i));
            // The first line sits at 44 and each further one 26 lower, so three lines start at 44,
            // 70 and 96.
            QCOMPARE(cell->lineLefts().at(i)->y(), 44 + 26 * i);
            QCOMPARE(cell->lineLefts().at(i)->x(), 18);
            // QRect::right() is the last column inside the rectangle, hence the + 1. The right
            // label ends 18 from the cell's edge, mirroring the left label's x of 18.
            QCOMPARE(cell->lineRights().at(i)->geometry().right() + 1, cell->width() - 18);
        }
        // The sections above and below keep their fixed heights however many certificates there
        // are.
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 440.0);
        QCOMPARE(screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 3)).height(), 240.0);
    }

    // A failure: the alert with the message, and the screen stays with its empty values and
    // placeholder photo. A record without "stdInfo" is a failure too.
    void studentStaysOnFailure_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("badFormat");
        QTest::newRow("server refusal") << QStringLiteral("服务器繁忙") << false;
        QTest::newRow("no stdInfo") << kFormat << true;
    }
    void studentStaysOnFailure()
    {
        QFETCH(QString, message);
        QFETCH(bool, badFormat);
        loginAs(10001);
        // The format case is a successful reply whose "stdWholeInfo" is empty, so the message
        // comes from the client. In the other case the server's own message has to appear
        // unchanged.
        server.setHandler(kStudentPath, badFormat ? answer(QJsonObject{{"stdWholeInfo", QJsonObject{}}}) : refuse(message));
        ScreenDriver ui;
        auto* screen = openRecord<StudentDetailInfoTableViewController>(&ui);
        QVERIFY(ui.waitForText(message));
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        ui.screenshot(badFormat ? "profile_student_format_failure" : "profile_student_failure");
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(ui.waitForTextGone(message));
        // Closing the alert leaves the student screen in place, unlike the staff screen, which
        // staffFailures expects to go back.
        QCOMPARE(nav->topViewController(), screen);
        QVERIFY(!screen->stdInfo());
        QCOMPARE(screen->sectionCell(0)->valueFor(QStringLiteral("姓名")), QString());
        QVERIFY(!screen->sectionCell(0)->photoView()->image().isNull());   // the placeholder
        QVERIFY(ui.hasText(QStringLiteral("学生详情")));
    }

    // "学校" names the school of the settings whatever the record holds; an empty name in the
    // config file keeps the one before.
    void schoolNameSetting()
    {
        QTemporaryDir dir;
        const QString conf = dir.filePath(QStringLiteral("sa.conf"));
        {
            // The inner scope matters: QSettings writes its file at the latest when it is
            // destroyed, so the value is on disk before loadFile() reads it.
            QSettings s(conf, QSettings::IniFormat);
            s.setValue(QStringLiteral("school/name"), QStringLiteral("北方工业学院"));
        }
        AppConfig::instance().loadFile(conf);
        {
            QSettings s(conf, QSettings::IniFormat);
            s.setValue(QStringLiteral("school/name"), QString());
        }
        // Has to be announced before the load that triggers it. It is a check as well: Qt Test
        // fails the test if this exact warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "config: [school/name] is malformed; the default is used");
        AppConfig::instance().loadFile(conf);
        loginAs(10001);
        server.setHandler(kStudentPath, answer(studentReply(QJsonObject{{"stdName", "李晓明"}})));
        auto* screen = openRecord<StudentDetailInfoTableViewController>();
        QVERIFY(TestSupport::waitFor([screen] { return screen->stdInfo().has_value(); }));
        QCOMPARE(screen->sectionCell(1)->valueFor(QStringLiteral("学校")), QStringLiteral("北方工业学院"));
        // AppConfig is shared by the whole process, so the default name is put back for the tests
        // that follow.
        QVERIFY(AppConfig::instance().setSchoolName(AppConfig::defaultSchoolName()));
    }

    // No reply is scripted here: the record comes from the stock routes that init() installed.
    void studentScreenshot()
    {
        loginAs(10001);
        ScreenDriver ui;
        auto* screen = openRecord<StudentDetailInfoTableViewController>(&ui);
        QVERIFY(TestSupport::waitFor([screen] { return screen->stdInfo().has_value(); }));
        QVERIFY(ui.waitForText(QStringLiteral("李晓明")));
        QVERIFY(ui.hasText(QStringLiteral("学生详情")));
        ui.screenshot("profile_student_record");
        // Each section's title plate starts 5 points above its row: the row shows the rest of
        // it, from the row's top, with the title centred on the whole plate.
        int plates = 0;
        for (UITableViewCell* c : screen->tableView()->visibleCells()) {
            auto* record = qobject_cast<RecordDetailCell*>(c);
            // Skips cells of other kinds and cells that are not showing, whose visible region
            // would be empty.
            if (!record || !record->isVisible()) continue;
            UIImageView* plate = record->bannerView();
            QCOMPARE(plate->mapTo(record, QPoint()), QPoint(0, -5));
            // visibleRegion() leaves out what the parent clips, so this proves that exactly the
            // top 5 rows of the plate are cut off and nothing else covers it.
            QCOMPARE(plate->visibleRegion().boundingRect(), plate->rect().adjusted(0, 5, 0, 0));
            // The plate's height follows the cell's width: at 375 wide, 0.093 × 375 = 34.875,
            // which rounds to 35.
            QCOMPARE(plate->height(), int(std::lround(0.093 * record->width())));
            QCOMPARE(record->titleLabel()->geometry(), plate->rect());
            ++plates;
        }
        // Guards against a loop that found no cells and therefore checked nothing.
        QVERIFY(plates >= 2);
        screen->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2), UITableViewScrollPosition::Top, false);
        QVERIFY(ui.waitForText(QStringLiteral("全国大学英语四级")));
        ui.screenshot("profile_student_record_2");
        // Nothing can be tapped.
        ui.tapText(QStringLiteral("全国大学英语四级"));
        // Gives a selection or a push set off by the tap time to happen before the test claims
        // that there was none.
        QVERIFY(TestSupport::settle());
        QVERIFY(!screen->tableView()->indexPathForSelectedRow());
        QCOMPARE(nav->topViewController(), screen);
    }

    // ---- staff record ----

    void staffValues_data()
    {
        // The staff screen tells a missing value from an empty one: absent or null shows "未填写",
        // while an empty string stays blank. The staff number is the exception and is blank when
        // absent too.
        QTest::addColumn<QJsonObject>("info");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name present") << TestSupport::obj(R"({"staffName":"王芳"})") << "姓名" << "王芳";
        QTest::newRow("name absent") << QJsonObject() << "姓名" << "未填写";
        QTest::newRow("name null") << TestSupport::obj(R"({"staffName":null})") << "姓名" << "未填写";
        QTest::newRow("name empty") << TestSupport::obj(R"({"staffName":""})") << "姓名" << "";
        QTest::newRow("staff number absent") << QJsonObject() << "教工号" << "";
        QTest::newRow("staff number empty") << TestSupport::obj(R"({"staffCd":""})") << "教工号" << "";
        // A number in the reply has to be shown as its digits, not dropped for having the wrong
        // type.
        QTest::newRow("staff number as a number") << TestSupport::obj(R"({"staffCd":1001})") << "教工号" << "1001";
        QTest::newRow("title absent") << QJsonObject() << "职称" << "未填写";
        QTest::newRow("department") << TestSupport::obj(R"({"orgName":"学生工作处"})") << "所属部门" << "学生工作处";
        QTest::newRow("weChat empty") << TestSupport::obj(R"({"weChat":""})") << "微信" << "";
    }
    void staffValues()
    {
        QFETCH(QJsonObject, info);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        loginAs(20001);
        server.setHandler(kStaffPath, answer(QJsonObject{{"staffInfo", info}}));
        // An empty object is still a valid course reply: it sets tchCourse() without any courses,
        // which the wait below depends on.
        server.setHandler(kCoursePath, answer(QJsonObject{}));
        auto* screen = openRecord<TeacherDetailInfoTableViewController>();
        // The record and the courses come from two separate requests that may finish in either
        // order, so both are awaited.
        QVERIFY(TestSupport::waitFor([screen] { return screen->staffInfo() && screen->tchCourse(); }));
        QCOMPARE(server.lastRequest(kStaffPath)->params.value("staffId").toInteger(), 20001);
        QCOMPARE(server.lastRequest(kCoursePath)->params.value("staffId").toInteger(), 20001);
        QCOMPARE(screen->sectionCell(0)->valueFor(label), shown);
    }

    // Before any reply: "未填写" everywhere but the blank staff number, no course line.
    void staffBeforeReplies()
    {
        loginAs(20001);
        // A reply marked `never` is not sent at all, which holds the screen in its waiting state
        // for as long as the test looks at it.
        server.setHandler(kStaffPath, [](const DevRequest&) { DevReply r; r.never = true; return r; });
        server.setHandler(kCoursePath, [](const DevRequest&) { DevReply r; r.never = true; return r; });
        ScreenDriver ui;
        auto* screen = openRecord<TeacherDetailInfoTableViewController>(&ui);
        // No data will arrive to wait for, so the test waits until the server has seen both
        // requests.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kCoursePath) == 1 && server.requestCount(kStaffPath) == 1; }));
        RecordDetailCell* basic = screen->sectionCell(0);
        QVERIFY(basic);
        QCOMPARE(basic->valueFor(QStringLiteral("姓名")), QStringLiteral("未填写"));
        QCOMPARE(basic->valueFor(QStringLiteral("教工号")), QString());
        QVERIFY(!basic->photoView()->image().isNull());
        QVERIFY(screen->sectionCell(1)->lineLefts().isEmpty());
        QCOMPARE(screen->sectionCell(2)->textLabelView()->text(), QStringLiteral("未填写"));
    }

    // Course lines "n,name" at 34 + 30 i, the cell ending 10 below the last; a long introduction
    // wraps and the cell grows with it.
    void courseLinesAndSummary()
    {
        loginAs(20001);
        // Repeated four times so that it cannot fit on one line; the height check further down
        // needs a wrapped text.
        const QString summary = QString(QStringLiteral("负责学生日常管理、心理健康教育与就业指导工作。")).repeated(4);
        server.setHandler(kStaffPath, answer(QJsonObject{{"staffInfo", QJsonObject{{"staffName", "王芳"}, {"summary", summary}}}}));
        // The second course has no name and the third no id. The expected lines show that the
        // number is the position in the list and that a missing name leaves "2,".
        server.setHandler(kCoursePath, answer(TestSupport::obj(
            R"({"tchCourseInfoList":[{"courseName":"形势与政策","courseId":"1101"},{"courseId":"1102"},{"courseName":"思想道德修养与法律基础"}]})")));
        ScreenDriver ui;
        auto* screen = openRecord<TeacherDetailInfoTableViewController>(&ui);
        QVERIFY(TestSupport::waitFor([screen] { return screen->staffInfo() && screen->tchCourse(); }));
        QVERIFY(ui.waitForText(QStringLiteral("1,形势与政策")));
        RecordDetailCell* courses = screen->sectionCell(1);
        const QStringList expected{"1,形势与政策", "2,", "3,思想道德修养与法律基础"};
        QCOMPARE(courses->lineLefts().size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(courses->lineLefts().at(i)->text(), expected.at(i));
            QCOMPARE(courses->lineLefts().at(i)->geometry().topLeft(), QPoint(16, 34 + 30 * i));
        }
        const double courseHeight = screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)).height();
        // The last of three lines starts at 34 + 30 × 2 = 94; one line height and the 10 below it
        // complete the cell.
        QCOMPARE(courseHeight, double(94 + RecordDetailCell::lineHeight() + 10));
        QCOMPARE(screen->tableView()->rectForHeaderInSection(1).height(), 22.5);
        ui.screenshot("profile_staff_courses");
        // Read the row: the first course line's ink starts clear of the plate above it.
        const QImage row = courses->grab().toImage();
        // The plate's last pixel row, converted into the cell's coordinates so that it can be
        // compared with positions in the grabbed image.
        const int plateBottom = courses->bannerView()->mapTo(courses, QPoint(0, courses->bannerView()->height() - 1)).y();
        const QRect first = courses->lineLefts().first()->geometry();
        // Searches downwards from the row just below the plate to the bottom of the first label,
        // across the label's first 80 columns. The first pixel darker than mid-grey counts as ink,
        // and -1 means none was found.
        int inkTop = -1;
        for (int y = plateBottom + 1; y <= first.bottom() && inkTop < 0; ++y)
            for (int x = first.left(); x < first.left() + 80 && inkTop < 0; ++x)
                if (qGray(row.pixel(x, y)) < 128) inkTop = y;
        QVERIFY(inkTop > 0);
        // The - 1 makes this the number of clear rows between the two: a plate ending at 30 and
        // ink starting at 34 leave 31, 32 and 33, just enough.
        QVERIFY2(inkTop - plateBottom - 1 >= 3, qPrintable(QStringLiteral("the plate ends at %1, the course's ink starts at %2")
                                                                .arg(plateBottom).arg(inkTop)));
        screen->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2), UITableViewScrollPosition::Top, false);
        QVERIFY(TestSupport::waitFor([screen] { return screen->sectionCell(2) != nullptr; }));
        UILabel* text = screen->sectionCell(2)->textLabelView();
        QCOMPARE(text->text(), summary);
        QVERIFY(text->height() > 3 * RecordDetailCell::lineHeight());   // wrapped over several lines
        const double summaryHeight = screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2)).height();
        // QRect::bottom() is the last row inside the label, so + 1 gives its end, and 10 more is
        // the space kept below the text.
        QCOMPARE(summaryHeight, double(text->geometry().bottom() + 1 + 10));
    }

    // Either failure: one alert, and "确定" leads back to the me tab exactly once. The record
    // that did arrive shows under the alert.
    void staffFailures_data()
    {
        QTest::addColumn<bool>("recordFails");
        QTest::addColumn<bool>("coursesFail");
        QTest::newRow("record fails") << true << false;
        QTest::newRow("courses fail") << false << true;
        QTest::newRow("both fail") << true << true;
    }
    void staffFailures()
    {
        QFETCH(bool, recordFails);
        QFETCH(bool, coursesFail);
        loginAs(20001);
        server.setHandler(kStaffPath, recordFails ? refuse(QStringLiteral("教工信息读取失败"))
                                                  : answer(QJsonObject{{"staffInfo", QJsonObject{{"staffName", "王芳"}}}}));
        // The 100 ms make it likely that the record's reply comes first, but the test does not
        // count on it.
        server.setHandler(kCoursePath, coursesFail ? refuse(QStringLiteral("课程读取失败"), 100) : answer(QJsonObject{}));
        ScreenDriver ui;
        auto* screen = openRecord<TeacherDetailInfoTableViewController>(&ui);
        // When both fail, whichever reply comes first names the one alert (the order of replies
        // is the network's, not the screen's).
        QString first = recordFails ? QStringLiteral("教工信息读取失败") : QStringLiteral("课程读取失败");
        const QString other = QStringLiteral("课程读取失败");
        QVERIFY(TestSupport::waitFor([&] { return ui.hasText(first) || (coursesFail && ui.hasText(other)); }));
        if (!ui.hasText(first)) first = other;
        // When only the courses fail, the record has to be filled in beneath the alert rather than
        // be dropped along with them.
        if (!recordFails) {
            QVERIFY(TestSupport::waitFor([screen] { return screen->staffInfo().has_value(); }));
            QCOMPARE(screen->sectionCell(0)->valueFor(QStringLiteral("姓名")), QStringLiteral("王芳"));
            ui.screenshot("profile_staff_failure_over_record");
        }
        if (recordFails && coursesFail) {
            // The second failure arrives while the first alert is up: still one alert.
            QVERIFY(replyAfter(300));
            QVERIFY(TestSupport::repliesHandled());
            // The message that lost the race, which must not have opened an alert of its own.
            const QString second = first == other ? QStringLiteral("教工信息读取失败") : other;
            QVERIFY(!ui.hasText(second));
            QVERIFY(ui.hasText(first));
        }
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
        // The stack is checked again after things settle, so a second step back or a late alert
        // would be caught as well.
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->viewControllers().size(), 1);
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("我"));
        QVERIFY(!ui.hasText(QStringLiteral("课程读取失败")));
        QVERIFY(!ui.hasText(QStringLiteral("提示")));
    }

    // A reply that comes after the screen has gone shows nothing.
    void staffReplyAfterLeaving()
    {
        loginAs(20001);
        // Both replies are held until the screen has gone, whatever the seed.
        const auto held = std::make_shared<DevReplyGate>();
        // A function that makes handlers: the outer call takes the message, the inner one answers
        // each request with a refusal tied to the gate.
        const auto heldRefusal = [held](const QString& message) {
            return [held, message](const DevRequest&) {
                DevReply r = DevReply::failure(500, message);
                r.gate = held;
                return r;
            };
        };
        server.setHandler(kStaffPath, heldRefusal(QStringLiteral("教工信息读取失败")));
        server.setHandler(kCoursePath, heldRefusal(QStringLiteral("课程读取失败")));
        ScreenDriver ui;
        openRecord<TeacherDetailInfoTableViewController>(&ui);
        // Both requests have to be at the server before the screen goes, or there would be no late
        // reply to test.
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(kCoursePath) == 1 && server.requestCount(kStaffPath) == 1;
        }));
        // The order is the point of the test: the screen is popped first and only then are the
        // replies let go.
        nav->popViewControllerAnimated(false);
        held->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(!ui.hasText(QStringLiteral("提示")));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    void staffScreenshot()
    {
        loginAs(20001);
        ScreenDriver ui;
        auto* screen = openRecord<TeacherDetailInfoTableViewController>(&ui);
        QVERIFY(TestSupport::waitFor([screen] { return screen->staffInfo() && screen->tchCourse(); }));
        QVERIFY(ui.waitForText(QStringLiteral("王芳")));
        QVERIFY(ui.hasText(QStringLiteral("学工详情")));
        ui.screenshot("profile_staff_record");
        // Aligning the last section with the bottom edge leaves room above it for the course
        // section, whose lines are read next.
        screen->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2), UITableViewScrollPosition::Bottom, false);
        // The courses she teaches in the school's timetable.
        QVERIFY(ui.waitForText(QStringLiteral("1,高等数学")));
        QVERIFY(ui.hasText(QStringLiteral("3,线性代数")));
        ui.screenshot("profile_staff_record_2");
    }

    // ---- the me tab's roads ----

    // "个人信息" opens the record of the user's kind; the head row opens the social profile.
    void meTabRoads_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // Each expected text comes from the record itself, so a screen that only got its title
        // right would not pass.
        QTest::newRow("student") << qint64(10001) << "学生详情" << "李晓明";
        QTest::newRow("teacher") << qint64(20001) << "学工详情" << "1,高等数学";
    }
    void meTabRoads()
    {
        QFETCH(qint64, userId);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        AppRouter::install();
        loginAs(userId);
        // The session is filled by hand because no login flow runs here; besides the id, the me
        // tab gets a user and a user kind.
        auto& session = WholeUserInfoService::getInstance();
        auto user = std::make_shared<BaseUserInfoBO>();
        user->userId = userId;
        user->userNickName = QStringLiteral("晓明");
        session.setCurUserInfo(user);
        SysUserInfoBO sys;
        // 1 stands for a student and 2 for staff; this decides which of the two record screens
        // "个人信息" should open.
        sys.userType = userId == 10001 ? 1 : 2;
        session.setSysUserInfo(sys);
        window = std::make_unique<UIWindow>();
        auto* me = new MeViewController();
        nav = new UINavigationController(me);
        window->setRootViewController(nav);
        window->show();
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("个人信息")));
        QVERIFY(ui.waitForText(title));
        QVERIFY(ui.waitForText(shown));
        QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed());
        nav->popViewControllerAnimated(false);
        // The me tab has to be on top again before its head row can be tapped.
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
        QVERIFY(ui.tap(me->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(TestSupport::waitFor([this] { return qobject_cast<SocialInfoController*>(nav->topViewController()) != nullptr; }));
        QVERIFY(ui.waitForText(QStringLiteral("社交信息")));
        // The router is global, so it is taken out again and later tests do not navigate through
        // it.
        ScreenRouter::install(nullptr);
    }

    // ---- the development server's record routes ----

    void recordRoutes_data()
    {
        QTest::addColumn<qint64>("session");
        QTest::addColumn<QString>("call");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<QString>("refusal");   // empty: answered
        QTest::newRow("student, own account id") << qint64(10001) << "student" << qint64(10001) << "";
        // 501 is the record id of the student whose account id is 10001; the server has to accept
        // either number for the same person.
        QTest::newRow("student, own record id") << qint64(10001) << "student" << qint64(501) << "";
        // A student asking for someone else is told that access is denied, while the teacher in
        // the next row may read a student's record.
        QTest::newRow("student, another student") << qint64(10002) << "student" << qint64(10001) << "无权查看其他学生的信息";
        QTest::newRow("teacher, a student's record id") << qint64(20001) << "student" << qint64(501) << "";
        QTest::newRow("teacher, no such student") << qint64(20001) << "student" << qint64(20001) << "学生信息不存在";
        QTest::newRow("teacher, own staff record") << qint64(20001) << "staff" << qint64(20001) << "";
        QTest::newRow("teacher, own courses") << qint64(20001) << "courses" << qint64(20001) << "";
        // For staff records there is no separate "not allowed" answer in these rows: another
        // person's id and a student's own id both come back as not existing.
        QTest::newRow("teacher, someone else's staff record") << qint64(20001) << "staff" << qint64(20002) << "教工信息不存在";
        QTest::newRow("student, staff record") << qint64(10001) << "staff" << qint64(10001) << "教工信息不存在";
    }
    void recordRoutes()
    {
        QFETCH(qint64, session);
        QFETCH(QString, call);
        QFETCH(qint64, asked);
        QFETCH(QString, refusal);
        loginAs(session);
        bool done = false;
        QString failure;
        QString shown;
        // One failure callback serves all three calls; it keeps the message for the comparison at
        // the end.
        const auto failed = [&](qint64, const QString& m) { failure = m; done = true; };
        if (call == "student") {
            // A reply without a name turns into "?", which matches no expected text and so shows
            // up as a mismatch.
            CommonHttpTool::getStdWholeInfoWithId(asked, [&](const GetStdWholeInfoResult& r) { shown = r.stdInfo.stdName.value_or("?"); done = true; }, failed);
        } else if (call == "staff") {
            CommonHttpTool::getStaffBaseInfoWithId(asked, [&](const GetStaffBaseInfoResult& r) { shown = r.staffName.value_or("?"); done = true; }, failed);
        } else {
            CommonHttpTool::getTchCourseInfoListWithId(asked, [&](const GetTchCourseInfoListDetail& r) {
                // For courses only the number of entries is kept; a reply without a list counts as
                // 0 and fails against the expected 3.
                shown = QString::number(r.tchCourseInfoList.value_or(QList<TchCourseInfoListDetail>()).size());
                done = true;
            }, failed);
        }
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        // Works both ways: an expected refusal has to carry exactly this text, and for an answered
        // call the message must have stayed empty.
        QCOMPARE(failure, refusal);
        if (refusal.isEmpty()) {
            QCOMPARE(shown, call == "student" ? QStringLiteral("李晓明") : call == "staff" ? QStringLiteral("王芳") : QStringLiteral("3"));
        }
    }
};

SA_TEST_MAIN(TstProfileRecords)
#include "tst_profile_records.moc"
