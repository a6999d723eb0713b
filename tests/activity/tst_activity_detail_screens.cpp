// The activity detail screens, the sign-up by role with its form and the staff's roles and
// sign-ups, driven as a user would against the development server's activity world: the
// student's road (detail, "活动报名", "报名" and the form, "报名成功", back and "取消报名"), the
// role sheet of "签到" with the sign window at a moment set on the app's clock, the teacher's
// road (own activity, "参加详情", "报名列表", "编辑" and the revocation, back on the list), and
// scripted replies for failed loads, a missing detail, a reply after the screen closed and the
// form's field. Screenshots when SCREENSHOT_DIR is set.
#include "support/HeldFailure.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "activity/ActivityDetailView.h"
#include "activity/ActivityDetailViewController.h"
#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityPager.h"
#include "activity/ActivityRoleStdListTableViewController.h"
#include "activity/ActivitySignUpDetailViewController.h"
#include "activity/ActivitySignUpTableViewController.h"
#include "activity/StuActivityDetailViewController.h"
#include "activity/StuActivityLocationMapViewController.h"
#include "activity/StuActivitySignUpTableViewCell.h"
#include "activity/TchActivitySignUpTableViewController.h"
#include "activity/TchActivitylistSignMainViewController.h"
#include "app/AppRouter.h"
#include "devserver/ActivityWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/StaticPictures.h"
#include "devserver/ProfileRoutes.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "session/service/WholeUserInfoService.h"

#include <QInputMethodEvent>
#include <QPlainTextEdit>

namespace {
// Activities of the demo world (4001 + index): open for sign-up and not joined, under way with
// the start window open, the teacher's own with sign-ups, the school leader's, without roles,
// and the student's own without description, manager or telephone.
constexpr qint64 kOpenActivity = 4027;
constexpr qint64 kOpenRole = 40271;
constexpr qint64 kUnderWay = 4015;
// Under way too, with half-hour sign windows (the demo sign-in's start window stays open for days).
constexpr qint64 kUnderWayShortWindows = 4016;
constexpr qint64 kTeachersWithSignUps = 4019;
constexpr qint64 kLeadersActivity = 4003;
constexpr qint64 kNoRoles = 4031;
constexpr qint64 kBareActivity = 4022;

MenuItemBO detailMenuLeaf(const char* code)
{
    MenuItemBO item;
    item.isLeaf = 1;
    item.menuSign = QString::fromLatin1(code);
    item.menuName = QStringLiteral("活动签到");
    return item;
}
} // namespace

