/*
 * Drives the contacts search screens from start-up to the requests they send. A suite derives from
 * the fixture and forwards its Qt Test slots: setUpSuite must succeed once before setUpCase and
 * tearDownCase bracket the cases. Within a case, openFind leads from the contacts tab to the find
 * screen, waitTop hands over each screen that follows, and queryOf with compact turns a recorded
 * request into text to compare.
 */
#pragma once
// What the search suites of the contacts share: the development server with its chat world,
// the demo session, and the helpers that open the find screen and read its results.
#include "ContactsDemoSession.h"

#include "contacts/FriendInfoViewController.h"
#include "contacts/FriendTableViewController.h"
#include "contacts/GroupTableViewController.h"
#include "contacts/SearchCells.h"
#include "contacts/SearchFriendViewController.h"
#include "contacts/SearchGroupResultController.h"
#include "contacts/SearchGroupResultWithBarViewController.h"
#include "contacts/SearchPersonByTypeController.h"
#include "contacts/SearchPersonHomeController.h"
#include "contacts/SearchPersonResultController.h"
#include "contacts/SearchPersonResultWithBarController.h"
#include "contacts/SearchQueries.h"
#include "contacts/StrangerViewController.h"
#include "devserver/CommonRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/ContactsGroupWorld.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/ui/ProgressHUD.h"
#include "support/UIQueueProbe.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"

#include <QJsonDocument>
#include <QPropertyAnimation>

namespace {
const QString kPersonPage = QStringLiteral("velmora-webapp/app/service/imUserService/getImUserPage");
const QString kGroupPage = QStringLiteral("velmora-webapp/app/service/imGroupService/getImGroupPage");
const QString kAddFriend = QStringLiteral("velmora-webapp/app/service/imFriendsReqService/addFriendReq");

// QJsonObject keeps its keys sorted, so the text doesn't depend on insertion order: userSex set
// before userSchoolId still gives {"userSchoolId":1001,"userSex":2}.
inline QString compact(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}
} // namespace

// Without Q_OBJECT these helpers are no slots that Qt Test could find, hence the forwarding in
// each suite.
class ContactsSearchFixture : public QObject {
protected:
    ContactsDemoSession demo;

    UINavigationController* nav() const { return demo.contactsNav(); }
    template <class T>
    T* waitTop() const
    {
        T* top = nullptr;
        TestSupport::waitFor([&] {
            // The type alone is not enough, as a screen can be on top while still sliding in. Each
            // poll overwrites the result, so callers check it for null.
            top = demo.topOf<T>(nav());
            return top && !nav()->isInTransition();
        });
        return top;
    }
    // An absent or non-object "queryPara" gives an empty object, which compact prints as {}.
    static QJsonObject queryOf(const DevRequest& request) { return request.params.value("queryPara").toObject(); }
    static void tapBack(UIViewController* screen)
    {
        QVERIFY(screen->navigationItem()->leftBarButtonItem());
        QCOMPARE(screen->navigationItem()->leftBarButtonItem()->title(), QStringLiteral("返回"));
        screen->navigationItem()->leftBarButtonItem()->trigger();
    }
    // The find screen from "新的朋友" of the contacts tab.
    SearchFriendViewController* openFind(ScreenDriver& ui)
    {
        if (!ui.waitForText(QStringLiteral("新的朋友"))) return nullptr;
        ui.tap(ui.findCell(QStringLiteral("新的朋友")));
        return waitTop<SearchFriendViewController>();
    }

    // What the suites' own initTestCase, init, cleanup and cleanupTestCase slots run.
    void setUpSuite()
    {
        QVERIFY(demo.start());
        // 0 is pending, 1 loaded, 2 failed. The wait ends on either answer, so a refused load
        // fails at the comparison below instead of timing out.
        std::atomic<int> provinces{0};
        ProvinceInfoService::getInstance().loadResFromServer([&] { provinces = 1; }, [&](qint64, const QString&) { provinces = 2; });
        QVERIFY(TestSupport::waitFor([&] { return provinces.load() != 0; }));
        QCOMPARE(provinces.load(), 1);
    }
    // Runs again for each data row, too, not just for each test function.
    void setUpCase()
    {
        QVERIFY(demo.resetWorld());
        CommonRoutes::install(demo.server);   // the school list
    }
    void tearDownCase() { demo.closeWindow(); }
};
