// The social profile and its editors driven as a user would against the development server:
// nick name, telephone and signature editors, the home district sheet and the portrait editor
// with camera, album and crop. What the server received and what the rows show are checked.
#include "support/HeldFailure.h"
#include "support/TextLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/ChatServiceRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/ProfileRoutes.h"
#include "devserver/UploadStore.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/media/ImageCropViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIWindow.h"
#include "profile/social/BigPortraitController.h"
#include "profile/social/DistEditViewController.h"
#include "profile/social/MyInfoPortraitCell.h"
#include "profile/social/SocialInfoController.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>

namespace {
// Tests use these two paths to count requests, find the last one and replace handlers, so they
// must equal what the app sends. With a wrong path the zero-count checks would pass without
// proving anything.
const QString kUpdate = QStringLiteral("velmora-webapp/app/service/imUserService/updateUserInfo");
const QString kUpload = QStringLiteral("velmora-webapp/app/upload/image/imUserUploadPortraitService");

// Accepts each cache refresh and conversation removal and does nothing, so saving a profile needs
// no running chat kit.
struct NullKit : IMKitBridge {
    void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
    void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
    void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
    void removeConversation(int, const QString&) override {}
};

// The service is one shared instance for the whole run. What a case writes to curUserInfo() is
// still there for the next case, so cases that depend on a field set it themselves.
WholeUserInfoService& svc()
{
    return WholeUserInfoService::getInstance();
}

// Waits for the alert showing `message`, taps "确定" and waits for it to go.
bool closeAlert(ScreenDriver& ui, const QString& message)
{
    // The && chain fixes the order: without the alert nothing is tapped, and without a successful
    // tap there is no waiting for it to go.
    return ui.waitForText(message) && ui.tapText(QStringLiteral("确定")) && ui.waitForTextGone(message);
}

// The message is captured by value because the handler outlives this call. The refusal stays on
// its route until the routes are installed again, so a case using it has to reinstall them.
DevServer::Handler refuseSocial(const QString& message)
{
    return [message](const DevRequest&) { return DevReply::failure(500, message); };
}
} // namespace

// One server and one logged-in session serve all cases, while each screen case builds its own
// window through openProfile(), openPortrait() or openDistrict(). Session data therefore carries
// over between cases, but controllers do not.
class TstProfileSocial : public QObject {
    Q_OBJECT
    DevServer server;
    NullKit kit;
    // Points at the store that ProfileRoutes::install() returned. It is assigned again wherever
    // those routes are reinstalled, so that it refers to the store now receiving uploads.
    UploadStore* uploads = nullptr;
    QTemporaryDir dir;
    std::unique_ptr<UIWindow> window;
    // nav and profile are plain pointers to controllers shown in window. They are usable only
    // between openProfile() and cleanup(), which clears them.
    UINavigationController* nav = nullptr;
    SocialInfoController* profile = nullptr;

    // Gives the userInfo object of the newest update request, or an empty object when there was
    // none. A comparison then fails normally instead of dereferencing a missing request.
    QJsonObject lastChange() const
    {
        const auto req = server.lastRequest(kUpdate);
        return req ? req->params.value("userInfo").toObject() : QJsonObject();
    }

    // Builds a fresh window with the profile as the navigation root and returns a driver bound to
    // that window. The driver must not be used after cleanup() or another openProfile() has
    // replaced the window.
    ScreenDriver openProfile()
    {
        window = std::make_unique<UIWindow>();
        profile = new SocialInfoController();
        nav = new UINavigationController(profile);
        window->setRootViewController(nav);
        window->show();
        return ScreenDriver(window.get());
    }

    // Null when the screen on top is of another type, so waiting for a non-null result is how the
    // cases wait for a push or a pop to arrive.
    template <class T>
    T* top() const
    {
        return qobject_cast<T*>(window->topViewController());
    }

    // Takes section first, then row, while indexPathForRow takes them the other way round.
    // Swapping them here would quietly address another cell.
    UITableViewCell* rowCell(int section, int row) const
    {
        return profile->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
    }
    // Returns "?" when the cell is missing or is not a text cell, so that a lost row cannot pass
    // as a row showing an empty value.
    QString rowValue(int section, int row) const
    {
        auto* cell = qobject_cast<MyInfoTextCell*>(rowCell(section, row));
        return cell ? cell->contentLabel->text() : QStringLiteral("?");
    }

    // Returns false without tapping when the table has no cell for the row, which lets callers
    // wrap it in QVERIFY.
    bool tapRow(ScreenDriver& ui, int section, int row)
    {
        UITableViewCell* cell = rowCell(section, row);
        return cell && ui.tap(cell);
    }

