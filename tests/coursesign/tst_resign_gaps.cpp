// The re-sign screens when a reply lacks the id an action is made for, or when an action comes
// before the reply it needs, driven as a student, teacher or counselor would against the
// devserver library (scripted replies for the incomplete ones): such a row opens nothing and
// sends nothing but says "返回数据格式错误" (the student's list, the staff's four lists, their
// quick agree, the counselor's decision without the request's sign entry), and a decision
// pressed before the detail came waits for it and then goes.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/TestSupport.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/StuAgainSignNowTableViewCell.h"
#include "coursesign/resign/StuAgainSignNowViewController.h"
#include "coursesign/resign/StuAgainSignTextEditerViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignDetailPageViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignNowViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignThenViewController.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/ReSignWorld.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "dorm/check/CounselorDorAgainSignDetailPageViewController.h"
#include "dorm/check/CounselorDorAgainSignNowViewController.h"
#include "dorm/check/CounselorDorAgainSignThenViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QPlainTextEdit>
#include <QTest>

namespace resigngaps {

const QString kFormatText = QStringLiteral("返回数据格式错误");

// The staff's four lists: the teacher's pending and handled, the counselor's pending and handled.
enum Kind { CourseNow, CourseThen, DormNow, DormThen };
bool rgCourse(int kind) { return kind == CourseNow || kind == CourseThen; }
bool rgPending(int kind) { return kind == CourseNow || kind == DormNow; }

QString rgListPath(int kind)
{
    switch (kind) {
    case CourseNow: return CourseReSignPaths::kTchList;
    case CourseThen: return CourseReSignPaths::kTchHistory;
    case DormNow: return DormReSignPaths::kPending;
    default: return DormReSignPaths::kHandled;
    }
}

// A page of two rows of the kind: the first without its request id, the second request 12.
DevReply rgPageWithoutFirstId(int kind)
{
    QJsonArray rows;
    for (qint64 id : {qint64(11), qint64(12)}) {
        QJsonObject row{{"stdName", QStringLiteral("学生%1").arg(id)},
                        {"className", QStringLiteral("软件2301")},
                        {"beginTime", QStringLiteral("2016-05-12 08:00:00")},
                        {"endTime", QStringLiteral("2016-05-12 09:40:00")}};
        if (id != 11) row["reqId"] = id;
        if (rgCourse(kind)) {
            row["courseName"] = QStringLiteral("操作系统");
        } else {
            row["signDorId"] = 9000 + id;
        }
        rows.append(row);
    }
    const QString key = rgCourse(kind) ? CourseReSignPaths::kPageKey
                        : kind == DormNow ? DormReSignPaths::kPendingKey
                                          : DormReSignPaths::kHandledKey;
    return DevReply::success(QJsonObject{{key, QJsonObject{{"pageNo", 1}, {"pageSize", 10}, {"rows", rows}}}});
}

} // namespace resigngaps

using namespace resigngaps;

