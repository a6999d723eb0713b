// The new student's registration screens driven as a user would against the development
// server's enrollment world: "详细信息" for sparse and full records, "编辑" and its refusal, the
// form's text fields, pickers, address editor and checks, saving, and "我的照片" with the album,
// the crop and the upload. What the server received and what the screens show are checked.
#include "support/HeldFailure.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/ChatServiceRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/EnrollmentRoutes.h"
#include "devserver/StaticPictures.h"
#include "devserver/UploadStore.h"
#include "enrollment/registration/NewsInfoDetailController.h"
#include "enrollment/registration/StdBigPortraitController.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/registration/WriteStdInfoController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/EnumResService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "platform/media/ImageCropViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>

namespace {
namespace P = WelcomeNewsPaths;
// The student most cases run as; cleanup signs this one in again after a case that changed the
// session.
constexpr qint64 kRegNewStudent = 10003;       // 2026010001
// This student may open the record, but the server turns down the request to edit it.
constexpr qint64 kRegRefusedStudent = 10004;   // 2026010002
constexpr qint64 kRegStaff = 20005;            // Z0001

// The calls do nothing: the session service gets an object to talk to, and no chat cache is needed
// for these screens.
struct RegScreensKit : IMKitBridge {
    void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
    void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
    void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
    void removeConversation(int, const QString&) override {}
};

// The session is one object for the whole program, so a changed user or student record outlasts
// the case that changed it until cleanup restores it.
WholeUserInfoService& regSession() { return WholeUserInfoService::getInstance(); }

// What a turned wheel reports: the row stands in the middle and the delegate hears of it.
// The rightmost column of a widget's row, in its window, where text ink (darker than the form's
// light greys) shows: across the widget's height and a little beyond its right edge.
int inkRight(QWidget* w)
{
    // The whole window is grabbed, not the widget alone, so that ink a little past the widget's
    // right edge is seen too.
    QWidget* window = w->window();
    const QImage shot = window->grab().toImage();
    const QRect r(w->mapTo(window, QPoint()), w->size());
    // Stays −1 when no dark pixel is found, which callers must check before comparing two edges.
    int right = -1;
    // QRect::bottom() is the last row inside the rectangle, hence the inclusive bound; the limits
    // also keep the scan within the shot.
    for (int y = qMax(0, r.top()); y <= qMin(shot.height() - 1, r.bottom()); ++y)
        for (int x = qMax(0, r.left()); x <= qMin(shot.width() - 1, r.right() + 8); ++x)
            if (qGray(shot.pixel(x, y)) < 170) right = qMax(right, x);
    return right;
}

// The delegate's call is what lets the form refresh the columns that depend on this one: wholeRoad
// turns the year and reads the new number of days straight after.
void turnWheel(KWZ_PickerViewController* picker, int row, int component)
{
    picker->kwz_pickerView()->selectRow(row, component, false);
    if (auto* d = picker->delegate()) d->kwz_pickerViewDidSelectRow(picker->kwz_pickerView(), row, component);
}

// One selected row per column, from left to right; for the birth picker that is year, month, day.
QList<int> wheelRows(KWZ_PickerViewController* picker)
{
    QList<int> rows;
    WheelPickerView* wheel = picker->kwz_pickerView();
    for (int c = 0; c < wheel->numberOfComponents(); ++c) rows << wheel->selectedRowInComponent(c);
    return rows;
}

// Every label text of the cells the table has realized, in no particular order.
QStringList realizedTexts(UITableView* table)
{
    // findChildren goes down the whole tree and does not look at visibility, so labels scrolled
    // out of sight may be among these.
    QStringList texts;
    for (UILabel* l : table->findChildren<UILabel*>()) texts << l->text();
    return texts;
}
} // namespace

// The cases share one server and one session. initTestCase brings both up, init resets what the
// server holds before a case, and cleanup tears down the window and restores the session. A case
// therefore opens its own window and may change handlers freely.
class TstRegScreens : public QObject {
    Q_OBJECT
    DevServer server;
    // The session is given this object's address, so it has to live as long as the cases run.
    RegScreensKit kit;
    QTemporaryDir dir;
    std::unique_ptr<UIWindow> window;
    // A plain pointer into the controllers of the current window; it is valid only while that
    // window lives, and cleanup clears both together.
    UINavigationController* nav = nullptr;

    // A failed QVERIFY in here leaves just this function. The case is marked as failed, but its
    // caller still runs on.
    void signIn(qint64 userId)
    {
        // The token is stored before the load, because the server is set to require a session.
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        regSession().setCurUserId(userId);
        // "loaded" says that an answer came and "ok" that it was a good one, so a refusal fails at
        // once and is told apart from a time-out.
        bool loaded = false, ok = false;
        regSession().loadResFromServer([&] { loaded = ok = true; }, [&](qint64, const QString&) { loaded = true; });
        QVERIFY(TestSupport::waitFor([&] { return loaded; }));
        QVERIFY(ok);
    }

    // Assigning the new window destroys the one before it, so a driver or controller from an
    // earlier call must not be used afterwards.
    ScreenDriver openWindow()
    {
        window = std::make_unique<UIWindow>();
        // The plain root controller gives the screens something to go back to: a stack of size 1
        // means that the screen under test has gone.
        nav = new UINavigationController(new UIViewController);
        window->setRootViewController(nav);
        window->show();
        window->activateWindow();
        // Some window managers never make it active; the screen is driven either way.
        (void)QTest::qWaitForWindowActive(window.get());
        return ScreenDriver(window.get());
    }

    template <class T>
    T* top() const
    {
        // Gives null when there is no window or when another kind of screen is on top, which lets
        // waits poll it while screens change.
        return window ? qobject_cast<T*>(window->topViewController()) : nullptr;
    }

    // The driver is filled through the reference because the window it drives is made in here. The
    // record may still be loading on return, so callers wait for its text or its signal.
    NewsInfoDetailController* openRecord(ScreenDriver& ui)
    {
        ui = openWindow();
        auto* detail = new NewsInfoDetailController;
        nav->pushViewController(detail, false);
        return detail;
    }

    // "编辑" on a loaded own record, up to the open form.
    WriteStdInfoController* openForm(ScreenDriver& ui, NewsInfoDetailController* detail)
    {
        // The button is offered once the record has loaded and proved to be the user's own. Each
        // step that fails returns null, so a caller has to check the form before using it.
        if (!TestSupport::waitFor([detail] { return detail->offersEdit(); })) return nullptr;
        if (!ui.tapText(QStringLiteral("编辑"))) return nullptr;
        return TestSupport::waitFor([this] { return top<WriteStdInfoController>() != nullptr; }) ? top<WriteStdInfoController>()
                                                                                                  : nullptr;
    }

    // The form opened straight on `record` (no server involved in opening).
    WriteStdInfoController* openFormOn(ScreenDriver& ui, const StdRegWholeInfo& record)
    {
        ui = openWindow();
        auto* form = new WriteStdInfoController;
        // The record is set before the push, so the screen comes up on it.
        form->setStdWholeInfo(record);
        nav->pushViewController(form, false);
        return TestSupport::waitFor([this] { return top<WriteStdInfoController>() != nullptr; }) ? form : nullptr;
    }

