// The sign-in's roads from the activity list against the server's worlds, and the server's
// checks.
#include "ActivitySignFixture.h"

// Drives the whole sign-in through real screens in one window, from menu item to activity list,
// detail, place map and questions, and then calls the server directly without any screen. Each
// step waits for the next controller to be on top and settled before touching it, so the steps in
// roads() cannot be reordered. Both tests end by reading the sign records in the shared world: a
// finished road must leave exactly one, a refused call none. Window, navigation stack, world and
// the alert helpers come from the base fixture.
class TstActivitySignRoads : public ActivitySignFixture {
    Q_OBJECT

private:
    // Scrolls the place list to the place named `name`; false when it is not listed.
    bool showPlace(StuActivityLocationMapViewController* map, const QString& name)
    {
        // The index in arrayPois doubles as the row in section 0, so the list and the table must
        // keep the same order. With duplicate names the first one is shown; an empty list falls
        // through to false.
        for (int i = 0; i < map->arrayPois().size(); ++i) {
            if (map->arrayPois().at(i).name != name) continue;
            // Scrolls without animation, because callers tap the name by its text right after this
            // returns.
            map->theTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0), UITableViewScrollPosition::Middle, false);
            return ScreenDriver(window.get()).waitForText(name);
        }
        return false;
    }

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void roads_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("right answers") << true;
        QTest::newRow("wrong answers, then the photo") << false;
    }
    void roads()
    {
        QFETCH(bool, right);
        const QImage shot = bigPhoto(QSize(640, 480));
        // The picture is captured by value, since the provider runs only later, when "照相" is
        // tapped in the wrong-answers row.
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        // Five decimals keep the coordinate exact: the source is given "fixed:30.50592,114.41248".
        QVERIFY(PositionSource::shared().configure(QStringLiteral("fixed:%1,%2").arg(kStanding.latitude, 0, 'f', 5).arg(kStanding.longitude, 0, 'f', 5)));
        window = std::make_unique<UIWindow>();
        // A bare root screen stands in for the home page; the router needs a navigation stack to
        // push the list onto.
        auto* home = new UIViewController;
        nav = new UINavigationController(home);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        ScreenDriver ui(window.get());
        MenuItemBO item;
        item.isLeaf = 1;
        item.menuSign = QStringLiteral("32");
        item.menuName = QStringLiteral("活动签到");
        ScreenRouter::current().jumpByMenuItemBO(item, home);
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuActivitylistSignMainViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* list = qobject_cast<StuActivitylistSignMainViewController*>(nav->topViewController());
        QVERIFY(ui.tap(list->myBut()));
        // The rows arrive after the tap, and the search below reads them by index, so it must not
        // start on an empty pager.
        QVERIFY(TestSupport::waitFor([&] { return !list->minePager()->rows().isEmpty(); }));
        int row = -1;
        for (int i = 0; i < list->minePager()->rows().size(); ++i) {
            // Without a break the last matching row wins; row stays -1 when the activity is not
            // listed, which the next check catches.
            if (list->minePager()->rows().at(i).activityId == ActivityWorld::kSignActivity) row = i;
        }
        QVERIFY(row >= 0);
        list->myTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Middle, false);
        QVERIFY(ui.waitForText(QStringLiteral("数学建模培训")));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("数学建模培训"))));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuActivityDetailViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* detail = qobject_cast<StuActivityDetailViewController*>(nav->topViewController());
        // The detail is pushed before its data is there; the bar button is looked at only once the
        // model has arrived.
        QVERIFY(TestSupport::waitFor([&] { return detail->detialModel().has_value(); }));
        QVERIFY(detail->navigationItem()->rightBarButtonItem());
        detail->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(answer(detail, QStringLiteral("选择参加活动角色"), QStringLiteral("参与者")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuActivityLocationMapViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* map = qobject_cast<StuActivityLocationMapViewController*>(nav->topViewController());
        // Shows that the role picked by its label in the dialog, and the activity's address, were
        // handed on to the map unchanged.
        QCOMPARE(map->actRoleId(), ActivityWorld::kSignRole);
        QCOMPARE(map->addressId(), ActivityWorld::kSignAddressId);
        QVERIFY(ui.waitForText(QStringLiteral("学生活动中心报告厅"), 8000));
        // The names on the map keep off "重新定位", which stands over the map's corner.
        QAbstractButton* relocate = ui.findButton(QStringLiteral("重新定位"));
        QVERIFY(relocate);
        // pos() is relative to the button's parent, so it is mapped from that parent into the
        // map's own coordinates, the ones the name boxes are compared in. mapFrom requires that
        // parent to be an ancestor of the map view.
        const QRectF relocateOnMap(map->mapView()->mapFrom(relocate->parentWidget(), relocate->pos()), relocate->size());
        // If the button did not overlap the map at all, the loop over the names would pass without
        // proving anything.
        QVERIFY(QRectF(map->mapView()->rect()).intersects(relocateOnMap));
        // The map's places come by their own reply, after the sign place's name shows above the
        // map: wait for the names themselves.
        QList<QPair<QString, QRectF>> names;
        // The predicate assigns as it polls, so the loop below checks the very snapshot that ended
        // the wait.
        QVERIFY(TestSupport::waitFor([&] { return !(names = map->mapView()->placeNamesShown()).isEmpty(); }));
        for (const auto& [name, box] : names) QVERIFY2(!box.intersects(relocateOnMap), qPrintable(name + QStringLiteral(" under 重新定位")));
        if (right) ui.screenshot("activity_sign_road_map");
        QVERIFY(showPlace(map, QStringLiteral("西区足球场看台")));
        QVERIFY(ui.tapText(QStringLiteral("西区足球场看台")));   // 160 m from the sign place
        // The refusal must be closed before the next pick; the map stays on top, and the same
        // screen then accepts the nearer place.
        QVERIFY(answer(map, StuActivityLocationMapViewController::kTooFar, QStringLiteral("确定")));
        QVERIFY(showPlace(map, QStringLiteral("学生活动中心报告厅")));
        QVERIFY(ui.tapText(QStringLiteral("学生活动中心报告厅")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdActivitySignAnswerController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* s = qobject_cast<StdActivitySignAnswerController*>(nav->topViewController());
        QVERIFY(questionsShown(s, 3));
        QVERIFY(ui.waitForText(*s->questionArray().first().questionTitle));
        if (right) ui.screenshot("activity_sign_road_answer");
        // Decides the branch below: right options lead straight to the success alert, wrong ones
        // to the offer of a photo.
        answerAll(s, right);
        if (right) {
            QVERIFY(alertShows(s, QStringLiteral("签到成功")));
            ui.screenshot("activity_sign_road_signed");
            QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("返回")));
        } else {
            QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
            QVERIFY(alertShows(s, QStringLiteral("选择")));
            ui.screenshot("activity_sign_road_photo_offer");
            QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
            QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
            ui.screenshot("activity_sign_road_uploaded");
            QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("返回")));
            // The fresh set asked as the camera closed is refused when the server saw the upload
            // first; that refusal is told next (answerPhotoBesideFreshSet holds each order).
            const QString refusal = SignFixtures::RoadBesideRefusal::kRefusal;
            QVERIFY(TestSupport::waitFor([&] {
                return (nav->topViewController() == list && !nav->isInTransition())
                       || (alertOver(s) && alertOver(s)->message() == refusal);
            }));
            // Either ending is valid, so the refusal is answered only if the list has not been
            // reached already.
            if (nav->topViewController() != list) QVERIFY(answer(s, refusal, QStringLiteral("确定")));
        }
        QVERIFY(landsOn(list));
        const QList<ActivityWorld::Sign> signs = world->signs();
        // In the photo row this also proves that the wrong answers recorded nothing themselves:
        // the one sign is the upload's, as byPhoto confirms below.
        QCOMPARE(int(signs.size()), 1);
        QCOMPARE(signs.first().stdId, DemoAccounts::kStudentRecordId);
        QCOMPARE(signs.first().actRoleId, ActivityWorld::kSignRole);
        QCOMPARE(signs.first().signType, qint64(1));
        QCOMPARE(signs.first().byPhoto, !right);
        // The position source is shared by the process, so the fixed position is taken off again.
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }

    // The server's own checks: another student's id, a role the student does not hold, and a
    // sign outside the windows are refused whatever the client says.
    void serverChecks_data()
    {
        QTest::addColumn<qint64>("stdId");
        QTest::addColumn<qint64>("role");
        QTest::addColumn<qint64>("signType");
        QTest::addColumn<qint64>("code");
        // 501 is the demo student's own record id. This row changes only the student, the next
        // only the sign type, and the last two only the role.
        QTest::newRow("another student") << qint64(502) << ActivityWorld::kSignRole << qint64(1) << ActivityWorld::kRefused;
        QTest::newRow("end window not open") << qint64(501) << ActivityWorld::kSignRole << qint64(2) << ActivityWorld::kNotInWindow;
        QTest::newRow("an ended activity") << qint64(501) << qint64(40032) << qint64(1) << ActivityWorld::kNotInWindow;
        QTest::newRow("a role not held") << qint64(501) << qint64(40271) << qint64(1) << ActivityWorld::kRefused;
    }
    void serverChecks()
    {
        QFETCH(qint64, stdId);
        QFETCH(qint64, role);
        QFETCH(qint64, signType);
        QFETCH(qint64, code);
        std::optional<qint64> failed;
        // Success stores 0, so a sign accepted by mistake ends the wait at once and shows up as a
        // wrong code instead of a timeout.
        ActivityFromServiceHttpTool::answerQuestionWithStdId(stdId, role, signType, QJsonArray(), [&](const QJsonValue&) { failed = 0; },
                                                             [&](qint64 c, const QString&) { failed = c; });
        QVERIFY(TestSupport::waitFor([&] { return failed.has_value(); }));
        QCOMPARE(*failed, code);
        // Cleared so that the second wait cannot be satisfied by the first call's code.
        failed.reset();
        // The photo upload must be refused with the same code as the answers, so it offers no way
        // around the checks.
        ActivityFromServiceHttpTool::stdActivitySignUploadUserId(DemoAccounts::kStudent, stdId, role, signType,
                                                                 OrientationSamples::cameraJpeg(OrientationSamples::seenPicture(QSize(64, 48)), 1),
                                                                 [&](const QJsonValue&) { failed = 0; },
                                                                 [&](qint64 c, const QString&) { failed = c; });
        QVERIFY(TestSupport::waitFor([&] { return failed.has_value(); }));
        QCOMPARE(*failed, code);
        // An error code alone is not enough: neither call may have left a record behind.
        QVERIFY(world->signs().isEmpty());
    }
};

SA_TEST_MAIN(TstActivitySignRoads)
#include "tst_activity_sign_roads.moc"
