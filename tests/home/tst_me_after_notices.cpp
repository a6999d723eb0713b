// 我 keeps the user's own record whatever notices arrive: logged in as the demo student, the
// notice that a join request was agreed (whose member list names the student by id, role and
// status only) reaches the app through the relay; 我 and 社交信息 show the same nick name,
// school, sex, portrait, telephone, home and signature before it, after it, and after the app
// is started again on the stored session.
#include "support/DemoSchoolServer.h"
#include "support/LoginDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoNotices.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/TextCells.h"
#include "home/MeViewController.h"
#include "platform/im/IMKit.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "profile/social/MyInfoPortraitCell.h"
#include "profile/social/SocialInfoController.h"
#include "session/service/WholeUserInfoService.h"

namespace {
const QString kSchool = QStringLiteral("江城理工大学");
constexpr qint64 kJoinedGroup = 3010;   // the group of the demo notice

template <class T>
T* shownCell(UITableView* table)
{
    for (UITableViewCell* cell : table->visibleCells()) {
        if (auto* found = qobject_cast<T*>(cell)) return found;
    }
    return nullptr;
}
} // namespace

class TstMeAfterNotices : public QObject {
    Q_OBJECT
    DemoSchoolServer demo;
    ChatRelay& relay = demo.relay;

    // What 我 shows of the user, then what 社交信息 shows, one line each.
    QStringList meShows(UIWindow* window)
    {
        ScreenDriver ui(window);
        if (!LoginDriver::tapTab(window, QStringLiteral("我"))) return {QStringLiteral("no 我 tab")};
        MeViewController* me = nullptr;
        MeHeadCell* head = nullptr;
        if (!TestSupport::waitFor([&] {
                me = qobject_cast<MeViewController*>(window->topViewController());
                head = me ? shownCell<MeHeadCell>(me->tableView()) : nullptr;
                return head != nullptr;
            })) {
            return {QStringLiteral("no 我 screen")};
        }
        QStringList shown{head->nameLabel->text(), head->idLabel->text(), head->remarkLabel->text(), head->sexImageName,
                          head->portraitImageView->imageURL().toString()};
        ui.screenshot(QStringLiteral("me_after_notices"));
        if (!ui.tap(head)) return shown << QStringLiteral("head row not tapped");
        SocialInfoController* social = nullptr;
        if (!TestSupport::waitFor([&] {
                social = qobject_cast<SocialInfoController*>(window->topViewController());
                return social && !social->navigationController()->isInTransition();
            })) {
            return shown << QStringLiteral("no 社交信息");
        }
        TestSupport::settle();
        if (auto* portrait = shownCell<MyInfoPortraitCell>(social->tableView())) {
            shown << portrait->portraitImageView->imageURL().toString();
        }
        QList<UITableViewCell*> cells = social->tableView()->visibleCells();
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y(); });
        for (UITableViewCell* cell : cells) {
            if (auto* row = qobject_cast<MyInfoTextCell*>(cell)) shown << row->headLabel->text() + ":" + row->contentLabel->text();
        }
        ui.screenshot(QStringLiteral("me_social_after_notices"));
        social->navigationController()->popViewControllerAnimated(false);
        TestSupport::waitFor([&] { return qobject_cast<MeViewController*>(window->topViewController()) != nullptr; });
        return shown;
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        QString error;
        QVERIFY2(demo.launchApp(QStringLiteral(SA_DEVSERVER_FIXTURES), &error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        IMKit::getInstance().client().disconnect();
        AppConfig::instance().resetToDefaults();
    }

    void joinNoticeKeepsTheOwnRecord()
    {
        auto window = LoginDriver::appWindow();
        QString why;
        QVERIFY2(LoginDriver::logIn(window.get(), kSchool, QStringLiteral("2023010101"), DemoAccounts::password(), &why),
                 qPrintable(why));
        const QStringList before = meShows(window.get());
        QVERIFY2(before.size() == 10, qPrintable(before.join(QLatin1Char('|'))));
        // A whole record: a nick name, the id, the school, a male student, a portrait from the
        // server, and the social rows filled.
        QVERIFY(!before.at(0).isEmpty());
        QCOMPARE(before.at(1), QString::number(DemoAccounts::kStudent));
        QCOMPARE(before.at(2), kSchool);
        QCOMPARE(before.at(3), QStringLiteral("male_flag"));
        QVERIFY(before.at(4).startsWith(QLatin1String("http")));
        QCOMPARE(before.at(5), before.at(4));
        QCOMPARE(before.at(6), QStringLiteral("昵称:") + before.at(0));
        for (int i = 7; i < 10; ++i) QVERIFY2(before.at(i).section(':', 1) != QString(), qPrintable(before.at(i)));

        // The notice through the relay, as the devserver's --send-notice sends it.
        QVERIFY(TestSupport::waitFor([this] { return relay.isOnline(DemoAccounts::kStudent); }, 15000));
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("QV:JoinGroupRequestResultMsg"), DemoAccounts::kStudent, &why),
                 qPrintable(why));
        QVERIFY(TestSupport::waitFor([&] {
            return session.curUserGroupDict() && session.curUserGroupDict()->contains(kJoinedGroup);
        }));
        QCOMPARE(meShows(window.get()), before);

        // Started again: nothing in memory, the stored session restored from the store.
        window.reset();
        session.setCurAllUserDict(std::nullopt);
        session.setCurUserFriendDict(std::nullopt);
        session.setCurUserGroupDict(std::nullopt);
        session.setCurUserInfo(nullptr);
        window = LoginDriver::appWindow();
        QVERIFY(TestSupport::waitFor([&] { return LoginDriver::onTabs(window.get()); }, 20000));
        QVERIFY(session.curUserGroupDict() && session.curUserGroupDict()->contains(kJoinedGroup));
        QCOMPARE(meShows(window.get()), before);
    }
};

SA_TEST_MAIN(TstMeAfterNotices)
#include "tst_me_after_notices.moc"
