// What the account screens look like when reached as a user reaches them, from the login screen
// through the tab bar to the settings: row separators, white bar buttons on the green bar, clear
// buttons only while a field is edited, the tinted cursor and the selected tab's picture.
// Screenshots of every step land in SCREENSHOT_DIR.
#include "ShellTestServer.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "foundation/store/CommonCacheService.h"
#include "home/MainTabBarViewController.h"
#include "home/MeViewController.h"
#include "session/service/BindInfoService.h"
#include "login/DeviceInfoUtil.h"
#include "login/ui/ChangePasswordController.h"
#include "login/ui/ConfirmPasswordController.h"
#include "login/ui/FindPasswordController.h"
#include "login/ui/LoginViewController.h"
#include "login/ui/SecurityController.h"
#include "platform/store/DiskCache.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

#include <QStyleHints>

namespace {
const QColor kTheme("#00bb9c");
const QColor kSeparator("#e9e9e9");

bool near(const QColor& a, const QColor& b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) < tolerance && qAbs(a.green() - b.green()) < tolerance &&
           qAbs(a.blue() - b.blue()) < tolerance;
}

int pixelsNear(const QImage& shot, const QColor& colour, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            n += near(shot.pixelColor(x, y), colour, tolerance);
    return n;
}

// Every row of the table that is wholly in view shows its separator: the line under it, as drawn.
QString missingSeparators(UITableView* table, const QColor& colour)
{
    const QImage shot = table->grab().toImage();
    QStringList missing;
    for (UITableViewCell* cell : table->visibleCells()) {
        const QRect g = cell->geometry();
        if (g.top() < 0 || g.bottom() >= table->height())
            continue;
        if (shot.pixelColor(table->width() / 2, g.bottom()) != colour) {
            const auto ip = table->indexPathForCell(cell);
            missing << QStringLiteral("%1-%2").arg(ip->section).arg(ip->row);
        }
    }
    return missing.join(' ');
}

// A bar button drawn in `colour` on the green bar, with nothing in the default blue.
QString barButtonLooks(ScreenDriver& ui, const QString& title, const QColor& colour)
{
    QAbstractButton* b = ui.findButton(title);
    if (!b) return QStringLiteral("no button ") + title;
    const QImage shot = ui.root()->grab(QRect(b->mapTo(ui.root(), QPoint()), b->size())).toImage();
    if (pixelsNear(shot, colour) < 10) return title + QStringLiteral(" not in ") + colour.name();
    if (pixelsNear(shot, QColor(0, 122, 255)) > 0) return title + QStringLiteral(" still blue");
    if (pixelsNear(shot, kTheme, 20) < shot.width() * shot.height() / 2) return title + QStringLiteral(" not on the green bar");
    return {};
}

bool clearButtonShown(UITextField* field)
{
    QWidget* button = field->visibleClearButton();
    if (!button) return false;
    // The grey circle must be on screen, not covered.
    const QImage shot = button->grab().toImage();
    const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2 + 6);
    return centre.red() < 220 && centre.red() > 140;
}

void tapTab(ScreenDriver& ui, UITabBarController* tabs, int index)
{
    UITabBar* bar = tabs->tabBar();
    ui.tapAt(bar->mapTo(ui.root(), bar->tabRect(index).center()));
}

QColor tabIconColour(UITabBarController* tabs, int index)
{
    UITabBar* bar = tabs->tabBar();
    const QImage shot = bar->grab().toImage();
    const QRect icon(bar->tabRect(index).center().x() - 12, 6, 25, 25);
    // The picture's strokes: the pixels that are not the bar's background.
    QMap<QRgb, int> counts;
    for (int y = icon.top(); y <= icon.bottom(); ++y)
        for (int x = icon.left(); x <= icon.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (!near(c, bar->barTintColor(), 6)) ++counts[c.rgb()];
        }
    QRgb best = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) { most = it.value(); best = it.key(); }
    return QColor(best);
}
} // namespace

class TstScreenLooks : public QObject {
    Q_OBJECT
private:
    ShellTestServer m_srv;
    ShellTestWindow m_win;

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        QGuiApplication::styleHints()->setCursorFlashTime(0);   // a steady cursor to read
        DeviceInfoUtil::storeDeviceIdIntoChainKey(QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301"));
        QVERIFY(m_srv.start());
    }
    void init()
    {
        NSUserDefaultUtil::removeOSKToken();
        DiskCache::globalCache().removeAllObjects();
        CommonCacheService::getInstance().clearCache();
        BindInfoService::getInstance().changeEmail(QString());
    }
    void cleanup() { m_win.close(); }