class TstResignGaps : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<DormCheckWorld> dorm;
    std::shared_ptr<CourseSignWorld> courses;
    std::shared_ptr<ReSignWorld> world;

    template <class Cell> Cell* cellAt(UITableView* table, int row)
    {
        Cell* found = nullptr;
        TestSupport::waitFor([&] {
            found = qobject_cast<Cell*>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            return found != nullptr;
        });
        return found;
    }
    static bool overlaysGone(UIViewController* s)
    {
        return TestSupport::waitFor([s] {
            for (ProgressHUD* h : s->view()->findChildren<ProgressHUD*>()) {
                if (h->isShowing()) return false;
            }
            return true;
        });
    }
    // The session of a demo user: the student with the student record, staff with theirs.
    void as(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        s.setStudentInfo(std::nullopt);
        s.setStaffInfo(std::nullopt);
        if (userId == DemoAccounts::kStudent) {
            StudentInfoBO student;
            student.stdId = DemoAccounts::kStudentRecordId;
            s.setStudentInfo(student);
        } else {
            StaffInfoBO staff;
            staff.staffId = userId == DemoAccounts::kTeacher ? DemoAccounts::kTeacherRecordId : DemoAccounts::kCounselorRecordId;
            s.setStaffInfo(staff);
        }
        TermInfoBO term;
        term.termId = ReSignWorld::kTermId;
        s.setCurTerm(term);
    }
    AgainSignListViewController* makeList(int kind)
    {
        as(rgCourse(kind) ? DemoAccounts::kTeacher : DemoAccounts::kCounselor);
        switch (kind) {
        case CourseNow: return new TeacherCourseAgainSignNowViewController;
        case CourseThen: return new TeacherCourseAgainSignThenViewController;
        case DormNow: return new CounselorDorAgainSignNowViewController;
        default: return new CounselorDorAgainSignThenViewController;
        }
    }
    // The failure toast with `text` shows over `screen`, then goes, and `screen` stays on top.
    bool saysAndStays(ScreenDriver& ui, UIViewController* screen, const QString& text)
    {
        return ui.waitForText(text) && overlaysGone(screen) && TestSupport::settle() && nav->topViewController() == screen;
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
        const QDateTime now(QDate(2026, 12, 14), QTime(20, 0));
        server.clock().setNow(now);
        dorm = DormCheckWorld::install(server);
        LessonRegister::install(server);   // the term as seeded: no record of an earlier case
        courses = CourseSignWorld::install(server);
        world = ReSignWorld::install(server, courses, dorm);
        AppClock::setOverride(now);
    }
    void cleanup()
    {
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
        WholeUserInfoService::getInstance().setStaffInfo(std::nullopt);
    }

    // A student's row the server sent without the id its request is made for (a lesson
    // without its plan, a check without its sign entry) opens no editor that would ask for id 0;
    // the row beside it opens its editor with its own id.
    void studentRowWithoutItsId_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("goodRow");
        QTest::newRow("lesson without its plan") << 0 << 1;
        QTest::newRow("check without its sign entry") << 2 << 3;
    }
    void studentRowWithoutItsId()
    {
        QFETCH(int, row);
        QFETCH(int, goodRow);
        as(DemoAccounts::kStudent);
        const auto item = [](const char* idKey, std::optional<qint64> id) {
            QJsonObject o{{"courseName", "高等数学"}, {"signStatusId", 0}, {"signStatus", 0}, {"staffName", "王芳"},
                          {"beginTime", "2026-12-14 08:00:00"}, {"endTime", "2026-12-14 09:40:00"}};
            if (id) o[QLatin1String(idKey)] = *id;
            return o;
        };
        server.setHandler(CourseReSignPaths::kList, [=](const DevRequest&) {
            return DevReply::success(
                QJsonObject{{"courseSignReqList", QJsonArray{item("stdPlanId", std::nullopt), item("stdPlanId", 8101)}}});
        });
        server.setHandler(DormReSignPaths::kStdList, [=](const DevRequest&) {
            return DevReply::success(
                QJsonObject{{"stdSignDorSupList", QJsonArray{item("signDorId", std::nullopt), item("signDorId", 8002)}}});
        });
        auto* list = new StuAgainSignNowViewController;
        ScreenDriver ui = show(list);
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 4; }));
        QVERIFY(overlaysGone(list));
        auto* cell = cellAt<StuAgainSignNowTableViewCell>(list->myTableView(), row);
        QVERIFY(cell);
        QVERIFY(ui.tap(cell->againSignBtn()));
        QVERIFY(ui.waitForText(kFormatText));
        ui.screenshot("resign_list_row_without_id");
        QVERIFY(saysAndStays(ui, list, kFormatText));

        cell = cellAt<StuAgainSignNowTableViewCell>(list->myTableView(), goodRow);
        QVERIFY(cell);
        QVERIFY(ui.tap(cell->againSignBtn()));
        auto* editor = top<StuAgainSignTextEditerViewController>();
        QVERIFY(editor);
        if (goodRow < 2) {
            QCOMPARE(editor->stdPlanId(), qint64(8101));
        } else {
            QCOMPARE(editor->signDorId(), qint64(8002));
            QCOMPARE(editor->userId(), DemoAccounts::kStudent);
        }
    }

    // A staff list's row without its request id opens no detail (which would ask for request
    // 0) and, on the pending lists, agrees to nothing; the row beside it opens its own detail.
    void staffRowWithoutItsRequestId_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("teacher pending") << int(CourseNow);
        QTest::newRow("teacher handled") << int(CourseThen);
        QTest::newRow("counselor pending") << int(DormNow);
        QTest::newRow("counselor handled") << int(DormThen);
    }
    void staffRowWithoutItsRequestId()
    {
        QFETCH(int, kind);
        server.setHandler(rgListPath(kind), [kind](const DevRequest&) { return rgPageWithoutFirstId(kind); });
        const QString detailPath = rgCourse(kind) ? CourseReSignPaths::kDetail : DormReSignPaths::kInfo;
        const QString decidePath = rgCourse(kind) ? CourseReSignPaths::kDeal : DormReSignPaths::kDecide;
        AgainSignListViewController* list = makeList(kind);
        ScreenDriver ui = show(list);
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 2; }));
        QVERIFY(overlaysGone(list));
        QVERIFY(ui.tap(list->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(saysAndStays(ui, list, kFormatText));
        if (rgPending(kind)) {
            auto* cell = cellAt<AgainSignRowCell>(list->myTableView(), 0);
            QVERIFY(cell && cell->agreeBtn());
            QVERIFY(ui.tap(cell->agreeBtn()));
            QVERIFY(saysAndStays(ui, list, kFormatText));
        }
        QCOMPARE(server.requestCount(detailPath), 0);
        QCOMPARE(server.requestCount(decidePath), 0);
        QCOMPARE(list->rowCount(), 2);

        QVERIFY(ui.tap(list->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
        auto* page = top<AgainSignDetailPageViewController>();
        QVERIFY(page);
        QCOMPARE(page->reqId(), qint64(12));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(detailPath) == 1 && TestSupport::repliesHandled(); }));
    }

    // The counselor's decision is about the request's own sign entry: a request without one
    // sends no decision for entry 0, from the quick agree or from the detail.
    void dormDecisionWithoutItsSignEntry_data()
    {
        QTest::addColumn<bool>("fromDetail");
        QTest::newRow("quick agree") << false;
        QTest::newRow("detail") << true;
    }
    void dormDecisionWithoutItsSignEntry()
    {
        QFETCH(bool, fromDetail);
        as(DemoAccounts::kCounselor);
        ScreenDriver ui;
        UIViewController* screen = nullptr;
        UIButton* agree = nullptr;
        if (fromDetail) {
            server.setHandler(DormReSignPaths::kInfo, [](const DevRequest&) {
                return DevReply::success(QJsonObject{{DormReSignPaths::kInfoKey,
                                                      QJsonObject{{"reqId", 7201}, {"stdName", "李晓明"}, {"dealStatus", 1}}}});
            });
            auto* page = new CounselorDorAgainSignDetailPageViewController;
            page->setPageState(AgainSignDetailPageViewController::kPageStateNow);
            page->setUserId(DemoAccounts::kCounselor);
            page->setReqId(7201);
            ui = show(page);
            QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
            screen = page;
            agree = page->agreeButton();
        } else {
            server.setHandler(DormReSignPaths::kPending, [](const DevRequest&) {
                QJsonObject row{{"reqId", 7201}, {"stdName", "李晓明"}, {"beginTime", "2016-05-12 08:00:00"}};
                return DevReply::success(QJsonObject{{DormReSignPaths::kPendingKey, QJsonObject{{"rows", QJsonArray{row}}}}});
            });
            auto* list = new CounselorDorAgainSignNowViewController;
            ui = show(list);
            QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 1; }));
            auto* cell = cellAt<AgainSignRowCell>(list->myTableView(), 0);
            QVERIFY(cell);
            screen = list;
            agree = cell->agreeBtn();
        }
        QVERIFY(overlaysGone(screen));
        QVERIFY(ui.tap(agree));
        QVERIFY(saysAndStays(ui, screen, kFormatText));
        QCOMPARE(server.requestCount(DormReSignPaths::kDecide), 0);
        QCOMPARE(world->dormRequest(7201)->dealStatus, qint64(1));
    }

    // A decision pressed while the detail is still on its way (the overlay takes taps, but a
    // button pressed from the keyboard still fires) waits for it: once the request comes, the
    // decision goes with its id, the toast shows and the page closes.
    void decisionPressedBeforeTheDetailCame_data()
    {
        QTest::addColumn<bool>("course");
        QTest::addColumn<bool>("agree");
        QTest::newRow("teacher agrees") << true << true;
        QTest::newRow("counselor refuses") << false << false;
    }
    void decisionPressedBeforeTheDetailCame()
    {
        QFETCH(bool, course);
        QFETCH(bool, agree);
        const QString detailPath = course ? CourseReSignPaths::kDetail : DormReSignPaths::kInfo;
        const QString decidePath = course ? CourseReSignPaths::kDeal : DormReSignPaths::kDecide;
        const qint64 reqId = course ? 7101 : 7201;
        // The world's detail, held until the gate opens.
        auto gate = std::make_shared<DevReplyGate>();
        const DevServer::Handler detail = server.handler(detailPath);
        QVERIFY(detail);
        server.setHandler(detailPath, [detail, gate](const DevRequest& r) {
            DevReply reply = detail(r);
            reply.gate = gate;
            return reply;
        });
        AgainSignDetailPageViewController* page = nullptr;
        if (course) {
            as(DemoAccounts::kTeacher);
            page = new TeacherCourseAgainSignDetailPageViewController;
        } else {
            as(DemoAccounts::kCounselor);
            auto* d = new CounselorDorAgainSignDetailPageViewController;
            d->setUserId(DemoAccounts::kCounselor);
            page = d;
        }
        page->setPageState(AgainSignDetailPageViewController::kPageStateNow);
        page->setReqId(reqId);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(detailPath) == 1; }));
        QVERIFY(!page->hasModelData());
        (agree ? page->agreeButton() : page->refuseButton())->click();
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(decidePath), 0);
        gate->open();
        QVERIFY(ui.waitForText(agree ? QStringLiteral("处理成功,已经同意") : QStringLiteral("处理成功,已经拒绝")));
        QCOMPARE(server.requestCount(decidePath), 1);
        const qint64 code = agree ? 2 : 3;
        const QJsonObject sent = server.lastRequest(decidePath)->params;
        QCOMPARE(sent.value("reqId").toInteger(), reqId);
        QCOMPARE(sent.value(course ? "dealStatus" : "erqStatus").toInteger(), code);
        QCOMPARE(course ? world->courseRequest(reqId)->dealStatus : world->dormRequest(reqId)->dealStatus, code);
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }
};

SA_TEST_MAIN(TstResignGaps)
#include "tst_resign_gaps.moc"
