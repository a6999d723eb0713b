#pragma once
// What the student's leave suites share: the development server with its leave world and
// pictures, the demo student's session, a window with a navigation stack, and the helpers that
// open the list and the form and read them.
#include "support/HeldFailure.h"
#include "support/TextLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
#include "devserver/StaticPictures.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "leave/LeaderCheckImagvDetailViewController.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StuAskDetailThenTimeViewController.h"
#include "leave/StuPressentAsKPageViewController.h"
#include "leave/StuPressentAskLeaveCells.h"
#include "platform/ui/ProgressHUD.h"
#include "leave/StudentAskLeavePageMainTableViewController.h"
#include "leave/StudentAskLeaveThenTimeCheckTableViewController.h"
#include "leave/StudentTheWorkApproveTableViewCell.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QDate>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {
constexpr qint64 kStudent = 10001;
constexpr qint64 kStdId = 501;
constexpr qint64 kEmptyStudent = 10009;
constexpr qint64 kEmptyStdId = 509;
} // namespace

class LeaveScreensFixture : public QObject {
protected:
    DevServer server;
    LeaveWorld* world = nullptr;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;
    QTemporaryDir dir;
    QString pictureA, pictureB, broken;
    QStringList pick;   // what the album hands over next; empty: cancelled
    QString vanish;     // a picked file that disappears before it is loaded

    void as(qint64 userId, qint64 stdId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        StudentInfoBO student;
        student.stdId = stdId;
        s.setStudentInfo(student);
    }

    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        // The text view takes the focus as on the phone: the window is the active one.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        return ScreenDriver(window.get());
    }
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    static bool closeAlert(ScreenDriver& ui, const QString& message, const QString& button = QStringLiteral("确定"))
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(button);
        return ui.waitForTextGone(message);
    }
    StudentAskLeaveThenTimeCheckTableViewController* newList()
    {
        auto* list = new StudentAskLeaveThenTimeCheckTableViewController;
        list->setUserId(kStudent);
        list->setSchoolId(1001);
        list->setTermId(LeaveWorld::kTermId);
        list->setSchoolName(QStringLiteral("江城理工大学"));
        return list;
    }
    // The form opened from the list with "申请".
    StuPressentAsKPageViewController* openForm(ScreenDriver& ui)
    {
        auto* list = newList();
        ui = show(list);
        if (!TestSupport::waitFor([list] { return !list->arrayDataList().isEmpty(); })) return nullptr;
        ui.tapText(QStringLiteral("申请"));
        if (!settled()) return nullptr;
        return top<StuPressentAsKPageViewController>();
    }

    // What the suites' own initTestCase, init, cleanup and cleanupTestCase slots run.
    void setUpSuite()
    {
        UIAnimation::setEnabled(false);
        server.setRequireSession(true);
        server.addUser({kStudent, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        server.addUser({kEmptyStudent, 1001, QStringLiteral("2023010109"), {}, QStringLiteral("123456"), 1});
        // The day the seeded requests were written for: they stand at their own dates.
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        world = &LeaveWorld::install(server);
        world->addStudent({kEmptyStudent, kEmptyStdId, QStringLiteral("2023010109"), QStringLiteral("赵一"), 1601,
                           QStringLiteral("软件2301"), LeaveWorld::kCounselorUserId, QStringLiteral("陈建国")});
        StaticPictures::install(server, QStringLiteral(SA_SOURCE_DIR "/devserver/static"));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());

        QVERIFY(dir.isValid());
        pictureA = dir.filePath(QStringLiteral("a.jpg"));
        pictureB = dir.filePath(QStringLiteral("b.jpg"));
        broken = dir.filePath(QStringLiteral("broken.jpg"));
        QImage a(800, 600, QImage::Format_RGB32);
        a.fill(QColor(220, 60, 60));
        QVERIFY(a.save(pictureA, "JPG"));
        QImage b(600, 800, QImage::Format_RGB32);
        b.fill(QColor(60, 90, 220));
        QVERIFY(b.save(pictureB, "JPG"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        MediaPicker::setAlbumProvider([this](int maxCount) {
            if (!vanish.isEmpty()) {
                // Removed after the album accepted it and before the form loads it.
                Dispatch::mainAsync([path = vanish] { QFile::remove(path); });
                vanish.clear();
            }
            return pick.mid(0, maxCount);
        });
    }

    void setUpCase()
    {
        server.clearRequests();
        world->installRoutes();
        as(kStudent, kStdId);
    }

    void tearDownCase()
    {
        AppClock::clearOverride();
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