    // A picture file of the album.
    QString albumPicture(int w, int h)
    {
        // The size is part of the file name, so a picture is drawn once per size and reused by
        // later cases. For 3000x2000 the inner rectangle starts at (750, 500) and measures
        // 1500x1000.
        const QString path = dir.filePath(QStringLiteral("album_%1x%2.png").arg(w).arg(h));
        if (!QFile::exists(path)) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(QColor(0x5b, 0x8f, 0xd6));
            QPainter(&image).fillRect(QRect(w / 4, h / 4, w / 2, h / 2), QColor(0xf3, 0xd3, 0xb5));
            image.save(path);
        }
        return path;
    }

    // Opens the profile, taps its first row and waits for the portrait screen. The caller's driver
    // is replaced before the tap, so a default-constructed one may be passed in. Null means that
    // the row could not be tapped or the screen did not come in time.
    BigPortraitController* openPortrait(ScreenDriver& ui)
    {
        ui = openProfile();
        if (!tapRow(ui, 0, 0)) return nullptr;
        return TestSupport::waitFor([this] { return top<BigPortraitController>() != nullptr; }) ? top<BigPortraitController>()
                                                                                                 : nullptr;
    }

    // Works like openPortrait(), but through the second row of the second section, which leads to
    // the district editor.
    DistEditViewController* openDistrict(ScreenDriver& ui)
    {
        ui = openProfile();
        if (!tapRow(ui, 1, 1)) return nullptr;
        return TestSupport::waitFor([this] { return top<DistEditViewController>() != nullptr; }) ? top<DistEditViewController>()
                                                                                                 : nullptr;
    }

