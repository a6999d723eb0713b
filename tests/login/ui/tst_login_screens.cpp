// The login, recovery, launch and password screens, driven as a user would against the
// development server.
#include "ShellTestServer.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/CommonCacheService.h"
#include "home/HomeViewController.h"
#include "home/MainTabBarViewController.h"
#include "foundation/ui/ViewsWithObj.h"
#include "foundation/model/MenuModels.h"
#include "login/DeviceInfoUtil.h"
#include "login/ui/BufferViewController.h"
#include "login/ui/ChangePasswordController.h"
#include "login/ui/FindPasswordController.h"
#include "login/ui/LoginViewController.h"
#include "login/ui/ViewController.h"
#include "platform/store/DiskCache.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QLabel>

namespace {
// The server counts requests and looks up handlers by these paths. They have to match what the
// client calls: with a misspelt path requestCount() stays 0, and a check for "no request sent"
// would pass without proving anything.
const QString kLoginCall = QStringLiteral("velmora-webapp/app/login");
const QString kBindDevice = QStringLiteral("velmora-webapp/app/service/sysUserService/bindDeviceInfo");
const QString kCheckToken = QStringLiteral("velmora-webapp/app/service/imUserService/getImUserInfoByUserId");
const QString kReset = QStringLiteral("velmora-webapp/unauthorized/resetPasswordReq");
const QString kUpdatePassword = QStringLiteral("velmora-webapp/app/service/sysUserService/updatePassword");

} // namespace

// Drives the real screens in a window against one development server that lives for the whole run.
// init() empties the client's store and the request log, a test shows its screen through m_win,
// and cleanup() closes the window. Bindings, replaced handlers and passwords stay on the server
// between tests, so a test sets or restores those it relies on. The stored values and request
// counts then show what the taps led to.
class TstLoginScreens : public QObject {
    Q_OBJECT
private:
    ShellTestServer m_srv;
    ShellTestWindow m_win;

    // Returns the client to the state of a first start: no session, no remembered input, no cached
    // data. The hold-in-login flag is not touched, so tests whose result depends on its start
    // value store it themselves.
    void clearStore()
    {
        NSUserDefaultUtil::removeOSKToken();
        // One call clears three values: school id, account name and password. The id 0 stands for
        // no school chosen.
        NSUserDefaultUtil::storeSchoolId(0, QString(), QString());
        DiskCache::globalCache().removeAllObjects();
        CommonCacheService::getInstance().clearCache();
    }
    // Shows a new log-in screen and replaces the caller's driver with one for the new window. The
    // returned controller belongs to that window and is valid until m_win closes or shows another.
    LoginViewController* showLogin(ScreenDriver& ui)
    {
        ui = m_win.show(new LoginViewController());
        auto* login = m_win.top<LoginViewController>();
        // The schools arrive after the screen is up. Without this wait chooseSchool() could open a
        // list that has no row to tap yet, and a remembered school could not be matched.
        TestSupport::waitFor([login] { return !login->schoolArray().isEmpty(); });
        return login;
    }
    // Opens the list, taps the row with this name and waits for the list to close. A failed
    // QVERIFY returns from this helper only, so the calling test carries on and has the failure
    // recorded.
    void chooseSchool(ScreenDriver& ui, const QString& name)
    {
        auto* login = m_win.top<LoginViewController>();
        QVERIFY(ui.tap(login->schoolLabel()->parentWidget()));
        // Taps on the row are ignored while the list fades, so the next step waits for the
        // finished state.
        QVERIFY(TestSupport::waitFor([login] { return login->isTableViewShow(); }));
        QVERIFY(ui.tapText(name));
        QVERIFY(TestSupport::waitFor([login] { return !login->isTableViewShow(); }));
    }

private slots:
    void initTestCase()
    {
        // Off for the whole run, so that steps need not wait for fades.
        // schoolRowIgnoresTapsWhileAnimating() turns it on for itself.
        UIAnimation::setEnabled(false);
        // The launch set-up stores this installation's device id.
        DeviceInfoUtil::storeDeviceIdIntoChainKey(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
        // When a check in initTestCase() fails, Qt Test skips the test functions, so none runs
        // without a server.
        QVERIFY(m_srv.start());
    }
    void init()
    {
        clearStore();
        m_srv.server.clearRequests();
    }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test as well, so the next one does not inherit a
        // window or its pending deletions.
        m_win.close();
    }

