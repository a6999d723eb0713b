// The student's re-sign screens driven as a student would, headless, against the devserver
// library with its dormitory check and re-sign worlds (scripted replies where a case needs one):
// the list's order, badges, empty state and failures, its reload on return from the editor and
// the history; the editor's limit, paste, emoji, composition, one request per tap and failure;
// the history's tabs, badges, a late reply after a switch and a failed load; the whole road
// from the list to both requests found as "处理中" in the history; and the outcome of the
// teacher's and the counselor's decisions found there.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/TestSupport.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/StuAgainSignHistoryCells.h"
#include "coursesign/resign/StuAgainSignHistoryViewController.h"
#include "coursesign/resign/StuAgainSignNowTableViewCell.h"
#include "coursesign/resign/StuAgainSignNowViewController.h"
#include "coursesign/resign/StuAgainSignTextEditerViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignDetailPageViewController.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/ReSignWorld.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "dorm/check/CounselorDorAgainSignDetailPageViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/RoundedPanel.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>

namespace resignscreens {
const QString kRsList = CourseReSignPaths::kList;
const QString kRsSave = CourseReSignPaths::kSave;
const QString kRsCourseHistory = CourseReSignPaths::kStdHistory;
const QString kRsDormList = DormReSignPaths::kStdList;
const QString kRsDormRequest = DormReSignPaths::kStdRequest;
const QString kRsDormHistory = DormReSignPaths::kStdHistory;

// The worlds' "now": 22:10 of a fixed Monday: every lesson of the day has begun, and tonight's
// first check (21:00-21:30) has ended while the night check is open.
QDateTime rsWorldNow() { return QDateTime(QDate(2026, 12, 14), QTime(22, 10)); }

QString rsText(const UILabel* l) { return l ? l->text() : QString(); }


class TstResignScreens : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<DormCheckWorld> dorm;
    std::shared_ptr<CourseSignWorld> courses;
    std::shared_ptr<ReSignWorld> world;