    // The file name carries the size, so a size is drawn once and found again by later calls. The
    // picture is a plain field with a patch over its middle half.
    QString albumPicture(int w, int h)
    {
        const QString path = dir.filePath(QStringLiteral("reg_album_%1x%2.png").arg(w).arg(h));
        if (!QFile::exists(path)) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(QColor(0x5b, 0x8f, 0xd6));
            // The painter is a temporary that ends with this statement, so the drawing is finished
            // before the image is saved.
            QPainter(&image).fillRect(QRect(w / 4, h / 4, w / 2, h / 2), QColor(0xf3, 0xd3, 0xb5));
            image.save(path);
        }
        return path;
    }

    // Reads what the form last sent, not what a screen shows. Without such a request the object is
    // empty, and a check on one of its values fails instead of crashing.
    QJsonObject savedRecord() const
    {
        const auto req = server.lastRequest(P::kUpdateStdRegInfo);
        return req ? req->params.value("stdRegInfo").toObject() : QJsonObject();
    }

    // The demo student's record as the world holds it now.
    StdRegWholeInfo worldRecord()
    {
        // Asks the server directly, past the screens. It needs a signed-in student, since the
        // student id is taken from the session; a failure or a time-out gives an empty record.
        std::optional<StdRegWholeInfo> record;
        bool done = false;
        WelcomeNewsHttpTool::getStdRegWholeInfo(
            *regSession().studentInfo()->stdId,
            [&](const GetStdRegWholeInfoResult& r) { record = r.stdRegWholeInfo; done = true; },
            [&](qint64, const QString&) { done = true; });
        TestSupport::waitFor([&] { return done; });
        return record.value_or(StdRegWholeInfo());
    }

