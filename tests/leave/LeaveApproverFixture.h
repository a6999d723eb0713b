/*
 * Runs a leave suite against in-process servers and keeps what they receive for checking. A suite
 * calls setUpSuite once, then setUpCase and tearDownCase around each case. The first starts the
 * server and relay and records every message the relay routes; the second empties the request log,
 * puts the standard routes back and signs in the counselor. Screens are opened through show, which
 * replaces window and nav, and openLists and openDetail build on it. The servers, the leave world
 * and the recorded notices last for the whole suite, while the window belongs to one case.
 */
#pragma once
// What the approvers' leave suites share: the development server with its leave world, profile
// routes and pictures, the chat relay whose leave notices each suite may read, a session as any
// demo user, a window with a navigation stack, and the list, detail and paging helpers.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "app/AppRouter.h"
#include "home/MainTabBarViewController.h"
#include "chat/LeaveNotificationConversationController.h"
#include "chat/message/CustomMessages.h"
#include "devserver/ChatRelay.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
#include "devserver/ProfileRoutes.h"
#include "devserver/StaticPictures.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "leave/LeaderCheckAskDetailCells.h"
#include "leave/LeaderCheckAskLeaveTableViewCell.h"
#include "leave/LeaderCheckImagvDetailViewController.h"
#include "leave/LeaderCheckStuAskLeaveDetailViewController.h"
#include "leave/LeaderCheckStuAskLeaveViewController.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StuAskDetailThenTimeViewController.h"
#include "leave/StudentAskLeaveThenTimeCheckTableViewController.h"
#include "leave/StudentThenAskPageCheckTableViewCell.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIWindow.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/model/SysUserInfoBO.h"
#include "session/model/TermInfoBO.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QJsonDocument>

// Has neither Q_OBJECT nor slots of its own, so QTest finds test functions only in the derived
// suite, whose slots must forward to the set-up and tear-down methods here.
class LeaveApproverFixture : public QObject {
protected:
    using Tab = LeaderCheckStuAskLeaveViewController::Tab;
    static constexpr qint64 kStudent = DemoAccounts::kStudent;
    // The student record's id, which is separate from the user id in kStudent; leave rows and the
    // detail screen are keyed by this one.
    static constexpr qint64 kStdId = 501;
    static constexpr qint64 kTeacher = DemoAccounts::kTeacher;
    static constexpr qint64 kCounselor = DemoAccounts::kCounselor;
    static constexpr qint64 kLeader = DemoAccounts::kAcademyLeader;
    static inline const QString kRecordPath = QStringLiteral("velmora-webapp/app/service/resStudentService/getStdWholeInfo");

    // Both statuses are 1, the same values waitingFor takes as still open. Callers may insert
    // further keys into the returned object, as for pictures or a reason.
    static QJsonObject row(const QString& name, qint64 leaveId)
    {
        return QJsonObject{{"leaveId", leaveId},         {"stdId", kStdId},        {"stdName", name},
                           {"className", "软件2301"},     {"leaveStatusId", 1},     {"dealStatusId", 1},
                           {"leaveTypeName", "事假"},      {"beginTime", "2018-12-03 08:00:00"},
                           {"endTime", "2018-12-03 17:30:00"}};
    }

    // A page of `count` rows named "<prefix><i>" under the page key of `path`.
    static DevReply page(const QString& path, const QString& prefix, int count)
    {
        // Leave ids count up from 8000: with prefix "a" and count 3 the rows are a0, a1 and a2
        // with ids 8000 to 8002. The total equals count, so the reply announces no rows beyond its
        // own.
        QJsonArray rows;
        for (int i = 0; i < count; ++i) rows.append(row(prefix + QString::number(i), 8000 + i));
        // A path that is neither the all nor the waiting one gets the dealt key.
        const QString key = path == LeavePaths::kAll       ? QStringLiteral("leaveApplicationAllPage")
                            : path == LeavePaths::kWaiting ? QStringLiteral("leaveApplicationWaitingPage")
                                                           : QStringLiteral("leaveApplicationDealedPage");
        return DevReply::success(QJsonObject{{key, QJsonObject{{"pageNo", 1}, {"pageSize", 15}, {"total", count},
                                                               {"rows", rows}}}});
    }

    static DevReply delayed(DevReply reply, int ms)
    {
        reply.delayMs = ms;
        return reply;
    }

    struct Notice {
        qint64 to = 0;
        QString objectName;
        QJsonObject body;
    };

    // The server and relay are declared before the window, so they are destroyed after it and
    // screens never outlive them.
    DevServer server;
    ChatRelay relay;
    LeaveWorld* world = nullptr;
    std::unique_ptr<UIWindow> window;
    // Valid only as long as window; tearDownCase clears both together.
    UINavigationController* nav = nullptr;
    // Grows over the whole suite and is not emptied between cases, so a case that counts notices
    // has to compare with the number it started from.
    QList<Notice> notices;