    StuAgainSignNowTableViewCell* listCell(StuAgainSignNowViewController* s, int row)
    {
        StuAgainSignNowTableViewCell* found = nullptr;
        TestSupport::waitFor([&] {
            found = qobject_cast<StuAgainSignNowTableViewCell*>(
                s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            return found != nullptr;
        });
        return found;
    }
    template <class Cell> Cell* historyCell(StuAgainSignHistoryViewController* s, int row)
    {
        Cell* found = nullptr;
        TestSupport::waitFor([&] {
            found = qobject_cast<Cell*>(s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            return found != nullptr;
        });
        return found;
    }
    static bool overlaysGone(UIViewController* s)
    {
        return TestSupport::waitFor([s] {
            for (ProgressHUD* h : s->view()->findChildren<ProgressHUD*>()) {   // over the view or the list
                if (h->isShowing()) return false;
            }
            return true;
        });
    }
    // The list with its three rows of the seeded world: 高等数学 and 数据结构, then the check.
    StuAgainSignNowViewController* openList(ScreenDriver& ui, int rows = 3)
    {
        auto* list = new StuAgainSignNowViewController;
        ui = show(list);
        if (!TestSupport::waitFor([&] { return list->rowCount() == rows; })) return nullptr;
        return list;
    }
    // Taps the re-sign button of `row` and answers the editor that opens.
    StuAgainSignTextEditerViewController* openEditor(ScreenDriver& ui, StuAgainSignNowViewController* list, int row)
    {
        StuAgainSignNowTableViewCell* cell = listCell(list, row);
        if (!cell || !ui.tap(cell->againSignBtn())) return nullptr;
        return top<StuAgainSignTextEditerViewController>();
    }
    void type(StuAgainSignTextEditerViewController* e, const QString& text)
    {
        ScreenDriver(window.get()).typeInto(e->editTextView(), text);
    }
    void paste(StuAgainSignTextEditerViewController* e, const QString& text)
    {
        e->editTextView()->insertPlainText(text);
    }
    void as(qint64 userId, std::optional<qint64> stdId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        if (stdId) {
            StudentInfoBO student;
            student.stdId = *stdId;
            s.setStudentInfo(student);
        } else {
            s.setStudentInfo(std::nullopt);
        }
        TermInfoBO term;
        term.termId = ReSignWorld::kTermId;
        s.setCurTerm(term);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
    }
    void init()
    {
        UIAnimation::setEnabled(false);
        server.clearHandlers();
        server.clearRequests();
        // Fresh worlds for every case.
        server.clock().setNow(rsWorldNow());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        dorm = DormCheckWorld::install(server);
        courses = CourseSignWorld::install(server);
        world = ReSignWorld::install(server, courses, dorm);
        AppClock::setOverride(rsWorldNow());
        as(DemoAccounts::kStudent, DemoAccounts::kStudentRecordId);
    }
    void cleanup()
    {
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
    }

    // ---- the list ----

    // The lessons first, then the check; the header's day; each row's badge, time and teacher.
    void listOrderAndRows()
    {
        ScreenDriver ui;
        StuAgainSignNowViewController* list = openList(ui);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("申请补签"));
        QCOMPARE(rsText(list->timeDayLabel()), QStringLiteral("2026-12-14"));
        QCOMPARE(rsText(list->weekLabel()), QStringLiteral("星期一"));
        QCOMPARE(server.lastRequest(kRsList)->params, QJsonObject({{"stdId", 501}}));
        QCOMPARE(server.lastRequest(kRsDormList)->params, QJsonObject({{"userId", 10001}}));
        QVERIFY(list->shuLineView()->isVisible());
        QVERIFY(!list->warnLabel()->isVisible());
        struct Row {
            QString title, badge;
            QColor color;
            QString time, person;
        };
        const QList<Row> rows{
            // The course sign world's lessons of today that have begun and were not attended (the
            // afternoon's are signed or on leave), then the check that has ended. 大学英语 has its
            // start sign alone and its end window has closed: it reads 早退, which counts as
            // attended (as for evaluation), so it is not offered.
            {"高等数学", "未签到", Palette::alarm(), "上午 08:00-09:40", "王芳"},
            {"数据结构", "未签到", Palette::alarm(), "下午 19:00-20:40", "李娜"},
            {"寝室签到", "未签到", Palette::alarm(), "下午 21:00-21:30", "王芳发布"},
        };
        for (int i = 0; i < rows.size(); ++i) {
            StuAgainSignNowTableViewCell* cell = listCell(list, i);
            QVERIFY(cell);
            QCOMPARE(rsText(cell->courseLabel()), rows[i].title);
            QCOMPARE(rsText(cell->stateLabel()), rows[i].badge);
            QCOMPARE(cell->stateBackView()->color(), rows[i].color);
            QCOMPARE(rsText(cell->timeLabel()), rows[i].time);
            QCOMPARE(rsText(cell->personLabel()), rows[i].person);
            QCOMPARE(cell->cellKind, i < 2 ? QStringLiteral("ke") : QStringLiteral("cq"));
            QVERIFY(cell->againSignBtn()->isEnabled());
            QCOMPARE(list->heightForRowAtIndexPath(list->myTableView(), NSIndexPath::indexPathForRow(i, 0)), 88.0);
        }
        ui.screenshot("resign_list");
    }

    // The badge by code and kind: late and left early exist for lessons only, on leave for checks.
    void badges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor white = Palette::panel();
        QTest::newRow("lesson 0") << "ke" << qint64(0) << "未签到" << Palette::alarm();
        QTest::newRow("lesson 1") << "ke" << qint64(1) << "已签到" << Palette::theme();
        QTest::newRow("lesson 2") << "ke" << qint64(2) << "迟到" << Palette::textLight();
        QTest::newRow("lesson 3") << "ke" << qint64(3) << "早退" << Palette::textLight();
        // A lesson's badge reads the course screens' one state table: 4 is on leave, a code
        // outside 0-4 is no state at all.
        QTest::newRow("lesson 4") << "ke" << qint64(4) << "请假" << Palette::textLight();
        QTest::newRow("lesson 9") << "ke" << qint64(9) << "" << white;
        QTest::newRow("lesson -1") << "ke" << qint64(-1) << "" << white;
        QTest::newRow("check 0") << "cq" << qint64(0) << "未签到" << Palette::alarm();
        QTest::newRow("check 1") << "cq" << qint64(1) << "已签到" << Palette::theme();
        QTest::newRow("check 2") << "cq" << qint64(2) << "请假" << Palette::textLight();
        QTest::newRow("check 3") << "cq" << qint64(3) << "" << white;
        QTest::newRow("other kind 2") << "xx" << qint64(2) << "请假" << Palette::textLight();
        QTest::newRow("check -1") << "cq" << qint64(-1) << "" << white;
    }
    void badges()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, code);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        StuAgainSignNowTableViewCell cell;
        cell.cellKind = kind;
        cell.setTheState(code);
        QCOMPARE(rsText(cell.stateLabel()), text);
        QCOMPARE(cell.stateBackView()->color(), color);
    }

    // A failed lesson request: its toast, no check request, the rows stay. A failed check
    // request: its toast, the rows stay.
    void listFailures()
    {
        ScreenDriver ui;
        StuAgainSignNowViewController* list = openList(ui);
        QVERIFY(list);
        server.setHandler(kRsList, [](const DevRequest&) { return DevReply::failure(5209, QStringLiteral("课程数据异常")); });
        server.clearRequests();
        list->viewWillAppear(false);
        QVERIFY(ui.waitForText(QStringLiteral("课程数据异常")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kRsDormList), 0);
        QCOMPARE(list->rowCount(), 3);
        QVERIFY(ui.waitForTextGone(QStringLiteral("课程数据异常")));

        server.removeHandler(kRsList);
        server.clock().setNow(rsWorldNow());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        courses = CourseSignWorld::install(server);
        world = ReSignWorld::install(server, courses, dorm);
        server.setHandler(kRsDormList, [](const DevRequest&) { return DevReply::failure(5210, QStringLiteral("查寝数据异常")); });
        server.clearRequests();
        list->viewWillAppear(false);
        QVERIFY(ui.waitForText(QStringLiteral("查寝数据异常")));
        QCOMPARE(server.requestCount(kRsList), 1);
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(rsText(listCell(list, 2)->courseLabel()), QStringLiteral("寝室签到"));
    }

    // Nothing offered: no rows, the line hidden and the empty text. A user without a student
    // record asks nothing and sees the same.
    void emptyList_data()
    {
        QTest::addColumn<bool>("student");
        QTest::newRow("nothing offered") << true;
        QTest::newRow("no student record") << false;
    }
    void emptyList()
    {
        QFETCH(bool, student);
        if (student) {
            server.setHandler(kRsList, [](const DevRequest&) { return DevReply::success(QJsonObject{{"courseSignReqList", QJsonArray()}}); });
            server.setHandler(kRsDormList, [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        } else {
            as(DemoAccounts::kTeacher, std::nullopt);
        }
        auto* list = new StuAgainSignNowViewController;
        ScreenDriver ui = show(list);
        QVERIFY(ui.waitForText(StuAgainSignNowViewController::kEmptyText));
        if (student) QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRsDormList) == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(!list->shuLineView()->isVisible());
        QCOMPARE(server.requestCount(kRsList), student ? 1 : 0);
        QCOMPARE(server.requestCount(kRsDormList), student ? 1 : 0);
        if (!student) ui.screenshot("resign_list_empty");
    }

    // ---- the editor ----

    // The counter and the cut: 49 typed leave 1, the 50th 0; a paste of 60 is cut to 50; an
    // emoji across the limit stays whole; nothing is cut while an input method composes.
    void editorLimit()
    {
        auto* editor = new StuAgainSignTextEditerViewController;
        editor->setVCKind(QStringLiteral("ke"));
        editor->setStdPlanId(CourseSignWorld::kStartSignPlan);
        ScreenDriver ui = show(editor);
        QVERIFY(top<StuAgainSignTextEditerViewController>());
        QCOMPARE(editor->inputMaxLength(), 50);
        QCOMPARE(rsText(editor->promptLabel()), QStringLiteral("50"));
        // The placeholder lets taps through to the field (so the driver counts it as covered).
        QVERIFY(editor->placeHoderLabel() && editor->placeHoderLabel()->isVisible());
        QCOMPARE(rsText(editor->placeHoderLabel()), QStringLiteral("请输入补签理由..."));
        ui.screenshot("resign_editor");
        type(editor, QString(49, QLatin1Char('a')));
        QCOMPARE(rsText(editor->promptLabel()), QStringLiteral("1"));
        QVERIFY(!editor->placeHoderLabel());
        type(editor, QStringLiteral("b"));
        QCOMPARE(rsText(editor->promptLabel()), QStringLiteral("0"));
        // Emptied: no placeholder again.
        editor->editTextView()->clear();
        QVERIFY(TestSupport::settle());
        QVERIFY(!editor->placeHoderLabel());
        QVERIFY(editor->view()->findChildren<UILabel*>().size() == 1);   // the counter alone
        QCOMPARE(rsText(editor->promptLabel()), QStringLiteral("50"));
        paste(editor, QString(60, QChar(0x7406)));
        QCOMPARE(editor->editTextView()->toPlainText(), QString(50, QChar(0x7406)));
        QCOMPARE(rsText(editor->promptLabel()), QStringLiteral("0"));
        editor->editTextView()->clear();
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        paste(editor, QString(49, QLatin1Char('x')) + emoji + QStringLiteral("yz"));
        QCOMPARE(editor->editTextView()->toPlainText(), QString(49, QLatin1Char('x')) + emoji);
        QCOMPARE(editor->editTextView()->toPlainText().size(), 51);
        QCOMPARE(rsText(editor->promptLabel()), QStringLiteral("0"));

        // Composing past the limit: nothing is cut until the composition is committed.
        editor->editTextView()->clear();
        paste(editor, QString(48, QLatin1Char('c')));
        QInputMethodEvent preedit(QStringLiteral("ni hao"), {});
        QApplication::sendEvent(editor->editTextView(), &preedit);
        // Committed text while still composing the next syllable.
        QInputMethodEvent stillComposing(QStringLiteral("ma"), {});
        stillComposing.setCommitString(QStringLiteral("你好吗"));
        QApplication::sendEvent(editor->editTextView(), &stillComposing);
        QCOMPARE(editor->editTextView()->toPlainText().size(), 51);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("吗"));
        QApplication::sendEvent(editor->editTextView(), &commit);
        QVERIFY(TestSupport::waitFor([&] { return editor->editTextView()->toPlainText().size() == 50; }));
        QCOMPARE(editor->editTextView()->toPlainText(), QString(48, QLatin1Char('c')) + QStringLiteral("你好"));
    }

    // Two taps on "申请" send one request; the toast, then the list again, which reloads.
    void editorSendsOnce()
    {
        ScreenDriver ui;
        StuAgainSignNowViewController* list = openList(ui);
        QVERIFY(list);
        StuAgainSignTextEditerViewController* editor = openEditor(ui, list, 0);
        QVERIFY(editor);
        QCOMPARE(editor->VCKind(), QStringLiteral("ke"));
        QCOMPARE(editor->stdPlanId(), CourseSignWorld::kStartSignPlan);
        QCOMPARE(editor->title(), QStringLiteral("补签理由"));
        const DevServer::Handler save = server.handler(kRsSave);
        server.setHandler(kRsSave, [save](const DevRequest& r) {
            DevReply reply = save(r);
            reply.delayMs = 400;   // the second tap comes while the first is under way
            return reply;
        });
        type(editor, QStringLiteral("手机没电"));
        server.clearRequests();
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(editor->isSending());
        QVERIFY(ui.waitForText(QStringLiteral("上课补签申请发送成功")));
        QVERIFY(top<StuAgainSignNowViewController>() == list);
        QCOMPARE(server.requestCount(kRsSave), 1);
        QCOMPARE(server.lastRequest(kRsSave)->params,
                 QJsonObject({{"stdPlanId", CourseSignWorld::kStartSignPlan}, {"reqReason", QStringLiteral("手机没电")}}));
        // Back on the list: loaded again, the lesson asked for is no longer offered.
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 2; }));
        QCOMPARE(rsText(listCell(list, 0)->courseLabel()), QStringLiteral("数据结构"));
    }

    // Any failure: "申请发送失败" (never the server's text), the text kept, "申请" usable again;
    // an empty reason is sent as an empty text; a kind other than "ke" sends a dormitory request.
    void editorFailureAndKinds()
    {
        auto* editor = new StuAgainSignTextEditerViewController;
        editor->setVCKind(QStringLiteral("other"));
        editor->setUserId(DemoAccounts::kStudent);
        editor->setSignDorId(DormCheckWorld::kEndedEntry);
        ScreenDriver ui = show(editor);
        QVERIFY(top<StuAgainSignTextEditerViewController>());
        server.setHandler(kRsDormRequest, [](const DevRequest&) { return DevReply::failure(5203, QStringLiteral("服务器说不行")); });
        type(editor, QStringLiteral("门禁"));
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(TestSupport::waitFor([&] { return alertOver(editor) != nullptr; }));
        QCOMPARE(alertOver(editor)->message(), QStringLiteral("申请发送失败"));
        QVERIFY(!ui.hasText(QStringLiteral("服务器说不行")));
        QCOMPARE(editor->editTextView()->toPlainText(), QStringLiteral("门禁"));
        QVERIFY(!editor->isSending());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !alertOver(editor); }));
        QCOMPARE(server.requestCount(kRsSave), 0);

        server.removeHandler(kRsDormRequest);
        server.clock().setNow(rsWorldNow());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        courses = CourseSignWorld::install(server);
        world = ReSignWorld::install(server, courses, dorm);
        editor->editTextView()->clear();
        server.clearRequests();
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(ui.waitForText(QStringLiteral("查寝补签申请发送成功")));
        QCOMPARE(server.lastRequest(kRsDormRequest)->params,
                 QJsonObject({{"reqReason", ""}, {"signDorId", DormCheckWorld::kEndedEntry}, {"userId", DemoAccounts::kStudent}}));
    }

    // ---- the history ----

    // The course tab first: rows in the server's order with their badges and handling states;
    // then the dormitory tab, where a refused or expired request shows in the badge.
    void historyTabs()
    {
        auto* his = new StuAgainSignHistoryViewController;
        ScreenDriver ui = show(his);
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() == 4; }));
        QVERIFY(his->isCourseTab());
        QCOMPARE(his->title(), QStringLiteral("补签记录"));
        QCOMPARE(server.lastRequest(kRsCourseHistory)->params, QJsonObject({{"stdId", 501}, {"termId", 31}}));
        struct Row {
            QString name, badge, handling;
            QColor handlingColor;
            QString reason;
        };
        // Newest first, on lessons of the course sign world: pending (the last school day's linear algebra),
        // expired (physics a week ago, not signed), refused (English two weeks ago, left early), agreed
        // (maths two weeks ago, now signed).
        const QList<Row> course{
            {"线性代数", "未签到", "处理中", Palette::textDark(), "手机没电未能签到，已到课"},
            {"大学物理", "未签到", "已过期", Palette::textDark(), "签到时网络异常"},
            {"大学英语", "早退", "已拒绝", Palette::alarm(), "无"},
            {"高等数学", "已签到", "已同意", Palette::theme(), "定位失败，课堂上已点名"},
        };
        for (int i = 0; i < course.size(); ++i) {
            auto* cell = historyCell<StuAgainSignTheCourseTableViewCell>(his, i);
            QVERIFY(cell);
            QCOMPARE(rsText(cell->courseNameL()), course[i].name);
            QCOMPARE(rsText(cell->signStateLabel()), course[i].badge);
            QCOMPARE(rsText(cell->theChuLiState()), course[i].handling);
            QCOMPARE(cell->theChuLiState()->textColor(), course[i].handlingColor);
            QCOMPARE(rsText(cell->shenQingYuanTextL()), course[i].reason);
            // Each lesson's own teacher: 大学物理 is 刘洋's.
            QCOMPARE(rsText(cell->teacherPersonL()), course[i].name == QStringLiteral("大学物理") ? QStringLiteral("刘洋发布")
                                                                                               : QStringLiteral("王芳发布"));
        }
        // The demo day is a Monday: the school day before it, and its 线性代数, is the Friday before.
        QCOMPARE(rsText(historyCell<StuAgainSignTheCourseTableViewCell>(his, 0)->timeLabel()),
                 QStringLiteral("2026/12 11 下午 14:00-15:40"));
        QCOMPARE(rsText(historyCell<StuAgainSignTheCourseTableViewCell>(his, 0)->shenQingStateTextL()), QStringLiteral("未签到"));
        ui.screenshot("resign_history_course");

        QVERIFY(ui.tap(his->dormitorySignBtn()));
        QVERIFY(!his->isCourseTab());
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() == 4; }));
        QVERIFY(qAbs(his->lineOnT()->geometry().center().x() - 3 * his->view()->width() / 4) <= 1);
        QCOMPARE(server.lastRequest(kRsDormHistory)->params, QJsonObject({{"userId", 10001}}));
        // Newest first: agreed (yesterday's check), pending, refused, expired.
        const QList<Row> dormRows{
            {"寝室签到", "已签到", "已同意", Palette::theme(), "签到记录有误"},
            {"寝室签到", "未签到", "处理中", Palette::textDark(), "在图书馆自习，回寝后已过签到时间"},
            {"寝室签到", "已拒绝", "已拒绝", Palette::alarm(), "无"},
            {"寝室签到", "已过期", "已过期", Palette::textDark(), "请假返校"},
        };
        for (int i = 0; i < dormRows.size(); ++i) {
            auto* cell = historyCell<StuAgainSignThenDormitoryTableViewCell>(his, i);
            QVERIFY(cell);
            QCOMPARE(rsText(cell->signStateLabel()), dormRows[i].badge);
            QCOMPARE(rsText(cell->theChuLiState()), dormRows[i].handling);
            QCOMPARE(rsText(cell->shenQingTextL()), dormRows[i].reason);
        }
        QCOMPARE(historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 2)->signStateBackView()->color(), Palette::alarm());
        QCOMPARE(historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 3)->signStateBackView()->color(), Palette::textLight());
        QCOMPARE(rsText(historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 0)->theChuliPersonL()), QStringLiteral("处理人:陈建国"));
        QCOMPARE(rsText(historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 1)->theChuliPersonL()), QString());
        QCOMPARE(rsText(historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 0)->dorPubPersonL()), QStringLiteral("陈建国发布"));
        QCOMPARE(rsText(historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 1)->dorPubPersonL()), QStringLiteral("王芳发布"));
        ui.screenshot("resign_history_dormitory");

        // A tap on the chosen tab loads it again; coming back into view does not.
        server.clearRequests();
        QVERIFY(ui.tap(his->dormitorySignBtn()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRsDormHistory) == 1; }));
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() == 4; }));
        his->viewWillAppear(false);
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kRsDormHistory) + server.requestCount(kRsCourseHistory), 1);
    }

    // The course reply comes late, after the switch to the dormitory tab: it is dropped, and the
    // dormitory rows stay drawn with their own cells.
    void historyLateReplyAfterSwitch()
    {
        const DevServer::Handler course = server.handler(kRsCourseHistory);
        server.setHandler(kRsCourseHistory, [course](const DevRequest& r) {
            DevReply reply = course(r);
            reply.delayMs = 600;
            return reply;
        });
        auto* his = new StuAgainSignHistoryViewController;
        ScreenDriver ui = show(his);
        QVERIFY(top<StuAgainSignHistoryViewController>());
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRsCourseHistory) == 1; }));
        QVERIFY(ui.tap(his->dormitorySignBtn()));
        QCOMPARE(his->rowCount(), 0);   // emptied at once
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() == 4; }));
        QVERIFY(overlaysGone(his));     // the course reply has come by now
        QVERIFY(TestSupport::settle());
        QVERIFY(!his->isCourseTab());
        QCOMPARE(his->rowCount(), 4);
        QVERIFY(his->courseRows().isEmpty());
        QVERIFY(historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 0));
    }

    // A failed load: an alert with the failure's message; its "确定" leads back.
    void historyFailureCloses()
    {
        server.setHandler(kRsDormHistory, [](const DevRequest&) { return DevReply::failure(5211, QStringLiteral("记录读取失败")); });
        auto* list = new StuAgainSignNowViewController;
        ScreenDriver ui = show(list);
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 3; }));
        QVERIFY(ui.tap(list->hisButton()));
        auto* his = top<StuAgainSignHistoryViewController>();
        QVERIFY(his);
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() == 4; }));
        server.clearRequests();
        QVERIFY(ui.tap(his->dormitorySignBtn()));
        QVERIFY(TestSupport::waitFor([&] { return alertOver(his) != nullptr; }));
        QCOMPARE(alertOver(his)->message(), QStringLiteral("记录读取失败"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(top<StuAgainSignNowViewController>() == list);
        // Back on the list: it loads again.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRsDormList) == 1; }));
    }

    // A screen that is leaving takes no tab. The history here is the first screen of its stack,
    // so after its failed load's "确定" it has nowhere to go back to and stays in view, closing:
    // a tap on the other tab leaves the strip as the user sees it (the chosen title's colour,
    // the mark under it) and the list as they were, and asks the server nothing. The strip
    // stays live (the screen refuses the tab, it does not switch the strip off): a screen
    // that let the strip move while it leaves shows the other tab chosen over the old list.
    void historyLeavingKeepsItsTab()
    {
        server.setHandler(kRsCourseHistory, [](const DevRequest&) { return DevReply::failure(5211, QStringLiteral("记录读取失败")); });
        auto* his = new StuAgainSignHistoryViewController;
        ScreenDriver ui = showFirst(his);
        QVERIFY(TestSupport::waitFor([&] { return alertOver(his) != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !alertOver(his); }));
        QCOMPARE(nav->topViewController(), his);
        QVERIFY(TestSupport::settle());
        const QRect strip(QPoint(0, 0), QSize(his->view()->width(), his->lineOnT()->geometry().bottom() + 1));
        const QImage before = his->view()->grab(strip).toImage();

        server.clearRequests();
        QVERIFY(his->dormitorySignBtn()->isEnabled());
        QVERIFY(ui.tap(his->dormitorySignBtn()));
        QVERIFY(TestSupport::settle());
        QVERIFY(his->isCourseTab());
        QCOMPARE(his->view()->grab(strip).toImage(), before);
        QCOMPARE(server.requestCount(kRsDormHistory), 0);
    }

    // ---- the whole road ----

    // From the list: a course and a dormitory request, both found as "处理中" in the history.
    void studentRoad()
    {
        ScreenDriver ui;
        StuAgainSignNowViewController* list = openList(ui);
        QVERIFY(list);
        // 高等数学, the lesson of the teacher the count below reads.
        StuAgainSignTextEditerViewController* editor = openEditor(ui, list, 0);
        QVERIFY(editor);
        QCOMPARE(editor->stdPlanId(), CourseSignWorld::kStartSignPlan);
        type(editor, QStringLiteral("迟到是因为电梯故障"));
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(top<StuAgainSignNowViewController>() == list);
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 2; }));

        editor = openEditor(ui, list, 1);
        QVERIFY(editor);
        QCOMPARE(editor->VCKind(), QStringLiteral("cq"));
        QCOMPARE(editor->signDorId(), DormCheckWorld::kEndedEntry);
        QCOMPARE(editor->userId(), DemoAccounts::kStudent);
        type(editor, QStringLiteral("门禁故障"));
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(top<StuAgainSignNowViewController>() == list);
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 1; }));

        QVERIFY(ui.tap(list->hisButton()));
        auto* his = top<StuAgainSignHistoryViewController>();
        QVERIFY(his);
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() == 5; }));
        auto* newest = historyCell<StuAgainSignTheCourseTableViewCell>(his, 0);
        QCOMPARE(rsText(newest->courseNameL()), QStringLiteral("高等数学"));
        QCOMPARE(rsText(newest->theChuLiState()), QStringLiteral("处理中"));
        QCOMPARE(rsText(newest->shenQingYuanTextL()), QStringLiteral("迟到是因为电梯故障"));
        QVERIFY(ui.tap(his->dormitorySignBtn()));
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() == 5; }));
        auto* dormNewest = historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 0);
        QCOMPARE(rsText(dormNewest->theChuLiState()), QStringLiteral("处理中"));
        QCOMPARE(rsText(dormNewest->shenQingTextL()), QStringLiteral("门禁故障"));
        // The requests wait for the lesson's teacher and the class's counselor.
        int toTeacher = 0, toCounselor = 0;
        // (besides the staff's own seeds)
        for (const auto& r : world->courseRequests())
            toTeacher += r.dealStatus == 1 && r.dealUserId == DemoAccounts::kTeacher && !ReSignWorld::isStaffSeed(r.reqId);
        for (const auto& r : world->dormRequests())
            toCounselor += r.dealStatus == 1 && r.dealUserId == DemoAccounts::kCounselor && !ReSignWorld::isStaffSeed(r.reqId);
        // (the classmate signed today's English: no request of his waits on it)
        QCOMPARE(toTeacher, 2);
        QCOMPARE(toCounselor, 3);
    }

    // The student asks for both re-signs; the lesson's teacher agrees and the class's counselor
    // refuses, each on the request's detail page (where their notice leads); back as the student,
    // "补签记录" shows each outcome on the request's own row.
    void decisionsReachTheStudent()
    {
        ScreenDriver ui;
        StuAgainSignNowViewController* list = openList(ui);
        QVERIFY(list);
        // 高等数学, the lesson of the teacher who decides below.
        StuAgainSignTextEditerViewController* editor = openEditor(ui, list, 0);
        QVERIFY(editor);
        QCOMPARE(editor->stdPlanId(), CourseSignWorld::kStartSignPlan);
        type(editor, QStringLiteral("课前手机没电"));
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 2; }));
        editor = openEditor(ui, list, 1);
        QVERIFY(editor);
        QCOMPARE(editor->VCKind(), QStringLiteral("cq"));
        type(editor, QStringLiteral("宿管记录有误"));
        QVERIFY(ui.tapText(QStringLiteral("申请")));
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 1; }));
        qint64 courseReq = 0, dormReq = 0;
        for (const auto& r : world->courseRequests())
            if (r.reqReason == QStringLiteral("课前手机没电")) courseReq = r.reqId;
        for (const auto& r : world->dormRequests())
            if (r.reqReason == QStringLiteral("宿管记录有误")) dormReq = r.reqId;
        QVERIFY(courseReq > 0 && dormReq > 0);

        const auto decide = [&](AgainSignDetailPageViewController* page, qint64 reqId, bool agree) {
            page->setPageState(QStringLiteral("Now"));
            page->setReqId(reqId);
            ScreenDriver staff = show(page);
            if (!TestSupport::waitFor([&] { return page->hasModelData(); }) || !overlaysGone(page)) return false;
            if (!staff.tap(agree ? page->agreeButton() : page->refuseButton())) return false;
            return staff.waitForText(agree ? QStringLiteral("处理成功,已经同意") : QStringLiteral("处理成功,已经拒绝"));
        };
        as(DemoAccounts::kTeacher, std::nullopt);
        QVERIFY(decide(new TeacherCourseAgainSignDetailPageViewController, courseReq, true));
        as(DemoAccounts::kCounselor, std::nullopt);
        auto* dormPage = new CounselorDorAgainSignDetailPageViewController;
        dormPage->setUserId(DemoAccounts::kCounselor);   // as the counselor's list gives it
        QVERIFY(decide(dormPage, dormReq, false));

        as(DemoAccounts::kStudent, DemoAccounts::kStudentRecordId);
        auto* his = new StuAgainSignHistoryViewController;
        ui = show(his);
        QVERIFY(TestSupport::waitFor([&] { return his->rowCount() > 0; }));
        QVERIFY(overlaysGone(his));
        auto* course = historyCell<StuAgainSignTheCourseTableViewCell>(his, 0);
        QVERIFY(course);
        QCOMPARE(rsText(course->shenQingYuanTextL()), QStringLiteral("课前手机没电"));
        QCOMPARE(rsText(course->theChuLiState()), QStringLiteral("已同意"));
        QCOMPARE(course->theChuLiState()->textColor(), Palette::theme());
        ui.screenshot("resign_history_course_decided");
        QVERIFY(ui.tap(his->dormitorySignBtn()));
        QVERIFY(TestSupport::waitFor([&] {
            auto* c = qobject_cast<StuAgainSignThenDormitoryTableViewCell*>(
                his->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
            return !his->isCourseTab() && c && rsText(c->shenQingTextL()) == QStringLiteral("宿管记录有误");
        }));
        auto* dormRow = historyCell<StuAgainSignThenDormitoryTableViewCell>(his, 0);
        QCOMPARE(rsText(dormRow->theChuLiState()), QStringLiteral("已拒绝"));
        QCOMPARE(dormRow->theChuLiState()->textColor(), Palette::alarm());
        QVERIFY(rsText(dormRow->theChuliPersonL()).startsWith(QStringLiteral("处理人:")));
        ui.screenshot("resign_history_dormitory_decided");
    }
};

} // namespace resignscreens

SA_TEST_MAIN(resignscreens::TstResignScreens)
#include "tst_resign_screens.moc"
