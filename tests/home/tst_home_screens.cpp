// The main tab bar, the home page, the me tab and the account security screens, driven as a
// user would against the development server.
#include "login/ui/ShellTestServer.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/ui/ViewsWithObj.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/web/CommonWebController.h"
#include "home/BannerCarouselView.h"
#include "home/HomeViewController.h"
#include "home/MainTabBarViewController.h"
#include "home/MeViewController.h"
#include "session/service/BindInfoService.h"
#include "login/ui/ConfirmPasswordController.h"
#include "login/ui/LoginViewController.h"
#include "login/ui/SecurityController.h"
#include "platform/store/DiskCache.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QPlainTextEdit>

namespace {
// These request paths double as keys: a case passes one to setHandler to script the reply, and to
// lastRequest or requestCount to read what the app has sent.
const QString kBanner = QStringLiteral("velmora-webapp/app/service/sysBannerService/getSysBannerList");
const QString kMenu = QStringLiteral("velmora-webapp/app/service/sysUserService/getSysUserMenuApp");
const QString kFeedback = QStringLiteral("velmora-webapp/app/service/sysUserFeedbackLogService/saveFeedbackLog");
const QString kCheckPassword = QStringLiteral("velmora-webapp/app/service/sysUserService/checkPassword");
const QString kBindEmail = QStringLiteral("velmora-webapp/app/service/sysUserService/bindEmail");
const QString kLogout = QStringLiteral("velmora-webapp/web/logout");

// Builds the reply to the menu request: a root that is no leaf, with the given number of leaves in
// nextLevelList. Names count from 0, so menuRoot(4) ends with 功能3 and menuRoot(2) no longer has
// it, which homeGrid relies on. Cases that call reloadMenuViews directly must first take out the
// inner appMenu object.
QJsonObject menuRoot(int entries)
{
    QJsonArray children;
    for (int i = 0; i < entries; ++i) {
        children.append(QJsonObject{{"menuId", 100 + i}, {"isLeaf", 1}, {"menuName", QStringLiteral("功能%1").arg(i)},
                                    {"menuSign", "999"}});
    }
    return QJsonObject{{"appMenu", QJsonObject{{"menuId", 1}, {"isLeaf", 0}, {"menuName", "root"},
                                               {"nextLevelList", children}}}};
}

} // namespace

// One server and one window serve every case. Qt Test runs initTestCase once, then init and
// cleanup around each case and each data row, so whatever a case changes in the server or in the
// singletons has to be undone or overwritten there or in setUser.
class TstHomeScreens : public QObject {
    Q_OBJECT
private:
    ShellTestServer m_srv;
    // Holds the banner handler found at start, because homeBanners and
    // bannerOfAnotherSchemeLoadsNothing replace it under the same path.
    DevServer::Handler m_demoBanners;
    ShellTestWindow m_win;

    // Puts the session singletons into the state of a logged-in user without going through the
    // login screen. Cases that show a controller call it before building that controller. An empty
    // sex is allowed and reaches the user record as such.
    void setUser(qint64 userId, bool student, std::optional<qint64> sex)
    {
        m_srv.openSessionFor(userId);
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        auto user = std::make_shared<BaseUserInfoBO>();
        user->userId = userId;
        user->userNickName = student ? QStringLiteral("晓明") : QStringLiteral("王老师");
        user->userSex = sex;
        user->userSchoolName = QStringLiteral("江城理工大学");
        s.setCurUserInfo(user);
        // The user type and the student record must agree: type 1 comes with a StudentInfoBO, type
        // 2 with none.
        SysUserInfoBO sys;
        sys.userType = student ? 1 : 2;
        s.setSysUserInfo(sys);
        // Passing nullopt for a teacher matters because the service is a singleton: a student
        // record set by an earlier case would otherwise still be there.
        s.setStudentInfo(student ? std::optional<StudentInfoBO>(StudentInfoBO()) : std::nullopt);
        AppSessionValues::getInstance().setSchoolId(1001);
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        QVERIFY(m_srv.start());
        // The demo's own banners (of its calendar), given back after a case scripts others.
        m_demoBanners = m_srv.server.handler(kBanner);
        // A failed check here makes Qt Test skip the cases, so cleanup can't install an empty
        // handler in place of the saved one.
        QVERIFY(m_demoBanners);
    }
    void init()
    {
        // The caches and the request log outlive a case. Left alone, an earlier case's data could
        // answer for the server, and exact counts such as the 0 and then 1 logout requests in
        // logoutConfirmation would include old requests.
        DiskCache::globalCache().removeAllObjects();
        CommonCacheService::getInstance().clearCache();
        m_srv.server.clearRequests();
    }
    // Runs after a failed case too. A failing QVERIFY returns from the case at once, so handlers
    // have to be given back here and not at the end of the case.
    void cleanup()
    {
        m_win.close();
        // Only the banner handler is put back. The menu and feedback paths are simply cleared,
        // since tabBarOrder and the accepted feedback row get their replies with no handler set by
        // this class.
        m_srv.server.setHandler(kBanner, m_demoBanners);
        m_srv.server.removeHandler(kMenu);
        m_srv.server.removeHandler(kFeedback);
    }

