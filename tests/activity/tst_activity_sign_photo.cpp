// The sign-in's face photo: the shrink factor, the upload beside the answers, failed uploads
// (one under a cover), and the photo roads.
#include "ActivitySignFixture.h"

class TstActivitySignPhoto : public ActivitySignFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The shrink factor of the face photo, on the size of the JPEG bytes sent.
    void shrinkFactor_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("k");
        QTest::newRow("one byte short of 201000") << qint64(200999) << 1;
        QTest::newRow("201000") << qint64(201000) << 2;
        QTest::newRow("one byte short of 401000") << qint64(400999) << 2;
        QTest::newRow("401000") << qint64(401000) << 3;
        QTest::newRow("601000") << qint64(601000) << 4;
    }
    void shrinkFactor()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, k);
        QCOMPARE(ImagePipeline::shrinkFactor(bytes, ImagePipeline::kFaceShrinkStep), k);
    }

    // After a wrong answer: the camera's picture goes to the server as the JPEG part "file0"
    // with the role, the sign type and the session's ids, shrunk by the face rule; the stored
    // file is gone; behind the outcome the quiz came back with a fresh set it can answer, under
    // no new count; "上传照片成功" with "返回" leaves.
    void answerPhotoUploaded()
    {
        const QImage shot = bigPhoto(QSize(1200, 900));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        // The set asked as the camera closes is served whichever request the server sees first:
        // the world refuses a set asked after the upload recorded the sign (that order is
        // answerPhotoBesideFreshSet's), and this case shows the set the student gets otherwise.
        const DevServer::Handler set = server.handler(ActivityPaths::kRandomQuestion);
        QVERIFY(set);
        auto firstSet = std::make_shared<std::optional<DevReply>>();
        server.setHandler(ActivityPaths::kRandomQuestion, [set, firstSet](const DevRequest& r) {
            const DevReply reply = set(r);
            if (!*firstSet) *firstSet = reply;
            return reply.code == 200 ? reply : **firstSet;
        });
        auto* s = openAnswer();
        QVERIFY(answerWrongTakePhoto(s));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
        QCOMPARE(buttonsOf(s), QStringList({"返回"}));
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(ActivityPaths::kRandomQuestion) == 2 && !s->pages().isEmpty();
        }));
        QVERIFY(s->acceptsAnswers());
        QVERIFY(s->countButton()->isEnabled());
        QVERIFY(!clock()->isActive());
        QCOMPARE(clock()->startCount(), 1);
        const auto req = server.lastRequest(ActivityPaths::kSignUpload);
        QCOMPARE(req->params, QJsonObject({{"userId", DemoAccounts::kStudent}, {"stdId", 501}, {"actRoleId", ActivityWorld::kSignRole}, {"signType", 1}}));
        QCOMPARE(int(req->files.size()), 1);
        QCOMPARE(req->files.first().fileName, QStringLiteral("file0"));
        QCOMPARE(req->files.first().contentType, QStringLiteral("image/jpeg"));
        QVERIFY(req->files.first().bytes.startsWith("\xFF\xD8"));
        const QList<ActivityWorld::Sign> signs = world->signs();
        QCOMPARE(int(signs.size()), 1);
        QVERIFY(signs.first().byPhoto);
        QCOMPARE(signs.first().format, QByteArray("jpeg"));
        QVERIFY(signs.first().size.width() <= 600);
        QCOMPARE(1200 / signs.first().size.width(), 900 / signs.first().size.height());
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("返回")));
        QVERIFY(landsOn(listScreen));
    }

    // Back from the camera the screen asks a fresh set while the photo uploads; once the upload
    // has recorded the sign the server refuses the set ("您已完成该次签到"). Whichever reply comes
    // first, the upload's outcome is what the student sees first, then its 返回 tells the
    // refusal, whose 确定 lands on the list.
    void answerPhotoBesideFreshSet_data()
    {
        QTest::addColumn<bool>("refusalFirst");
        QTest::newRow("the set's refusal comes first") << true;
        QTest::newRow("the upload's outcome comes first") << false;
    }
    void answerPhotoBesideFreshSet()
    {
        QFETCH(bool, refusalFirst);
        const QImage shot = bigPhoto(QSize(320, 240));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        // The parameter asked after the camera waits until the upload has been recorded, so that
        // the set asked after it is refused; the upload's reply waits too.
        auto paraGate = std::make_shared<DevReplyGate>();
        auto uploadGate = std::make_shared<DevReplyGate>();
        auto paraCount = std::make_shared<int>(0);
        const DevServer::Handler para = server.handler(kPara), upload = server.handler(ActivityPaths::kSignUpload);
        QVERIFY(para && upload);
        server.setHandler(kPara, [para, paraGate, paraCount](const DevRequest& r) {
            DevReply reply = para(r);
            if (++*paraCount > 1) reply.gate = paraGate;
            return reply;
        });
        server.setHandler(ActivityPaths::kSignUpload, [upload, uploadGate](const DevRequest& r) {
            DevReply reply = upload(r);
            reply.gate = uploadGate;
            return reply;
        });
        auto* s = openAnswer();
        QVERIFY(answerWrongTakePhoto(s));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kSignUpload) == 1 && *paraCount == 2; }));
        QCOMPARE(int(world->signs().size()), 1);
        if (refusalFirst) {
            paraGate->open();
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kRandomQuestion) == 2; }));
            QVERIFY(SignFixtures::repliesOf(ActivityPaths::kRandomQuestion));
            uploadGate->open();
        } else {
            uploadGate->open();
            QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
            paraGate->open();
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kRandomQuestion) == 2; }));
            QVERIFY(SignFixtures::repliesOf(ActivityPaths::kRandomQuestion));
        }
        QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("返回")));
        QVERIFY(answer(s, QStringLiteral("您已完成该次签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(listScreen));
    }

    // A failed upload beside the refused set: its toast stands alone (the refusal's alert does
    // not stand over it), then the refusal, then the list.
    void answerFailedPhotoBesideRefusedSet()
    {
        SignFixtures::cameraGivesPhoto();
        SignFixtures::RoadBesideRefusal road(server, ActivityPaths::kRandomQuestion, ActivityPaths::kSignUpload, false);
        auto* s = openAnswer();
        QVERIFY(answerWrongTakePhoto(s));
        SignFixtures::walkRoadBesideRefusal(*this, road, s, listScreen, {true, QStringLiteral("上传失败"), QString(), false, QStringLiteral("activity_failed_photo_beside_refusal")});
    }

    // The upload fails while a screen stands over the quiz: its toast waits for the quiz to be
    // on top again, then the quiz leaves.
    void answerUploadFailsUnderACover()
    {
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(ActivityPaths::kSignUpload, [gate](const DevRequest&) {
            DevReply reply = DevReply::failure(5000, QStringLiteral("上传失败"));
            reply.gate = gate;
            return reply;
        });
        SignFixtures::cameraGivesPhoto();
        auto* s = openAnswer();
        QVERIFY(answerWrongTakePhoto(s));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kSignUpload) == 1; }));
        auto* cover = new UIViewController;
        cover->setTitle(QStringLiteral("通知"));
        nav->pushViewController(cover, false);
        QVERIFY(landsOn(cover));
        gate->open();
        // The upload has ended (its photo let go), and no toast of it plays unseen meanwhile.
        QVERIFY(TestSupport::waitFor([&] { return !s->facePhoto()->holdsPhoto(); }));
        QVERIFY(TestSupport::waitFor([&] { return !SignFixtures::toastShows(s, QStringLiteral("上传失败")); }));
        QCOMPARE(nav->topViewController(), cover);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return SignFixtures::toastShows(s, QStringLiteral("上传失败")); }));
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(landsOn(listScreen));
    }

    // A refused upload, and a stored picture that cannot be read (no request): the failure
    // toast, then the screen leaves.
    void answerUploadFails_data()
    {
        QTest::addColumn<bool>("noData");
        QTest::newRow("server refuses") << false;
        QTest::newRow("no image data") << true;
    }
    void answerUploadFails()
    {
        QFETCH(bool, noData);
        server.setHandler(ActivityPaths::kSignUpload, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("上传失败")); });
        SignFixtures::cameraGivesPhoto(UIImageOrientation::Right);
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 3));
        if (noData) {
            s->facePhoto()->onPhotoReady(QByteArray());
        } else {
            QVERIFY(answerWrongTakePhoto(s));
            QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        }
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(noData ? ActivityTexts::kNoImage : QStringLiteral("上传失败")));
        QVERIFY(landsOn(listScreen));
        QCOMPARE(server.requestCount(ActivityPaths::kSignUpload), noData ? 0 : 1);
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
    }

    // The photo roads that end without an upload, each landing on the list.
    void answerPhotoRoads_data() { SignFixtures::photoRoads_data(); }
    void answerPhotoRoads()
    {
        const SignFixtures::PhotoRoad road = SignFixtures::setUpPhotoRoad();
        auto* s = openAnswer();
        QVERIFY(answerWrongTakePhoto(s));
        SignFixtures::walkPhotoRoad(*this, s, road, listScreen);
        QCOMPARE(server.requestCount(ActivityPaths::kSignUpload), 0);
    }
};

SA_TEST_MAIN(TstActivitySignPhoto)
#include "tst_activity_sign_photo.moc"