private slots:
    // The order matters. Routes and users are in place before the server listens, the base URL is
    // taken after that, and signing in needs the URL.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Without animations a screen change does not have to be waited out; wholeRoad turns them
        // on for the one step that is about them.
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        server.addUser({kRegNewStudent, 1001, QStringLiteral("2026010001"), {}, QStringLiteral("123456"), 1});
        server.addUser({kRegStaff, 1001, QStringLiteral("Z0001"), {}, QStringLiteral("123456"), 2});
        ChatServiceRoutes::install(server);
        QVERIFY(EnrollmentRoutes::install(server));
        // The demo photos, so that the portraits load.
        QVERIFY(StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir())) > 0);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        regSession().setIMKit(&kit);
        signIn(kRegNewStudent);
        // The form's pickers draw on these two lists, so no case starts before both are in. The
        // flags are atomic so that they may be set from another thread. The failure callbacks do
        // nothing: a failed load shows up as a time-out below.
        std::atomic<bool> enums{false}, provinces{false};
        EnumResService::getInstance().loadResFromServer([&] { enums = true; }, [](qint64, const QString&) {});
        ProvinceInfoService::getInstance().loadResFromServer([&] { provinces = true; }, [](qint64, const QString&) {});
        QVERIFY(TestSupport::waitFor([&] { return enums.load() && provinces.load(); }));
    }

    // Installing the routes again also puts back the handlers that an earlier case replaced with
    // its own.
    void init()
    {
        // A fresh world for every case: saved forms and uploads of earlier cases are gone.
        QVERIFY(EnrollmentRoutes::install(server));
        // Request counts and lastRequest then speak of the present case alone.
        server.clearRequests();
        // The album and camera providers are static settings and would otherwise reach the next
        // case.
        MediaPicker::resetSettings();
    }

    // Runs after failed cases too, so it assumes nothing about how far the case got.
    void cleanup()
    {
        window.reset();
        nav = nullptr;
        // Objects given to deleteLater are destroyed here; otherwise they would live on into the
        // next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A case may have signed in someone else or removed the student record. If neither
        // happened, the load is spared.
        if (regSession().curUserId() != kRegNewStudent || !regSession().studentInfo()) signIn(kRegNewStudent);
    }

    // ---- "详细信息"

    void recordScreen_data()
    {
        // The last column says whether editing is expected, which takes a record whose userId is
        // the session's: 10003 gets the button, 10009 and an absent id do not.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("edit");
        QTest::newRow("sparse") << R"({"stdId":60001})"
                                << QStringList{"未填写性别 | 未填写民族 | 未填写生日 | 未填写政治面貌", "户籍：未填写",
                                               "Tarnelo号：未填写", "手机号：未填写", "微信号：未填写", "企鹅号：未填写"}
                                << false;
        // isReg is 2 here and must still read as registered. The father's address is long on
        // purpose, for the wrapping checks further down.
        QTest::newRow("full, own") << R"({"stdId":60001,"userId":10003,"stdName":"李子涵","sexName":"男","nationName":"汉族",
            "birthday":"2008-02-08 00:00:00","politicalStatusName":"共青团员","domicileDistName":"湖南省-长沙市",
            "tel":"13871000001","weChat":"wx_60001","qq":"160001","isReg":2,"dormAddress":"1栋101室2号床",
            "fatherAddr":"湖南省长沙市岳麓区麓山南路九百三十二号学府花园小区十二栋二单元一千零一室","motherName":"刘秀英"})"
                                   << QStringList{"李子涵", "男 | 汉族 | 2008-02-08 | 共青团员", "户籍：湖南省-长沙市",
                                                  "Tarnelo号：10003", "手机号：13871000001", "微信号：wx_60001"}
                                   << true;
        QTest::newRow("someone else's") << R"({"stdId":60001,"userId":10009,"stdName":"别人"})"
                                        << QStringList{"别人", "Tarnelo号：10009"} << false;
    }
    void recordScreen()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, shown);
        QFETCH(bool, edit);
        const QJsonObject r = TestSupport::obj(record.toUtf8().constData());
        // This handler answers with the row's record whatever student id is asked for.
        server.setHandler(P::kGetStdRegWholeInfo, [r](const DevRequest&) { return DevReply::success(QJsonObject{{"stdRegWholeInfo", r}}); });
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        QSignalSpy loaded(detail, &RegRecordController::recordLoaded);
        // wait() notices only a signal that comes while it waits; the size check accepts one that
        // the spy caught before.
        QVERIFY(loaded.wait(5000) || loaded.size() == 1);
        QCOMPARE(loaded.first().first().toBool(), true);
        QVERIFY(ui.waitForText(QStringLiteral("详细信息")));
        for (const QString& text : shown) QVERIFY2(ui.waitForText(text), qPrintable(text));
        for (const char* header : {"基本信息", "联系方式"}) QVERIFY(ui.hasText(QString::fromUtf8(header)));
        QCOMPARE(detail->offersEdit(), edit);
        // The flag and the button on the screen are checked apart, so one cannot change without
        // the other.
        QCOMPARE(ui.hasText(QStringLiteral("编辑")), edit);
        // The request carries the session's student id.
        QCOMPARE(server.lastRequest(P::kGetStdRegWholeInfo)->params.value("stdId").toInteger(),
                 *regSession().studentInfo()->stdId);
        // The registration card, further down.
        detail->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 3), UITableViewScrollPosition::Bottom, false);
        // The row that offers editing is also the one with isReg and a dormitory, so the flag
        // picks these two texts as well.
        const QString registered = edit ? QStringLiteral("是否报到：是") : QStringLiteral("是否报到：否");
        const QString dorm = edit ? QStringLiteral("选择宿舍：1栋101室2号床") : QStringLiteral("选择宿舍：未选择宿舍");
        // Cells are realized after the scroll, so the texts are read again until both are there.
        QVERIFY(TestSupport::waitFor([detail, registered, dorm] {
            const QStringList cards = realizedTexts(detail->tableView());
            return cards.contains(registered) && cards.contains(dorm);
        }));
        // The file name takes the tag up to its first comma: "full, own" becomes reg_record_full.
        ui.screenshot(QStringLiteral("reg_record_%1").arg(QString::fromLatin1(QTest::currentDataTag()).section(',', 0, 0)));
        if (edit) {
            // The long address wraps beside its caption, which keeps its width, and pushes the
            // mother's lines down.
            const auto labelOf = [detail](const QString& text) -> QLabel* {
                // The visibility test passes over labels of cells that the table keeps but does
                // not show.
                for (QLabel* l : detail->tableView()->findChildren<QLabel*>())
                    if (l->isVisible() && l->text() == text) return l;
                return nullptr;
            };
            QLabel* value = labelOf(QStringLiteral("湖南省长沙市岳麓区麓山南路九百三十二号学府花园小区十二栋二单元一千零一室"));
            QLabel* caption = labelOf(QStringLiteral("联系地址："));
            QLabel* mother = labelOf(QStringLiteral("母亲姓名：刘秀英"));
            QVERIFY(value && caption && mother);
            // At least two lines high, which proves the wrap; the label checks after it would mean
            // little on a single line.
            QVERIFY(value->height() >= 2 * value->fontMetrics().height());
            // Positions are relative to a label's parent, so this comparison and the next ones
            // need the labels to be siblings.
            QCOMPARE(value->y(), caption->y());
            // QRect::right() is the last column inside the rectangle, so the value begins one
            // further, directly beside the caption.
            QCOMPARE(value->x(), caption->geometry().right() + 1);
            QVERIFY(caption->width() >= caption->fontMetrics().horizontalAdvance(caption->text()));
            // The mother's line is measured from the bottom of the wrapped value, so a fixed
            // position for a one-line address would fail here.
            QVERIFY(mother->y() >= value->geometry().bottom() + 20);
            ui.screenshot(QStringLiteral("reg_record_full_family"));
        }
        // Tapping a card does nothing.
        detail->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        QVERIFY(ui.tapText(QStringLiteral("联系方式")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(top<NewsInfoDetailController>(), detail);
    }

    // The demo student's own record from the world, with a family card whose missing values
    // stand beside their captions.
    void ownRecordFromWorld()
    {
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        // offersEdit() turns true with the loaded record, so the photo's address can be read from
        // the record below.
        QVERIFY(TestSupport::waitFor([detail] { return detail->offersEdit(); }));
        QVERIFY(ui.waitForText(QStringLiteral("微信号：未填写")));
        QVERIFY(ui.hasText(QStringLiteral("男 | 汉族 | 2008-02-08 | 共青团员")));
        // The photo arrives in place of the placeholder.
        const QImage placeholder = UIImage::imageNamed(QStringLiteral("PlaceHolder")).toImage();
        // A matching address alone shows just what was asked for, and an image that is not null
        // may still be the placeholder. The pixels have to differ as well.
        QVERIFY(TestSupport::waitFor([detail, placeholder] {
            for (auto* photo : detail->tableView()->findChildren<UIImageView*>(QStringLiteral("regPhoto"))) {
                if (photo->isVisible() && photo->imageURL() == QUrl(*detail->stdWholeInfo().photoUrl) && !photo->image().isNull()
                    && photo->image().toImage() != placeholder)
                    return true;
            }
            return false;
        }, 8000));
        ui.screenshot(QStringLiteral("reg_record_demo"));
        detail->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2), UITableViewScrollPosition::Top, false);
        QVERIFY(ui.waitForText(QStringLiteral("家庭信息")));
        // The caption stands once for the father and once for the mother, so two of them mean that
        // both halves of the family card are there.
        QVERIFY(TestSupport::waitFor([detail] { return realizedTexts(detail->tableView()).count(QStringLiteral("工作单位：")) == 2; }));
        QVERIFY(realizedTexts(detail->tableView()).contains(QStringLiteral("未填写")));
        ui.screenshot(QStringLiteral("reg_record_demo_family"));
    }

    // A failed load shows its message and leaves the screen; a second appearance while a load
    // runs keeps one overlay and applies only the latest reply.
    void failedLoadPops()
    {
        // The refusal is answered as a server failure with its own text, which must reach the user
        // unchanged.
        server.setHandler(P::kGetStdRegWholeInfo, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学生信息暂不可查")); });
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        // The guard turns null when the controller is deleted, which shows that the popped screen
        // is freed and not just hidden.
        QPointer<NewsInfoDetailController> guard(detail);
        QVERIFY(ui.waitForText(QStringLiteral("学生信息暂不可查")));
        // One controller left is the plain root. The long limit leaves time for the message to be
        // shown before the screen goes.
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }, 8000));
        QVERIFY(TestSupport::waitFor([&guard] { return guard.isNull(); }));
    }

    void overlappingLoads()
    {
        // The handler stays registered after this function returns, so it shares ownership of the
        // counter instead of pointing at a local.
        auto calls = std::make_shared<std::atomic<int>>(0);
        server.setHandler(P::kGetStdRegWholeInfo, [calls](const DevRequest&) {
            // The number goes into the name that the screen shows, so the text tells which reply
            // was applied.
            const int n = ++*calls;
            DevReply reply = DevReply::success(QJsonObject{{"stdRegWholeInfo", QJsonObject{{"stdId", 60001}, {"stdName", QStringLiteral("第%1次").arg(n)}}}});
            reply.delayMs = n == 1 ? 400 : 0;   // the first reply comes last
            return reply;
        });
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        detail->loadRecord();   // as a second appearance would
        // The first load is still held back at this point, so a second overlay would be visible in
        // the count.
        QCOMPARE(detail->view()->findChildren<ProgressHUD*>().size(), 1);
        // Both requests must have reached the server, or the case would prove nothing about their
        // order.
        QVERIFY(TestSupport::waitFor([calls] { return calls->load() == 2; }));
        QVERIFY(ui.waitForText(QStringLiteral("第2次")));
        // 600 ms is longer than the 400 ms the first reply is held back, so a wrong overwrite
        // would have happened by now.
        QTest::qWait(600);   // the late first reply arrives and is dropped
        QVERIFY(ui.hasText(QStringLiteral("第2次")));
        QVERIFY(!ui.hasText(QStringLiteral("第1次")));
    }

    void refusedEdit()
    {
        // Has to come before the record is opened, since the screen asks for the session's
        // student.
        signIn(kRegRefusedStudent);
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        // The button is offered here as well: the refusal belongs to the server and is learned
        // only on the tap.
        QVERIFY(TestSupport::waitFor([detail] { return detail->offersEdit(); }));
        QVERIFY(ui.waitForText(QStringLiteral("张欣怡")));
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(ui.waitForText(QStringLiteral("新生信息填写已截止，不能再修改")));
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        ui.screenshot(QStringLiteral("reg_record_refused"));
        // 60002 is this student's record id, so the question was asked about the record on the
        // screen.
        QCOMPARE(server.lastRequest(P::kIsAllowUpdRegInfo)->params.value("stdId").toInteger(), 60002);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("新生信息填写已截止，不能再修改")));
        // After the alert the same record is still on top, with its text in place, and no form was
        // opened.
        QCOMPARE(top<NewsInfoDetailController>(), detail);
        QVERIFY(ui.hasText(QStringLiteral("张欣怡")));
    }

    // "编辑" asks the server first; on a slow network the user taps twice, or goes on to another
    // screen before the answer. One tap opens one form, and only over the record.
    void slowEditOpensOneForm_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("double tap, answers together") << "together";
        QTest::newRow("double tap, second answer after the form is in") << "apart";
        QTest::newRow("the user went on before the answer") << "moved on";
    }
    void slowEditOpensOneForm()
    {
        // The handler holds back its answers behind gates that the case opens itself, so the order
        // of taps and answers is fixed and does not hang on timing.
        QFETCH(QString, road);
        QList<std::shared_ptr<DevReplyGate>> gates;
        // The world's own handler is taken before it is replaced, so the held answers are the real
        // ones.
        const DevServer::Handler allow = server.handler(P::kIsAllowUpdRegInfo);
        QVERIFY(allow);
        server.setHandler(P::kIsAllowUpdRegInfo, [&gates, allow](const DevRequest& r) {
            DevReply reply = allow(r);
            // Each request gets a gate of its own, which lets the "apart" row release the first
            // answer and keep the second.
            reply.gate = std::make_shared<DevReplyGate>();
            gates << reply.gate;
            return reply;
        });
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        QVERIFY(TestSupport::waitFor([detail] { return detail->offersEdit(); }));
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QPointer<UIViewController> other;
        // In this row there is one tap, and another screen covers the record before the answer is
        // let through.
        if (road == "moved on") {
            other = new UIViewController;
            other->setTitle(QStringLiteral("别的页面"));
            nav->pushViewController(other, false);
        } else {
            // The second tap falls while the first answer is still held, so the record is still
            // the screen on top.
            QVERIFY(ui.tapText(QStringLiteral("编辑")));
        }
        const int asked = road == "moved on" ? 1 : 2;
        // Waiting until the requests have arrived makes sure that the gates opened below are the
        // complete set.
        QVERIFY(TestSupport::waitFor([&] { return gates.size() == asked; }));
        // The form is in and its transition is over before the second answer goes out, so that
        // answer meets a finished form.
        if (road == "apart") {
            gates.first()->open();
            QVERIFY(TestSupport::waitFor([this] { return top<WriteStdInfoController>() != nullptr && !nav->isInTransition(); }));
            QVERIFY(TestSupport::settle());
        }
        // In the "apart" row the first gate is opened a second time here, so open() has to bear a
        // repeated call.
        for (const auto& gate : std::as_const(gates)) gate->open();
        // Both waits are needed before counting: a form pushed late by the second answer would
        // otherwise be missed.
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        int forms = 0;
        // The whole stack is counted, because a second form could lie hidden under the first.
        for (UIViewController* vc : nav->viewControllers()) forms += qobject_cast<WriteStdInfoController*>(vc) ? 1 : 0;
        if (road == "moved on") {
            QCOMPARE(forms, 0);
            // The screen the user went on to must stay on top; an answer that comes too late opens
            // nothing over it.
            QCOMPARE(nav->topViewController(), other.data());
        } else {
            QCOMPARE(forms, 1);
            QVERIFY(top<WriteStdInfoController>());
            QCOMPARE(nav->viewControllers().size(), 3);   // the root, the record, one form
        }
    }

    void staffWithoutStudentRecord()
    {
        signIn(kRegStaff);
        // The student record is taken away by hand after the sign-in, so the screen finds a
        // session without one.
        regSession().setStudentInfo(std::nullopt);
        ScreenDriver ui;
        openRecord(ui);
        QVERIFY(ui.waitForText(QStringLiteral("该功能仅对新生开放")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // Confirming the alert also leaves the screen, since there is nothing to show on it.
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
        // The screen decides from the session alone; without a student id no request goes out.
        QCOMPARE(server.requestCount(P::kGetStdRegWholeInfo), 0);
    }

    // ---- the form

    // Edit a field and save while it still has the focus; the check for the father's address
    // stops the save before any request.
    void checkStopsSave()
    {
        // The demo record has gaps that the form's checks catch. The weChat text is filled in
        // here, so the next gap in the form's order, the father's address, is the one reported.
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        WriteStdInfoController* form = openForm(ui, detail);
        QVERIFY(form);
        QVERIFY(ui.waitForText(QStringLiteral("信息填报")));
        QVERIFY(ui.hasText(QStringLiteral("为确保您入学信息正确，请如实填写以下信息")));
        // The empty WeChat field shows the placeholder, not a stored "未填写".
        QCOMPARE(form->wcField()->text(), QString());
        QCOMPARE(form->wcField()->placeholder(), QStringLiteral("未填写"));
        QCOMPARE(form->nameField()->placeholder(), QStringLiteral("姓名"));
        QCOMPARE(form->nameField()->text(), QStringLiteral("李子涵"));
        QCOMPARE(form->wcField()->tintColor(), QColor(0x00, 0xbb, 0x9c));
        ui.screenshot(QStringLiteral("reg_form"));
        // A typed value ends on the same edge as the picked values above it: read the ink.
        QVERIFY(!form->telField()->text().isEmpty());
        QVERIFY(!form->politicalLabel()->text().isEmpty());
        const int fieldEnd = inkRight(form->telField());
        const int labelEnd = inkRight(form->politicalLabel());
        // One pixel is allowed, because the last characters of the two texts differ in shape.
        QVERIFY2(fieldEnd > 0 && std::abs(fieldEnd - labelEnd) <= 1,
                 qPrintable(QStringLiteral("the field's value ends at %1, the label's at %2").arg(fieldEnd).arg(labelEnd)));
        ui.typeInto(form->wcField(), QStringLiteral("wx_new"));
        // The field must still have the focus when "保存" is tapped; that is the road on which typed
        // text could be lost.
        QVERIFY(form->wcField()->hasFocus());
        QVERIFY(!form->stdWholeInfo().weChat);   // stored only when editing ends
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        QVERIFY(ui.waitForText(QStringLiteral("请填写父亲联系地址")));
        // The tap ended the editing and stored the text before the checks ran, although the save
        // itself was stopped.
        QCOMPARE(form->stdWholeInfo().weChat, std::optional<QString>(QStringLiteral("wx_new")));
        QCOMPARE(server.requestCount(P::kUpdateStdRegInfo), 0);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("请填写父亲联系地址")));
        // Back without saving: nothing sent, the record as the server holds it.
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([this] { return top<NewsInfoDetailController>() != nullptr; }));
        QVERIFY(ui.waitForText(QStringLiteral("微信号：未填写")));
        QCOMPARE(server.requestCount(P::kUpdateStdRegInfo), 0);
    }

    // The whole road: fields, the three kinds of picker, an address, saving, and the server's
    // values on "详细信息".
    void wholeRoad()
    {
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        WriteStdInfoController* form = openForm(ui, detail);
        QVERIFY(form);
        // The weChat text, the mother's job and, further down, the father's address are what this
        // record lacks; with the three filled in, the save passes the checks.
        ui.typeInto(form->wcField(), QStringLiteral("wx_new"));
        ui.typeInto(form->momComField(), QStringLiteral("市图书馆"));

        // Sex: opens on the record's 男, the user taps 女.
        QVERIFY(ui.tap(form->sexLabel()));
        QVERIFY(TestSupport::waitFor([form] { return form->presentedViewController() == form->sexPickerController(); }));
        // The wheel opens on the row of the record's value and not simply on the last one used.
        QCOMPARE(wheelRows(form->sexPickerController()), QList<int>{0});
        // The rectangle is in the wheel's coordinates, so its centre is mapped to the window
        // before the tap.
        const QRect second = form->sexPickerController()->kwz_pickerView()->rectForRow(1, 0);
        QVERIFY(!second.isEmpty());
        QVERIFY(ui.tapAt(form->sexPickerController()->kwz_pickerView()->mapTo(window.get(), second.center())));
        // The wheel has to settle on the tapped row before "确定", which takes over whatever row is
        // selected.
        QVERIFY(TestSupport::waitFor([form] { return form->sexPickerController()->kwz_pickerView()->selectedRowInComponent(0) == 1; }));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([form] { return !form->presentedViewController(); }));
        QCOMPARE(form->sexLabel()->text(), QStringLiteral("女"));

        // Birth date: opens on 2008-02-08; 1999, March, 7th.
        QVERIFY(ui.tap(form->birthLabel()));
        KWZ_PickerViewController* birth = form->birthPickerController();
        // Rows for 2008-02-08: 2008 − 1980 = 28, February is 1 and the 8th is 7.
        QVERIFY(TestSupport::waitFor([birth] { return wheelRows(birth) == QList<int>({28, 1, 7}); }));
        // The years run from 1980 up to and including the current one, which makes curYear − 1979
        // rows.
        QCOMPARE(birth->kwz_pickerView()->numberOfRowsInComponent(0), form->curYear() - 1979);
        QCOMPARE(birth->kwz_pickerView()->numberOfRowsInComponent(2), 29);   // February 2008
        ui.screenshot(QStringLiteral("reg_form_birth_picker"));
        // Row 19 is 1999, not a leap year, so the day column shrinks from 29 to 28 while February
        // is still selected.
        turnWheel(birth, 19, 0);
        QCOMPARE(birth->kwz_pickerView()->numberOfRowsInComponent(2), 28);   // February 1999
        turnWheel(birth, 2, 1);
        // Turning on to March lengthens the day column again; the 31 days are there before the day
        // is chosen.
        QCOMPARE(birth->kwz_pickerView()->numberOfRowsInComponent(2), 31);
        // Row 6 is the 7th, since days count from row 0 as well.
        turnWheel(birth, 6, 2);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([form] { return !form->presentedViewController(); }));
        QCOMPARE(form->birthLabel()->text(), QStringLiteral("1999-03-07"));

        // Domicile: opens on 湖南省 长沙市, as the wheel shows it (with the wheels' animations on,
        // as on a phone); 湖北省 and its city without a name.
        UIAnimation::setEnabled(true);
        QVERIFY(ui.tap(form->homeLabel()));
        KWZ_PickerViewController* dist = form->distPickerController();
        const auto provinces = *ProvinceInfoService::getInstance().provinceArray();
        // Provinces are looked up by code, so the case does not hang on their place in the list. A
        // missing code gives −1, which fails the comparison with the wheel's rows.
        const auto rowOf = [&provinces](const QString& code) {
            for (int i = 0; i < provinces.size(); ++i)
                if (provinces[i].provCode == code) return i;
            return -1;
        };
        // Reads the text from the view the wheel really shows, not from the form's data, so a
        // wheel that selected one row and drew another would be caught.
        const auto shownAt = [dist](int column) {
            WheelPickerView* w = dist->kwz_pickerView();
            QWidget* v = w->viewForRow(w->selectedRowInComponent(column), column);
            // The row's view may itself be the label or may hold one inside; both are tried.
            auto* label = qobject_cast<QLabel*>(v);
            if (!label && v) label = v->findChild<QLabel*>();
            return label ? label->text() : QString();
        };
        QVERIFY(TestSupport::waitFor([dist, &rowOf] { return wheelRows(dist) == QList<int>({rowOf("43"), 0}); }));
        QTest::qWait(800);   // the wheels' moves are over
        QCOMPARE(shownAt(0), QStringLiteral("湖南省"));
        QCOMPARE(shownAt(1), QStringLiteral("长沙市"));
        // Off again for the rest of the road, as initTestCase set it.
        UIAnimation::setEnabled(false);
        // Turning the province refills the city column, so the number of cities is read after this
        // and not before.
        turnWheel(dist, rowOf("42"), 0);
        const int cities = dist->kwz_pickerView()->numberOfRowsInComponent(1);
        // The last city has no name and its title is an empty text; the row can still be chosen.
        QCOMPARE(form->kwz_pickerViewTitleForRow(dist->kwz_pickerView(), cities - 1, 1), QString());
        turnWheel(dist, cities - 1, 1);
        ui.screenshot(QStringLiteral("reg_form_domicile_picker"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([form] { return !form->presentedViewController(); }));
        // Without a city name the label stops at the province and has no trailing dash.
        QCOMPARE(form->homeLabel()->text(), QStringLiteral("湖北省"));

        // The father's contact address in the editor, further down.
        form->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(3, 0), UITableViewScrollPosition::Top, false);
        // The label exists only once its row is realized, so the pointer itself is part of what is
        // waited for.
        QVERIFY(TestSupport::waitFor([form] { return form->dadContactAddrLabel() && form->dadContactAddrLabel()->isVisible(); }));
        ui.screenshot(QStringLiteral("reg_form_family"));
        // The tap is repeated until it lands, because the cell may not be in place right after the
        // scroll.
        QVERIFY(TestSupport::waitFor([&ui, form] { return ui.tap(form->dadContactAddrLabel()); }));
        QVERIFY(TestSupport::waitFor([this] { return top<MultiTextEditViewController>() != nullptr; }));
        MultiTextEditViewController* editor = top<MultiTextEditViewController>();
        QCOMPARE(editor->title(), QStringLiteral("父亲联系地址"));
        QCOMPARE(editor->inputMaxLength(), 100);
        // The number travels with the editor so that the form knows which address comes back; 2 is
        // the father's contact address.
        QCOMPARE(editor->cacheObj().toInt(), 2);
        ui.typeInto(editor->editTextView(), QStringLiteral("武汉市洪山区珞喻路1号"));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(TestSupport::waitFor([this, form] { return top<WriteStdInfoController>() == form; }));
        // The label is asked for anew on each try, since the table is rebuilt and an earlier
        // pointer might be to a label that has gone.
        QVERIFY(TestSupport::waitFor([form] { return form->dadContactAddrLabel() && form->dadContactAddrLabel()->text() == QStringLiteral("武汉市洪山区珞喻路1号"); }));
        // The rebuilt table shows the record's values, the typed fields among them.
        QCOMPARE(form->wcField()->text(), QStringLiteral("wx_new"));
        QCOMPARE(form->birthLabel()->text(), QStringLiteral("1999-03-07"));

        // The spy is made before the tap, so the signal cannot come before someone listens.
        QSignalSpy saved(form, &WriteStdInfoController::saveFinished);
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        QVERIFY(saved.wait(5000));
        QCOMPARE(saved.first().first().toBool(), true);
        QVERIFY(ui.waitForText(QStringLiteral("保存成功")));
        // From here on the request itself is checked; the screen's texts alone would not show what
        // the server was given.
        const QJsonObject sent = savedRecord();
        QCOMPARE(sent.value("weChat").toString(), QStringLiteral("wx_new"));
        QCOMPARE(sent.value("motherJob").toString(), QStringLiteral("市图书馆"));
        QCOMPARE(sent.value("sexId").toInteger(), 2);
        QCOMPARE(sent.value("sexName").toString(), QStringLiteral("女"));
        // The picker gives a date, while the record's form needs a time as well; without the
        // midnight the birthday would read as unreadable later.
        QCOMPARE(sent.value("birthday").toString(), QStringLiteral("1999-03-07 00:00:00"));
        // The chosen city's code times 100: 4290 gives 429000, although the name sent with it
        // holds only the province.
        QCOMPARE(sent.value("domicileDistId").toInteger(), 429000);
        QCOMPARE(sent.value("domicileDistName").toString(), QStringLiteral("湖北省"));
        QCOMPARE(sent.value("fatherAddr").toString(), QStringLiteral("武汉市洪山区珞喻路1号"));
        // A value that is not set has to be left out of the request or be a string; sending it as
        // null would fail here.
        QVERIFY(!sent.contains("tuitionCartNo") || sent.value("tuitionCartNo").isString());

        // Back on "详细信息", which shows what the server now holds.
        QVERIFY(TestSupport::waitFor([this] { return top<NewsInfoDetailController>() != nullptr; }, 8000));
        // These texts come from a fresh load, so they prove that the server stored the values and
        // not just that the form kept them.
        QVERIFY(ui.waitForText(QStringLiteral("女 | 汉族 | 1999-03-07 | 共青团员")));
        QVERIFY(ui.hasText(QStringLiteral("户籍：湖北省")));
        QVERIFY(ui.waitForText(QStringLiteral("微信号：wx_new")));
        QCOMPARE(detail->stdWholeInfo().fatherAddr, std::optional<QString>(QStringLiteral("武汉市洪山区珞喻路1号")));
        // isFillInfo was not entered in any step above; it reads 1 once the save has gone through.
        QCOMPARE(detail->stdWholeInfo().isFillInfo, std::optional<qint64>(1));
        ui.screenshot(QStringLiteral("reg_record_saved"));
    }

    // A server refusal keeps the form and its edits; a second "保存" sends again.
    void failedSaveKeepsEdits()
    {
        // The three gaps of the demo record are filled beforehand, so the checks pass and the save
        // really reaches the failing handler.
        StdRegWholeInfo record = worldRecord();
        record.weChat = QStringLiteral("w");
        record.fatherAddr = QStringLiteral("f");
        record.motherJob = QStringLiteral("m");
        server.setHandler(P::kUpdateStdRegInfo, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务器繁忙")); });
        ScreenDriver ui;
        WriteStdInfoController* form = openFormOn(ui, record);
        QVERIFY(form);
        // Typing adds to the text already in the field: 160001 and 9 give the 1600019 expected
        // below.
        ui.typeInto(form->qqField(), QStringLiteral("9"));
        QSignalSpy saved(form, &WriteStdInfoController::saveFinished);
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        QVERIFY(saved.wait(5000));
        QCOMPARE(saved.first().at(1).toString(), QStringLiteral("服务器繁忙"));
        QVERIFY(ui.waitForText(QStringLiteral("服务器繁忙")));
        QCOMPARE(top<WriteStdInfoController>(), form);
        QCOMPARE(form->stdWholeInfo().qq, std::optional<QString>(QStringLiteral("1600019")));
        // The message is waited out before the second tap, so that it does not stand in the way of
        // the button.
        QVERIFY(ui.waitForTextGone(QStringLiteral("服务器繁忙"), 5000));
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        // The same spy is used again; wait() returns for the second signal, not for the one
        // already recorded.
        QVERIFY(saved.wait(5000));
        QCOMPARE(server.requestCount(P::kUpdateStdRegInfo), 2);
        // The second request carries the edit as well, so the failure did not set the record back.
        QCOMPARE(savedRecord().value("qq").toString(), QStringLiteral("1600019"));
    }

    // A keyboard that would cover the field being edited lifts the table by the shift; the
    // return key ends the editing, stores the text and puts the table back.
    void keyboardLiftsTable()
    {
        ScreenDriver ui;
        // A record with only an id leaves the text fields absent, which the last check of this
        // case relies on.
        WriteStdInfoController* form = openFormOn(ui, *StdRegWholeInfo::fromJsonObject(TestSupport::obj(R"({"stdId":60001})")));
        QVERIFY(form);
        UITextField* field = form->qqField();
        QVERIFY(TestSupport::waitFor([field] { return field->isVisible(); }));
        ui.typeInto(field, QStringLiteral("12345"));
        QCOMPARE(form->curTextField(), field);
        // The top is taken in window coordinates while the table is still in its place; after the
        // lift it would read differently.
        const double top = field->mapTo(form->view()->window(), QPoint(0, 0)).y();
        const int shift = WriteStdInfoController::keyboardShift(form->view()->height(), 300, top);
        // Guards the case itself: a window in which the field is clear anyway would make the lift
        // below prove nothing.
        QVERIFY(shift >= 1);
        form->keyboardWillShow(300.7);
        // The height is cut to a whole number, not rounded: 300.7 is kept as 300.
        QCOMPARE(form->keyBoardHeight(), 300);
        QVERIFY(TestSupport::waitFor([form, shift] { return form->tableView()->y() == -shift; }));
        // A keyboard that leaves the field clear moves nothing.
        form->keyboardWillShow(10);
        // The low keyboard gives no positive shift, so the table stays where the last one put it
        // and is not moved back either.
        QCOMPARE(form->tableView()->y(), -shift);
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!field->hasFocus());
        QCOMPARE(form->stdWholeInfo().qq, std::optional<QString>(QStringLiteral("12345")));
        // The table returns when the editing ends, not when a smaller keyboard is reported.
        QVERIFY(TestSupport::waitFor([form] { return form->tableView()->y() == 0; }));
        // A field left empty keeps an absent value absent.
        ui.typeInto(form->telField(), QString());
        // Moving the focus to another field is what ends the editing here, in place of the return
        // key.
        form->wcField()->setFocus();
        QVERIFY(TestSupport::waitFor([form] { return !form->telField()->hasFocus(); }));
        QVERIFY(!form->stdWholeInfo().tel);
    }

    // Where the pickers open for what the record holds.
    void pickerPositions_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QList<int>>("birthRows");
        QTest::addColumn<QString>("distProvince");
        QTest::addColumn<QString>("distCity");
        QTest::addColumn<QList<int>>("enumRows");   // sex, nation, political status
        QTest::newRow("empty record") << R"({"stdId":60001})" << QList<int>{0, 0, 0} << "北京市" << "市辖区" << QList<int>{0, 0, 0};
        // The rows are 2001 − 1980 = 21, September as 8 and the 30th as 29. Enum rows are places
        // in the loaded list, not the ids: nationId 15 stands at row 10.
        QTest::newRow("full record")
            << R"({"stdId":60001,"birthday":"2001-09-30 00:00:00","domicileDistId":130200,"sexId":2,"nationId":15,"politicalStatusId":3})"
            << QList<int>{21, 8, 29} << "河北省" << "唐山市" << QList<int>{1, 10, 2};
        // 139900 gives province 13, which exists, and city 1399, which does not, so the province
        // is kept and its first city is shown. Unknown ids and an unreadable date open at row 0.
        QTest::newRow("unreadable birthday, unknown city, unknown keys")
            << R"({"stdId":60001,"birthday":"2001-09-30","domicileDistId":139900,"sexId":7,"nationId":99})"
            << QList<int>{0, 0, 0} << "河北省" << "石家庄市" << QList<int>{0, 0, 0};
        // 1975 would be row −5; a year before the first row sends all three columns to 0, month
        // and day included.
        QTest::newRow("birthday before the first year") << R"({"stdId":60001,"birthday":"1975-05-05 00:00:00"})"
                                                        << QList<int>{0, 0, 0} << "北京市" << "市辖区" << QList<int>{0, 0, 0};
    }
    void pickerPositions()
    {
        QFETCH(QString, record);
        QFETCH(QList<int>, birthRows);
        QFETCH(QString, distProvince);
        QFETCH(QString, distCity);
        QFETCH(QList<int>, enumRows);
        ScreenDriver ui;
        WriteStdInfoController* form = openFormOn(ui, *StdRegWholeInfo::fromJsonObject(TestSupport::obj(record.toUtf8().constData())));
        QVERIFY(form);
        // One picker has to be gone before the next is shown, so the closing is waited for each
        // time.
        const auto close = [form, &ui] {
            QVERIFY(ui.tapAt(QPoint(187, 100)));   // above the sheet: no choice
            QVERIFY(TestSupport::waitFor([form] { return !form->presentedViewController(); }));
        };
        form->showBirthPicker();
        QVERIFY(TestSupport::waitFor([form, birthRows] { return wheelRows(form->birthPickerController()) == birthRows; }));
        close();
        form->showDistPicker();
        KWZ_PickerViewController* dist = form->distPickerController();
        // Titles are compared, not rows, because the places of provinces and cities depend on the
        // loaded list.
        QVERIFY(TestSupport::waitFor([form, dist, distProvince, distCity] {
            WheelPickerView* w = dist->kwz_pickerView();
            return form->kwz_pickerViewTitleForRow(w, w->selectedRowInComponent(0), 0) == distProvince
                && form->kwz_pickerViewTitleForRow(w, w->selectedRowInComponent(1), 1) == distCity;
        }));
        close();
        int i = 0;
        // The order of the pickers must match the order of enumRows, since the counter below goes
        // through both in step.
        for (KWZ_PickerViewController* p : {form->sexPickerController(), form->nationPickerController(), form->politicalPickerController()}) {
            if (p == form->sexPickerController()) form->showSexPicker();
            else if (p == form->nationPickerController()) form->showNationPicker();
            else form->showPoliticalPicker();
            QVERIFY(TestSupport::waitFor([form, p] { return form->presentedViewController() == p; }));
            QCOMPARE(wheelRows(p), QList<int>{enumRows[i++]});
            // The counter has already moved on, so 2 means that the nation picker has just been
            // compared.
            if (i == 2 && QTest::currentDataTag() == QByteArray("full record")) ui.screenshot(QStringLiteral("reg_form_nation_picker"));
            close();
        }
        // Nothing confirmed, nothing changed.
        QCOMPARE(form->stdWholeInfo().toJsonObject(), TestSupport::obj(record.toUtf8().constData()));
    }

    // ---- "我的照片"

    void photoScreenAndRoad()
    {
        // Wider than high on purpose: the crop then has to leave out a strip on the left and on
        // the right.
        const QString file = albumPicture(300, 200);
        // The picture is handed out only if exactly one is asked for; with another limit the album
        // would be empty and the crop would not come up.
        MediaPicker::setAlbumProvider([file](int max) { return max == 1 ? QStringList{file} : QStringList(); });
        // Uploads are compared with this count, so the check holds whatever the store already has.
        const qsizetype uploadsBefore = server.uploads().files().size();
        ScreenDriver ui;
        NewsInfoDetailController* detail = openRecord(ui);
        WriteStdInfoController* form = openForm(ui, detail);
        QVERIFY(form);
        const QString oldUrl = form->stdWholeInfo().photoUrl.value_or(QString());
        QVERIFY(oldUrl.startsWith(QStringLiteral("http")));
        QVERIFY(ui.tap(form->portraitImageView()));
        QVERIFY(TestSupport::waitFor([this] { return top<StdBigPortraitController>() != nullptr; }));
        StdBigPortraitController* photo = top<StdBigPortraitController>();
        QCOMPARE(photo->portraitUrl(), oldUrl);
        QCOMPARE(photo->stdId(), form->stdWholeInfo().stdId);
        QVERIFY(ui.waitForText(QStringLiteral("我的照片")));
        QCOMPARE(photo->bigImageView()->size(), photo->view()->size());
        QCOMPARE(photo->moreButton()->size(), QSize(17, 17));
        ui.tap(photo->moreButton());
        QVERIFY(ui.waitForText(QStringLiteral("从相册中选择")));
        QVERIFY(ui.hasText(QStringLiteral("拍照")));
        QVERIFY(ui.hasText(QStringLiteral("取消")));
        ui.screenshot(QStringLiteral("reg_photo_sheet"));
        QVERIFY(ui.tapText(QStringLiteral("从相册中选择")));
        // The picture has to be read before the crop opens, hence the longer limit.
        QVERIFY(TestSupport::waitFor([photo] { return photo->cropController() != nullptr; }, 10000));
        ImageCropViewController* crop = photo->cropController();
        QCOMPARE(crop->title(), QStringLiteral("图片剪裁"));
        QVERIFY(crop->keepingCropAspectRatio());
        QVERIFY(crop->toolbarHidden());
        // The largest centred square of 300 × 200 has side 200 and starts at (300 − 200) / 2 = 50.
        QCOMPARE(crop->cropRect(), QRect(50, 0, 200, 200));
        QSignalSpy finished(photo, &StdBigPortraitController::uploadFinished);
        QVERIFY(ui.waitForText(QStringLiteral("完成")));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.first().first().toString(), QStringLiteral("上传照片成功"));
        QVERIFY(ui.waitForText(QStringLiteral("上传照片成功")));
        QCOMPARE(server.uploads().files().size(), uploadsBefore + 1);
        const UploadStore::Stored sent = server.uploads().files().last();
        QCOMPARE(sent.partName, QStringLiteral("file0"));
        QCOMPARE(sent.contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(sent.format, QByteArray("jpeg"));
        // The upload has the crop's size, not that of the whole picture, and it goes out as JPEG
        // although the album file is a PNG.
        QCOMPARE(sent.size, QSize(200, 200));
        // The record holds full addresses, so the stored path is put behind the server's base URL
        // before comparing.
        const QString path = server.baseUrl() + sent.path;
        // The toast's action shows the new picture and hands the path to the form; the screen stays.
        QVERIFY(TestSupport::waitFor([form, path] { return form->stdWholeInfo().photoUrl == std::optional<QString>(path); }, 8000));
        QCOMPARE(top<StdBigPortraitController>(), photo);
        // 200 × 200 is the cropped picture, so the big view no longer shows the old photo.
        QCOMPARE(photo->bigImageView()->image().size(), QSize(200, 200));
        ui.screenshot(QStringLiteral("reg_photo_new"));
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([this, form] { return top<WriteStdInfoController>() == form; }));
        // The form shows the new photo without a reload of the record.
        QCOMPARE(form->portraitImageView()->image().size(), QSize(200, 200));
        // The photo is on the server at once; the record takes its path with the next save.
        ui.typeInto(form->wcField(), QStringLiteral("w"));
        form->kwz_pickerViewChoseClicked(nullptr);   // a stray confirm changes nothing
        StdRegWholeInfo missing = form->stdWholeInfo();
        // Confirms which gaps are left before the save: the mother's job is typed next and the
        // father's address comes from the editor.
        QVERIFY(!missing.fatherAddr && !missing.motherJob);
        ui.typeInto(form->momComField(), QStringLiteral("m"));
        // The form stays where it was scrolled to when the edited address comes back.
        UITableView* table = form->tableView();
        table->setContentOffset(table->maxContentOffset());
        const double scrolled = table->contentOffset().y();
        // Without a real distance scrolled, the later comparison would hold even if the form
        // jumped back to its top.
        QVERIFY(scrolled > 100);
        form->showEditAddrController(2);
        QVERIFY(TestSupport::waitFor([this] { return top<MultiTextEditViewController>() != nullptr; }));
        ui.typeInto(top<MultiTextEditViewController>()->editTextView(), QStringLiteral("f"));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(TestSupport::waitFor([this, form] { return top<WriteStdInfoController>() == form; }));
        // Gives a late layout pass the chance to move the table before its position is compared.
        QTest::qWait(50);
        QCOMPARE(table->contentOffset().y(), scrolled);
        ui.screenshot(QStringLiteral("reg_form_after_address"));
        QSignalSpy saved(form, &WriteStdInfoController::saveFinished);
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        QVERIFY(saved.wait(5000));
        // The new address reaches the record only through this request.
        QCOMPARE(savedRecord().value("photoUrl").toString(), path);
        QVERIFY(TestSupport::waitFor([this] { return top<NewsInfoDetailController>() != nullptr; }, 8000));
        QVERIFY(TestSupport::waitFor([detail, path] { return detail->stdWholeInfo().photoUrl == std::optional<QString>(path); }));
    }

    // Cancelling the crop closes the album and sends nothing; without a camera "拍照" says so;
    // a failed upload leaves the photo and the path as they were.
    void photoFailures()
    {
        // Higher than wide this time, so the crop leaves out strips above and below: (300 − 200) /
        // 2 = 50.
        const QString file = albumPicture(200, 300);
        MediaPicker::setAlbumProvider([file](int) { return QStringList{file}; });
        StdRegWholeInfo record = worldRecord();
        ScreenDriver ui;
        WriteStdInfoController* form = openFormOn(ui, record);
        QVERIFY(form);
        form->showBigPortrait();
        QVERIFY(TestSupport::waitFor([this] { return top<StdBigPortraitController>() != nullptr; }));
        StdBigPortraitController* photo = top<StdBigPortraitController>();

        ui.tap(photo->moreButton());
        QVERIFY(ui.tapText(QStringLiteral("从相册中选择")));
        QVERIFY(TestSupport::waitFor([photo] { return photo->cropController() != nullptr; }, 10000));
        QCOMPARE(photo->cropController()->cropRect(), QRect(0, 50, 200, 200));
        QVERIFY(ui.waitForText(QStringLiteral("取消")));
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        // The album lies over the photo screen, so the wait is for the photo screen to be the
        // window's top again.
        QVERIFY(TestSupport::waitFor([this, photo] { return window->topViewController() == photo; }));
        QVERIFY(TestSupport::settle());
        // Checked after settling, since an upload started by the cancelled crop might come a
        // little later.
        QCOMPARE(server.requestCount(P::kStdUploadPhoto), 0);

        MediaPicker::setCameraAvailable(false);
        ui.tap(photo->moreButton());
        QVERIFY(ui.tapText(QStringLiteral("拍照")));
        QVERIFY(ui.waitForText(QStringLiteral("当前设备没有可用的相机")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("当前设备没有可用的相机")));
        QCOMPARE(server.requestCount(P::kStdUploadPhoto), 0);

        MediaPicker::setCameraAvailable(true);
        // The size differs from the album pictures and their crops, so the last check can
        // recognise this shot.
        QImage shot(640, 480, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        MediaPicker::setCameraProvider([shot]() -> std::optional<CameraShot> { return CameraShot{shot, UIImageOrientation::Up}; });
        // The server's reason is a text of its own, which lets the checks below tell it from the
        // screen's fixed message.
        server.setHandler(P::kStdUploadPhoto, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("文件太大")); });
        QSignalSpy finished(photo, &StdBigPortraitController::uploadFinished);
        ui.tap(photo->moreButton());
        QVERIFY(ui.tapText(QStringLiteral("拍照")));
        QVERIFY(finished.wait(15000));
        QCOMPARE(finished.first().first().toString(), QStringLiteral("上传照片失败"));
        QVERIFY(ui.waitForText(QStringLiteral("上传照片失败")));
        QVERIFY(!ui.hasText(QStringLiteral("文件太大")));
        // Exactly one: the cancelled crop and the missing camera sent nothing, and the failed
        // upload is not tried again by itself.
        QCOMPARE(server.requestCount(P::kStdUploadPhoto), 1);
        QVERIFY(TestSupport::settle());
        // The form's record still has the address it was opened with, so a later save would not
        // send a photo that was refused.
        QCOMPARE(form->stdWholeInfo().photoUrl, record.photoUrl);
        QVERIFY(photo->bigImageView()->image().size() != QSize(640, 480));
    }

    // The upload's failure shows "上传照片失败" once, also when its overlay went before it came
    // (it showed nothing then).
    void photoFailureShownOnce_data() { HeldFailure::addRows(); }
    void photoFailureShownOnce()
    {
        // The column comes from the rows that HeldFailure adds, so its name has to match the one
        // used there.
        QFETCH(bool, overlayTakenAway);
        ScreenDriver ui;
        WriteStdInfoController* form = openFormOn(ui, worldRecord());
        QVERIFY(form);
        form->showBigPortrait();
        QVERIFY(TestSupport::waitFor([this] { return top<StdBigPortraitController>() != nullptr; }));
        StdBigPortraitController* photo = top<StdBigPortraitController>();
        QImage shot(640, 480, QImage::Format_RGB32);
        shot.fill(Qt::darkGreen);
        MediaPicker::setCameraProvider([shot]() -> std::optional<CameraShot> { return CameraShot{shot, UIImageOrientation::Up}; });
        // The server's text is the screen's own, so that the one text the user reads is watched.
        HeldFailure failing(server, P::kStdUploadPhoto, QStringLiteral("上传照片失败"));
        ui.tap(photo->moreButton());
        QVERIFY(ui.tapText(QStringLiteral("拍照")));
        // The case hands over the photo screen's view and the row's flag; the helper lets the
        // failure through and counts how often the text is shown.
        QVERIFY(failing.shownOnce(photo->view(), overlayTakenAway));
        // The failure leaves the user on the photo screen, where another try is possible.
        QCOMPARE(top<StdBigPortraitController>(), photo);
    }
};

SA_TEST_MAIN(TstRegScreens)
#include "tst_reg_screens.moc"