    // The expected numbers follow from the width: the carousel is 9/16 of it, a tile is a third of
    // what two 2-point gaps leave, and its height is 3/4 of its width. For 320 that gives 180, 316
    // / 3 = 105.333 and 79.
    void tileGeometry_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("carousel");
        QTest::addColumn<double>("tileW");
        QTest::addColumn<double>("tileH");
        QTest::newRow("320 points") << 320.0 << 180.0 << 105.333 << 79.0;
        QTest::newRow("375 points") << 375.0 << 210.9375 << 123.667 << 92.75;
    }
    void tileGeometry()
    {
        QFETCH(double, width);
        QFETCH(double, carousel);
        QFETCH(double, tileW);
        QFETCH(double, tileH);
        const HomeTileLayout l = HomeTileLayout::make(width, width, 4);
        QCOMPARE(l.carouselHeight, carousel);
        // The table holds thirds rounded to three places, so tile sizes are compared with a
        // tolerance. The rounding error of about 0.00033 doubles in the check of the third column
        // below and still stays under 0.001.
        QVERIFY(qAbs(l.tileWidth - tileW) < 0.001);
        QVERIFY(qAbs(l.tileHeight - tileH) < 0.001);
        // Four tiles at three a row need a second row.
        QCOMPARE(l.rows, 2);
        QCOMPARE(l.tileRect(0).top(), carousel + 30);   // 210 on a 320-point screen
        QCOMPARE(l.tileRect(0).left(), 0.0);
        // Tile 2 is the last of the first row, so two tiles and two gaps lie to its left: about
        // 214.67 for a width of 320.
        QVERIFY(qAbs(l.tileRect(2).left() - 2 * (tileW + 2)) < 0.001);
        // Tile 3 starts the second row, one tile and one gap further down: 180 + 30 + 79 + 2 = 291
        // for a width of 320.
        QVERIFY(qAbs(l.tileRect(3).top() - (carousel + 30 + tileH + 2)) < 0.001);
        // Gaps count only between rows, with none after the last: 210 + 158 + 2 = 370 for a width
        // of 320.
        QVERIFY(qAbs(l.contentHeight - (carousel + 30 + 2 * tileH + 2)) < 0.001);
        // With no entries the height ends at the caption band. A formula that takes one gap fewer
        // than there are rows must not go below it, to 208 instead of 210.
        QCOMPARE(HomeTileLayout::make(width, width, 0).contentHeight, carousel + 30);
    }

    // Four entries give two rows with two blank tiles; the same menu again leaves the grid as
    // it is; a shorter menu leaves no old tile behind.
    void homeGrid()
    {
        setUser(ShellTestServer::kStudent, true, 1);
        // The reply is scripted before the controller exists, so that its first menu request
        // already gets the four entries.
        m_srv.server.setHandler(kMenu, [](const DevRequest&) { return DevReply::success(menuRoot(4)); });
        auto* home = new HomeViewController();
        ScreenDriver ui = m_win.show(home);
        // The last row is filled up to three, so four entries make six views. Views 4 and 5 are
        // the fillers, told apart by an extra() that holds no valid value.
        QVERIFY(TestSupport::waitFor([home] { return home->menuViewArray().size() == 6; }));
        QVERIFY(ui.hasText(QStringLiteral("功能3")));
        QVERIFY(!home->menuViewArray().at(4)->extra().isValid());
        QVERIFY(!home->menuViewArray().at(5)->extra().isValid());
        // The list holds pointers, so comparing it after the reload checks that the very same
        // views are still in place, not merely equal ones. The menu passed in is parsed afresh, so
        // it matches the shown one by content only.
        const QList<ViewWithObj*> before = home->menuViewArray();
        home->reloadMenuViews(MenuItemBO::fromJsonObject(menuRoot(4).value("appMenu").toObject()));
        QCOMPARE(home->menuViewArray(), before);
        // Two entries and one filler make a single row of three.
        home->reloadMenuViews(MenuItemBO::fromJsonObject(menuRoot(2).value("appMenu").toObject()));
        QCOMPARE(home->menuViewArray().size(), 3);
        QVERIFY(TestSupport::waitFor([&ui] { return !ui.hasText(QStringLiteral("功能3")); }));
        // No menu at all is not the same as a shorter one: the grid keeps its three views.
        home->reloadMenuViews(std::nullopt);
        QCOMPARE(home->menuViewArray().size(), 3);
    }

    // The banners of the server in the carousel; a tap opens the tapped banner's page
    // without the tab bar; an empty list changes nothing.
    void homeBanners()
    {
        setUser(ShellTestServer::kStudent, true, 1);
        const QString base = m_srv.server.baseUrl();
        // The base address is captured by value because the handler stays in the server until
        // cleanup, after this function's locals are gone.
        m_srv.server.setHandler(kBanner, [base](const DevRequest&) {
            QJsonArray list;
            // The order here must match pageTitles below, since both are read by the carousel's
            // index.
            for (const char* name : {"welcome-2026", "sports-meeting", "library-week"}) {
                list.append(QJsonObject{{"bannerUrl", base + "static/news/" + name + ".html"},
                                        {"imgUrl", base + "static/banner/" + name + ".jpg"}});
            }
            return DevReply::success(QJsonObject{{"sysBannerList", list}});
        });
        auto* tabs = new MainTabBarViewController();
        ScreenDriver ui = m_win.show(tabs, false);
        auto* nav = qobject_cast<UINavigationController*>(tabs->viewControllers().at(0));
        auto* home = qobject_cast<HomeViewController*>(nav->viewControllers().at(0));
        QVERIFY(TestSupport::waitFor([home] { return home->bannerArray().size() == 3; }));
        BannerCarouselView* carousel = home->bannerView();
        QCOMPARE(carousel->pageCount(), 3);
        QVERIFY(carousel->isAutoScrolling());
        QCOMPARE(carousel->autoScrollInterval(), 2000);
        // The width of 750 serves as the sign that the server's picture has arrived.
        QVERIFY(TestSupport::waitFor([carousel] { return carousel->imageAt(0).width() == 750; }));
        // One step takes 2000, so the limit of 3000 leaves room for the first automatic move from
        // page 0 to page 1.
        QVERIFY(TestSupport::waitFor([carousel] { return carousel->currentIndex() == 1; }, 3000));
        ui.screenshot("home_banners");
        // An empty list is ignored, so the three banners stay.
        home->reloadBannerView(QList<SysBannerBO>());
        QCOMPARE(home->bannerArray().size(), 3);

        // Read just before the tap, because the carousel keeps moving by itself. With index 1 the
        // page must be sports-meeting.html and its title the second in pageTitles.
        const int index = carousel->currentIndex();
        ui.tap(carousel);
        QVERIFY(TestSupport::waitFor([nav] { return nav->viewControllers().size() == 2; }));
        auto* web = qobject_cast<CommonWebController*>(nav->topViewController());
        QVERIFY(web);
        QCOMPARE(web->loadUrl(), home->bannerArray().at(index).bannerUrl.value());
        QVERIFY(tabs->isTabBarHidden());
        // The page itself opens (in a process that runs as root, too) and names the screen.
        const QStringList pageTitles{QStringLiteral("欢迎2026级新同学"), QStringLiteral("第三十届校运动会"),
                                     QStringLiteral("图书馆读书周")};
        // Loading a real page in the web view can be slow, hence a limit far above those of the
        // other waits.
        QVERIFY2(TestSupport::waitFor([web, &pageTitles, index] { return web->title() == pageTitles.at(index); }, 30000),
                 qPrintable(web->title()));
        ui.screenshot("home_banner_page");
        // The tab bar was hidden for the pushed page only, and has to come back once that page is
        // popped.
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([tabs] { return !tabs->isTabBarHidden(); }));
    }

    // A banner naming anything but an http(s) page opens the page screen in its failed state:
    // nothing is loaded.
    void bannerOfAnotherSchemeLoadsNothing()
    {
        setUser(ShellTestServer::kStudent, true, 1);
        const QString base = m_srv.server.baseUrl();
        m_srv.server.setHandler(kBanner, [base](const DevRequest&) {
            return DevReply::success(QJsonObject{
                {"sysBannerList", QJsonArray{QJsonObject{{"bannerUrl", "file:///etc/hostname"},
                                                         {"imgUrl", base + "static/banner/welcome-2026.jpg"}}}}});
        });
        auto* tabs = new MainTabBarViewController();
        ScreenDriver ui = m_win.show(tabs, false);
        auto* nav = qobject_cast<UINavigationController*>(tabs->viewControllers().at(0));
        auto* home = qobject_cast<HomeViewController*>(nav->viewControllers().at(0));
        // The home page takes the entry into its list like any other; it is the page screen that
        // turns the address down.
        QVERIFY(TestSupport::waitFor([home] { return home->bannerArray().size() == 1; }));
        ui.tap(home->bannerView());
        QVERIFY(TestSupport::waitFor([nav] { return nav->viewControllers().size() == 2; }));
        auto* web = qobject_cast<CommonWebController*>(nav->topViewController());
        QVERIFY(web);
        QCOMPARE(web->title(), QStringLiteral("加载异常"));
        // The failed title is there at once, so it is checked again after a pause: a load that had
        // started anyway would have had time to change the title or the web view's address.
        ui.wait(500);
        QCOMPARE(web->title(), QStringLiteral("加载异常"));
        QVERIFY(web->webView()->url().isEmpty() || web->webView()->url() == QUrl(QStringLiteral("about:blank")));
    }

    void carouselLoopsAndSingleStandsStill()
    {
        // Works on the bare view, without server or window. The three strings are no real
        // addresses; only their number matters here.
        BannerCarouselView carousel;
        carousel.resize(320, 180);
        carousel.setImageURLStringsGroup({"a", "b", "c"});
        QCOMPARE(carousel.pageDotRects().size(), 3);
        // The dots end 10 points from the right and bottom edges. QRect::right() and bottom() give
        // the last pixel inside the rectangle, hence the further 1: 309 and 169.
        QCOMPARE(carousel.pageDotRects().last().right(), 320 - 10 - 1);
        QCOMPARE(carousel.pageDotRects().last().bottom(), 180 - 10 - 1);
        // Three steps through three pages go 0, 1, 2 and back to 0. A step backwards from 0 then
        // wraps to 2.
        carousel.scrollToNext();
        carousel.scrollToNext();
        carousel.scrollToNext();
        QCOMPARE(carousel.currentIndex(), 0);
        carousel.scrollToPrevious();
        QCOMPARE(carousel.currentIndex(), 2);
        // The carousel stands at index 2 when the list shrinks to one image, so the index has to
        // come back into range. With a single page, a step to the next one ends on 0 again.
        carousel.setImageURLStringsGroup({"only"});
        QVERIFY(!carousel.showsPageDots());
        QVERIFY(!carousel.isAutoScrolling());
        carousel.scrollToNext();
        QCOMPARE(carousel.currentIndex(), 0);
    }

    void tabBarOrder()
    {
        setUser(ShellTestServer::kTeacher, false, 2);
        auto* tabs = new MainTabBarViewController();
        ScreenDriver ui = m_win.show(tabs, false);
        QStringList titles;
        for (UIViewController* vc : tabs->viewControllers()) titles << vc->tabBarItem()->title();
        QCOMPARE(titles, QStringList({"主页", "消息", "通讯录", "我"}));
        QCOMPARE(tabs->selectedIndex(), 0);
        // The tab controller makes itself known in the session values. The cast is needed because
        // QCOMPARE wants both sides to be of one type.
        QCOMPARE(AppSessionValues::getInstance().mainController(), static_cast<QObject*>(tabs));
        QCOMPARE(tabs->messagesBadge(), QString());
        // The picture shows the page as the teacher sees it: the menu's tiles, not the bare band.
        auto* home = qobject_cast<HomeViewController*>(
            qobject_cast<UINavigationController*>(tabs->viewControllers().first())->viewControllers().first());
        QVERIFY(home);
        QVERIFY(TestSupport::waitFor([&ui] { return ui.hasText(QStringLiteral("校园服务")); }));
        QVERIFY(TestSupport::waitFor([home] { return home->menuItemBO().has_value() && !home->menuViewArray().isEmpty(); }));
        // The first row of tiles, as the menu names them (further rows may lie below the fold),
        const QList<MenuItemBO> entries = home->menuItemBO()->nextLevelList.value_or(QList<MenuItemBO>());
        // Guards the loop below: mid(0, 3) on a shorter list would quietly check fewer tiles.
        QVERIFY(entries.size() >= 3);
        for (const MenuItemBO& entry : entries.mid(0, 3))
            QVERIFY2(ui.waitForText(entry.menuName.value_or(QString())), qPrintable(entry.menuName.value_or(QString())));
        // every tile's picture and the banner's, loaded from the server.
        const QImage placeholder = UIImage::imageNamed(QStringLiteral("PlaceHolder")).toImage();
        // Compares pixels with the placeholder, so a tile passes only once another picture has
        // replaced it. The loop runs over the menu's entries and not over all views, because
        // filler tiles at the end of the last row stand for no entry.
        QVERIFY(TestSupport::waitFor([home, &placeholder, n = int(entries.size())] {
            for (int i = 0; i < n; ++i) {
                auto* icon = home->menuViewArray().at(i)->findChild<UIImageView*>();
                if (!icon || icon->image().isNull() || icon->image().toImage() == placeholder) return false;
            }
            return true;
        }));
        QVERIFY(TestSupport::waitFor([home] { return home->bannerView()->imageAt(0).width() == 750; }));
        ui.screenshot("home_teacher");
        // Index 3 is the fourth tab, 我.
        tabs->setSelectedIndex(3);
        QVERIFY(ui.waitForText(QStringLiteral("常见问题")));
        ui.screenshot("me_teacher");
    }

    void meRows_data()
    {
        QTest::addColumn<bool>("student");
        QTest::addColumn<int>("sex");   // 0: none
        QTest::addColumn<QString>("flag");
        QTest::newRow("male student") << true << 1 << "male_flag";
        QTest::newRow("sex 2") << false << 2 << "female_flag";
        // Of the values tried, only 1 gives the male flag; a user without a sex gets the same flag
        // as sex 2.
        QTest::newRow("sex empty") << false << 0 << "female_flag";
    }
    void meRows()
    {
        QFETCH(bool, student);
        QFETCH(int, sex);
        QFETCH(QString, flag);
        // The table can't hold an empty optional in its int column, so 0 is turned into nullopt
        // here.
        setUser(student ? ShellTestServer::kStudent : ShellTestServer::kTeacher, student,
                sex ? std::optional<qint64>(sex) : std::nullopt);
        auto* me = new MeViewController();
        ScreenDriver ui = m_win.show(me);
        for (const char* row : {"个人信息", "使用指南", "常见问题", "意见反馈", "关于我们", "设置"}) {
            QVERIFY2(ui.hasText(QString::fromUtf8(row)), row);
        }
        QVERIFY(ui.hasText(student ? QStringLiteral("晓明") : QStringLiteral("王老师")));
        // The head cell is the first row of the first section. Its flag is checked through the
        // stored image name, which needs no comparison of pictures.
        auto* head = qobject_cast<MeHeadCell*>(me->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(head);
        QCOMPARE(head->sexImageName, flag);
        ui.tapText(QStringLiteral("关于我们"));
        // Two controllers on the stack means the me page with the web page above it.
        QVERIFY(TestSupport::waitFor([me] { return me->navigationController()->viewControllers().size() == 2; }));
        auto* web = qobject_cast<CommonWebController*>(me->navigationController()->topViewController());
        QVERIFY(web);
        QCOMPARE(web->loadUrl(), MeViewController::productWebAddress() + "/aboutUs.html");
        QVERIFY(web->hidesBottomBarWhenPushed());
        // The server's own page opens and names the screen.
        QVERIFY2(TestSupport::waitFor([web] { return web->title() == QStringLiteral("关于我们"); }, 30000),
                 qPrintable(web->title()));
    }

    void feedback_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void feedback()
    {
        QFETCH(bool, accepted);
        setUser(ShellTestServer::kStudent, true, 1);
        // Only the refusal is scripted; the accepted row uses the reply the server gives by
        // itself.
        if (!accepted) {
            m_srv.server.setHandler(kFeedback, [](const DevRequest&) { return DevReply::failure(500, "反馈服务暂停"); });
        }
        auto* me = new MeViewController();
        ScreenDriver ui = m_win.show(me);
        ui.tapText(QStringLiteral("意见反馈"));
        // The editor's pointer is tested first, since the wait may run before the tap has produced
        // an editor.
        QVERIFY(TestSupport::waitFor([me] { return me->adviceViewController() && me->adviceViewController()->isOnScreen(); }));
        ui.typeInto(me->adviceViewController()->editTextView(), QStringLiteral("签到很方便"));
        ui.screenshot("feedback");
        ui.tapText(QStringLiteral("提交"));
        // On a refusal the user sees the server's own message, not a general one.
        QVERIFY(ui.waitForText(accepted ? MeViewController::kFeedbackThanks : QStringLiteral("反馈服务暂停")));
        // The text must reach the server in both rows, as a refusal comes only after the request.
        const auto sent = m_srv.server.lastRequest(kFeedback);
        QVERIFY(sent);
        QCOMPARE(sent->params.value("logContent").toString(), QStringLiteral("签到很方便"));
        if (accepted) {
            // After an accepted text the editor closes by itself. A refusal keeps it open, and
            // since nothing happens that could be waited for, the other branch lets a fixed time
            // pass before it looks.
            QVERIFY(TestSupport::waitFor([me] { return me->navigationController()->viewControllers().size() == 1; }));
        } else {
            ScreenDriver::wait(1500);
            QCOMPARE(me->navigationController()->viewControllers().size(), 2);
        }
    }

    void securityRows_data()
    {
        QTest::addColumn<bool>("student");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("deviceText");
        QTest::addColumn<QString>("emailText");
        QTest::newRow("student with e-mail") << true << "xiaoming@example.edu.cn" << "已绑定" << "xiaoming@example.edu.cn";
        // An empty address counts as not bound, and a teacher's device row says that no binding is
        // needed.
        QTest::newRow("teacher, empty e-mail") << false << "" << "教工，无需绑定" << "未绑定";
    }
    void securityRows()
    {
        QFETCH(bool, student);
        QFETCH(QString, email);
        QFETCH(QString, deviceText);
        QFETCH(QString, emailText);
        setUser(student ? ShellTestServer::kStudent : ShellTestServer::kTeacher, student, 1);
        // Sets the address through the service for every row, so none is left over from another
        // case; the empty one of the teacher row is stored too.
        BindInfoService::getInstance().changeEmail(email);
        auto* security = new SecurityController();
        ScreenDriver ui = m_win.show(security);
        QVERIFY(ui.hasText(deviceText));
        QVERIFY(ui.hasText(emailText));
        QVERIFY(ui.hasText(QStringLiteral("退出登录")));
        ui.screenshot(student ? "security_student" : "security_teacher");
        // The same tap has two outcomes: a student gets the device page on top, a teacher stays
        // where he is. The short fixed wait gives a wrong push time to show up.
        ui.tapText(deviceText);
        ScreenDriver::wait(100);
        QCOMPARE(security->navigationController()->viewControllers().size(), student ? 2 : 1);
        if (student) {
            QVERIFY(ui.waitForText(QStringLiteral("Apple Inc.")));
            QVERIFY(ui.hasText(QStringLiteral("绑定设备信息")));
        }
    }

    void logoutConfirmation()
    {
        setUser(ShellTestServer::kStudent, true, 1);
        // Cleared beforehand, so that the true value checked at the end can only have been set
        // during this case.
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
        auto* security = new SecurityController();
        ScreenDriver ui = m_win.show(security);
        ui.tapText(QStringLiteral("退出登录"));
        // Cancelling must leave the screen in place and send nothing, which is checked before the
        // same question is answered the other way.
        QVERIFY(ShellTestWindow::closeAlert(ui, SecurityController::kLogoutQuestion, QStringLiteral("取消")));
        QVERIFY(m_win.top<SecurityController>());
        QCOMPARE(m_srv.server.requestCount(kLogout), 0);
        ui.tapText(QStringLiteral("退出登录"));
        QVERIFY(ShellTestWindow::closeAlert(ui, SecurityController::kLogoutQuestion));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<LoginViewController>() != nullptr; }));
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        // Waited for on its own, because the login screen may be up before the server has counted
        // the request. Exactly one is expected.
        QVERIFY(TestSupport::waitFor([this] { return m_srv.server.requestCount(kLogout) == 1; }));
    }

    // Password check, then the new address twice; "取消" closes both screens.
    void bindEmailScreens()
    {
        setUser(ShellTestServer::kStudent, true, 1);
        // Without an address the row reads 未绑定, the text the case taps to get in.
        BindInfoService::getInstance().changeEmail(QString());
        auto* security = new SecurityController();
        ScreenDriver ui = m_win.show(security);
        ui.tapText(QStringLiteral("未绑定"));
        QVERIFY(ui.waitForText(QStringLiteral("安全验证")));
        auto* confirm = m_win.top<ConfirmPasswordController>();
        QVERIFY(confirm);
        // An empty password is stopped by an alert, before a wrong one is tried.
        ui.tapText(QStringLiteral("验证身份"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("请输入密码")));
        ui.typeInto(confirm->passwordTextField(), QStringLiteral("bad"));
        ui.tapText(QStringLiteral("验证身份"));
        QVERIFY(ui.waitForText(QStringLiteral("验证失败")));
        // The message has to be gone before the next try, and the password screen must still be on
        // top afterwards.
        QVERIFY(ui.waitForTextGone(QStringLiteral("验证失败")));
        QVERIFY(m_win.top<ConfirmPasswordController>());
        // Emptied so that nothing of the wrong password can end up in the second try.
        confirm->passwordTextField()->clear();
        ui.typeInto(confirm->passwordTextField(), QStringLiteral("123456"));
        ui.tapText(QStringLiteral("验证身份"));
        QVERIFY(ui.waitForText(QStringLiteral("验证成功")));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<ChangeEmailController>() != nullptr; }));
        auto* change = m_win.top<ChangeEmailController>();
        ui.screenshot("bind_email");
        ui.tapText(QStringLiteral("修改绑定邮箱"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("请输入新邮箱")));
        ui.typeInto(change->emailTextField(), QStringLiteral("new@example.edu.cn"));
        // The trailing space is deliberate: the two addresses are compared exactly, without
        // trimming, so this pair counts as different and no request goes out.
        ui.typeInto(change->confirmTextField(), QStringLiteral("new@example.edu.cn "));
        ui.tapText(QStringLiteral("修改绑定邮箱"));
        QVERIFY(ShellTestWindow::closeAlert(ui, QStringLiteral("两次输入邮箱不一致")));
        QCOMPARE(m_srv.server.requestCount(kBindEmail), 0);
        change->confirmTextField()->clear();
        ui.typeInto(change->confirmTextField(), QStringLiteral("new@example.edu.cn"));
        ui.tapText(QStringLiteral("修改绑定邮箱"));
        QVERIFY(ShellTestWindow::closeAlert(ui, ChangeEmailController::kMailSentText));
        // Closing the notice leads back to the security screen, past the password screen as well.
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<SecurityController>() != nullptr; }));
        QCOMPARE(m_srv.server.lastRequest(kBindEmail)->params.value("email").toString(), QStringLiteral("new@example.edu.cn"));
        QVERIFY(ui.hasText(QStringLiteral("未绑定")));   // until the confirmation notice arrives

        // Second way in, since the row still reads 未绑定: leaving at the password step also returns
        // to the security screen.
        ui.tapText(QStringLiteral("未绑定"));
        QVERIFY(ui.waitForText(QStringLiteral("安全验证")));
        ui.tapText(QStringLiteral("取消"));
        QVERIFY(TestSupport::waitFor([this] { return m_win.top<SecurityController>() != nullptr; }));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it; without
// that the members Q_OBJECT declares would be undefined at link time.
SA_TEST_MAIN(TstHomeScreens)
#include "tst_home_screens.moc"