private slots:
    // Order matters: users and routes are in place before the server listens, the base URL is read
    // after that, and the session token is stored before the first load because the server
    // requires a session.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // With animations off, pushes and sheets do not have to be waited out.
        // tapDuringSlideIgnored() turns them on for its own slide and off again.
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        // The second user exists so that uploadRoute() can name somebody other than the session's
        // user.
        server.addUser({20001, 1001, QStringLiteral("T0001"), {}, QStringLiteral("123456"), 2});
        ChatServiceRoutes::install(server);
        uploads = &ProfileRoutes::install(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // The service gets a pointer to the member kit, which lives as long as the test object and
        // so covers all cases.
        svc().setIMKit(&kit);
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        svc().setCurUserId(10001);
        // Both callbacks set loaded, so a refused load ends the wait at once. ok then tells
        // success from failure.
        bool loaded = false, ok = false;
        svc().loadResFromServer([&] { loaded = ok = true; }, [&](qint64, const QString&) { loaded = true; });
        QVERIFY(TestSupport::waitFor([&] { return loaded; }));
        QVERIFY(ok);
        std::atomic<bool> provinces{false};
        // The failure callback does nothing, so a failed province load shows up as the wait below
        // timing out. The district cases need this list, and preselection_data() reads it
        // directly.
        ProvinceInfoService::getInstance().loadResFromServer([&] { provinces = true; }, [](qint64, const QString&) {});
        QVERIFY(TestSupport::waitFor([&] { return provinces.load(); }));
        // Later cases dereference curUserInfo() without a check, so the run stops here if there is
        // no user.
        QVERIFY(svc().curUserInfo());
    }

    // Clearing the request log lets each case count from zero. The picker settings are static and
    // would otherwise keep the previous case's camera and album providers.
    void init()
    {
        server.clearRequests();
        MediaPicker::resetSettings();
    }

    // The window goes first and the pointers to its controllers are cleared with it. Sending the
    // deferred deletes now destroys objects waiting in deleteLater(), so they do not live on into
    // the next case.
    void cleanup()
    {
        window.reset();
        nav = nullptr;
        profile = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the profile and its text editors ----

    void profileShowsTheSessionObject()
    {
        ScreenDriver ui = openProfile();
        QVERIFY(ui.waitForText(QStringLiteral("社交信息")));
        QCOMPARE(profile->curUserInfo().get(), svc().curUserInfo().get());   // the object, not a copy
        QCOMPARE(rowValue(0, 1), svc().curUserInfo()->userNickName.value_or(QString()));
        QCOMPARE(profile->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 80.0);
        QCOMPARE(profile->tableView()->rectForHeaderInSection(1).height(), 20.0);
        auto* portrait = qobject_cast<MyInfoPortraitCell*>(rowCell(0, 0));
        QVERIFY(portrait);
        QCOMPARE(portrait->portraitImageView->size(), QSize(65, 65));
        // QRect::right() is the last pixel inside the rectangle, so one is added to get the edge.
        // The picture ends 36 points before the cell's right side.
        QCOMPARE(portrait->portraitImageView->geometry().right() + 1, portrait->width() - 36);
        for (int section = 0; section < 2; ++section) {
            for (int row = 0; row < profile->numberOfRowsInSection(nullptr, section); ++row) {
                QCOMPARE(rowCell(section, row)->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
            }
        }
        QVERIFY(profile->hidesBottomBarWhenPushed());
        ui.screenshot("profile_social");
    }

    // Each editor: its initial text, placeholder, limit and keyboard, and its one "保存".
    void editorSetup_data()
    {
        // Each typed text is longer than its limit, so the cut is really exercised: 12 characters
        // against 10, 16 against 15, and 4 x 9 = 36 against 30.
        QTest::addColumn<int>("row");   // 0 nick name, 1 telephone, 2 signature
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::newRow("nick name") << 0 << QStringLiteral("一二三四五六七八九十十一") << 10;
        QTest::newRow("telephone") << 1 << QStringLiteral("1387123456789012") << 15;
        QTest::newRow("signature") << 2 << QString(QStringLiteral("天天向上")).repeated(9) << 30;
    }
    void editorSetup()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, limit);
        // Both fields get a value first. An empty editor below then shows that the old value is
        // not preloaded, rather than that there was none.
        svc().curUserInfo()->userTel = QStringLiteral("13800000000");
        svc().curUserInfo()->userSign = QStringLiteral("旧签名");
        ScreenDriver ui = openProfile();
        // Maps the data row to the table: 0 is section 0 row 1, 1 is section 1 row 0, and 2 is
        // section 1 row 2.
        QVERIFY(tapRow(ui, row == 0 ? 0 : 1, row == 0 ? 1 : row == 1 ? 0 : 2));
        if (row < 2) {
            QVERIFY(TestSupport::waitFor([this] { return top<TextEditViewController>() != nullptr; }));
            auto* editor = top<TextEditViewController>();
            UITextField* field = editor->editTextField();
            // The nick name editor starts with the current name, while the telephone editor starts
            // empty even though a number is stored.
            QCOMPARE(field->text(), row == 0 ? svc().curUserInfo()->userNickName.value_or(QString()) : QString());
            QCOMPARE(field->placeholderText(), row == 0 ? QStringLiteral("请输入新昵称") : QStringLiteral("请输入联系电话"));
            QCOMPARE(editor->keyboardType(), row == 0 ? UIKeyboardType::Default : UIKeyboardType::PhonePad);
            // The prefilled nick name would count against the limit and come before the typed
            // text, so the field is emptied first.
            field->clear();
            ui.typeInto(field, typed);
            QCOMPARE(field->text(), typed.left(limit));
            QCOMPARE(editor->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("保存"));
            ui.screenshot(row == 0 ? "profile_nickname_editor" : "profile_tel_editor");
        } else {
            QVERIFY(TestSupport::waitFor([this] { return top<MultiTextEditViewController>() != nullptr; }));
            auto* editor = top<MultiTextEditViewController>();
            QCOMPARE(editor->editTextView()->toPlainText(), QString());
            ui.typeInto(editor->editTextView(), typed);
            QCOMPARE(editor->editTextView()->toPlainText(), typed.left(limit));
            QCOMPARE(editor->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("保存"));
            // The signature editor must offer "保存" as its one way to finish, with no extra "完成" on
            // the screen.
            QVERIFY(!ui.hasText(QStringLiteral("完成")));
            ui.screenshot("profile_sign_editor");
        }
        QVERIFY(profile->hidesBottomBarWhenPushed());
    }

    // Blank names (spaces of any width, tabs) are refused in the editor and nothing is sent; a
    // name with spaces around other characters is sent as typed.
    void nicknameWhitespace_data()
    {
        // The blank rows cover an empty field, ASCII spaces, the ideographic space U+3000, and a
        // tab with the no-break space U+00A0. A check for plain spaces alone would let the last
        // two through.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing") << QString() << true;
        QTest::newRow("spaces") << QStringLiteral("   ") << true;
        QTest::newRow("full-width spaces") << QStringLiteral("\u3000\u3000") << true;
        QTest::newRow("tab and no-break space") << QStringLiteral("\t\u00a0 ") << true;
        QTest::newRow("spaces around a name") << QStringLiteral(" 小明\u3000") << false;
        QTest::newRow("a name") << QStringLiteral("小明同学") << false;
    }
    void nicknameWhitespace()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // Copied before the editor opens, because curUserInfo() is the live object that a wrong
        // save would change.
        const QString before = svc().curUserInfo()->userNickName.value_or(QString());
        ScreenDriver ui = openProfile();
        QVERIFY(tapRow(ui, 0, 1));
        QVERIFY(TestSupport::waitFor([this] { return top<TextEditViewController>() != nullptr; }));
        auto* editor = top<TextEditViewController>();
        editor->editTextField()->clear();
        ui.typeInto(editor->editTextField(), typed);
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        if (refused) {
            QVERIFY(ui.waitForText(QStringLiteral("昵称不能为空")));
            QVERIFY(closeAlert(ui, QStringLiteral("昵称不能为空")));
            // Compares the instance and not just the type, so an editor that was closed and opened
            // again would fail.
            QCOMPARE(top<TextEditViewController>(), editor);
            QCOMPARE(server.requestCount(kUpdate), 0);
            QCOMPARE(svc().curUserInfo()->userNickName.value_or(QString()), before);
        } else {
            QVERIFY(TestSupport::waitFor([this] { return top<SocialInfoController>() != nullptr; }));
            // Compared with typed exactly: the blank check must not trim the name that is sent,
            // stored and shown.
            QCOMPARE(lastChange().value("userNickName").toString(), typed);
            QCOMPARE(svc().curUserInfo()->userNickName, std::optional<QString>(typed));
            QCOMPARE(rowValue(0, 1), typed);
        }
    }

    // A save shows at once on return, an empty text included; the server gets the text as typed.
    void savedValueShowsOnReturn_data()
    {
        // Here row is the table row within section 1, so the signature is 2 and the telephone 0,
        // unlike the numbering in editorSetup_data().
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::newRow("telephone") << 0 << QStringLiteral("13907131234") << "userTel";
        QTest::newRow("empty telephone") << 0 << QString() << "userTel";
        QTest::newRow("signature") << 2 << QStringLiteral("好好学习") << "userSign";
        QTest::newRow("empty signature") << 2 << QString() << "userSign";
    }
    void savedValueShowsOnReturn()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        // Both fields start filled, so that saving an empty text is a real change and the old
        // value would be seen if it survived.
        svc().curUserInfo()->userTel = QStringLiteral("13800000000");
        svc().curUserInfo()->userSign = QStringLiteral("旧签名");
        ScreenDriver ui = openProfile();
        QVERIFY(tapRow(ui, 1, row));
        // Either editor type may come up, so the wait is for any screen other than the profile.
        // The cast below then picks the matching input.
        QVERIFY(TestSupport::waitFor([this] { return window->topViewController() != profile; }));
        if (auto* one = top<TextEditViewController>()) {
            // Nothing is cleared before typing because these two editors open empty, as
            // editorSetup() checks.
            ui.typeInto(one->editTextField(), typed);
        } else {
            ui.typeInto(top<MultiTextEditViewController>()->editTextView(), typed);
        }
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        QVERIFY(TestSupport::waitFor([this] { return top<SocialInfoController>() != nullptr; }));
        // A missing key and an empty string both read as "" through toString(). Only this check
        // proves that an emptied field was really sent.
        QVERIFY(lastChange().contains(key));
        QCOMPARE(lastChange().value(key).toString(), typed);
        QCOMPARE(rowValue(1, row), typed);
        QCOMPARE(row == 0 ? svc().curUserInfo()->userTel : svc().curUserInfo()->userSign, std::optional<QString>(typed));
    }

    // A refused save: the message over the editor, which stays; the row keeps the old value.
    void failedSaveKeepsTheEditor()
    {
        svc().curUserInfo()->userTel = QStringLiteral("13800000000");
        server.setHandler(kUpdate, refuseSocial(QStringLiteral("服务器繁忙，请稍后再试")));
        ScreenDriver ui = openProfile();
        QVERIFY(tapRow(ui, 1, 0));
        QVERIFY(TestSupport::waitFor([this] { return top<TextEditViewController>() != nullptr; }));
        auto* editor = top<TextEditViewController>();
        ui.typeInto(editor->editTextField(), QStringLiteral("110"));
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        QVERIFY(ui.waitForText(QStringLiteral("服务器繁忙，请稍后再试")));
        ui.screenshot("profile_save_failed");
        QVERIFY(closeAlert(ui, QStringLiteral("服务器繁忙，请稍后再试")));
        // The same editor must still be there with the typed "110", so that the user can try again
        // without retyping.
        QCOMPARE(top<TextEditViewController>(), editor);
        QCOMPARE(editor->editTextField()->text(), QStringLiteral("110"));
        QCOMPARE(svc().curUserInfo()->userTel, std::optional<QString>(QStringLiteral("13800000000")));
        // Leaves without saving, so the row is read after the profile has come back and must show
        // the stored number, not the refused one.
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([this] { return top<SocialInfoController>() != nullptr; }));
        QCOMPARE(rowValue(1, 0), QStringLiteral("13800000000"));
        // Replaces the refusing handler with the normal route, since the server is shared with the
        // cases that follow.
        ChatServiceRoutes::install(server);
    }

    // The signature row: 44 for one line, the cell's suggested height for more.
    void signatureRowHeight_data()
    {
        // The last row is the longest signature the editor accepts: 4 x 8 = 32 characters cut to
        // 30.
        QTest::addColumn<QString>("sign");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one line") << QStringLiteral("热爱生活") << false;
        QTest::newRow("three lines") << QStringLiteral("热爱生活，热爱学习，热爱运动，也热爱和朋友们一起去远方看看不同的风景") << true;
        QTest::newRow("thirty characters") << QString(QStringLiteral("天天向上")).repeated(8).left(30) << true;
    }
    void signatureRowHeight()
    {
        QFETCH(QString, sign);
        QFETCH(bool, wraps);
        svc().curUserInfo()->userSign = sign;
        ScreenDriver ui = openProfile();
        QVERIFY(ui.waitForText(QStringLiteral("个性签名")));
        const double height = profile->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 1)).height();
        if (!wraps) {
            QCOMPARE(height, 44.0);
        } else {
            const QFont drawn = UIFont::systemFontOfSize(15);   // the value label's
            // Dividing the measured height by one line's height gives the number of lines. Asking
            // for at least 2.5 makes sure the sample really wraps to about three lines, so the
            // height check is not met by a short text.
            const double lines = TextCellMetrics::measure(sign, drawn).height() / TextCellMetrics::oneLineHeight(drawn);
            QVERIFY2(lines >= 2.5, qPrintable(QString::number(lines)));
            // The text height is rounded up before 10 is added: a measured 53.2, for example,
            // gives a row of 54 + 10 = 64. The font must be the one the label draws with, or the
            // two heights drift apart.
            QCOMPARE(height, std::ceil(TextCellMetrics::measure(sign, drawn).height()) + 10);
            ui.screenshot("profile_social_long_sign");
            // Whole lines from its start, the last one ending with "…" when the rest does not
            // fit: no line cut through its glyphs, no character dropped without a sign.
            auto* cell = qobject_cast<MyInfoTextCell*>(rowCell(1, 2));
            QVERIFY(cell);
            // wrappedFault() returns an empty string when the label is drawn properly and
            // otherwise a text that becomes the failure message.
            const QString look = TextLook::wrappedFault(cell->contentLabel, sign, cell);
            QVERIFY2(look.isEmpty(), qPrintable(look));
        }
    }

    // ---- home district ----

    void preselection_data()
    {
        // A home is a city code times 100, so 420100 stands for city 4201. The value 0 marks a
        // user without a home, and the case turns it into nullopt.
        QTest::addColumn<qint64>("home");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city");
        // Qt Test runs initTestCase() before this data function, so the province list is already
        // loaded. Reading the first entries from it keeps the fallback rows in step with the
        // fixtures.
        const auto provinces = *ProvinceInfoService::getInstance().provinceArray();
        const QString first = provinces.first().provName;
        const QString firstCity = provinces.first().cityList->first().cityName;
        QTest::newRow("no home") << qint64(0) << first << firstCity;
        QTest::newRow("a matching home") << qint64(420100) << "湖北省" << "武汉市";
        QTest::newRow("a matching second city") << qint64(130200) << "河北省" << "唐山市";
        // An unknown province falls back to the first province and its first city. The row below
        // keeps the known province of 139900 and falls back only in the city column.
        QTest::newRow("unknown province") << qint64(990100) << first << firstCity;
        QTest::newRow("unknown city") << qint64(139900) << "河北省" << "石家庄市";
    }
    void preselection()
    {
        QFETCH(qint64, home);
        QFETCH(QString, province);
        QFETCH(QString, city);
        svc().curUserInfo()->userHome = home ? std::optional<qint64>(home) : std::nullopt;
        ScreenDriver ui;
        DistEditViewController* dist = openDistrict(ui);
        QVERIFY(dist);
        QVERIFY(ui.tapText(QStringLiteral("省市")));
        QVERIFY(TestSupport::waitFor([dist] { return dist->isPickerViewShow(); }));
        WheelPickerView* picker = dist->pickerView();
        // Component 0 is the province and 1 the city. The titles are asked for the selected rows,
        // so this checks what the wheels stand on and not merely what the lists contain.
        QCOMPARE(dist->pickerViewTitleForRow(picker, picker->selectedRowInComponent(0), 0), province);
        QCOMPARE(dist->pickerViewTitleForRow(picker, picker->selectedRowInComponent(1), 1), city);
        if (home == 420100) {
            // bottom() is the last pixel inside, so adding one gives the edge: the raised sheet
            // sits flush with the bottom of the view.
            QCOMPARE(dist->pickerWithToolBar()->geometry().bottom() + 1, dist->view()->height());
            ui.screenshot("profile_district_sheet");
            // The sheet's two lines: one 1 point below its top, one under the bar.
            const QRect sheet = dist->pickerWithToolBar()->geometry();
            const QImage shot = dist->view()->grab(sheet).toImage();
            const QColor line(0xc0, 0xbf, 0xc5);
            QCOMPARE(shot.pixelColor(shot.width() / 3, 1), line);
            QCOMPARE(shot.pixelColor(shot.width() / 3, PickerWithBar::kBarHeight), line);
            // A point inside the bar must have another colour, otherwise a bar filled entirely
            // with the line colour would pass the two checks above.
            QVERIFY(shot.pixelColor(shot.width() / 3, 10) != line);
        }
    }

    // "确定" saves the chosen city's code times 100 and its name; a second tap during the save
    // is ignored; the sheet goes, the editor stays, both tables show the new home.
    void homeSave()
    {
        svc().curUserInfo()->userHome = 420100;
        ScreenDriver ui;
        DistEditViewController* dist = openDistrict(ui);
        QVERIFY(dist);
        QVERIFY(ui.tapText(QStringLiteral("省市")));
        QVERIFY(TestSupport::waitFor([dist] { return dist->isPickerViewShow(); }));
        WheelPickerView* picker = dist->pickerView();
        // The user turns the province column to 北京市 (the first), which refreshes the cities.
        picker->selectRow(0, 0, false);
        // The delegate method is called by hand so that the case does not depend on a programmatic
        // selectRow() reporting the change. It is what refills the city column.
        dist->pickerViewDidSelectRow(picker, 0, 0);
        QCOMPARE(picker->numberOfRowsInComponent(1), 1);
        ui.tap(dist->pickerWithToolBar()->doneButton());
        ui.tap(dist->pickerWithToolBar()->doneButton());
        // Saved as the user sees it: the sheet goes down and the row reads the new home.
        QVERIFY(ui.waitForText(QStringLiteral("北京市-市辖区")));
        QVERIFY(TestSupport::waitFor([dist] { return !dist->isPickerViewShow(); }));
        // Gives a request from the second tap time to arrive. Counting earlier could find one
        // request simply because the other was still on its way.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kUpdate), 1);
        // 北京市-市辖区 has city code 1101, and 1101 x 100 = 110100. The name is kept on the client and
        // is not part of the request, as the next check shows.
        QCOMPARE(lastChange().value("userHome").toInteger(), 110100);
        QVERIFY(!lastChange().contains("userHomeName"));
        QCOMPARE(svc().curUserInfo()->userHome, std::optional<qint64>(110100));
        QCOMPARE(svc().curUserInfo()->userHomeName, std::optional<QString>(QStringLiteral("北京市-市辖区")));
        // The user looked up by id must carry the new name as well, not only the current session
        // object.
        QCOMPARE(svc().getUserInfoById(10001)->userHomeName, std::optional<QString>(QStringLiteral("北京市-市辖区")));
        QVERIFY(!dist->isPickerViewShow());
        QCOMPARE(top<DistEditViewController>(), dist);
        QVERIFY(ui.waitForText(QStringLiteral("北京市-市辖区")));
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([this] { return top<SocialInfoController>() != nullptr; }));
        QCOMPARE(rowValue(1, 1), QStringLiteral("北京市-市辖区"));
    }

    // A tap during the slide is ignored: two quick taps leave the sheet up.
    void tapDuringSlideIgnored()
    {
        ScreenDriver ui;
        DistEditViewController* dist = openDistrict(ui);
        QVERIFY(dist);
        // Turned on only after the district screen is open, so the sheet's slide is the one that
        // is animated. The spy is created before the tap so that it cannot miss the end of the
        // slide.
        UIAnimation::setEnabled(true);
        QSignalSpy stops(dist->pickerWithToolBar(), &PickerWithBar::animationDidStop);
        QVERIFY(ui.tapText(QStringLiteral("省市")));
        // Confirms that the second tap below falls within the slide. Without this the case could
        // pass with two taps that never overlapped.
        QVERIFY(!dist->isAnimFinished());
        QVERIFY(ui.tapText(QStringLiteral("省市")));
        QVERIFY(stops.wait(5000));
        UIAnimation::setEnabled(false);
        QCOMPARE(stops.first().first().toString(), PickerWithBar::kShowAnimation);
        QVERIFY(TestSupport::settle());
        // Exactly one stop after settling means the second tap neither reversed the slide nor
        // queued a hide for later.
        QCOMPARE(stops.size(), 1);
        QVERIFY(dist->isPickerViewShow());
        QVERIFY(dist->isAnimFinished());
        // A tap on the empty area below the rows hides it.
        dist->tryDismissPick();
        QVERIFY(!dist->isPickerViewShow());
    }

    // "返回" after moving the picker saves nothing.
    void backSavesNothing()
    {
        svc().curUserInfo()->userHome = 420100;
        ScreenDriver ui;
        DistEditViewController* dist = openDistrict(ui);
        QVERIFY(dist);
        QVERIFY(ui.tapText(QStringLiteral("省市")));
        QVERIFY(TestSupport::waitFor([dist] { return dist->isPickerViewShow(); }));
        dist->pickerView()->selectRow(0, 0, false);
        // Moves the province as homeSave() does but never presses "确定", so the choice stays within
        // the picker.
        dist->pickerViewDidSelectRow(dist->pickerView(), 0, 0);
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        QVERIFY(TestSupport::waitFor([this] { return top<SocialInfoController>() != nullptr; }));
        // A zero count proves something only after pending work has had time to reach the server.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kUpdate), 0);
        QCOMPARE(svc().curUserInfo()->userHome, std::optional<qint64>(420100));
        // Only the code was set above. The row has to read the name belonging to 420100, whatever
        // home name an earlier case left in the session object.
        QCOMPARE(rowValue(1, 1), QStringLiteral("湖北省-武汉市"));
    }

    // ---- portrait ----

    void shrinkRule_data()
    {
        // The rows agree with counting whole thousands of bytes and dividing by 4000, rounded up:
        // 4,000,999 gives 4000 and factor 1, 4,001,000 gives 4001 and factor 2, and 8,001,000
        // gives 8001 and factor 3.
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("k");
        QTest::newRow("4,000,000") << qint64(4000000) << 1;
        QTest::newRow("4,000,999") << qint64(4000999) << 1;
        QTest::newRow("4,001,000") << qint64(4001000) << 2;
        QTest::newRow("8,000,999") << qint64(8000999) << 2;
        QTest::newRow("8,001,000") << qint64(8001000) << 3;
    }
    void shrinkRule()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, k);
        QCOMPARE(ImagePipeline::shrinkFactor(bytes, BigPortraitController::kShrinkStep), k);
    }

    void portraitScreen()
    {
        ScreenDriver ui;
        BigPortraitController* portrait = openPortrait(ui);
        QVERIFY(portrait);
        QVERIFY(ui.waitForText(QStringLiteral("我的头像")));
        QCOMPARE(portrait->bigImageView()->size(), portrait->view()->size());
        QCOMPARE(portrait->moreButton()->size(), QSize(17, 17));
        ui.tap(portrait->moreButton());
        QVERIFY(ui.waitForText(QStringLiteral("从相册中选择")));
        QVERIFY(ui.hasText(QStringLiteral("拍照")));
        QVERIFY(ui.hasText(QStringLiteral("取消")));
        ui.screenshot("profile_portrait_sheet");
        ui.tapText(QStringLiteral("取消"));
        // The first sheet must be gone before the button is tapped again, or its texts would
        // satisfy the checks meant for the second sheet.
        QVERIFY(ui.waitForTextGone(QStringLiteral("从相册中选择")));
        // Without a camera the sheet leaves "拍照" out.
        MediaPicker::setCameraAvailable(false);
        ui.tap(portrait->moreButton());
        QVERIFY(ui.waitForText(QStringLiteral("从相册中选择")));
        QVERIFY(!ui.hasText(QStringLiteral("拍照")));
        ui.tapText(QStringLiteral("取消"));
        QVERIFY(ui.waitForTextGone(QStringLiteral("从相册中选择")));
    }

    // The crop screen starts on the centred square; cancelling it sends nothing.
    void cropRectangle_data()
    {
        // The square's side is the shorter edge and the rest is split evenly: for 3000x2000 the
        // side is 2000 and the offset (3000 - 2000) / 2 = 500 along the wide edge.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("wide") << QSize(3000, 2000) << QRect(500, 0, 2000, 2000);
        QTest::newRow("tall") << QSize(2000, 3000) << QRect(0, 500, 2000, 2000);
    }
    void cropRectangle()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, rect);
        const QString file = albumPicture(size.width(), size.height());
        // Hands out the file only when a single picture is asked for. Any other maximum yields no
        // picture, and the wait for the crop screen then fails.
        MediaPicker::setAlbumProvider([file](int max) { return max == 1 ? QStringList{file} : QStringList(); });
        ScreenDriver ui;
        BigPortraitController* portrait = openPortrait(ui);
        QVERIFY(portrait);
        ui.tap(portrait->moreButton());
        QVERIFY(ui.tapText(QStringLiteral("从相册中选择")));
        QVERIFY(TestSupport::waitFor([portrait] { return portrait->cropController() != nullptr; }, 10000));
        ImageCropViewController* crop = portrait->cropController();
        QCOMPARE(crop->title(), QStringLiteral("图片剪裁"));
        QVERIFY(crop->keepingCropAspectRatio());
        QVERIFY(crop->toolbarHidden());
        QCOMPARE(crop->cropRect(), rect);
        QVERIFY(ui.waitForText(QStringLiteral("图片剪裁")));
        ui.screenshot(QStringLiteral("profile_portrait_crop_%1").arg(QTest::currentDataTag()));
        crop->onCancelled();
        QVERIFY(TestSupport::waitFor([this, portrait] { return window->topViewController() == portrait; }));
        // Lets a wrongly started upload show itself before the count is taken.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kUpload), 0);
    }

    // Cancelling the camera or the album sends nothing.
    void cancelRoadsSendNothing_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::newRow("camera") << true;
        QTest::newRow("album") << false;
    }
    void cancelRoadsSendNothing()
    {
        QFETCH(bool, camera);
        bool asked = false;
        // An empty optional from the camera and an empty list from the album mean that the user
        // cancelled. Both set asked, which proves that the picker was reached.
        MediaPicker::setCameraProvider([&asked]() -> std::optional<CameraShot> { asked = true; return std::nullopt; });
        MediaPicker::setAlbumProvider([&asked](int) { asked = true; return QStringList(); });
        ScreenDriver ui;
        BigPortraitController* portrait = openPortrait(ui);
        QVERIFY(portrait);
        ui.tap(portrait->moreButton());
        QVERIFY(ui.tapText(camera ? QStringLiteral("拍照") : QStringLiteral("从相册中选择")));
        // Without this wait the zero count could be taken before the picker was even opened.
        QVERIFY(TestSupport::waitFor([&asked] { return asked; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kUpload), 0);
        QVERIFY(!portrait->cropController());
        // The progress overlay may be absent or present but hidden. What must not happen is a
        // cancelled pick leaving it on the screen.
        QVERIFY(!ProgressHUD::HUDForView(portrait->view()) || !ProgressHUD::HUDForView(portrait->view())->isShowing());
    }

    // Whatever fails, the user reads one toast; a failed save keeps the old portrait.
    void failureToasts_data()
    {
        // failing selects the step that breaks: the upload refused, the upload accepted without a
        // path, no picture at all, or the save after a good upload.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("toast");
        QTest::newRow("upload refused") << "upload" << "图片上传失败";
        QTest::newRow("upload reply without path") << "upload-nopath" << "图片上传失败";
        QTest::newRow("no picture") << "nothing" << "图片上传失败";
        QTest::newRow("save refused") << "save" << "设置头像失败";
    }
    void failureToasts()
    {
        QFETCH(QString, failing);
        QFETCH(QString, toast);
        // A copy of the stored portrait, taken before the run so that it can be compared after the
        // failure.
        const auto before = svc().curUserInfo()->userPortrait;
        // The server's messages differ from the expected toasts on purpose: the checks below can
        // then tell that the screen shows its own text and not the server's.
        if (failing == "upload") server.setHandler(kUpload, refuseSocial(QStringLiteral("文件太大")));
        if (failing == "upload-nopath") server.setHandler(kUpload, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        if (failing == "save") server.setHandler(kUpdate, refuseSocial(QStringLiteral("服务器繁忙")));
        QImage shot(640, 480, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        // A camera shot goes to the upload without a crop step, so tapping "拍照" is enough to start
        // the whole run.
        MediaPicker::setCameraProvider([shot]() -> std::optional<CameraShot> { return CameraShot{shot, UIImageOrientation::Up}; });
        ScreenDriver ui;
        BigPortraitController* portrait = openPortrait(ui);
        QVERIFY(portrait);
        if (failing == "nothing") {
            // A null picture cannot come through the camera provider's normal road here, so it is
            // passed in directly. It must fail before any request is sent.
            portrait->uploadPortrait(QImage());
        } else {
            ui.tap(portrait->moreButton());
            QVERIFY(ui.tapText(QStringLiteral("拍照")));
        }
        // The run ends with the one text the user reads.
        QVERIFY(ui.waitForText(toast, 10000));
        QVERIFY(!ui.hasText(QStringLiteral("文件太大")));
        QVERIFY(!ui.hasText(QStringLiteral("服务器繁忙")));
        // A refused save still counts one upload, because the picture is uploaded first and only
        // then is its path saved.
        QCOMPARE(server.requestCount(kUpload), failing == "nothing" ? 0 : 1);
        QCOMPARE(svc().curUserInfo()->userPortrait, before);
        if (failing == "save") ui.screenshot("profile_portrait_save_failed");
        // Either route set may have had a handler replaced, so both are installed again and
        // uploads is moved to the store just returned.
        uploads = &ProfileRoutes::install(server);
        ChatServiceRoutes::install(server);
    }

    // A failed upload shows "图片上传失败" once, also when its overlay went before it came (it
    // showed nothing then).
    void portraitFailureShownOnce_data() { HeldFailure::addRows(); }
    void portraitFailureShownOnce()
    {
        // The column and its rows come from HeldFailure::addRows(), so this name must match the
        // one used there.
        QFETCH(bool, overlayTakenAway);
        QImage shot(640, 480, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        MediaPicker::setCameraProvider([shot]() -> std::optional<CameraShot> { return CameraShot{shot, UIImageOrientation::Up}; });
        ScreenDriver ui;
        BigPortraitController* portrait = openPortrait(ui);
        QVERIFY(portrait);
        // The routes come back whatever the case found, for the cases after it.
        const auto restore = qScopeGuard([this] {
            uploads = &ProfileRoutes::install(server);
            ChatServiceRoutes::install(server);
        });
        // The server's text is the screen's own, so that the one text the user reads is watched.
        HeldFailure failing(server, kUpload, QStringLiteral("图片上传失败"));
        ui.tap(portrait->moreButton());
        QVERIFY(ui.tapText(QStringLiteral("拍照")));
        QVERIFY(failing.shownOnce(portrait->view(), overlayTakenAway));
        // One toast must come from one attempt, so a hidden second upload would fail here.
        QCOMPARE(server.requestCount(kUpload), 1);
    }

    // Album, crop, upload as JPEG, save: the large view and the profile's row show the new portrait.
    void portraitFromAlbum()
    {
        const QString file = albumPicture(3000, 2000);
        MediaPicker::setAlbumProvider([file](int) { return QStringList{file}; });
        const qsizetype uploadsBefore = uploads->files().size();   // the server keeps every upload
        ScreenDriver ui;
        BigPortraitController* portrait = openPortrait(ui);
        QVERIFY(portrait);
        ui.tap(portrait->moreButton());
        QVERIFY(ui.tapText(QStringLiteral("从相册中选择")));
        QVERIFY(TestSupport::waitFor([portrait] { return portrait->cropController() != nullptr; }, 10000));
        QVERIFY(ui.waitForText(QStringLiteral("完成")));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        // The longer limit covers the encoding, the upload and the save, which all have to finish
        // before this text appears.
        QVERIFY(ui.waitForText(QStringLiteral("设置头像成功"), 15000));
        QCOMPARE(uploads->files().size(), uploadsBefore + 1);
        const UploadStore::Stored sent = uploads->files().last();
        // The album file is a 3000x2000 PNG, so a 2000x2000 JPEG proves that both the crop and the
        // conversion took place before sending.
        QCOMPARE(sent.partName, QStringLiteral("file0"));
        QCOMPARE(sent.contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(sent.format, QByteArray("jpeg"));
        QCOMPARE(sent.size, QSize(2000, 2000));
        // The store keeps a path relative to the server, while the profile is saved with the full
        // address, so the two are joined before comparing.
        const QString path = server.baseUrl() + sent.path;
        QCOMPARE(svc().curUserInfo()->userPortrait, std::optional<QString>(path));
        QCOMPARE(lastChange().value("userPortrait").toString(), path);
        // The address is set before the picture has arrived, so the address and the loaded image
        // are waited for separately.
        QVERIFY(TestSupport::waitFor([portrait, path] { return portrait->bigImageView()->imageURL() == QUrl(path); }));
        // The new portrait is square, the placeholder is not.
        const auto square = [](const QPixmap& p) { return !p.isNull() && p.width() == p.height(); };
        QVERIFY(TestSupport::waitFor([portrait, square] { return square(portrait->bigImageView()->image()); }));
        ui.screenshot("profile_portrait_new");
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([this] { return top<SocialInfoController>() != nullptr; }));
        auto* row = qobject_cast<MyInfoPortraitCell*>(rowCell(0, 0));
        QVERIFY(row);
        // The row has to pick up the new address on return, without the profile being opened
        // again.
        QCOMPARE(row->portraitImageView->imageURL(), QUrl(path));
        QVERIFY(TestSupport::waitFor([row, square] { return square(row->portraitImageView->image()); }));
        ui.screenshot("profile_social_new_portrait");
    }

    // The upload route takes a picture in "file0" for the session's user only.
    void uploadRoute()
    {
        // Calls the service directly, without a screen. Both callbacks set done, and failure stays
        // empty on success, so an upload that was wrongly accepted fails the text comparison.
        bool done = false;
        QString failure;
        ServiceCall::upload(kUpload, QJsonObject{{"userId", 10001}}, QList<QByteArray>(),
                            [&](const QString&) { done = true; }, [&](qint64, const QString& m) { failure = m; done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(failure, QStringLiteral("图片为空，请重新选择图片"));
        // Both variables are reset, otherwise the second wait would end at once and the first
        // message could be read again.
        done = false;
        failure.clear();
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The picture is valid and the token still belongs to user 10001, so naming 20001 is the
        // one reason left for the refusal.
        ServiceCall::upload(kUpload, QJsonObject{{"userId", 20001}}, {ImagePipeline::jpegData(picture, 0.7)},
                            [&](const QString&) { done = true; }, [&](qint64, const QString& m) { failure = m; done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(failure, QStringLiteral("只能修改自己的头像"));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source file
// and not in a header.
SA_TEST_MAIN(TstProfileSocial)
#include "tst_profile_social.moc"