    // The login screen with remembered input, its school list and the recovery screen.
    void loginScreens()
    {
        NSUserDefaultUtil::storeSchoolId(1001, QStringLiteral("T0001"), QStringLiteral("123456"));
        ScreenDriver ui = m_win.show(new LoginViewController());
        auto* login = m_win.top<LoginViewController>();
        QVERIFY(TestSupport::waitFor([login] { return login->userIdTextField()->text() == QStringLiteral("T0001"); }));
        UITextField* account = login->userIdTextField();
        UITextField* password = login->passwordTextField();
        // Remembered texts show no clear button until a field is edited.
        QVERIFY(!clearButtonShown(account));
        QVERIFY(!clearButtonShown(password));
        ui.screenshot("looks_login");
        ui.typeInto(account, QStringLiteral("1"));
        QVERIFY(clearButtonShown(account));
        QVERIFY(!clearButtonShown(password));
        // The cursor in the theme colour, right after the text, and no other cursor (Qt's own
        // would be black on the white row).
        const QRect cursor = account->caretRect();
        const QImage row = account->parentWidget()->grab(account->geometry()).toImage();
        QCOMPARE(row.pixelColor(cursor.center()).name(), kTheme.name());
        QCOMPARE(pixelsNear(row, Qt::black, 60), 0);
        ui.screenshot("looks_login_editing");
        ui.typeInto(password, QStringLiteral("x"));
        QVERIFY(!clearButtonShown(account));
        QVERIFY(clearButtonShown(password));
        ui.tap(login->view(), QPoint(187, 600));   // a tap on the screen ends editing
        QVERIFY(!clearButtonShown(password));
        password->setText(QStringLiteral("123456"));
        account->setText(QStringLiteral("T0001"));

        // The school list: a separator under every school.
        QVERIFY(ui.tap(login->schoolLabel()->parentWidget()));
        QVERIFY(TestSupport::waitFor([login] { return login->isTableViewShow(); }));
        UITableView* schools = login->selectSchoolTableView();
        QVERIFY(schools->visibleCells().size() >= 4);
        ui.screenshot("looks_login_school_list");
        // Rows edge to edge, each with its separator on its last line. (Read from the geometry:
        // grabbed offscreen, this list's cells come out unpainted, a fault of its own.)
        QRect above;
        for (UITableViewCell* cell : schools->visibleCells()) {
            if (!above.isNull()) QCOMPARE(cell->geometry().top(), above.bottom() + 1);
            const auto lines = cell->findChildren<QWidget*>();
            QVERIFY(std::any_of(lines.begin(), lines.end(), [cell](QWidget* w) {
                return w->isVisibleTo(cell) && w->height() == 1 && w->y() == cell->height() - 1;
            }));
            above = cell->geometry();
        }
        QVERIFY(ui.tapText(QStringLiteral("江城理工大学")));
        QVERIFY(TestSupport::waitFor([login] { return !login->isTableViewShow(); }));

        // "忘记密码": white "返回" on the green bar; its field has no clear button at all.
        ui.tap(login->forgetPasswordButton());
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<FindPasswordController>() != nullptr; }));
        auto* find = m_win.top<FindPasswordController>();
        QVERIFY(ui.waitForText(QStringLiteral("忘记密码")));
        ui.typeInto(find->editTextField(), QStringLiteral("a@b.cn"));
        ui.screenshot("looks_find_password");
        QCOMPARE(barButtonLooks(ui, QStringLiteral("返回"), Qt::white), QString());
        QVERIFY(!clearButtonShown(find->editTextField()));
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<LoginViewController>() != nullptr; }));
    }

    // Logged in: the tab bar, the me tab, the settings, the password change and the e-mail
    // binding's "安全验证", as a teacher reaches them.
    void accountScreens()
    {
        NSUserDefaultUtil::storeSchoolId(1001, QStringLiteral("T0001"), QStringLiteral("123456"));
        ScreenDriver ui = m_win.show(new LoginViewController());
        auto* login = m_win.top<LoginViewController>();
        QVERIFY(TestSupport::waitFor([login] { return login->schoolIndex() == 0; }));
        ui.tapText(QStringLiteral("登录"));
        UITabBarController* tabs = nullptr;
        QVERIFY(TestSupport::waitFor([this, &tabs] {
            UIViewController* top = m_win.top<UIViewController>();
            tabs = top ? qobject_cast<MainTabBarViewController*>(top->tabBarController()) : nullptr;
            return tabs != nullptr;
        }, 10000));
        QVERIFY(ui.waitForText(QStringLiteral("校园服务")));
        // The selected tab's picture in the theme colour, the others grey.
        QCOMPARE(tabIconColour(tabs, 0).name(), kTheme.name());
        const QColor grey = tabIconColour(tabs, 3);
        QVERIFY2(qAbs(grey.red() - grey.green()) < 8 && qAbs(grey.green() - grey.blue()) < 8 && grey.red() < 200,
                 qPrintable(grey.name()));

        tapTab(ui, tabs, 3);
        QVERIFY(ui.waitForText(QStringLiteral("常见问题")));
        QCOMPARE(tabIconColour(tabs, 3).name(), kTheme.name());
        QCOMPARE(tabIconColour(tabs, 0).name(), grey.name());
        auto* me = m_win.top<MeViewController>();
        QVERIFY(me);
        ui.screenshot("looks_me_tab");
        QCOMPARE(missingSeparators(me->tableView(), kSeparator), QString());

        ui.tapText(QStringLiteral("设置"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<SecurityController>() != nullptr; }));
        auto* security = m_win.top<SecurityController>();
        QVERIFY(ui.waitForText(QStringLiteral("退出登录")));
        ui.screenshot("looks_settings");
        QCOMPARE(missingSeparators(security->tableView(), kSeparator), QString());
        QCOMPARE(barButtonLooks(ui, QStringLiteral("返回"), Qt::white), QString());

        // The password change: a field's clear button goes when the next field is edited.
        ui.tapText(QStringLiteral("修改密码"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<ChangePasswordController>() != nullptr; }));
        auto* change = m_win.top<ChangePasswordController>();
        ui.typeInto(change->oldPwdTextField(), QStringLiteral("123456"));
        QVERIFY(clearButtonShown(change->oldPwdTextField()));
        ui.typeInto(change->pwdTextField(), QStringLiteral("654"));
        ui.screenshot("looks_change_password");
        QVERIFY(!clearButtonShown(change->oldPwdTextField()));
        QVERIFY(clearButtonShown(change->pwdTextField()));
        // The back button names the screen below.
        QVERIFY(ui.tapText(QStringLiteral("设置")));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<SecurityController>() != nullptr; }));

        // "安全验证", presented on a green bar of its own: a white "取消".
        ui.tapText(QStringLiteral("未绑定"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<ConfirmPasswordController>() != nullptr; }));
        auto* confirm = m_win.top<ConfirmPasswordController>();
        QVERIFY(ui.waitForText(QStringLiteral("安全验证")));
        QVERIFY(!clearButtonShown(confirm->passwordTextField()));
        ui.typeInto(confirm->passwordTextField(), QStringLiteral("123456"));
        QVERIFY(clearButtonShown(confirm->passwordTextField()));
        ui.screenshot("looks_security_check");
        QCOMPARE(barButtonLooks(ui, QStringLiteral("取消"), Qt::white), QString());
        ui.tapText(QStringLiteral("验证身份"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<ChangeEmailController>() != nullptr; }, 8000));
        auto* email = m_win.top<ChangeEmailController>();
        ui.typeInto(email->emailTextField(), QStringLiteral("t@example.edu.cn"));
        QVERIFY(clearButtonShown(email->emailTextField()));
        ui.typeInto(email->confirmTextField(), QStringLiteral("t@"));
        ui.screenshot("looks_bind_email");
        QVERIFY(!clearButtonShown(email->emailTextField()));
        QVERIFY(clearButtonShown(email->confirmTextField()));
        QCOMPARE(barButtonLooks(ui, QStringLiteral("取消"), Qt::white), QString());
        ui.tapText(QStringLiteral("取消"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<SecurityController>() != nullptr; }));
    }
};

SA_TEST_MAIN(TstScreenLooks)
#include "tst_screen_looks.moc"
