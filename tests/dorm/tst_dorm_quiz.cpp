// The student's dormitory check quiz driven as a student would, headless, against the devserver
// library with its dormitory check world: its countdown, back guard, answer list and every
// outcome, and the face photo.
#include "DormScreensFixture.h"

class TstDormQuiz : public DormScreensFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- the quiz ----

    // Three questions of the world: the texts over ticks and pages, the back guard on each,
    // a right answer signs the entry and returns to the check screen.
    void quizRightAnswer()
    {
        auto* s = openQuiz();
        QCOMPARE(s->title(), QStringLiteral("第1题"));
        QVERIFY(clock()->isActive());
        QVERIFY(questionsShown(s, 3));
        QVERIFY(s->resultFace());
        QCOMPARE(*s->resultFace()->paraValue, QStringLiteral("1"));
        const auto para = server.lastRequest(kDormPara);
        QCOMPARE(para->params.value("paraCd").toString(), QStringLiteral("SIGN_DORM_IS_FACE"));
        QCOMPARE(para->params.value("schoolId").toInt(), 1001);
        QCOMPARE(server.lastRequest(kDormQuestions)->params, QJsonObject({{"signDorId", 8001}}));
        // The questions' arrival leaves the load's text; the next tick retitles it.
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        clock()->fire(3);
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(57s)"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(*s->questionArray().first().questionTitle));
        ui.screenshot("dorm_quiz");
        for (int page = 0; page < 3; ++page) {
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == page && s->pages().value(page, nullptr) != nullptr; }));
            QCOMPARE(s->title(), QStringLiteral("第%1题").arg(page + 1));
            QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
            QVERIFY(answer(s, QStringLiteral("返回将放弃签到"), QStringLiteral("取消")));
            QCOMPARE(nav->topViewController(), s);
            const StdQuestionTopicList& q = s->questionArray().at(page);
            QVERIFY(ui.waitForText(*q.questionTitle));
            const DormCheckWorld::Question bankQ = *world->question(*q.questionId);
            for (const auto& o : bankQ.options) {
                if (bankQ.right.contains(o.first)) QVERIFY(ui.tapText(o.second));
            }
            QCOMPARE(s->countButton()->currentTitle(), page == 2 ? QStringLiteral("完成(57s)") : QStringLiteral("下一题(57s)"));
            QVERIFY(ui.tap(s->countButton()));
        }
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(s, QStringLiteral("答题正确签到成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, qint64(1));
        QCOMPARE(server.lastRequest(kDormAnswer)->params.value("answerList").toArray().size(), 3);
    }

    // Five questions: on the fourth and fifth page the back button does nothing.
    void quizBackGuardEndsAtTheFourthPage()
    {
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(dormQuestions(5)); });
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 5));
        ScreenDriver ui(window.get());
        for (int i = 0; i < 3; ++i) QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 3; }));
        QCOMPARE(s->title(), QStringLiteral("第4题"));
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(TestSupport::settle());
        QVERIFY(!alertOver(s));
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 4; }));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        // "确定" of the guard leaves for the check screen (from an earlier page).
        auto* again = openQuiz();
        QVERIFY(questionsShown(again, 5));
        QVERIFY(ScreenDriver(window.get()).tap(ScreenDriver(window.get()).findButton(QStringLiteral("返回"))));
        QVERIFY(answer(again, QStringLiteral("返回将放弃签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
    }

    // The count reaches 0; the next tick asks, and "确定" sends the two pages made so far, the
    // unanswered one with its questionId only.
    void quizTimeOut()
    {
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(dormQuestions(3)); });
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("选项乙1")));
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 1; }));
        clock()->fire(60);
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(0s)"));
        QCOMPARE(alertOver(s), nullptr);
        clock()->fire();
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(s, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormAnswer) == 1; }));
        const QJsonArray sent = server.lastRequest(kDormAnswer)->params.value("answerList").toArray();
        QCOMPARE(sent, QJsonArray({QJsonObject{{"questionId", 900}, {"answer", "9002"}}, QJsonObject{{"questionId", 901}}}));
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("取消")));
        QVERIFY(landsOn(checkScreen));
    }

    // No questions: "下一题" after the first tick, and the tap sends the check's id alone.
    void quizWithoutQuestions()
    {
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(QJsonObject{{"questionList", QJsonArray()}}); });
        auto* s = openQuiz();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormQuestions) == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(s->questionArray().size(), 0);
        clock()->fire();
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("下一题(59s)"));
        QVERIFY(ScreenDriver(window.get()).tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormAnswer) == 1; }));
        QCOMPARE(server.lastRequest(kDormAnswer)->params, QJsonObject({{"signDorId", 8001}}));
    }

    // The questions cannot be read: the message, and "确定" goes back.
    void quizQuestionsFail()
    {
        auto* s = openQuiz(DormCheckWorld::kClassmateEntry);   // another student's entry
        QVERIFY(answer(s, QStringLiteral("无权操作他人的查寝签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(server.requestCount(kDormAnswer), 0);
    }

    // Every outcome of an answer and where its button goes.
    void quizOutcomes_data()
    {
        SignFixtures::answerOutcomes_data();   // para "1": the world's own "SIGN_DORM_IS_FACE"
        const QStringList ok{"确定"};
        QTest::newRow("right") << R"({"isCorrect":1})" << "1" << "答题正确签到成功" << ok << "确定" << false;
        QTest::newRow("wrong, photo offered, cancelled") << R"({"isCorrect":0})" << "1" << "答题错误是否进行人脸识别" << QStringList{"确定", "取消"} << "取消" << false;
        QTest::newRow("wrong, photo offered, taken") << R"({"isCorrect":0})" << "1" << "答题错误是否进行人脸识别" << QStringList{"确定", "取消"} << "确定" << true;
        QTest::newRow("wrong, parameter 0") << R"({"isCorrect":0})" << "0" << "答题错误签到失败" << QStringList{"返回"} << "返回" << false;
        QTest::newRow("wrong, parameter failed") << R"({"isCorrect":0})" << "fail" << "答题错误签到失败" << QStringList{"返回"} << "返回" << false;
        QTest::newRow("isCorrect missing") << R"({"signStatus":1})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("isCorrect 2") << R"({"isCorrect":2})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("isCorrect not a number") << R"({"isCorrect":"yes"})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("reply not JSON") << "<html>" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("request failed") << "fail" << "1" << "答题失败" << ok << "确定" << false;
    }
    void quizOutcomes()
    {
        const SignFixtures::AnswerOutcome row = SignFixtures::answerOutcomeOfRow();
        server.setHandler(kDormQuestions, [](const DevRequest&) { return DevReply::success(dormQuestions(1)); });
        SignFixtures::scriptAnswer(server, kDormAnswer, row.reply);
        if (row.para == "fail") {
            server.setHandler(kDormPara, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("参数读取失败")); });
        } else if (row.para == "0") {
            server.setHandler(kDormPara, [](const DevRequest&) {
                return DevReply::success(QJsonObject{{"sysPara", QJsonObject{{"paraCd", "SIGN_DORM_IS_FACE"}, {"paraValue", "0"}}}});
            });
        }
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 1));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormPara) == 1; }));
        QVERIFY(ScreenDriver(window.get()).tap(s->countButton()));
        SignFixtures::tapOutcome(*this, s, row, checkScreen);
    }

    // After a wrong answer: the camera's photo, drawn upright and shrunk, goes to the world as a
    // JPEG part "file0" for the entry; the stored file is gone once the upload ends; "取消" stays.
    void quizFacePhotoUploaded()
    {
        const QImage shot = dormBigPhoto(QSize(1200, 900));
        MediaPicker::setCameraProvider([shot] { return std::optional<CameraShot>(CameraShot{shot, UIImageOrientation::Up}); });
        auto* s = openQuiz();
        QVERIFY(answerWrongTakePhoto(s));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(alertShows(s, QStringLiteral("上传照片成功")));
        QCOMPARE(buttonsOf(s), QStringList({"确定", "取消"}));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("取消")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), s);
        QVERIFY(!clock()->isActive());
        const QList<DormCheckWorld::Upload> ups = world->uploads();
        QCOMPARE(ups.size(), 1);
        QCOMPARE(ups.first().signDorId, DormCheckWorld::kOpenEntry);
        QCOMPARE(ups.first().partName, QStringLiteral("file0"));
        QCOMPARE(ups.first().contentType, QStringLiteral("image/jpeg"));
        QCOMPARE(ups.first().format, QByteArray("jpeg"));
        const auto req = server.lastRequest(kDormUpload);
        QCOMPARE(req->params, QJsonObject({{"userId", 10001}, {"signDorId", 8001}}));
        QCOMPARE(req->files.first().fileName, QStringLiteral("file0"));
        // Shrunk by one whole factor of at least 2 on both sides.
        QVERIFY(ups.first().size.width() <= 600);
        QCOMPARE(1200 / ups.first().size.width(), 900 / ups.first().size.height());
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, qint64(0));
    }

    // After a wrong answer and the photo, "取消" stays: the camera closing brought the quiz back
    // with a fresh set, which is answered and sent like the first (the countdown stays
    // stopped): the right options sign the entry.
    void quizAnswersTheFreshSetAfterTheWrongOne()
    {
        SignFixtures::cameraGivesPhoto();
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        const qint64 firstSet = *s->questionArray().first().questionId;
        answerAll(s, false);
        QVERIFY(answer(s, QStringLiteral("答题错误是否进行人脸识别"), QStringLiteral("确定")));
        QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        QVERIFY(answer(s, QStringLiteral("上传照片成功"), QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(kDormQuestions) == 2 && !s->pages().isEmpty()
                   && *s->questionArray().first().questionId != firstSet;
        }));
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(s->title(), QStringLiteral("第1题"));
        QVERIFY(s->countButton()->isEnabled());
        QVERIFY(!clock()->isActive());
        QCOMPARE(clock()->startCount(), 1);
        ScreenDriver(window.get()).screenshot("dorm_quiz_fresh_set");
        answerAll(s, true);
        QVERIFY(answer(s, QStringLiteral("答题正确签到成功"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(server.requestCount(kDormAnswer), 2);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, qint64(1));
    }

    // A failed upload, and an upload without image data (no request): "上传照片失败".
    void quizUploadFails_data()
    {
        QTest::addColumn<bool>("noData");
        QTest::newRow("server refuses") << false;
        QTest::newRow("no image data") << true;
    }
    void quizUploadFails()
    {
        QFETCH(bool, noData);
        server.setHandler(kDormUpload, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("上传失败")); });
        SignFixtures::cameraGivesPhoto(UIImageOrientation::Right);
        auto* s = openQuiz();
        QVERIFY(questionsShown(s, 3));
        if (noData) {
            s->facePhoto()->onPhotoReady(QByteArray());
        } else {
            QVERIFY(answerWrongTakePhoto(s));
            QVERIFY(answer(s, QStringLiteral("选择"), QStringLiteral("照相")));
        }
        QVERIFY(answer(s, QStringLiteral("上传照片失败"), QStringLiteral("确定")));
        QVERIFY(landsOn(checkScreen));
        QCOMPARE(server.requestCount(kDormUpload), noData ? 0 : 1);
        QVERIFY(!FacePhotoStore::exists(FacePhotoStore::kSignFaceFileName));
    }

    // Back from the camera the fresh set is refused once the upload has recorded the sign.
    // Whichever reply comes first, the student reads the upload's outcome, then the refusal's
    // alert, and lands on the check screen, whichever button they chose.
    void quizPhotoBesideRefusedSet_data()
    {
        SignFixtures::roadBesideRefusal_data();
        QTest::newRow("refusal first, uploaded, 确定") << true << true << "确定";
        QTest::newRow("refusal first, upload failed, 取消") << true << false << "取消";
        QTest::newRow("upload first, uploaded, 取消") << false << true << "取消";
        QTest::newRow("upload first, upload failed, 确定") << false << false << "确定";
    }
    void quizPhotoBesideRefusedSet()
    {
        SignFixtures::cameraGivesPhoto();
        SignFixtures::RoadBesideRefusal road(server, kDormQuestions, kDormUpload);
        auto* s = openQuiz();
        QVERIFY(answerWrongTakePhoto(s));
        SignFixtures::walkRoadBesideRefusal(*this, road, s, checkScreen,
                                            SignFixtures::rowWalk(QStringLiteral("上传照片成功"), QStringLiteral("上传照片失败"), false,
                                                                  QStringLiteral("dorm_photo_beside_refusal")));
    }

    // The photo roads that end without an upload.
    void quizPhotoRoads_data() { SignFixtures::photoRoads_data(); }
    void quizPhotoRoads()
    {
        const SignFixtures::PhotoRoad road = SignFixtures::setUpPhotoRoad();
        auto* s = openQuiz();
        QVERIFY(answerWrongTakePhoto(s));
        SignFixtures::walkPhotoRoad(*this, s, road, checkScreen);
        QCOMPARE(server.requestCount(kDormUpload), 0);
    }

    // A closed quiz stops its timer, and the replies that come after are dropped.
    void quizClosedEarly()
    {
        openQuiz();
        QPointer<ManualQuizClock> c = clock();
        QVERIFY(c && c->isActive());
        nav->popViewControllerAnimated(false);
        QVERIFY(c.isNull() || !c->isActive());
        // The parameter and question replies arrive for a screen that is gone.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kDormPara) == 1; }));
        QVERIFY(TestSupport::repliesHandled());
        QCOMPARE(nav->viewControllers().size(), 3);
        // The screen that has gone asks for no question set after the parameter.
        QCOMPARE(server.requestCount(kDormQuestions), 0);
        QCOMPARE(server.requestCount(kDormAnswer), 0);
    }
};

SA_TEST_MAIN(TstDormQuiz)
#include "tst_dorm_quiz.moc"