    // Signs in on both sides: the server opens a session whose token is stored for the app, and
    // the session singleton gets the matching user. The student info is filled for approvers too,
    // with kStdId.
    void as(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = userId;
        me->userSchoolName = QStringLiteral("江城理工大学");
        s.setCurUserInfo(me);
        StudentInfoBO student;
        student.stdId = kStdId;
        s.setStudentInfo(student);
    }
    // Assigning the new window destroys the former one, so drivers and screen pointers from an
    // earlier call must not be used afterwards.
    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        return ScreenDriver(window.get());
    }
    // Null when the top screen is of another type, which lets a case check that a screen has
    // closed. It needs nav, so show must have run.
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    LeaderCheckStuAskLeaveViewController* newList(qint64 userId)
    {
        auto* list = new LeaderCheckStuAskLeaveViewController;
        list->setTermId(LeaveWorld::kTermId);
        list->setUserId(userId);
        return list;
    }
    // Opens the lists of the session's approver and waits for the first page of the all tab.
    LeaderCheckStuAskLeaveViewController* openLists(ScreenDriver& ui, qint64 userId)
    {
        // Does not sign anybody in: the session must already be that of userId, which setUpCase
        // arranges for the counselor. An empty first page ends in null after the wait.
        auto* list = newList(userId);
        ui = show(list);
        if (!TestSupport::waitFor([list] { return !list->rowsOf(Tab::All).isEmpty(); })) return nullptr;
        return list;
    }
    // The detail pushed over a plain screen, as a list row or a notice opens it.
    LeaderCheckStuAskLeaveDetailViewController* openDetail(ScreenDriver& ui, qint64 leaveId, qint64 stdId,
                                                          std::optional<qint64> note)
    {
        // The plain screen underneath gives the detail something to return to: the stack holds two
        // screens while it is open and one after it closes. The method does not wait for the
        // detail's loads.
        auto* root = new UIViewController;
        ui = show(root);
        auto* detail = new LeaderCheckStuAskLeaveDetailViewController;
        detail->setLeaveId(leaveId);
        detail->setStdId(stdId);
        if (note) detail->setCurNoteId(*note);
        nav->pushViewController(detail, false);
        return detail;
    }
    // Scrolls the table to its end until the load-more asks the server again.
    bool loadMore(ScreenDriver& ui, UITableView* table, const QString& path)
    {
        // Counts requests from before the first scroll, so an earlier page load is not taken for
        // the new one. Each of up to ten scrolls waits 200 ms, so a list that asks for nothing
        // more gives false after about two seconds.
        const int before = server.requestCount(path);
        for (int i = 0; i < 10; ++i) {
            ui.scrollUp(table, 400);
            if (TestSupport::waitFor([&] { return server.requestCount(path) > before; }, 200)) return true;
        }
        return false;
    }
    // Gives -1 when the path was never requested, and 0 when a request came without a numeric
    // pageNo.
    qint64 sentPage(const QString& path) const
    {
        const auto req = server.lastRequest(path);
        return req ? req->params.value("pageNo").toInteger() : -1;
    }
    // The first request of the world whose waiting step is `userId`'s, with that step's note.
    std::optional<std::pair<LeaveWorld::Request, qint64>> waitingFor(qint64 userId) const
    {
        // The request itself must be open as well as the step. The pair holds a copy of the
        // request, so its ids stay usable after the world has moved on.
        for (const LeaveWorld::Request& r : world->requests()) {
            for (const LeaveWorld::Step& s : r.steps) {
                if (s.dealStatusId == 1 && s.dealUserId == userId && r.leaveStatusId == 1) return std::pair{r, s.leaveNoteId};
            }
        }
        return std::nullopt;
    }
    // Sorted so that two screens compare by what they show and not by the order their labels were
    // created in. Repeated texts are kept.
    static QStringList labelTexts(QWidget* w)
    {
        QStringList out;
        for (UILabel* l : w->findChildren<UILabel*>()) {
            if (!l->text().isEmpty()) out << l->text();
        }
        out.sort();
        return out;
    }
    UIAlertController* presented() const
    {
        return nav ? qobject_cast<UIAlertController*>(nav->presentedViewController()) : nullptr;
    }
    QList<Notice> noticesTo(qint64 userId, const QString& objectName) const
    {
        QList<Notice> out;
        for (const Notice& n : notices) {
            if (n.to == userId && n.objectName == objectName) out << n;
        }
        return out;
    }


    // The suites' initTestCase, init and cleanup.
    void setUpSuite()
    {
        UIAnimation::setEnabled(false);
        server.setRequireSession(true);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        world = &LeaveWorld::install(server);
        ProfileRoutes::install(server);
        StaticPictures::install(server, QStringLiteral(SA_SOURCE_DIR "/devserver/static"));
        // Listening has to come before the base URL is handed to the app below; a result of 0
        // means that no port was opened.
        QVERIFY(server.listen() != 0);
        QVERIFY(relay.listen() != 0);
        QCOMPARE(LeaveWorld::of(server), world);
        world->setRelay(&relay);
        connect(&relay, &ChatRelay::messageRouted, this, [this](qint64 to, const QJsonObject& frame) {
            // The message body travels as base64 text around JSON: "eyJhIjoxfQ==" becomes {"a":1}.
            // Content that is not a JSON object is recorded with an empty body.
            const QByteArray body = QByteArray::fromBase64(frame.value("content").toString().toLatin1());
            notices.append({to, frame.value("objectName").toString(), QJsonDocument::fromJson(body).object()});
        });
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    void setUpCase()
    {
        // The cleared log lets a case expect a request count of 0, and installing the routes again
        // replaces handlers that an earlier case scripted.
        server.clearRequests();
        world->installRoutes();
        ProfileRoutes::install(server);
        as(kCounselor);
    }

    void tearDownCase()
    {
        window.reset();
        nav = nullptr;
        // Objects given to deleteLater would otherwise wait for an event loop and could still
        // react during the next case. Running the whole method twice does no harm.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