    // A row is 60 high and the list shows four at most: 3 * 60 = 180, 4 * 60 = 240, and seven rows
    // stay at 240 instead of 420.
    void schoolListHeight_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("three") << 3 << 180;
        QTest::newRow("four") << 4 << 240;
        QTest::newRow("seven scrolls") << 7 << 240;
    }
    void schoolListHeight()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QCOMPARE(LoginViewController::schoolListHeight(count), height);
    }

    // A long press at the right end of either field opens its edit menu inside the phone
    // window, not running past its right edge.
    void editMenusStayInsideThePhone_data()
    {
        QTest::addColumn<bool>("password");
        QTest::newRow("学号") << false;
        QTest::newRow("密码") << true;
    }
    void editMenusStayInsideThePhone()
    {
        QFETCH(bool, password);
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        UITextField* field = password ? login->passwordTextField() : login->userIdTextField();
        // Four pixels from the right end, at mid-height: a menu opening rightwards from there
        // would leave the window unless it is moved back.
        QVERIFY(ui.pressAndHold(field, QPoint(field->width() - 4, field->height() / 2)));
        QMenu* menu = nullptr;
        // The menu is a popup of its own and not a child of the screen, so it is looked up through
        // the application. Each poll asks again, as it may open only after the press has been
        // handled.
        QVERIFY(TestSupport::waitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }));
        // The popup's geometry is in screen coordinates, so the window's rectangle is mapped to
        // the same system before the two are compared.
        const QRect phone(m_win.window->mapToGlobal(QPoint(0, 0)), m_win.window->size());
        QVERIFY2(phone.contains(menu->geometry()), qPrintable(QStringLiteral("menu from x %1 to %2, phone to %3")
                                                                  .arg(menu->x()).arg(menu->geometry().right())
                                                                  .arg(phone.right())));
        ui.screenshot(password ? QStringLiteral("login_password_edit_menu") : QStringLiteral("login_id_edit_menu"));
        // An open popup grabs the mouse and keyboard and would swallow the input of the next row.
        menu->close();
    }

    // First start with nothing stored, then each missing input in turn.
    void loginChecksInOrder()
    {
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        QVERIFY(ui.hasText(LoginViewController::kSchoolPrompt));
        QCOMPARE(login->userIdTextField()->text(), QString());
        // The same 240 that schoolListHeight() gives for four rows.
        QCOMPARE(login->selectSchoolTableView()->height(), 180 + 60);   // four demo schools
        ui.screenshot("login_empty");

        ui.tapText(QStringLiteral("登录"));
        // Each alert is closed before the next input, so that the following tap reaches the button
        // and not the alert.
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("请选择学校")));
        chooseSchool(ui, QStringLiteral("江城理工大学"));
        QVERIFY(ui.hasText(QStringLiteral("江城理工大学")));
        ui.tapText(QStringLiteral("登录"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("请输入学号或者邮箱")));
        ui.typeInto(login->userIdTextField(), QStringLiteral("  "));   // blanks are not trimmed
        ui.tapText(QStringLiteral("登录"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("请输入密码")));
        // Three taps on the button have sent nothing, because the missing inputs are caught on the
        // device.
        QCOMPARE(m_srv.server.requestCount(kLoginCall), 0);
        QCOMPARE(NSUserDefaultUtil::getSchoolId(), 0);   // nothing stored before the checks pass
    }

    void schoolRowIgnoresTapsWhileAnimating()
    {
        // The case needs a running fade: with animations off there would be no moment at which the
        // second tap could be ignored.
        UIAnimation::setEnabled(true);
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        ui.tap(login->schoolLabel()->parentWidget());
        QVERIFY(!login->isTableViewAnimFinish());
        ui.tap(login->schoolLabel()->parentWidget());   // ignored: the list is still fading in
        // The list ends up open, which shows that the second tap did not toggle it back.
        QVERIFY(TestSupport::waitFor([login] { return login->isTableViewShow(); }));
        QVERIFY(login->selectSchoolTableView()->isVisible());
        UIAnimation::setEnabled(false);
    }

    // The stored id is looked up in the loaded list: 1002 is its second entry, so index 1. An id
    // that is no longer listed gives index -1 and the prompt instead of a name.
    void restoresLastInput_data()
    {
        QTest::addColumn<qint64>("storedSchool");
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("index");
        QTest::newRow("known school") << qint64(1002) << QStringLiteral("南湖师范学院") << qint64(1);
        QTest::newRow("school gone") << qint64(9999) << LoginViewController::kSchoolPrompt << qint64(-1);
    }
    void restoresLastInput()
    {
        QFETCH(qint64, storedSchool);
        QFETCH(QString, label);
        QFETCH(qint64, index);
        NSUserDefaultUtil::storeSchoolId(storedSchool, QStringLiteral("2023010101"), QStringLiteral("pw"));
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        QCOMPARE(login->schoolLabel()->text(), label);
        QCOMPARE(login->schoolIndex(), index);
        // Account and password come back in both rows; an unknown school does not discard them.
        QCOMPARE(login->userIdTextField()->text(), QStringLiteral("2023010101"));
        QCOMPARE(login->passwordTextField()->text(), QStringLiteral("pw"));
    }

    void wrongPasswordKeepsInputStored()
    {
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        chooseSchool(ui, QStringLiteral("江城理工大学"));
        ui.typeInto(login->userIdTextField(), QStringLiteral("2023010101"));
        ui.typeInto(login->passwordTextField(), QStringLiteral("wrong"));
        ui.tapText(QStringLiteral("登录"));
        QVERIFY(ui.waitForText(QStringLiteral("用户名或密码错误")));
        // The input is stored once the checks on the device have passed, whatever the server
        // answers. The refused password is therefore kept for the next start, while no session
        // token is.
        QCOMPARE(NSUserDefaultUtil::getSchoolId(), 1001);
        QCOMPARE(NSUserDefaultUtil::getUserName(), QStringLiteral("2023010101"));
        QCOMPARE(NSUserDefaultUtil::getPassword(), QStringLiteral("wrong"));
        QVERIFY(NSUserDefaultUtil::getOSKToken().isEmpty());
        QVERIFY(m_win.top<LoginViewController>());
    }

    // A student whose account has no bound device: "取消" sends nothing; "确定" binds this
    // device once and logs in again, and the tab bar follows.
    void studentBindsDeviceAndLogsIn()
    {
        // No e-mail and no device: the log-in is refused as unbound, and the screen turns that
        // into the question.
        m_srv.flows->setBinding(ShellTestServer::kStudent, std::nullopt, std::nullopt);
        // Set beforehand so that the check near the end proves that a successful log-in clears it.
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(true);
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        chooseSchool(ui, QStringLiteral("江城理工大学"));
        ui.typeInto(login->userIdTextField(), QStringLiteral("2023010101"));
        ui.typeInto(login->passwordTextField(), QStringLiteral("123456"));
        ui.screenshot("login_filled");
        ui.tapText(QStringLiteral("登录"));
        QVERIFY(ShellTestWindow::closeAlert(ui, LoginViewController::kBindDeviceQuestion, QStringLiteral("取消")));
        QCOMPARE(m_srv.server.requestCount(kBindDevice), 0);
        // "取消" neither binds nor logs in again, so the first attempt remains the only one.
        QCOMPARE(m_srv.server.requestCount(kLoginCall), 1);

        ui.tapText(QStringLiteral("登录"));
        QVERIFY(ui.waitForText(LoginViewController::kBindDeviceQuestion));
        // Clicked as the window system delivers a click, so that the button takes the focus as
        // it does under a finger.
        QAbstractButton* ok = ui.findButton(QStringLiteral("确定"));
        QVERIFY(ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        // Behind the toast the fields stand as the user left them: the closed question hands the
        // focus to no field, so the account number is not selected.
        QVERIFY(ui.waitForText(QStringLiteral("登录验证成功")));
        for (UITextField* field : {login->userIdTextField(), login->passwordTextField()}) {
            QVERIFY(!field->hasFocus());
            QVERIFY(!field->hasSelectedText());
        }
        ui.screenshot("login_bound_toast");
        // The top controller is a page inside the tab bar, so the tab bar is reached through it.
        // top() is null while there is no matching controller, which is why it is tested first.
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<UIViewController>() &&
                                                     qobject_cast<MainTabBarViewController*>(
                                                         m_win.top<UIViewController>()->tabBarController()); },
                                     10000));
        QCOMPARE(m_srv.server.requestCount(kBindDevice), 1);
        // Three in all: the attempt that was cancelled, the attempt that raised the question
        // again, and the one the screen sends by itself after the binding.
        QCOMPARE(m_srv.server.requestCount(kLoginCall), 3);
        // The body has to name the student, since the binding is made for the user id in it.
        const auto bind = m_srv.server.lastRequest(kBindDevice);
        QCOMPARE(bind->params.value("deviceInfo").toObject().value("userId").toInteger(), ShellTestServer::kStudent);
        QVERIFY(!NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        QVERIFY(ui.waitForText(QStringLiteral("校园服务")));
        ui.screenshot("home_student");
    }

    // The binding refused after the log-in's overlay has gone (taken away meanwhile): the
    // failure still shows its text, on an overlay of its own, and the log-in screen stays.
    void aBindFailureShowsAfterTheOverlayWent()
    {
        m_srv.flows->setBinding(ShellTestServer::kStudent, std::nullopt, std::nullopt);
        // The server holds the reply back until the gate is opened. This gives the test a point
        // between request and answer at which it can remove the overlay. The handler and the test
        // share ownership of the gate.
        const auto held = std::make_shared<DevReplyGate>();
        // The binding fails for this case only: the later cases bind students' devices.
        const DevServer::Handler binding = m_srv.server.handler(kBindDevice);
        // Runs on each way out, also when a QVERIFY returns early. If no handler was set before,
        // the one of this test is removed instead of an empty one being stored.
        const auto restore = qScopeGuard([this, binding] {
            if (binding) m_srv.server.setHandler(kBindDevice, binding);
            else m_srv.server.removeHandler(kBindDevice);
        });
        m_srv.server.setHandler(kBindDevice, [held](const DevRequest&) {
            DevReply reply = DevReply::failure(500, QStringLiteral("设备绑定失败"));
            reply.gate = held;
            return reply;
        });
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        chooseSchool(ui, QStringLiteral("江城理工大学"));
        ui.typeInto(login->userIdTextField(), QStringLiteral("2023010101"));
        ui.typeInto(login->passwordTextField(), QStringLiteral("123456"));
        ui.tapText(QStringLiteral("登录"));
        QVERIFY(ShellTestWindow::closeAlert(ui, LoginViewController::kBindDeviceQuestion, QStringLiteral("确定")));
        // The request must have reached the server before the overlay goes; otherwise the failure
        // would not meet a screen that has lost its overlay in mid-request.
        QVERIFY(TestSupport::waitFor([this] { return m_srv.server.requestCount(kBindDevice) == 1; }));
        ProgressHUD::hideHUDForView(login->view(), false);
        // Only when the overlay is really gone is the gate opened, so a text seen afterwards must
        // be on a new one.
        QVERIFY(TestSupport::waitFor([login] { return !ProgressHUD::HUDForView(login->view()); }));
        held->open();
        QVERIFY(ui.waitForText(QStringLiteral("设备绑定失败")));
        QVERIFY(m_win.top<LoginViewController>());
    }

    // Every demo account logs in through the login screen; its home page shows the tiles of its
    // role in the server's order and no other, and its first tile opens that tile's screen.
    void everyRoleSeesItsOwnTiles_data()
    {
        // `tiles` lists what the test reads from the home page, in order: the menuSign of a tile
        // that opens a screen, or the menuName of a tile that groups others. `firstScreen` is the
        // class that the first of them opens.
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("student");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("firstScreen");
        const auto codes = [](const char* list) { return QString::fromUtf8(list).split(QLatin1Char(' ')); };
        QTest::newRow("student") << "2023010101" << true << codes("20 23 24 28 30 32 34 48 10 21 46 90")
                                 << "StdCourseSignMainController";
        // The first tile here is a group, so it is listed by name and opens the common menu screen
        // instead of a screen of its own.
        QTest::newRow("new student") << "2026010001" << true << codes("迎新服务 10 21 46") << "CommonMenuController";
        QTest::newRow("teacher") << "T0001" << false << codes("19 24 27 29 31 49 51 10 21 90") << "TchTodaySummaryController";
        QTest::newRow("counselor") << "C0001" << false << codes("18 24 29 31 50 51 10 21")
                                   << "CounselorTodayCourseSignStatisticController";
        QTest::newRow("academy leader") << "A0001" << false << codes("17 24 26 44 51 10 21")
                                        << "AcademyCourseSignTodayStatisticController";
        QTest::newRow("school leader") << "S0001" << false << codes("16 24 26 44 51 10 21")
                                       << "SchoolCourseSignTodayStatisticController";
        QTest::newRow("enrollment staff") << "Z0001" << false << codes("44 10 21") << "StaffWelcomNewsMainController";
    }
    void everyRoleSeesItsOwnTiles()
    {
        QFETCH(QString, login);
        QFETCH(bool, student);
        QFETCH(QStringList, tiles);
        QFETCH(QString, firstScreen);
        // 0 means that the login name is not among the demo accounts. The check below then stops
        // the test before a binding is stored for a user that does not exist.
        qint64 userId = 0;
        for (const DemoAccounts::Account& a : DemoAccounts::all())
            if (a.loginName == login) userId = a.userId;
        QVERIFY(userId != 0);
        // Earlier tests may have bound a device to this account. Without the reset the question
        // would not appear and a student's row would wait for it in vain.
        m_srv.flows->setBinding(userId, std::nullopt, std::nullopt);
        ScreenDriver ui;
        LoginViewController* screen = showLogin(ui);
        chooseSchool(ui, QStringLiteral("江城理工大学"));
        ui.typeInto(screen->userIdTextField(), login);
        ui.typeInto(screen->passwordTextField(), QStringLiteral("123456"));
        ui.tapText(QStringLiteral("登录"));
        if (student) {
            // A student's first log-in on this device binds it.
            QVERIFY(ui.waitForText(LoginViewController::kBindDeviceQuestion, 10000));
            ui.tapText(QStringLiteral("确定"));
        }
        HomeViewController* home = nullptr;
        // The home page exists before its menu has loaded, so being on top is not enough. Data
        // attached to the first tile shows that the server's menu has been laid out.
        QVERIFY(TestSupport::waitFor([&] {
            home = m_win.top<HomeViewController>();
            return home && !home->menuViewArray().isEmpty() && home->menuViewArray().first()->extra().isValid();
        }, 10000));
        QStringList shown;
        QList<MenuItemBO> items;
        for (ViewWithObj* tile : home->menuViewArray()) {
            if (!tile->extra().canConvert<MenuItemBO>()) continue;   // blank filler tiles
            const MenuItemBO item = tile->extra().value<MenuItemBO>();
            items << item;
            // A missing isLeaf counts as 0, so such an item is taken for a group and listed by its
            // name.
            shown << (item.isLeaf.value_or(0) != 0 ? item.menuSign.value_or(QString()) : item.menuName.value_or(QString()));
        }
        // Comparing whole lists covers order, absent tiles and surplus ones in one step.
        QCOMPARE(shown, tiles);
        // Each tile shows its name (the grid scrolls: the first row is in view).
        for (int i = 0; i < items.size(); ++i) {
            // The same index is used for `items` and for the page's tiles. That holds because the
            // blank fillers, which were left out of `items`, stand behind the real tiles.
            const QString name = items[i].menuName.value_or(QString());
            QStringList texts;
            for (QLabel* l : home->menuViewArray()[i]->findChildren<QLabel*>())
                texts << l->text();
            QVERIFY2(texts.contains(name), qPrintable(name));
        }
        QVERIFY(ui.hasText(items.first().menuName.value_or(QString())));
        // Spaces in the row name become underscores: "new student" is saved as home_new_student.
        ui.screenshot(QStringLiteral("home_") + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));

        QVERIFY(ui.tap(home->menuViewArray().first()));
        QVERIFY(TestSupport::waitFor([&] {
            auto* top = m_win.top<UIViewController>();
            // The class is compared by name, so the test needs no header for each role's screen.
            // Leaving out `home` makes the wait last until the tap has opened something.
            return top && top != home && QString::fromLatin1(top->metaObject()->className()) == firstScreen;
        }));
        QCOMPARE(NSUserDefaultUtil::getUserId(), userId);
        // Only students have gained a binding by logging in; for the other roles the record is
        // still empty.
        QCOMPARE(m_srv.flows->boundDevice(userId).has_value(), student);
    }

    // The rows fix the limits of the check: the domain needs a dot, dots may not follow each
    // other, a label may not begin or end with a hyphen, and blanks around the address are not
    // trimmed. Letters outside ASCII are accepted.
    void findPasswordAddressCheck_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("dots plus hyphen") << QStringLiteral("li.ming+sa@mail.jc-lg.edu.cn") << true;
        QTest::newRow("domain without dot") << QStringLiteral("liming@localhost") << false;
        QTest::newRow("two dots in a row") << QStringLiteral("li..ming@jc.edu.cn") << false;
        QTest::newRow("label starts with hyphen") << QStringLiteral("liming@-jc.edu.cn") << false;
        QTest::newRow("label ends with hyphen") << QStringLiteral("liming@jc-.edu.cn") << false;
        QTest::newRow("blank before") << QStringLiteral(" liming@jc.edu.cn") << false;
        QTest::newRow("blank after") << QStringLiteral("liming@jc.edu.cn ") << false;
        QTest::newRow("chinese word characters") << QStringLiteral("李明@江城.中国") << true;
        QTest::newRow("no at sign") << QStringLiteral("liming.jc.edu.cn") << false;
    }
    void findPasswordAddressCheck()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        QCOMPARE(FindPasswordController::isValidEmail(address), valid);
    }

    void findPasswordScreen()
    {
        ScreenDriver ui;
        LoginViewController* login = showLogin(ui);
        ui.tap(login->forgetPasswordButton());
        QVERIFY(ui.waitForText(QStringLiteral("忘记密码")));
        auto* find = m_win.top<FindPasswordController>();
        QVERIFY(find);
        ui.tapText(QStringLiteral("找回"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("请输入邮箱")));
        ui.typeInto(find->editTextField(), QStringLiteral("liming@localhost"));
        ui.tapText(QStringLiteral("找回"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("输入邮箱格式错误")));
        // Both refusals come from the device, so no reset request has gone out yet.
        QCOMPARE(m_srv.server.requestCount(kReset), 0);
        // Emptied first so that the field holds the new address alone, not the refused one with
        // more text behind it.
        find->editTextField()->clear();
        ui.typeInto(find->editTextField(), QStringLiteral("xiaoming@example.edu.cn"));
        ui.tapText(QStringLiteral("找回"));
        QVERIFY(ui.waitForText(QStringLiteral("找回成功,请前往邮箱查看")));
        ui.screenshot("find_password_sent");
        QCOMPARE(m_srv.server.requestCount(kReset), 1);
        // The message has to disappear before the next check, which shows that its end does not
        // close the screen.
        QVERIFY(ui.waitForTextGone(QStringLiteral("找回成功,请前往邮箱查看"), 5000));
        QCOMPARE(find->editTextField()->text(), QStringLiteral("xiaoming@example.edu.cn"));   // the screen stays
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<LoginViewController>() != nullptr; }));
    }

    // The launch decision of the first screen.
    void launchDecision_data()
    {
        // `buffer` tells whether the launch screen follows instead of the log-in screen, and
        // `checks` how often the server is asked about the token. The flag and a token that is too
        // short are decided on the device, hence 0; a failed check costs one request and leads to
        // log-in.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("buffer");
        QTest::addColumn<int>("checks");
        QTest::newRow("flag set") << "flag" << false << 0;
        QTest::newRow("token valid") << "valid" << true << 1;
        QTest::newRow("token too short") << "short" << false << 0;
        QTest::newRow("check failed") << "failed" << false << 1;
    }
    void launchDecision()
    {
        QFETCH(QString, state);
        QFETCH(bool, buffer);
        QFETCH(int, checks);
        m_srv.server.clearRequests();
        // Stored in each row, also as false, because clearStore() leaves the flag of an earlier
        // test in place.
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(state == "flag");
        // Each row starts with a valid session. The "flag" row therefore shows that the flag wins
        // over a good token, and the "short" row replaces the token right below.
        m_srv.openSessionFor(ShellTestServer::kStudent);
        if (state == "short") {
            NSUserDefaultUtil::storeOSKToken(QStringLiteral("abc"));
        }
        if (state == "failed") {
            m_srv.server.setHandler(kCheckToken, [](const DevRequest&) { return DevReply::failure(500, "busy"); });
        } else {
            // Answers with the user of the session, so that the reply fits the stored user id and
            // the token passes.
            m_srv.server.setHandler(kCheckToken, [](const DevRequest& r) {
                return DevReply::success(QJsonObject{{"userId", r.userId}});
            });
        }
        ScreenDriver ui = m_win.show(new ViewController(), false);
        // The result is kept and checked only after the handler has been removed. A QVERIFY here
        // could return first and leave the handler to the following tests.
        const bool shown = TestSupport::waitFor([this] {
            return m_win.top<LoginViewController>() || m_win.top<BufferViewController>();
        });
        m_srv.server.removeHandler(kCheckToken);
        QVERIFY(shown);
        QCOMPARE(m_win.top<BufferViewController>() != nullptr, buffer);
        QCOMPARE(m_srv.server.requestCount(kCheckToken), checks);
    }

    // The launch screen pushes the tab bar once, not before 3 seconds.
    void bufferShowsTabBarOnceAfterThreeSeconds()
    {
        m_srv.openSessionFor(ShellTestServer::kStudent);
        QElapsedTimer clock;
        // Started before the controller is created, so the measured time cannot come out shorter
        // than the screen's own wait.
        clock.start();
        auto* buffer = new BufferViewController();
        ScreenDriver ui = m_win.show(buffer);
        QVERIFY(TestSupport::waitFor([buffer] { return buffer->loadFromLocalSuccess(); }, 3000));
        // The local data may be ready long before the minimum time. Until that time has passed the
        // tab bar must not be shown; on a slow machine it may already be there, which is fine once
        // the time is up.
        QVERIFY(buffer->mainControllersShown() == 0 || clock.elapsed() >= BufferViewController::kMinimumWaitMs);
        QVERIFY(TestSupport::waitFor([buffer] { return buffer->mainControllersShown() == 1; }, 6000));
        QVERIFY(clock.elapsed() >= BufferViewController::kMinimumWaitMs);
        // A late report changes nothing.
        buffer->onSuccess();
        // Leaves time for a second push, so that the count below would notice one.
        ScreenDriver::wait(200);
        QCOMPARE(buffer->mainControllersShown(), 1);
        // The launch screen itself and the tab bar pushed on top of it.
        QCOMPARE(buffer->navigationController()->viewControllers().size(), 2);
    }

    // Calls onFail() directly, as the data loading would. The user confirms the alert and lands on
    // the log-in screen.
    void bufferFailureLeadsToLogin()
    {
        auto* buffer = new BufferViewController();
        ScreenDriver ui = m_win.show(buffer);
        buffer->onFail(-1, QStringLiteral("数据异常，请重新登录"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("数据异常，请重新登录")));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<LoginViewController>() != nullptr; }));
        // The flag keeps the next launch on the log-in screen too, as the "flag set" row of
        // launchDecision() shows.
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
    }

    // The checks run from top to bottom, and each row passes those before its own. The last row
    // satisfies the device's checks and is refused by the server, as "x" is not the password.
    void changePasswordChecks_data()
    {
        QTest::addColumn<QString>("oldPwd");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("message");
        QTest::newRow("old empty") << "" << "a" << "a" << "请输入旧密码";
        QTest::newRow("new empty") << "x" << "" << "a" << "请输入新密码";
        QTest::newRow("repeat empty") << "x" << "a" << "" << "请重复新密码";
        QTest::newRow("differ") << "x" << "abc" << "abd" << "新密码输入不一致";
        QTest::newRow("wrong old password") << "x" << "abc" << "abc" << "原密码错误";
    }
    void changePasswordChecks()
    {
        QFETCH(QString, oldPwd);
        QFETCH(QString, newPwd);
        QFETCH(QString, repeat);
        QFETCH(QString, message);
        m_srv.openSessionFor(ShellTestServer::kStudent);
        // No log-in has run in this test, so the user id that a log-in would set is put in place
        // by hand, next to the session.
        WholeUserInfoService::getInstance().setCurUserId(ShellTestServer::kStudent);
        m_srv.server.clearRequests();
        auto* screen = new ChangePasswordController();
        ScreenDriver ui = m_win.show(screen);
        ui.typeInto(screen->oldPwdTextField(), oldPwd);
        ui.typeInto(screen->pwdTextField(), newPwd);
        ui.typeInto(screen->confirmPwdTextField(), repeat);
        ui.tapText(QStringLiteral("确认修改"));
        const bool fromServer = message == "原密码错误";   // a toast; the device's checks are alerts
        QVERIFY(fromServer ? ui.waitForText(message) : ShellTestWindow::closeAlert(ui, message));
        // Just the row that gets past the device's checks may cost a request.
        QCOMPARE(m_srv.server.requestCount(kUpdatePassword), fromServer ? 1 : 0);
        QVERIFY(m_win.top<ChangePasswordController>());
    }

    void changePasswordEndsSession()
    {
        m_srv.openSessionFor(ShellTestServer::kTeacher);
        WholeUserInfoService::getInstance().setCurUserId(ShellTestServer::kTeacher);
        // Cleared first, so that the check below proves that changing the password sets it.
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
        auto* screen = new ChangePasswordController();
        ScreenDriver ui = m_win.show(screen);
        ui.screenshot("change_password");
        ui.typeInto(screen->oldPwdTextField(), QStringLiteral("123456"));
        ui.typeInto(screen->pwdTextField(), QStringLiteral("654321"));
        ui.typeInto(screen->confirmPwdTextField(), QStringLiteral("654321"));
        ui.tapText(QStringLiteral("确认修改"));
        QVERIFY(ui.waitForText(QStringLiteral("修改密码成功，请重新登录")));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<LoginViewController>() != nullptr; }));
        QCOMPARE(m_srv.server.user(ShellTestServer::kTeacher)->password, QStringLiteral("654321"));
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        // The server outlives this test, so the teacher gets back the password with which other
        // tests log in.
        m_srv.server.setPassword(ShellTestServer::kTeacher, QStringLiteral("123456"));
    }
};

SA_TEST_MAIN(TstLoginScreens)
#include "tst_login_screens.moc"
