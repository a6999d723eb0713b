// The sign-in's answer screen: the countdown and texts, the list, the verdicts, the back guard,
// failed questions, a screen closed early, and the ask-question variant.
#include "ActivitySignFixture.h"

// Drives the sign-in quiz screen against a scripted server and checks both what the student sees
// and what is sent. A case scripts its replies first, then calls openAnswer(), because the opened
// screen asks for the face setting and the questions by itself. After that it taps buttons or
// moves the clock by hand with fire(), so a whole countdown passes without real waiting. The
// server, window, navigation stack and clock come from the fixture; init() and cleanup() run
// around each case and each data row.
class TstActivitySignAnswer : public ActivitySignFixture {
    Q_OBJECT

private:
    // Scripts the reply to the face-photo setting. "fail" makes the call itself fail and "none"
    // leaves paraValue out of a successful reply; other text, the empty string included, is sent
    // as the value. So "" and "none" are different cases.
    void scriptPara(const QString& value)
    {
        if (value == "fail") {
            server.setHandler(kPara, [](const DevRequest&) { return DevReply::failure(5000, QStringLiteral("参数读取失败")); });
        } else if (value == "none") {
            server.setHandler(kPara, [](const DevRequest&) {
                return DevReply::success(QJsonObject{{"sysPara", QJsonObject{{"paraCd", "SIGN_ACTIVITY_IS_FACE"}}}});
            });
        } else {
            // The value is captured by copy because the handler runs after this method has
            // returned.
            server.setHandler(kPara, [value](const DevRequest&) {
                return DevReply::success(QJsonObject{{"sysPara", QJsonObject{{"paraCd", "SIGN_ACTIVITY_IS_FACE"}, {"paraValue", value}}}});
            });
        }
    }
    // With withIds false the first question comes without an id while the later ones keep theirs;
    // answerList() rests on that mix.
    void scriptQuestions(int count, bool withIds = true)
    {
        server.setHandler(ActivityPaths::kRandomQuestion, [count, withIds](const DevRequest&) { return DevReply::success(questions(count, withIds)); });
    }

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    // Qt Test calls init() and cleanup() around each row of a data-driven case too, so each row
    // sets its own script.
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The countdown from set-up (before the questions), the texts by page, "SIGN_ACTIVITY_IS_FACE"
    // of the school, the calls with the role and the sign type.
    void answerCountdownAndTexts_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void answerCountdownAndTexts()
    {
        QFETCH(int, count);
        scriptQuestions(count);
        auto* s = openAnswer();
        QCOMPARE(s->title(), QStringLiteral("第1题"));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));
        QVERIFY(clock()->isActive());
        QCOMPARE(clock()->intervalMs(), 1000);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kRandomQuestion) == 1; }));
        const auto para = server.lastRequest(kPara);
        QCOMPARE(para->params.value("paraCd").toString(), QStringLiteral("SIGN_ACTIVITY_IS_FACE"));
        QCOMPARE(para->params.value("schoolId").toInt(), 1001);
        // The whole parameter object is compared, so an extra parameter fails here as well as a
        // missing one.
        QCOMPARE(server.lastRequest(ActivityPaths::kRandomQuestion)->params,
                 QJsonObject({{"stdId", 501}, {"actRoleId", ActivityWorld::kSignRole}, {"signType", 1}}));
        // Pages are made as they are reached: three questions give one page at first, and no
        // questions give none. That is why qMin(count, 1) is expected here and three pages only
        // after two taps.
        QVERIFY(TestSupport::waitFor([&] { return s->questionArray().size() == count && s->pages().size() == qMin(count, 1); }));
        QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(60s)"));   // until the next tick
        clock()->fire();
        // Only a single question makes the first page the last one. With no questions the button
        // still reads "下一题".
        const QString first = count == 1 ? QStringLiteral("完成(59s)") : QStringLiteral("下一题(59s)");
        QCOMPARE(s->countButton()->currentTitle(), first);
        ScreenDriver ui(window.get());
        if (count == 3) {
            QVERIFY(ui.waitForText(QStringLiteral("第1道活动问题")));
            ui.screenshot("activity_sign_answer");
            // Swiping is off, so the count button is the way forward in this case.
            QVERIFY(!s->pagedView()->isUserScrollingEnabled());
            QVERIFY(ui.tap(s->countButton()));
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 1; }));
            QCOMPARE(s->title(), QStringLiteral("第2题"));
            QVERIFY(ui.waitForText(QStringLiteral("不定项选择")));
            QVERIFY(ui.tap(s->countButton()));
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 2; }));
            // Reaching the last page changes the wording at once, without a tick; the seconds stay
            // at 59.
            QCOMPARE(s->countButton()->currentTitle(), QStringLiteral("完成(59s)"));
            QCOMPARE(int(s->pages().size()), 3);
        }
        // 60 ticks show 0 s; the next one asks, and "确定" submits.
        clock()->fire(59);
        // Only the end is compared because the wording before it depends on the count: "完成" for
        // one and three questions, "下一题" for none.
        QVERIFY(s->countButton()->currentTitle().endsWith(QStringLiteral("(0s)")));
        QCOMPARE(alertOver(s), nullptr);
        clock()->fire();
        QVERIFY(!clock()->isActive());
        QVERIFY(answer(s, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kAnswerQuestion) == 1; }));
        const QJsonObject sent = server.lastRequest(ActivityPaths::kAnswerQuestion)->params;
        QCOMPARE(sent.value("actRoleId").toInteger(), ActivityWorld::kSignRole);
        QCOMPARE(sent.value("signType").toInteger(), qint64(1));
        QCOMPARE(sent.value("stdId").toInteger(), DemoAccounts::kStudentRecordId);
        // With three questions all pages were visited above, so each has an entry although nothing
        // was chosen.
        QCOMPARE(int(sent.value("answerList").toArray().size()), count);
        QCOMPARE(clock()->startCount(), 1);   // never restarted
    }

    // The answer list: pages never shown have no entry, a page without a choice sends its
    // questionId alone, multiple choice in the order chosen, a question without an id nothing.
    void answerList()
    {
        // Four questions cover four cases: the first has no id, the second gets two choices, the
        // third is shown without a choice, and the fourth is never reached.
        scriptQuestions(4, false);
        server.setHandler(ActivityPaths::kAnswerQuestion, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", "1"}}); });
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 4));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("选项1-2")));   // the question without an id
        QVERIFY(ui.tap(s->countButton()));
        // The second page's options must be on screen before they are tapped, as the page change
        // takes time.
        QVERIFY(ui.waitForText(QStringLiteral("选项2-3")));
        QVERIFY(ui.tapText(QStringLiteral("选项2-3")));
        QVERIFY(ui.tapText(QStringLiteral("选项2-1")));
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == 2; }));   // shown, no choice
        // Nothing has ticked yet, so 60 ticks reach 0 and the 61st raises the alert. Tapping the
        // button instead would move on to the fourth page and add its entry.
        clock()->fire(61);
        QVERIFY(answer(s, QStringLiteral("倒计时结束，点击确定提交答案"), QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kAnswerQuestion) == 1; }));
        // Option 3 was tapped before option 1, hence "8013,8011" and not sorted order. The choice
        // made on the question without an id leaves no trace in the list.
        QCOMPARE(server.lastRequest(ActivityPaths::kAnswerQuestion)->params.value("answerList").toArray(),
                 QJsonArray({QJsonObject{{"questionId", 801}, {"answer", "8013,8011"}}, QJsonObject{{"questionId", 802}}}));
        QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("返回")));
        QVERIFY(landsOn(listScreen));
    }

    // Every verdict crossed with the face-photo setting, and where its button goes.
    void answerVerdicts_data()
    {
        // The shared fixture declares the columns, so each row must keep their order: the answer
        // reply, the setting, the prompt, its buttons, the button to press, and whether the photo
        // sheet follows.
        SignFixtures::answerOutcomes_data();
        const QStringList ok{"确定"};
        const QStringList back{"返回"};
        const QStringList choice{"确定", "取消"};
        QTest::newRow("\"1\"") << R"({"isCorrect":"1"})" << "1" << "签到成功" << back << "返回" << false;
        QTest::newRow("\"1\", setting 0") << R"({"isCorrect":"1"})" << "0" << "签到成功" << back << "返回" << false;
        // The photo is offered only for a wrong answer with the setting at "1". The verdict may
        // come as text or as a number, so the rows mix both forms.
        QTest::newRow("\"0\", setting 1, photo") << R"({"isCorrect":"0"})" << "1" << "答题错误是否进行人脸识别" << choice << "确定" << true;
        QTest::newRow("0, setting 1, no photo") << R"({"isCorrect":0})" << "1" << "答题错误是否进行人脸识别" << choice << "取消" << false;
        QTest::newRow("\"0\", setting 0") << R"({"isCorrect":"0"})" << "0" << "答题错误签到失败" << back << "返回" << false;
        QTest::newRow("0, setting empty") << R"({"isCorrect":0})" << "" << "答题错误签到失败" << back << "返回" << false;
        QTest::newRow("\"0\", no setting value") << R"({"isCorrect":"0"})" << "none" << "答题错误签到失败" << back << "返回" << false;
        // A setting that is empty, absent or could not be read counts as no face photo, so a wrong
        // answer ends the sign-in.
        QTest::newRow("0, setting call failed") << R"({"isCorrect":0})" << "fail" << "答题错误签到失败" << back << "返回" << false;
        QTest::newRow("missing") << R"({"signStatus":1})" << "1" << "答题失败" << ok << "确定" << false;
        // Only 1 is a sign: another number is no verdict, as in the dormitory sign-in.
        QTest::newRow("\"2\"") << R"({"isCorrect":"2"})" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("not JSON") << "<html>" << "1" << "答题失败" << ok << "确定" << false;
        QTest::newRow("call fails") << "fail" << "1" << "答题失败" << ok << "确定" << false;
        // Without a readable verdict the setting plays no part: "1" and "0" lead to the same
        // message.
        QTest::newRow("call fails, setting 0") << "fail" << "0" << "答题失败" << ok << "确定" << false;
    }
    void answerVerdicts()
    {
        const SignFixtures::AnswerOutcome row = SignFixtures::answerOutcomeOfRow();
        // With one question the first page is also the last, so a single tap on the count button
        // submits.
        scriptQuestions(1);
        scriptPara(row.para);
        SignFixtures::scriptAnswer(server, ActivityPaths::kAnswerQuestion, row.reply);
        auto* s = openAnswer();
        // The quiz opens even in the row whose setting call failed; that failure shows only in the
        // prompt after a wrong answer.
        QVERIFY(questionsShown(s, 1));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(s->view()); }));
        QVERIFY(ScreenDriver(window.get()).tap(s->countButton()));
        QVERIFY(alertShows(s, row.prompt));
        QCOMPARE(alertOver(s)->title(), QStringLiteral("提示"));
        SignFixtures::tapOutcome(*this, s, row, listScreen);
        // The list must still be the second screen of the stack, not a new one pushed on top. The
        // photo row is left out, as its road goes on to the picture sheet.
        if (!row.sheet) QCOMPARE(int(nav->viewControllers().indexOf(listScreen)), 1);
    }

    // Pages 1 to 3 ask "返回将放弃签到" ("取消" stays, "确定" leaves); from page 4 on nothing.
    void answerBackGuard()
    {
        scriptQuestions(5);
        auto* s = openAnswer();
        QVERIFY(questionsShown(s, 5));
        ScreenDriver ui(window.get());
        for (int page = 0; page < 5; ++page) {
            // Both the page and the navigation must be at rest before the tap, or it could act on
            // the page before.
            QVERIFY(TestSupport::waitFor([&] { return s->currentIndex() == page && !nav->isInTransition(); }));
            QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
            if (page < 3) {
                QVERIFY(answer(s, QStringLiteral("返回将放弃签到"), QStringLiteral("取消")));
                QVERIFY(TestSupport::waitFor([&] { return alertOver(s) == nullptr; }));
            } else {
                // An alert that must not come cannot be waited for, so the event loop is given
                // time to settle before its absence is checked.
                QVERIFY(TestSupport::settle());
                QCOMPARE(alertOver(s), nullptr);
            }
            // On pages 4 and 5 the back button neither asks nor leaves.
            QCOMPARE(nav->topViewController(), s);
            // On the fifth page the count button would submit, so the loop stops tapping after
            // four moves.
            if (page < 4) QVERIFY(ui.tap(s->countButton()));
        }
        // The first screen now stands on page 5, where back does nothing, so "确定" needs a new
        // screen on page 1.
        auto* again = openAnswer();
        QVERIFY(questionsShown(again, 5));
        QVERIFY(ScreenDriver(window.get()).tap(ScreenDriver(window.get()).findButton(QStringLiteral("返回"))));
        QVERIFY(answer(again, QStringLiteral("返回将放弃签到"), QStringLiteral("确定")));
        QVERIFY(landsOn(listScreen));
    }

    // The questions cannot be had: the message, and "确定" leaves; nothing is answered.
    void answerQuestionsFail()
    {
        server.setHandler(ActivityPaths::kRandomQuestion, [](const DevRequest&) { return DevReply::failure(5104, QStringLiteral("不在活动签到时间范围内")); });
        auto* s = openAnswer();
        QVERIFY(answer(s, QStringLiteral("不在活动签到时间范围内"), QStringLiteral("确定")));
        QVERIFY(landsOn(listScreen));
        QCOMPARE(server.requestCount(ActivityPaths::kAnswerQuestion), 0);
    }

    // A closed screen stops its timer and drops the replies that come after.
    void answerClosedEarly()
    {
        openAnswer();
        // The clock may be deleted with its screen; QPointer then turns null, and the check below
        // accepts a deleted clock or a stopped one.
        QPointer<ManualQuizClock> c = clock();
        QVERIFY(c && c->isActive());
        nav->popViewControllerAnimated(false);
        QVERIFY(c.isNull() || !c->isActive());
        // The setting request still reaches the server after the pop. Settling gives its reply
        // time to arrive, and the unchanged stack of four shows it moved nothing.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kPara) == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(int(nav->viewControllers().size()), 4);
        QCOMPARE(server.requestCount(ActivityPaths::kAnswerQuestion), 0);
    }

    // The table-row variant: the same calls and parameter, options as plain rows, the same
    // answer text.
    void askQuestonVariant()
    {
        scriptQuestions(2);
        server.setHandler(ActivityPaths::kAnswerQuestion, [](const DevRequest&) { return DevReply::success(QJsonObject{{"isCorrect", 1}}); });
        // The same fixture helper opens the other screen class, so both variants run on the same
        // scripted server.
        auto* s = openAnswer<StuActivityAskQuestonViewController>();
        QVERIFY(questionsShown(s, 2));
        QCOMPARE(server.lastRequest(kPara)->params.value("paraCd").toString(), QStringLiteral("SIGN_ACTIVITY_IS_FACE"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("选项1-2")));
        QVERIFY(qobject_cast<StuSignAboutAnswerVCCell*>(ui.findCell(QStringLiteral("选项1-2"))));
        QVERIFY(ui.tapText(QStringLiteral("选项1-2")));
        // The cell is looked up again after the tap, so the check does not rest on a pointer from
        // before it.
        auto* row = qobject_cast<StuSignAboutAnswerVCCell*>(ui.findCell(QStringLiteral("选项1-2")));
        QVERIFY(row);
        QCOMPARE(row->clickState, QStringLiteral("YES"));
        // value_or(-1) makes a missing id fail the comparison. 8002 is option 2 of question 800.
        QCOMPARE(row->optionId.value_or(-1), qint64(8002));
        ui.screenshot("activity_sign_ask_variant");
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(ui.waitForText(QStringLiteral("选项2-1")));
        // The second question is the last, so this tap submits without the countdown; nothing was
        // chosen there, so 801 goes out with its id alone.
        QVERIFY(ui.tap(s->countButton()));
        QVERIFY(answer(s, QStringLiteral("签到成功"), QStringLiteral("返回")));
        QCOMPARE(server.lastRequest(ActivityPaths::kAnswerQuestion)->params.value("answerList").toArray(),
                 QJsonArray({QJsonObject{{"questionId", 800}, {"answer", "8002"}}, QJsonObject{{"questionId", 801}}}));
        QVERIFY(landsOn(listScreen));
    }
};

// The class declares Q_OBJECT in a .cpp file, so its moc output has to be included below, after
// the class is complete.
SA_TEST_MAIN(TstActivitySignAnswer)
#include "tst_activity_sign_answer.moc"
