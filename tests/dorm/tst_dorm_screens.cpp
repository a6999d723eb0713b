// The student's dormitory check screens driven as a student would, headless, against the
// devserver library with its dormitory check world (scripted replies where a case needs one):
// the day's cards and the sign window on the shared clock, the place step's radius, search and
// refusals, the history's states, and the whole walk from the card to the history.
#include "DormScreensFixture.h"

class TstDormScreens : public DormScreensFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- the day's cards ----

    // A failed load of the day's checks shows the server's text once and the screen stays, also
    // when the loading overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data() { HeldFailure::addRows(); }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(bool, overlayTakenAway);
        HeldFailure failing(server, kDormToday, QStringLiteral("查寝暂不可用"));
        auto* s = new CheckStuDormitorySignMainViewController;
        s->setUserId(DormCheckWorld::kStudentUserId);
        openStack({s});
        QVERIFY(failing.shownOnce(s->view(), overlayTakenAway));
        QCOMPARE(server.requestCount(kDormToday), 1);
        QCOMPARE(nav->topViewController(), s);
    }

    // The cards of the world's day in begin order, with their fields; "返回" and "历史".
    void cardsOfTheDay()
    {
        auto* s = new CheckStuDormitorySignMainViewController;
        s->setUserId(DormCheckWorld::kStudentUserId);
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 3; }));
        QCOMPARE(s->title(), QStringLiteral("寝室签到"));
        QVERIFY(nav->navigationBar()->isTranslucent());
        QCOMPARE(server.lastRequest(kDormToday)->params, QJsonObject({{"userId", 10001}}));
        QList<qint64> order;
        for (const auto& c : s->arrayData()) order << *c.rptSignDorId;
        QCOMPARE(order, QList<qint64>({DormCheckWorld::kEndedCheck, DormCheckWorld::kOpenCheck, DormCheckWorld::kLaterCheck}));
        CheckDorStuMainCell* second = card(s, 1);
        QVERIFY(second);
        QCOMPARE(second->tag(), 101);
        QCOMPARE(second->serialNumTextL()->text(), QStringLiteral("7001"));
        QCOMPARE(second->originatorPersonTextL()->text(), QStringLiteral("陈建国"));
        QCOMPARE(second->beginTimeTextL()->text(), QStringLiteral("2026-12-14 21:30"));
        QCOMPARE(second->endTimeTextL()->text(), QStringLiteral("2026-12-14 22:30"));
        QCOMPARE(second->signRangeTextL()->text(), QStringLiteral("软件2301"));
        QCOMPARE(s->heightForRowAtIndexPath(s->mytableView(), NSIndexPath::indexPathForRow(0, 0)), 216.0);
        ScreenDriver ui(window.get());
        QVERIFY(ui.findButton(QStringLiteral("历史")));
        ui.screenshot("dorm_check_cards");
        // Back from the history: nothing is loaded again.
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("历史"))));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<CheckDorDetailTableViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed());
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kDormToday), 1);
    }

    // A card keeps the look it was made with: a caller's look that changes or goes afterwards
    // (one made for a single list, not a static) moves nothing.
    void cardKeepsItsLook()
    {
        auto look = std::make_unique<DormCheckCardLook>(DormCheckCardLook{10, 40, 30, 8, 60});
        DormCheckCardCell cell(*look, UITableViewCellStyle::Default, QString(), nullptr);
        *look = DormCheckCardLook{0, 1, 1, 0, 0};
        look.reset();
        cell.resize(375, 260);
        cell.layoutSubviews();
        const int width = cell.contentView()->width() - 20;
        QCOMPARE(cell.shangBackView()->geometry(), QRect(10, 10, width, 40));
        QCOMPARE(cell.xiaBackView()->geometry().top(), 10 + 40 + 1);
        QCOMPARE(cell.originatorPersonTextL()->geometry().top(), 8);
        QCOMPARE(cell.publishTimeTextL()->geometry().top(), 8 + 30);
        QCOMPARE(cell.signRangeTextL()->geometry().height(), 30);
    }

    // The window on the shared clock, to the second as its times are: strictly inside opens the
    // place step for the tapped card; in either bound's second, or with a time that does not
    // read, "不在签到时间".
    void signWindow_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("opens");
        const QDateTime begin(QDate(2026, 12, 14), QTime(21, 0, 0));
        const QDateTime end(QDate(2026, 12, 14), QTime(22, 0, 0));
        QTest::newRow("at the begin") << begin << 1 << false;
        QTest::newRow("the begin's last millisecond") << begin.addMSecs(999) << 1 << false;
        QTest::newRow("the second after the begin") << begin.addSecs(1) << 1 << true;
        QTest::newRow("a millisecond before the end") << end.addMSecs(-1) << 1 << true;
        QTest::newRow("at the end") << end << 1 << false;
        QTest::newRow("after the end") << end.addSecs(1) << 1 << false;
        QTest::newRow("before the begin") << begin.addSecs(-1) << 1 << false;
        QTest::newRow("begin does not read") << begin.addSecs(60) << 0 << false;
    }
    void signWindow()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, row);
        QFETCH(bool, opens);
        scriptToday(QJsonObject{{"stdSignDorList", QJsonArray{
            dormCard(71, 801, "2026-12-14 21:00", "2026-12-14 22:00:00", 6),
            dormCard(72, 802, "2026-12-14 21:00:00", "2026-12-14 22:00:00", 7)}}});
        AppClock::setOverride(now);
        auto* s = new CheckStuDormitorySignMainViewController;
        openStack({s});
        CheckDorStuMainCell* c = card(s, row);
        QVERIFY(c);
        QCOMPARE(card(s, 0)->beginTimeTextL()->text(), QString());   // a time without seconds does not read
        QCOMPARE(card(s, 0)->publishTimeTextL()->text(), QStringLiteral("2016-04-05 08:30"));
        QVERIFY(ScreenDriver(window.get()).tap(c->signButton()));
        if (!opens) {
            QVERIFY(answer(s, QStringLiteral("不在签到时间"), QStringLiteral("确定")));
            QCOMPARE(nav->topViewController(), s);
            return;
        }
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController()); }));
        auto* step = qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController());
        QCOMPARE(step->signDorId, std::optional<qint64>(802));
        QCOMPARE(step->addressId, std::optional<qint64>(7));
        QCOMPARE(step->userId, DormCheckWorld::kStudentUserId);
    }

    // An empty list (or one without its key) alerts "没有获取到数据"; a failure toasts its message.
    void listEmptyOrFailing_data()
    {
        QTest::addColumn<QString>("reply");   // "fail" or the data's JSON
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty list") << R"({"stdSignDorList":[]})" << "没有获取到数据";
        QTest::newRow("no list key") << R"({})" << "没有获取到数据";
        QTest::newRow("failure") << "fail" << "查寝服务暂不可用";
    }
    void listEmptyOrFailing()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        if (reply == "fail") {
            server.setHandler(kDormToday, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("查寝服务暂不可用")); });
        } else {
            scriptToday(TestSupport::obj(reply.toUtf8().constData()));
        }
        auto* s = new CheckStuDormitorySignMainViewController;
        openStack({s});
        if (reply == "fail") {
            QVERIFY(ScreenDriver(window.get()).waitForText(shown));
            QVERIFY(!alertOver(s));
        } else {
            QVERIFY(answer(s, shown, QStringLiteral("确定")));
        }
        QCOMPARE(s->mytableView()->visibleCells().size(), 0);
        QCOMPARE(nav->topViewController(), s);
    }

    // ---- the place step ----

    // The check's place: the last school place with its id; 150.7 m searches 150 whole metres
    // while the circle and the test use 150.7; a search on each of the two events; a place just
    // inside passes and opens the quiz, one just outside is refused; a nameless place shows its city.
    void placeStepRadiusAndDistance()
    {
        const MapCoordinate place{30.5050, 114.4150};
        server.setHandler(kDormPositions, [place](const DevRequest&) {
            return DevReply::success(QJsonObject{{"addressList", QJsonArray{
                QJsonObject{{"addressId", 77}, {"latitude", 1.0}, {"longitude", 1.0}, {"addressMatchRadii", 500}},
                QJsonObject{{"addressId", 78}, {"latitude", 2.0}, {"longitude", 2.0}, {"addressMatchRadii", 900}},
                QJsonObject{{"addressId", 77}, {"latitude", place.latitude}, {"longitude", place.longitude}, {"addressMatchRadii", 150.7}}}}});
        });
        MapSearchDouble search;
        auto* step = new StuDormitoryCheckLocationViewController;
        step->signDorId = DormCheckWorld::kOpenEntry;
        step->userId = DormCheckWorld::kStudentUserId;
        step->addressId = 77;
        checkScreen = new UIViewController;
        openStack({checkScreen, step});
        QCOMPARE(MapServices::sharedServices(MapServices::Search).apiKey(), AppConfig::instance().mapsApiKey());
        QCOMPARE(MapServices::sharedServices(MapServices::Map).apiKey(), AppConfig::instance().mapsApiKey());
        // The places arrive first: a search around (0, 0) with the radius.
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        QCOMPARE(step->biaoShangkeCllocation(), place);
        QCOMPARE(step->radiusDistance(), 150.7f);
        QCOMPARE(search.requests().first().cloud()->center, MapCoordinate{});
        // The first fix searches again around the student.
        const MapCoordinate here = eastOf(place, 20);
        PositionSource::shared().deliverLocation(MapLocation{here});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 2; }));
        const CloudPOIAroundSearchRequest* req = search.requests().at(1).cloud();
        QCOMPARE(req->radius, 150);
        QCOMPARE(req->center, here);
        QCOMPARE(req->keywords, QString());
        QCOMPARE(req->tableId, AppConfig::instance().mapsCloudTableId());
        const auto circle = std::dynamic_pointer_cast<MapCircle>(step->mapView()->overlays().last());
        QVERIFY(circle);
        QCOMPARE(circle->radius(), double(150.7f));
        QCOMPARE(step->mapView()->overlays().size(), 2);   // earlier circles stay
        PositionSource::shared().deliverLocation(MapLocation{eastOf(place, 30)});
        QVERIFY(TestSupport::settle());
        QCOMPARE(search.requests().size(), 2);   // later fixes only move the position

        const double radius = double(150.7f);
        const MapCoordinate inside = eastOf(place, radius - 1e-3);
        const MapCoordinate outside = eastOf(place, radius + 1);
        search.answerCloud(1, {dormPoi(QStringLiteral("远一米"), outside), dormPoi(QString(), outside, QStringLiteral("无名之处")),
                               dormPoi(QStringLiteral("刚好在内"), inside)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("刚好在内")));
        QVERIFY(ui.hasText(QStringLiteral("武汉市")));
        QVERIFY(ui.hasText(QStringLiteral("已无更多位置")));
        QCOMPARE(step->title(), QStringLiteral("地图定位"));
        ui.screenshot("dorm_place_step");
        QVERIFY(ui.tapText(QStringLiteral("远一米")));
        QVERIFY(answer(step, QStringLiteral("距离签到地点误差较大,请重新定位"), QStringLiteral("确定")));
        QCOMPARE(nav->topViewController(), step);
        QVERIFY(ui.tapText(QStringLiteral("刚好在内")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController()); }));
        auto* quiz = qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController());
        QCOMPARE(quiz->signDorId, DormCheckWorld::kOpenEntry);
        QCOMPARE(quiz->userId, DormCheckWorld::kStudentUserId);
        QVERIFY(quiz->hidesBottomBarWhenPushed());
    }

    // No school place with the check's id: radius 0, every place refused; "返回" goes to the root.
    void placeStepNoMatchAndBack()
    {
        MapSearchDouble search;
        auto* step = new StuDormitoryCheckLocationViewController;
        step->signDorId = DormCheckWorld::kOpenEntry;
        step->addressId = 999;
        openStack({new UIViewController, step});
        PositionSource::shared().deliverLocation(MapLocation{kDormSeven});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 2; }));
        QCOMPARE(step->radiusDistance(), 0.0f);
        QCOMPARE(step->biaoShangkeCllocation(), MapCoordinate{});
        search.answerCloud(1, {dormPoi(QStringLiteral("就在这里"), kDormSeven)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("就在这里")));
        // A failed search leaves the list as it was.
        QVERIFY(ui.tap(step->reLocationAgain()));
        QCOMPARE(search.requests().size(), 3);
        search.fail(2, MapError{MapError::ServiceError, QStringLiteral("down")});
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.hasText(QStringLiteral("就在这里")));
        QVERIFY(ui.tapText(QStringLiteral("就在这里")));
        QVERIFY(answer(step, QStringLiteral("距离签到地点误差较大,请重新定位"), QStringLiteral("确定")));
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(landsOn(nav->viewControllers().first()));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // The school's places cannot be read: the message with "返回", then the root.
    void placeStepSchoolPlacesFail()
    {
        server.setHandler(kDormPositions, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学校位置暂不可用")); });
        auto* step = new StuDormitoryCheckLocationViewController;
        step->addressId = 7;
        openStack({new UIViewController, step});
        QVERIFY(alertShows(step, QStringLiteral("学校位置暂不可用")));
        QCOMPARE(buttonsOf(step), QStringList({"返回"}));
        QVERIFY(answer(step, QStringLiteral("学校位置暂不可用"), QStringLiteral("返回")));
        QVERIFY(landsOn(nav->viewControllers().first()));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // ---- the history ----

    // The world's history: the entries' states in words and colours, newest first.
    void historyStates()
    {
        auto* h = new CheckDorDetailTableViewController;
        openStack({h});
        // The checks that have begun by 21:40: not the late one of 22:35, which has no result yet.
        QVERIFY(TestSupport::waitFor([&] { return h->arrayDetailData().size() == 6; }));
        QCOMPARE(h->title(), QStringLiteral("寝室签到"));
        QCOMPARE(server.lastRequest(kDormHistory)->params, QJsonObject({{"userId", 10001}}));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("7001")));
        ui.screenshot("dorm_history");
        // Scroll through every row, reading each state.
        QStringList states;
        for (int row = 0; row < h->arrayDetailData().size(); ++row) {
            h->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0), UITableViewScrollPosition::Top, false);
            auto* cell = qobject_cast<CheckDorDetailTVCCell*>(h->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(TestSupport::waitFor([&] {
                cell = qobject_cast<CheckDorDetailTVCCell*>(h->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
                return cell != nullptr;
            }));
            states << cell->serialNumTextL()->text() + ":" + cell->stateL()->text();
        }
        QCOMPARE(states, QStringList({"7001:未签到", "7003:未签到", "7011:已签到", "7012:未签到", "7013:请假", "7014:"}));
    }

    // The state codes as texts: known codes, another code, missing and unreadable values.
    void historyStateTexts_data()
    {
        QTest::addColumn<QJsonValue>("signStatus");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0") << QJsonValue("0") << "未签到" << QColor(0xeb, 0x4f, 0x38);
        QTest::newRow("1") << QJsonValue("1") << "已签到" << QColor(0x00, 0xbb, 0x9c);
        QTest::newRow("2") << QJsonValue("2") << "请假" << QColor(0x9b, 0x9b, 0x9b);
        QTest::newRow("3: nothing") << QJsonValue("3") << "" << QColor();
        QTest::newRow("a number") << QJsonValue(1) << "已签到" << QColor(0x00, 0xbb, 0x9c);
        QTest::newRow("missing reads 0") << QJsonValue(QJsonValue::Undefined) << "未签到" << QColor(0xeb, 0x4f, 0x38);
        QTest::newRow("not a number reads 0") << QJsonValue("abc") << "未签到" << QColor(0xeb, 0x4f, 0x38);
    }
    void historyStateTexts()
    {
        QFETCH(QJsonValue, signStatus);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QJsonObject row{{"rptSignDorId", 66}, {"crtTime", "2016-04-05 08:30"}, {"beginTime", "2016-04-05 21:30:00"},
                        {"staffName", "王芳"}};
        if (!signStatus.isUndefined()) row["signStatus"] = signStatus;
        server.setHandler(kDormHistory, [row](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDorHisList", QJsonArray{row}}});
        });
        auto* h = new CheckDorDetailTableViewController;
        openStack({h});
        CheckDorDetailTVCCell* cell = nullptr;
        QVERIFY(TestSupport::waitFor([&] {
            cell = qobject_cast<CheckDorDetailTVCCell*>(h->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
            return cell != nullptr;
        }));
        QCOMPARE(cell->stateL()->text(), text);
        if (color.isValid()) QCOMPARE(cell->stateL()->textColor(), color);
        QCOMPARE(cell->publishTimeTextL()->text(), QString());   // no seconds: does not read
        QCOMPARE(cell->beginTextL()->text(), QStringLiteral("2016-04-05 21:30"));
        QCOMPARE(h->heightForRowAtIndexPath(h->tableView(), NSIndexPath::indexPathForRow(0, 0)), 167.0);
        QVERIFY(!h->shouldHighlightRowAtIndexPath(h->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    }

    // No records: the alert, and the screen stays; a failure: its message, and the screen closes.
    void historyEmptyOrFailing()
    {
        server.setHandler(kDormHistory, [](const DevRequest&) { return DevReply::success(QJsonObject{{"stdSignDorHisList", QJsonArray()}}); });
        auto* h = new CheckDorDetailTableViewController;
        auto* below = new UIViewController;
        openStack({below, h});
        QVERIFY(answer(h, QStringLiteral("还没有数据可以查询"), QStringLiteral("确定")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), h);

        server.setHandler(kDormHistory, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("记录暂不可用")); });
        auto* failing = new CheckDorDetailTableViewController;
        nav->pushViewController(failing, false);
        QVERIFY(answer(failing, QStringLiteral("记录暂不可用"), QStringLiteral("确定")));
        QVERIFY(landsOn(h));
    }

    // ---- the world acts for the session's user ----

    // Another user's list, another student's entry, and a closed window are refused with a
    // code and a message, and change nothing; the day's checks carry their state by the clock.
    void worldActsForTheSessionUser_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");   // empty: success
        QTest::newRow("own list") << "list 10001" << "";
        QTest::newRow("another user's list") << "list 10011" << "无权操作他人的查寝签到";
        QTest::newRow("another user's history") << "history 10011" << "无权操作他人的查寝签到";
        QTest::newRow("a classmate's questions") << "questions 8101" << "无权操作他人的查寝签到";
        QTest::newRow("a classmate's answer") << "answer 8101" << "无权操作他人的查寝签到";
        QTest::newRow("a classmate's photo") << "upload 8101" << "无权操作他人的查寝签到";
        QTest::newRow("questions of an ended check") << "questions 8003" << "不在签到时间内";
        QTest::newRow("answer to a check not open yet") << "answer 8002" << "不在签到时间内";
    }
    void worldActsForTheSessionUser()
    {
        QFETCH(QString, call);
        QFETCH(QString, message);
        const QString op = call.section(' ', 0, 0);
        const qint64 id = call.section(' ', 1, 1).toLongLong();
        auto& tool = DormitoryServiceTool::shareSeverManager();
        const qint64 classmateBefore = world->entry(DormCheckWorld::kClassmateEntry).signStatus;
        bool done = false;
        QString failure;
        QJsonObject listed;
        const auto fail = [&](qint64, const QString& m) { failure = m; done = true; };
        const auto ok = [&](const QJsonValue&) { done = true; };
        if (op == "list") {
            tool.studentTodayGetStdSignDormitoryListWithUserId(id, [&](const StdSignDormitoryList& l) { listed = l.toJsonObject(); done = true; }, fail);
        } else if (op == "history") {
            tool.studentHisGetStdSignDormitoryHisListWithUserId(id, [&](const StdSignDormitoryHisList&) { done = true; }, fail);
        } else if (op == "questions") {
            tool.studentDorGetRandomQuestionWithSignDorId(id, [&](const StdQuestionTopic&) { done = true; }, fail);
        } else if (op == "answer") {
            tool.studentUploadAnswerQuestionWithSignDorId(id, QJsonArray{QJsonObject{{"questionId", 201}, {"answer", "2011"}}}, ok, fail);
        } else {
            tool.studentSignDormitoryUploadServiceWithUserId(10001, id, QByteArray("\xff\xd8 not a picture"), ok, fail);
        }
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(failure, message);
        QCOMPARE(world->entry(DormCheckWorld::kClassmateEntry).signStatus, classmateBefore);
        QVERIFY(world->uploads().isEmpty());
        if (op == "list" && message.isEmpty()) {
            QList<qint64> listedChecks;
            for (const QJsonValue& v : listed.value("stdSignDorList").toArray()) listedChecks << v.toObject().value("rptSignDorId").toInteger();
            QCOMPARE(listedChecks, QList<qint64>({DormCheckWorld::kEndedCheck, DormCheckWorld::kOpenCheck, DormCheckWorld::kLaterCheck}));
            // The check's state follows the world's clock.
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kEndedCheck), qint64(2));
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kOpenCheck), qint64(1));
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kLaterCheck), qint64(0));
            // A quarter to eleven: the night check has ended.
            server.clock().setNow(QDateTime(dormWorldNow().date(), QTime(22, 45)));
            QCOMPARE(world->dorStatusOf(DormCheckWorld::kOpenCheck), qint64(2));
        }
    }

    // ---- the walk ----

    // From the card over the real place search near dormitory 6, the questions answered wrong,
    // the face photo uploaded, and the history showing the check.
    void walkFromTheCardToTheHistory()
    {
        SignFixtures::cameraGivesPhoto(UIImageOrientation::Right);
        auto* s = new CheckStuDormitorySignMainViewController;
        openStack({s});
        CheckDorStuMainCell* open = card(s, 1);
        QVERIFY(open);
        QCOMPARE(open->serialNumTextL()->text(), QStringLiteral("7001"));
        ScreenDriver ui(window.get());
        // The later check is not open yet.
        QVERIFY(ui.tap(card(s, 2)->signButton()));
        QVERIFY(answer(s, QStringLiteral("不在签到时间"), QStringLiteral("确定")));
        QVERIFY(ui.tap(card(s, 1)->signButton()));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* step = qobject_cast<StuDormitoryCheckLocationViewController*>(nav->topViewController());
        PositionSource::shared().deliverLocation(MapLocation{kDormSouthSide});
        QVERIFY(ui.waitForText(QStringLiteral("一栋篮球场"), 8000));
        QVERIFY(ui.waitForText(QStringLiteral("学生公寓1栋东侧车棚"), 8000));
        QCOMPARE(step->radiusDistance(), 80.0f);
        ui.screenshot("dorm_walk_place_step");
        QVERIFY(ui.tapText(QStringLiteral("一栋篮球场")));   // within reach, but 84 m from the dormitory
        QVERIFY(answer(step, QStringLiteral("距离签到地点误差较大,请重新定位"), QStringLiteral("确定")));
        QVERIFY(ui.tapText(QStringLiteral("学生公寓1栋东侧车棚")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* quiz = qobject_cast<StuDormitorySignAnswerController*>(nav->topViewController());
        QVERIFY(questionsShown(quiz, 3));
        answerAll(quiz, false);
        QVERIFY(answer(quiz, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(quiz, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(alertShows(quiz, QStringLiteral("上传照片成功")));
        ui.screenshot("dorm_walk_uploaded");
        QVERIFY(answer(quiz, QStringLiteral("上传照片成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(s));
        QCOMPARE(world->uploads().size(), 1);
        QCOMPARE(server.requestCount(kDormToday), 1);   // not loaded again
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("历史"))));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<CheckDorDetailTableViewController*>(nav->topViewController()); }));
        auto* h = qobject_cast<CheckDorDetailTableViewController*>(nav->topViewController());
        // The checks that have begun by 21:40: not the late one of 22:35, which has no result yet.
        QVERIFY(TestSupport::waitFor([&] { return h->arrayDetailData().size() == 6; }));
        const auto it = std::find_if(h->arrayDetailData().begin(), h->arrayDetailData().end(),
                                     [](const StdSignDormitoryHisDetail& d) { return d.rptSignDorId == DormCheckWorld::kOpenCheck; });
        QVERIFY(it != h->arrayDetailData().end());
        QCOMPARE(it->signStatus, std::optional<QString>("0"));
        QVERIFY(ui.waitForText(QStringLiteral("7001")));
    }
};

SA_TEST_MAIN(TstDormScreens)
#include "tst_dorm_screens.moc"