class TstActivityDetailScreens : public QObject {
    Q_OBJECT
    DevServer server;
    std::shared_ptr<ActivityWorld> world;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        return ScreenDriver(window.get());
    }
    ScreenDriver showPushed(UIViewController* screen)
    {
        ScreenDriver ui = show(new UIViewController);
        nav->pushViewController(screen, false);
        settled();
        return ui;
    }
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    bool waitTop(UIViewController* screen) const
    {
        return TestSupport::waitFor([this, screen] { return nav->topViewController() == screen && !nav->isInTransition(); });
    }
    bool back()
    {
        nav->popViewControllerAnimated(false);
        return settled();
    }
    // The alert or sheet over the window, if one shows.
    UIAlertController* shownAlert() const
    {
        return qobject_cast<UIAlertController*>(UIViewController::topMostViewController(nav));
    }
    QStringList actionTitles() const
    {
        QStringList titles;
        if (UIAlertController* a = shownAlert()) {
            for (UIAlertAction* action : a->actions()) titles << action->title();
        }
        return titles;
    }
    bool noHud(UIViewController* screen) const
    {
        return TestSupport::waitFor([screen] { return !ProgressHUD::HUDForView(screen->view()); });
    }
    void loginAs(qint64 userId)
    {
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        TermInfoBO term;
        term.termId = ActivityWorld::kTermId;
        s.setCurTerm(term);
        if (userId == DemoAccounts::kStudent) {
            StudentInfoBO student;
            student.stdId = DemoAccounts::kStudentRecordId;
            s.setStudentInfo(student);
        } else {
            s.setStudentInfo(std::nullopt);
        }
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
    }
    StuActivityDetailViewController* studentDetail(qint64 activityId, bool sign)
    {
        auto* detail = new StuActivityDetailViewController;
        detail->setActivityId(activityId);
        detail->setShowSignBtn(sign);
        return detail;
    }
    // The role rows in view of a sign-up table, by role name.
    static StuActivitySignUpTableViewCell* roleRow(UITableView* table, const QString& name)
    {
        for (UITableViewCell* c : table->visibleCells()) {
            auto* cell = qobject_cast<StuActivitySignUpTableViewCell*>(c);
            if (cell && cell->statusLabel->text() == name) return cell;
        }
        return nullptr;
    }
    // The role rows as drawn on the window end in the grey band between rows: every pixel of
    // a row's last line grey (no white strip where the separator leaves its inset); empty
    // when they do.
    static QString rowEndsFault(UITableView* table)
    {
        const QImage drawn = table->window()->grab().toImage();
        for (UITableViewCell* c : table->visibleCells()) {
            const QRect r(c->mapTo(table->window(), QPoint()), c->size());
            if (r.bottom() >= drawn.height() || r.bottom() > table->mapTo(table->window(), QPoint(0, table->height() - 1)).y())
                continue;   // cut by the table's end
            for (int x = r.left(); x <= r.right(); ++x) {
                if (drawn.pixelColor(x, r.bottom()) != Palette::background())
                    return QStringLiteral("row at %1: pixel %2 of its last line is %3")
                        .arg(r.top()).arg(x - r.left()).arg(drawn.pixelColor(x, r.bottom()).name());
            }
        }
        return {};
    }
    static QString buttonOf(StuActivitySignUpTableViewCell* cell)
    {
        return cell && cell->stdSignUpBtn->isVisible() ? cell->stdSignUpBtn->currentTitle() : QString();
    }

    // The wide poster in its upright box: all of it, fitted and centred (the box's own
    // background above and below), not a strip cut from its middle.
    static void posterShowsWhole(UIImageView* box)
    {
        // The posters are wider than the placeholder picture (80 by 60).
        QVERIFY(TestSupport::waitFor([box] { return box->image().width() > 200 && box->image().width() > box->image().height(); }));
        const QImage seen = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage poster = box->image().toImage().convertToFormat(QImage::Format_RGB32);
        const QSize fitted = poster.size().scaled(seen.size(), Qt::KeepAspectRatio);
        const QRect shown(QPoint((seen.width() - fitted.width()) / 2, (seen.height() - fitted.height()) / 2), fitted);
        QVERIFY(shown.top() > 4);
        const QImage expected = poster.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) < 60;
        };
        // Outside the poster: not the poster's colours.
        const QRgb band = seen.pixel(seen.width() / 2, shown.top() / 2);
        QVERIFY2(!near(band, expected.pixel(fitted.width() / 2, 0)), "the poster fills its box");
        // Inside: the poster's own pixels at a grid of points.
        int matched = 0, read = 0;
        for (int fy = 1; fy < 8; ++fy)
            for (int fx = 1; fx < 8; ++fx) {
                const QPoint at(fitted.width() * fx / 8, fitted.height() * fy / 8);
                ++read;
                // Scaled twice, by the view and here: a point on an edge of the poster's drawing
                // may be a pixel off.
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = near(seen.pixel(shown.topLeft() + at + QPoint(dx, dy)), expected.pixel(at));
                matched += found ? 1 : 0;
            }
        QVERIFY2(matched * 10 >= read * 9, qPrintable(QStringLiteral("%1 of %2 points match").arg(matched).arg(read)));
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setRequireSession(true);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        AppRouter::install();
    }

    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        ProfileRoutes::install(server);
        world = ActivityWorld::install(server);   // a fresh world for every case
        StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));   // the posters
        loginAs(DemoAccounts::kStudent);
    }

    void cleanup()
    {
        AppClock::clearOverride();
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() { ScreenRouter::install(nullptr); }

    // ---- the student's road: detail, sign-up, form, success, withdrawal

    void studentSignsUpAndWithdraws()
    {
        auto* detail = studentDetail(kOpenActivity, false);
        ScreenDriver ui = showPushed(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->detialModel().has_value(); }));
        QVERIFY(noHud(detail));
        const ActivityDetail& d = *detail->detialModel();
        ActivityDetailView* body = detail->detailView();
        QCOMPARE(body->titleLabel()->text(), d.activityName.value());
        QCOMPARE(body->statuBtn()->currentTitle(), QStringLiteral("报名中"));
        QCOMPARE(body->zhubanfangLabel()->text(), QStringLiteral("主办方：") + d.hostName.value());
        QCOMPARE(body->addressDetailLabel()->text(), d.addressName.value() + d.addressDetail.value());
        // The place line names the place once ("学生活动中心一楼").
        QCOMPARE(body->addressDetailLabel()->text().count(d.addressName.value()), 1);
        QCOMPARE(body->startUser()->text(),
                 QStringLiteral("负责人:%1  联系电话:%2").arg(d.actManager.value(), d.actManagerTel.value()));
        QVERIFY(!detail->navigationItem()->rightBarButtonItem());   // opened without "签到"
        QCOMPARE(server.lastRequest(ActivityPaths::kDetailStd)->params.value("stdId").toInteger(),
                 DemoAccounts::kStudentRecordId);
        ui.screenshot(QStringLiteral("activity_detail_student"));
        posterShowsWhole(body->pictureView());
        if (QTest::currentTestFailed()) return;
        ui.screenshot(QStringLiteral("activity_detail_poster"));

        // The link: "活动报名" with both roles open for sign-up.
        QVERIFY(ui.tapText(QStringLiteral("点此查看活动参加详情 >")));
        QVERIFY(settled());
        auto* signUp = top<ActivitySignUpTableViewController>();
        QVERIFY(signUp);
        QCOMPARE(signUp->activityId(), kOpenActivity);
        QVERIFY(TestSupport::waitFor([&] { return roleRow(signUp->tableView(), QStringLiteral("志愿者")) != nullptr; }));
        QVERIFY(noHud(signUp));
        StuActivitySignUpTableViewCell* everyone = roleRow(signUp->tableView(), QStringLiteral("参与者"));
        QVERIFY(everyone);
        QCOMPARE(buttonOf(everyone), QStringLiteral("报名"));
        QCOMPARE(everyone->stdSignUpBtn->titleColorForState(), Palette::theme());
        QVERIFY(everyone->numberLabelThree->text().startsWith(QStringLiteral("报名时间：")));
        QCOMPARE(roleRow(signUp->tableView(), QStringLiteral("志愿者"))->numberLabel->text(), QStringLiteral("限定人数:8"));
        QVERIFY2(rowEndsFault(signUp->tableView()).isEmpty(), qPrintable(rowEndsFault(signUp->tableView())));
        ui.screenshot(QStringLiteral("activity_signup_roles"));

        // "报名": the form with the student's record.
        QVERIFY(ui.tap(everyone->stdSignUpBtn));
        QVERIFY(settled());
        auto* form = top<ActivitySignUpDetailViewController>();
        QVERIFY(form);
        QCOMPARE(form->activitRoleyId(), kOpenRole);
        QVERIFY(TestSupport::waitFor([&] { return form->introduceTextView() != nullptr; }));
        QVERIFY(ui.waitForText(QStringLiteral("基本信息")));
        QVERIFY(ui.hasText(QStringLiteral("李晓明 软件2301")));
        QVERIFY(ui.hasText(QStringLiteral("性别：男")));
        QVERIFY(ui.hasText(QStringLiteral("学号：2023010101")));
        QVERIFY(ui.hasText(QStringLiteral("学院：计算机科学与技术学院")));
        QCOMPARE(form->messageLabel()->text(), QStringLiteral("100"));
        ui.tap(form->introduceTextView());
        QTest::keyClicks(form->introduceTextView(), QStringLiteral("hello"));
        form->introduceTextView()->insertPlainText(QStringLiteral("，我想做志愿者"));
        QCOMPARE(form->messageLabel()->text(), QStringLiteral("88"));
        ui.screenshot(QStringLiteral("activity_signup_form"));
        form->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(ui.waitForText(QStringLiteral("报名成功")));
        const auto sent = server.lastRequest(ActivityPaths::kEnroll);
        QVERIFY(sent);
        QCOMPARE(sent->params.value("actRoleId").toInteger(), kOpenRole);
        QCOMPARE(sent->params.value("stdId").toInteger(), DemoAccounts::kStudentRecordId);
        QCOMPARE(sent->params.value("stdResume").toString(), QStringLiteral("hello，我想做志愿者"));

        // Back on the roles, reloaded: "取消报名" on the role joined, "无法报名" on the other.
        QVERIFY(waitTop(signUp));
        QVERIFY(TestSupport::waitFor([&] { return buttonOf(roleRow(signUp->tableView(), QStringLiteral("参与者"))) == QStringLiteral("取消报名"); }));
        QCOMPARE(buttonOf(roleRow(signUp->tableView(), QStringLiteral("志愿者"))), QStringLiteral("无法报名"));
        QCOMPARE(roleRow(signUp->tableView(), QStringLiteral("参与者"))->stdSignUpBtn->titleColorForState(), Palette::alarm());
        ui.screenshot(QStringLiteral("activity_signup_joined"));

        // "取消报名" at once, then a quiet reload.
        const int loads = server.requestCount(ActivityPaths::kDetailStd);
        QVERIFY(ui.tap(roleRow(signUp->tableView(), QStringLiteral("参与者"))->stdSignUpBtn));
        QVERIFY(ui.waitForText(QStringLiteral("取消报名成功")));
        const auto exit = server.lastRequest(ActivityPaths::kExit);
        QCOMPARE(exit->params.value("activityId").toInteger(), kOpenActivity);
        QVERIFY(!exit->params.contains("actRoleId"));
        QVERIFY(TestSupport::waitFor([&] { return buttonOf(roleRow(signUp->tableView(), QStringLiteral("参与者"))) == QStringLiteral("报名"); }));
        QCOMPARE(server.requestCount(ActivityPaths::kDetailStd), loads + 1);

        // Back to the detail, which loads again.
        const int detailLoads = server.requestCount(ActivityPaths::kDetailStd);
        QVERIFY(back());
        QCOMPARE(top<StuActivityDetailViewController>(), detail);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kDetailStd) == detailLoads + 1; }));
        QVERIFY(noHud(detail));
    }

    // The rows of a role without sign-up, one joined outside its period, and an activity whose
    // isMust is not 0.
    void roleStates()
    {
        auto* signUp = new ActivitySignUpTableViewController;
        signUp->setActivityId(kUnderWay);   // joined 参与者 (period over); 志愿者 takes no sign-up
        ScreenDriver ui = showPushed(signUp);
        QVERIFY(TestSupport::waitFor([&] { return roleRow(signUp->tableView(), QStringLiteral("志愿者")) != nullptr; }));
        StuActivitySignUpTableViewCell* helper = roleRow(signUp->tableView(), QStringLiteral("志愿者"));
        QCOMPARE(helper->userNumberLabel->text(), QStringLiteral("无需报名"));
        QVERIFY(!helper->stdSignUpBtn->isVisible());
        QCOMPARE(helper->numberLabelThree->text(), QStringLiteral("报名时间:无需报名"));
        QCOMPARE(buttonOf(roleRow(signUp->tableView(), QStringLiteral("参与者"))), QStringLiteral("无法报名"));
        const int exits = server.requestCount(ActivityPaths::kExit);
        QVERIFY(ui.tap(roleRow(signUp->tableView(), QStringLiteral("参与者"))->stdSignUpBtn));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(ActivityPaths::kExit), exits);
        QCOMPARE(nav->topViewController(), signUp);
        ui.screenshot(QStringLiteral("activity_signup_states"));

        // isMust 1 (4021, joined in its period): no "报名" anywhere, the joined role withdraws.
        QVERIFY(back());
        auto* must = new ActivitySignUpTableViewController;
        must->setActivityId(4021);
        nav->pushViewController(must, false);
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return roleRow(must->tableView(), QStringLiteral("志愿者")) != nullptr; }));
        QCOMPARE(buttonOf(roleRow(must->tableView(), QStringLiteral("参与者"))), QStringLiteral("无法报名"));
        QCOMPARE(buttonOf(roleRow(must->tableView(), QStringLiteral("志愿者"))), QStringLiteral("取消报名"));
    }

    // A failed load of the sign-up table closes it; a failed withdrawal leaves the rows.
    void signUpFailures()
    {
        auto* detail = studentDetail(kOpenActivity, false);
        ScreenDriver ui = showPushed(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->detialModel().has_value(); }));
        server.setHandler(ActivityPaths::kDetailStd, [](const DevRequest&) {
            return DevReply::failure(5500, QStringLiteral("活动服务维护中"));
        });
        QVERIFY(ui.tapText(QStringLiteral("点此查看活动参加详情 >")));
        QVERIFY(ui.waitForText(QStringLiteral("活动服务维护中")));
        // The sign-up screen closes, and so does the detail, whose reload fails as well.
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // ---- the form's field, driven as a user

    void formField()
    {
        auto* form = new ActivitySignUpDetailViewController;
        form->setActivitRoleyId(kOpenRole);
        ScreenDriver ui = showPushed(form);
        QVERIFY(TestSupport::waitFor([&] { return form->introduceTextView() != nullptr; }));
        QPlainTextEdit* box = form->introduceTextView();
        UILabel* counter = form->messageLabel();
        ui.tap(box);

        // A paste of 150 characters keeps the first 100.
        box->insertPlainText(QString(150, QLatin1Char('x')));
        QCOMPARE(box->toPlainText(), QString(100, QLatin1Char('x')));
        QCOMPARE(counter->text(), QStringLiteral("0"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(counter->text(), QStringLiteral("1"));

        // While an input method composes, the text may run over; the commit cuts it.
        box->setPlainText(QString(99, QLatin1Char('a')));
        box->moveCursor(QTextCursor::End);
        QInputMethodEvent composing(QStringLiteral("zhong"), {});
        composing.setCommitString(QStringLiteral("中文"));
        QCoreApplication::sendEvent(box, &composing);
        QCOMPARE(box->toPlainText().size(), 101);
        QCOMPARE(counter->text(), QStringLiteral("0"));
        QInputMethodEvent commit;
        commit.setCommitString(QString());
        QCoreApplication::sendEvent(box, &commit);
        QCOMPARE(box->toPlainText(), QString(99, QLatin1Char('a')) + QStringLiteral("中"));

        // An emoji across the 100th unit stays whole.
        const QString straddling = QString(99, QLatin1Char('b')) + QString::fromUtf8("😀");
        box->clear();
        box->insertPlainText(straddling + QStringLiteral("cc"));
        QCOMPARE(box->toPlainText(), straddling);
        QCOMPARE(counter->text(), QStringLiteral("0"));

        // A refused sign-up keeps the text; an empty one is sent as an empty text.
        server.setHandler(ActivityPaths::kEnroll, [](const DevRequest&) {
            return DevReply::failure(5101, QStringLiteral("报名人数已满"));
        });
        form->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(ui.waitForText(QStringLiteral("报名人数已满")));
        QCOMPARE(box->toPlainText(), straddling);
        QCOMPARE(server.lastRequest(ActivityPaths::kEnroll)->params.value("stdResume").toString(), straddling);
        QVERIFY(noHud(form));
        ProfileRoutes::install(server);
        world = ActivityWorld::install(server);
        box->clear();
        form->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(ui.waitForText(QStringLiteral("报名成功")));
        const auto sent = server.lastRequest(ActivityPaths::kEnroll);
        QVERIFY(sent->params.value("stdResume").isString());
        QCOMPARE(sent->params.value("stdResume").toString(), QString());
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // A press before the record has arrived sends nothing; a reply without a record still
    // builds the form, with empty values.
    void formBeforeAndWithoutRecord()
    {
        server.setHandler(SignInPaths::kStdWholeInfo, [](const DevRequest&) {
            DevReply never = DevReply::success();
            never.never = true;
            return never;
        });
        auto* waiting = new ActivitySignUpDetailViewController;
        waiting->setActivitRoleyId(kOpenRole);
        ScreenDriver ui = showPushed(waiting);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(SignInPaths::kStdWholeInfo) == 1; }));
        waiting->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(ActivityPaths::kEnroll), 0);
        QVERIFY(!waiting->introduceTextView());
        QVERIFY(back());   // the reply that never comes is for a closed screen

        server.setHandler(SignInPaths::kStdWholeInfo, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdWholeInfo", QJsonObject{}}});
        });
        auto* empty = new ActivitySignUpDetailViewController;
        empty->setActivitRoleyId(kOpenRole);
        nav->pushViewController(empty, false);
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return empty->introduceTextView() != nullptr; }));
        QVERIFY(ui.hasText(QStringLiteral("性别：")));
        QVERIFY(ui.hasText(QStringLiteral("学号：")));
    }

    // ---- "签到": the role sheet and the sign window at the clock's moment

    void signSheetAndWindow()
    {
        auto* detail = studentDetail(kUnderWayShortWindows, true);
        ScreenDriver ui = showPushed(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->detialModel().has_value(); }));
        QVERIFY(noHud(detail));
        UIBarButtonItem* sign = detail->navigationItem()->rightBarButtonItem();
        QVERIFY(sign);
        QCOMPARE(sign->title(), QStringLiteral("签到"));
        const ActivityDetail d = *detail->detialModel();
        const QDateTime begin = QDateTime::fromString(d.beginTime.value(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime end = QDateTime::fromString(d.endTime.value(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));

        // In the start window: the map with the place, the role and sign type 1.
        AppClock::setOverride(begin.addSecs(60));
        sign->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        QCOMPARE(shownAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(shownAlert()->message(), QStringLiteral("选择参加活动角色"));
        QCOMPARE(actionTitles(), QStringList({QStringLiteral("参与者"), QStringLiteral("志愿者"), QStringLiteral("取消")}));
        ui.screenshot(QStringLiteral("activity_detail_role_sheet"));
        QVERIFY(ui.tapText(QStringLiteral("志愿者")));
        QVERIFY(TestSupport::waitFor([&] { return top<StuActivityLocationMapViewController>() != nullptr; }));
        auto* map = top<StuActivityLocationMapViewController>();
        QCOMPARE(map->addressId(), d.addressId.value());
        QCOMPARE(map->actRoleId(), d.actRoleList->at(1).actRoleId.value());
        QCOMPARE(map->signType(), qint64(1));
        QVERIFY(ui.waitForText(QStringLiteral("地图定位")));
        QVERIFY(back());

        // In the end window: sign type 2. The moment is read when the role is chosen.
        AppClock::setOverride(begin.addSecs(-3600));
        sign->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        AppClock::setOverride(end.addSecs(-60));
        QVERIFY(ui.tapText(QStringLiteral("参与者")));
        QVERIFY(TestSupport::waitFor([&] { return top<StuActivityLocationMapViewController>() != nullptr; }));
        QCOMPARE(top<StuActivityLocationMapViewController>()->signType(), qint64(2));
        QCOMPARE(top<StuActivityLocationMapViewController>()->actRoleId(), d.actRoleList->at(0).actRoleId.value());
        QVERIFY(back());

        // Between the windows: the alert, and nothing pushed.
        AppClock::setOverride(end.addSecs(-3 * 3600));
        sign->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("参与者")));
        QVERIFY(ui.waitForText(QStringLiteral("不在活动签到时间范围内")));
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(ui.waitForTextGone(QStringLiteral("不在活动签到时间范围内")));
        QCOMPARE(nav->topViewController(), detail);

        // "取消" does nothing.
        sign->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() == nullptr; }));
        QCOMPARE(nav->topViewController(), detail);
    }

    // Without roles, and before the first answer, the sheet holds "取消" alone.
    void signSheetWithoutRoles()
    {
        auto* detail = studentDetail(kNoRoles, true);
        ScreenDriver ui = showPushed(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->detialModel().has_value(); }));
        detail->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        QCOMPARE(actionTitles(), QStringList({QStringLiteral("取消")}));
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() == nullptr; }));
        QVERIFY(back());

        server.setHandler(ActivityPaths::kDetailStd, [](const DevRequest&) {
            DevReply never = DevReply::success();
            never.never = true;
            return never;
        });
        auto* waiting = studentDetail(kUnderWay, true);
        nav->pushViewController(waiting, false);
        QVERIFY(settled());
        waiting->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        QCOMPARE(actionTitles(), QStringList({QStringLiteral("取消")}));
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() == nullptr; }));
    }

    // The placeholders of an activity without description, manager, telephone or place detail,
    // and a content that grows with a long description.
    void bareAndLongDetail()
    {
        auto* bare = studentDetail(kBareActivity, true);
        ScreenDriver ui = showPushed(bare);
        QVERIFY(TestSupport::waitFor([&] { return bare->detialModel().has_value(); }));
        ActivityDetailView* body = bare->detailView();
        QCOMPARE(body->detailLabel()->text(), QStringLiteral("暂无活动介绍"));
        QCOMPARE(body->startUser()->text(), QStringLiteral("负责人:未填写  联系电话:未填写"));
        QCOMPARE(body->addressDetailLabel()->text(), bare->detialModel()->addressName.value());
        ui.screenshot(QStringLiteral("activity_detail_bare"));
        QVERIFY(back());

        server.setHandler(ActivityPaths::kDetailStd, [](const DevRequest&) {
            QJsonObject d{{"activityId", 9}, {"activityName", QStringLiteral("长介绍的活动")},
                          {"activityDesc", QString(3000, QChar(0x6d3b))}};
            return DevReply::success(QJsonObject{{"activityDetail", d}});
        });
        auto* longOne = studentDetail(9, false);
        nav->pushViewController(longOne, false);
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return longOne->detialModel().has_value(); }));
        UIScrollView* scroll = longOne->detailView()->scrollView();
        QVERIFY(scroll->contentSize().height() > longOne->view()->height());
        const QRect manager = longOne->detailView()->startUser()->geometry();
        QVERIFY(manager.bottom() < scroll->contentSize().height());
        QVERIFY(longOne->detailView()->detailLabel()->geometry().height() > 600);
        QCOMPARE(longOne->detailView()->zhubanfangLabel()->text(), QStringLiteral("主办方："));
        QVERIFY(!longOne->detailView()->statuBtn()->isVisible());
    }

    // A failed load shows the server's message, then closes the detail; a reply for a closed
    // screen is dropped.
    void studentDetailFailures()
    {
        server.setHandler(ActivityPaths::kDetailStd, [](const DevRequest&) {
            return DevReply::failure(5101, QStringLiteral("活动不存在"));
        });
        ScreenDriver ui = showPushed(studentDetail(kOpenActivity, true));
        QVERIFY(ui.waitForText(QStringLiteral("活动不存在")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));

        // A reply in the wrong shape fails the same way.
        server.setHandler(ActivityPaths::kDetailStd, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        nav->pushViewController(studentDetail(kOpenActivity, false), false);
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 2; }));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));

        // A slow reply for a screen already closed changes nothing.
        ActivityWorld::install(server);
        const auto real = server.handler(ActivityPaths::kDetailStd);
        // The reply waits at its gate until the screen has closed, whatever the seed.
        const auto held = std::make_shared<DevReplyGate>();
        server.setHandler(ActivityPaths::kDetailStd, [real, held](const DevRequest& r) {
            DevReply reply = real(r);
            reply.gate = held;
            return reply;
        });
        QPointer<StuActivityDetailViewController> gone(studentDetail(kOpenActivity, false));
        nav->pushViewController(gone, false);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kDetailStd) >= 3; }));
        QVERIFY(back());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());
        held->open();
        QVERIFY(TestSupport::repliesHandled());   // the held reply has arrived for the closed screen
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // ---- the teacher's road

    void teacherOwnActivity()
    {
        loginAs(DemoAccounts::kTeacher);
        RowsDetail row;
        row.activityId = kTeachersWithSignUps;
        auto* detail = new ActivityDetailViewController;
        detail->setActivityDetailModel(row);
        ScreenDriver ui = showPushed(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->detialModel().has_value(); }));
        QVERIFY(noHud(detail));
        QVERIFY(detail->navigationItem()->rightBarButtonItem());
        QCOMPARE(detail->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("编辑"));
        QCOMPARE(server.lastRequest(ActivityPaths::kDetailSch)->params.value("activityId").toInteger(), kTeachersWithSignUps);
        ui.screenshot(QStringLiteral("activity_detail_staff"));

        // "参加详情": the roles as loaded, with full-width colons and "报名详情".
        QVERIFY(ui.tapText(QStringLiteral("点此查看活动参加详情 >")));
        QVERIFY(settled());
        auto* roles = top<TchActivitySignUpTableViewController>();
        QVERIFY(roles);
        QCOMPARE(roles->activityId(), kTeachersWithSignUps);
        QCOMPARE(roles->actRoleListArray().size(), 2);
        QVERIFY(ui.waitForText(QStringLiteral("参加详情")));
        QVERIFY(TestSupport::waitFor([&] { return roleRow(roles->tableView(), QStringLiteral("参与者")) != nullptr; }));
        StuActivitySignUpTableViewCell* everyone = roleRow(roles->tableView(), QStringLiteral("参与者"));
        QCOMPARE(everyone->userNumberLabel->text(), QStringLiteral("已有3报名"));
        QCOMPARE(buttonOf(everyone), QStringLiteral("报名详情"));
        QVERIFY(everyone->numberLabel->text().startsWith(QStringLiteral("限定人数：")));
        QVERIFY2(rowEndsFault(roles->tableView()).isEmpty(), qPrintable(rowEndsFault(roles->tableView())));
        ui.screenshot(QStringLiteral("activity_staff_roles"));

        // "报名详情": the students, name over academy and class.
        QVERIFY(ui.tap(everyone->stdSignUpBtn));
        QVERIFY(settled());
        auto* students = top<ActivityRoleStdListTableViewController>();
        QVERIFY(students);
        QCOMPARE(students->activitRoleyId(), kTeachersWithSignUps * 10 + 1);
        QVERIFY(TestSupport::waitFor([&] { return students->activityRoleStdListArray().size() == 3; }));
        QVERIFY(ui.waitForText(QStringLiteral("李晓明")));
        QVERIFY(ui.hasText(QStringLiteral("计算机科学与技术学院 软件2301")));
        QVERIFY(ui.hasText(QStringLiteral("报名列表")));
        ui.screenshot(QStringLiteral("activity_staff_students"));
        QVERIFY(back());
        QVERIFY(back());

        // A student cannot ask for the students of a role; a failure leaves the list empty.
        server.setHandler(ActivityPaths::kRoleStdList, [](const DevRequest&) {
            return DevReply::failure(5101, QStringLiteral("无权查看活动报名情况"));
        });
        auto* refused = new ActivityRoleStdListTableViewController;
        refused->setActivitRoleyId(kOpenRole);
        nav->pushViewController(refused, false);
        QVERIFY(ui.waitForText(QStringLiteral("无权查看活动报名情况")));
        QVERIFY(refused->activityRoleStdListArray().isEmpty());
        QCOMPARE(nav->topViewController(), refused);
    }

    // Another staff member's activity shows no "编辑"; a link pressed before the answer opens
    // the roles empty; a failed load leaves the screen empty and without "编辑".
    void staffDetailOthers()
    {
        loginAs(DemoAccounts::kTeacher);
        RowsDetail row;
        row.activityId = kLeadersActivity;
        auto* other = new ActivityDetailViewController;
        other->setActivityDetailModel(row);
        ScreenDriver ui = showPushed(other);
        QVERIFY(TestSupport::waitFor([&] { return other->detialModel().has_value(); }));
        QVERIFY(!other->navigationItem()->rightBarButtonItem());
        QVERIFY(back());

        server.setHandler(ActivityPaths::kDetailSch, [](const DevRequest&) {
            DevReply never = DevReply::success();
            never.never = true;
            return never;
        });
        auto* early = new ActivityDetailViewController;
        early->setActivityDetailModel(row);
        nav->pushViewController(early, false);
        QVERIFY(settled());
        early->tchSignUpButtonClicked();
        QVERIFY(settled());
        auto* roles = top<TchActivitySignUpTableViewController>();
        QVERIFY(roles);
        QVERIFY(roles->actRoleListArray().isEmpty());
        QCOMPARE(roles->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(back());
        QVERIFY(back());

        server.setHandler(ActivityPaths::kDetailSch, [](const DevRequest&) {
            return DevReply::failure(5500, QStringLiteral("活动服务维护中"));
        });
        auto* failed = new ActivityDetailViewController;
        failed->setActivityDetailModel(row);
        nav->pushViewController(failed, false);
        QVERIFY(ui.waitForText(QStringLiteral("活动服务维护中")));
        QVERIFY(noHud(failed));
        QCOMPARE(nav->topViewController(), failed);
        QVERIFY(!failed->navigationItem()->rightBarButtonItem());
        QCOMPARE(failed->detailView()->titleLabel()->text(), QString());
    }

    // A failed load of an activity, a role's students or the student's own record shows the
    // server's text once and the screen stays, also when the loading overlay has gone before the
    // failure came.
    void failedLoadShowsItsTextOnce_data()
    {
        HeldFailure::addRows({QStringLiteral("an activity"), QStringLiteral("a role's students"),
                              QStringLiteral("the sign-up form")});
    }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(int, screen);
        QFETCH(bool, overlayTakenAway);
        UIViewController* s = nullptr;
        QString path;
        if (screen == 0) {
            loginAs(DemoAccounts::kTeacher);
            path = ActivityPaths::kDetailSch;
            RowsDetail row;
            row.activityId = kLeadersActivity;
            auto* detail = new ActivityDetailViewController;
            detail->setActivityDetailModel(row);
            s = detail;
        } else if (screen == 1) {
            loginAs(DemoAccounts::kTeacher);
            path = ActivityPaths::kRoleStdList;
            auto* students = new ActivityRoleStdListTableViewController;
            students->setActivitRoleyId(kOpenRole);
            s = students;
        } else {
            path = SignInPaths::kStdWholeInfo;
            auto* form = new ActivitySignUpDetailViewController;
            form->setActivitRoleyId(kOpenRole);
            s = form;
        }
        HeldFailure failing(server, path, QStringLiteral("活动服务维护中"));
        showPushed(s);
        QVERIFY(failing.shownOnce(s->view(), overlayTakenAway));
        QCOMPARE(server.requestCount(path), 1);
        QCOMPARE(nav->topViewController(), s);
    }

    // Through menu code 31: the teacher revokes an own activity and is back on the list, where
    // the activity now reads "已撤销".
    void teacherRevokes()
    {
        loginAs(DemoAccounts::kTeacher);
        auto* home = new UIViewController;
        ScreenDriver ui = show(home);
        ScreenRouter::current().jumpByMenuItemBO(detailMenuLeaf("31"), home);
        QVERIFY(settled());
        auto* list = top<TchActivitylistSignMainViewController>();
        QVERIFY(list);
        QVERIFY(ui.tap(list->myBut()));
        QVERIFY(TestSupport::waitFor([&] { return !list->minePager()->rows().isEmpty(); }));
        const RowsDetail row = list->minePager()->rows().first();
        QVERIFY(ui.waitForText(row.activityName.value()));
        QVERIFY(ui.tapText(row.activityName.value()));
        QVERIFY(settled());
        auto* detail = top<ActivityDetailViewController>();
        QVERIFY(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->navigationItem()->rightBarButtonItem() != nullptr; }));

        // "编辑": the sheet; "撤销活动": the question, "取消" first.
        detail->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        QCOMPARE(actionTitles(), QStringList({QStringLiteral("撤销活动"), QStringLiteral("取消")}));
        QVERIFY(ui.tapText(QStringLiteral("撤销活动")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() && shownAlert()->message() == QStringLiteral("您确定要撤销此活动吗？"); }));
        QCOMPARE(shownAlert()->title(), QStringLiteral("提示"));
        QCOMPARE(actionTitles(), QStringList({QStringLiteral("取消"), QStringLiteral("确定")}));
        ui.screenshot(QStringLiteral("activity_staff_revoke_question"));
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() == nullptr; }));
        QCOMPARE(server.requestCount(ActivityPaths::kCancel), 0);

        // A refusal leaves the screen as it was.
        const auto real = server.handler(ActivityPaths::kCancel);
        server.setHandler(ActivityPaths::kCancel, [](const DevRequest&) {
            return DevReply::failure(5101, QStringLiteral("撤销失败"));
        });
        detail->revoke();
        QVERIFY(ui.waitForText(QStringLiteral("撤销失败")));
        QVERIFY(noHud(detail));
        QCOMPARE(nav->topViewController(), detail);

        server.setHandler(ActivityPaths::kCancel, real);
        detail->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("撤销活动")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert() && shownAlert()->message() == QStringLiteral("您确定要撤销此活动吗？"); }));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForText(QStringLiteral("活动撤销成功")));
        const auto sent = server.lastRequest(ActivityPaths::kCancel);
        QCOMPARE(sent->params.value("activityId").toInteger(), row.activityId.value());
        QCOMPARE(sent->params.value("userId").toInteger(), DemoAccounts::kTeacher);
        QCOMPARE(sent->params.value("reason").toString(), QStringLiteral("默认"));
        QVERIFY(waitTop(list));

        // The list shows the new state once reloaded.
        QVERIFY(ui.tap(list->myBut()));
        QVERIFY(TestSupport::waitFor([&] {
            const auto rows = list->minePager()->rows();
            return !rows.isEmpty() && rows.first().activityId == row.activityId
                   && rows.first().actStatusName == QStringLiteral("已撤销");
        }));

        // The devserver lets only the creator revoke.
        RowsDetail others;
        others.activityId = kLeadersActivity;
        auto* notMine = new ActivityDetailViewController;
        notMine->setActivityDetailModel(others);
        nav->pushViewController(notMine, false);
        QVERIFY(settled());
        notMine->revoke();
        QVERIFY(ui.waitForText(QStringLiteral("只有活动的创建者可以撤销活动")));
    }
};

QTEST_MAIN(TstActivityDetailScreens)
#include "tst_activity_detail_screens.moc"
