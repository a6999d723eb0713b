/*
 * Puts the staff side of re-signing on screen against a development server that runs in the test
 * process. The list kind steers everything: it picks the account that signs in, the screen class,
 * the route whose requests are counted and the shape of a scripted page. A case normally runs
 * setUpCase, scripts replies if it needs them, calls openList and then reads cells, ids or
 * overlays. The server lives as long as the suite object, while the register and the worlds are
 * replaced for each case. The session is a process-wide singleton, so what one case leaves there
 * reaches the next unless it is overwritten.
 */
#pragma once
// What the staff's re-sign suites share: the devserver library with its dormitory check, course
// sign and re-sign worlds on one evening of the term, a session as the teacher or the counselor,
// and the helpers that open the four request lists and read their rows, cells and overlays.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/TestSupport.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/TeacherAgainSignCells.h"
#include "coursesign/resign/TeacherCourseAgainSignDetailPageViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignNowViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignThenViewController.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/ReSignWorld.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "dorm/check/CounselorAgainSignCells.h"
#include "dorm/check/CounselorDorAgainSignDetailPageViewController.h"
#include "dorm/check/CounselorDorAgainSignNowViewController.h"
#include "dorm/check/CounselorDorAgainSignThenViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace resigndecide {

// The four lists: the teacher's pending and handled, the counselor's pending and handled.
enum Kind { CourseNow, CourseThen, DormNow, DormThen };

// The server's clock and the app's clock both get this moment in setUpCase, so the two sides agree
// on the day.
inline QDateTime rdWorldNow() { return QDateTime(QDate(2026, 12, 14), QTime(20, 0)); }
inline QString rdText(const UILabel* l) { return l ? l->text() : QString(); }
// The kinds split two ways: this one tells course from dormitory, rdPending tells open from
// handled. DormNow, for example, is false here and true there.
inline bool rdCourse(int kind) { return kind == CourseNow || kind == CourseThen; }
inline bool rdPending(int kind) { return kind == CourseNow || kind == DormNow; }

// Gives the route on which openList counts requests, so it has to match the screen that makeList
// creates for the same kind. DormThen is the default branch in both.
inline QString rdListPath(int kind)
{
    switch (kind) {
    case CourseNow: return CourseReSignPaths::kTchList;
    case CourseThen: return CourseReSignPaths::kTchHistory;
    case DormNow: return DormReSignPaths::kPending;
    default: return DormReSignPaths::kHandled;
    }
}

// A scripted page of rows with these request ids (sign entries 9000 + id for the dormitory).
inline DevReply rdPage(int kind, const QList<qint64>& ids, bool withRows = true)
{
    // Rows keep the order of the ids, so a case can compare the list from idsOf with the one it
    // passed in.
    QJsonArray rows;
    for (qint64 id : ids) {
        QJsonObject row{{"reqId", id},
                        {"stdName", QStringLiteral("学生%1").arg(id)},
                        {"className", QStringLiteral("软件2301")},
                        {"beginTime", QStringLiteral("2016-05-12 08:00:00")},
                        {"endTime", QStringLiteral("2016-05-12 09:40:00")}};
        // The two families name the same facts differently: the earlier sign state and the
        // handling state have other keys in a course row than in a dormitory row.
        if (rdCourse(kind)) {
            row["courseName"] = QStringLiteral("操作系统");
            row["signStatusBeforeName"] = QStringLiteral("未签到");
            // The handled state differs by family: 2 for a course row, 3 for a dormitory row.
            // Pending is 1 in both.
            row["dealStatusId"] = kind == CourseNow ? 1 : 2;
        } else {
            // The sign entry id is offset from the request id (request 7 has entry 9007), so a
            // mix-up of the two fields shows in a comparison.
            row["signDorId"] = 9000 + id;
            row["signNameBefore"] = QStringLiteral("未签到");
            row["dealStatus"] = kind == DormNow ? 1 : 3;
        }
        rows.append(row);
    }
    // The total is fixed and does not follow the ids: a page of two rows still reports 999.
    QJsonObject page{{"pageNo", 1}, {"pageSize", 10}, {"total", 999}};
    // Without rows the key is missing altogether, which is another reply than the empty array that
    // an empty id list gives.
    if (withRows) page["rows"] = rows;
    // Both course lists read their page under one key, while the dormitory's pending and handled
    // lists have a key each.
    const QString key = rdCourse(kind) ? CourseReSignPaths::kPageKey
                        : kind == DormNow ? DormReSignPaths::kPendingKey
                                          : DormReSignPaths::kHandledKey;
    return DevReply::success(QJsonObject{{key, page}});
}

// Consecutive ids: rdIds(5, 3) gives 5, 6, 7. A count of zero or less gives an empty list.
inline QList<qint64> rdIds(qint64 first, int count)
{
    QList<qint64> ids;
    for (int i = 0; i < count; ++i) ids.append(first + i);
    return ids;
}

class ResignDecideFixture : public QObject, public ScreenStack {
protected:

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    // ReSignWorld is built on the other two worlds, so setUpCase installs these first and passes
    // them in.
    std::shared_ptr<DormCheckWorld> dorm;
    std::shared_ptr<CourseSignWorld> courses;
    std::shared_ptr<ReSignWorld> world;

    // Waits until no HUD below the screen's view is showing, and returns false if the wait runs
    // out. A screen without a HUD passes at once.
    static bool overlaysGone(UIViewController* s)
    {
        return TestSupport::waitFor([s] {
            // The HUDs are looked up again on each poll, since one may be created or deleted while
            // the events run.
            for (ProgressHUD* h : s->view()->findChildren<ProgressHUD*>()) {
                if (h->isShowing()) return false;
            }
            return true;
        });
    }
    // A snapshot that does not wait, so the caller has to wait for the overlay first. HUDs without
    // a text are left out.
    static QStringList overlayTexts(UIViewController* s)
    {
        QStringList texts;
        for (ProgressHUD* h : s->view()->findChildren<ProgressHUD*>()) {
            if (h->isVisible() && !h->labelText().isEmpty()) texts << h->labelText();
        }
        return texts;
    }
    // Waits for the row in section 0 to have a cell of this type. The result is null when none
    // comes in time or the cell is of another class, so callers check it before use.
    template <class Cell> Cell* cellAt(UITableView* table, int row)
    {
        Cell* found = nullptr;
        TestSupport::waitFor([&] {
            found = qobject_cast<Cell*>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            return found != nullptr;
        });
        return found;
    }
    // Makes the shared session that of a staff member. An id other than the teacher's gets the
    // counselor's record id, so only these two accounts make sense here.
    void as(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        // The session outlives a case, so student data from earlier use is dropped before the
        // staff record goes in.
        s.setStudentInfo(std::nullopt);
        StaffInfoBO staff;
        staff.staffId = userId == DemoAccounts::kTeacher ? DemoAccounts::kTeacherRecordId : DemoAccounts::kCounselorRecordId;
        s.setStaffInfo(staff);
        TermInfoBO term;
        term.termId = ReSignWorld::kTermId;
        s.setCurTerm(term);
    }
    AgainSignListViewController* makeList(int kind)
    {
        // Signing in comes before the screen is constructed, so the screen never meets the session
        // of another role.
        as(rdCourse(kind) ? DemoAccounts::kTeacher : DemoAccounts::kCounselor);
        switch (kind) {
        case CourseNow: return new TeacherCourseAgainSignNowViewController;
        case CourseThen: return new TeacherCourseAgainSignThenViewController;
        case DormNow: return new CounselorDorAgainSignNowViewController;
        default: return new CounselorDorAgainSignThenViewController;
        }
    }
    // The list shown, once its first page has been applied.
    AgainSignListViewController* openList(ScreenDriver& ui, int kind, int rows = -1)
    {
        // With rows left at -1 one row or more is enough; with 0 the case expects an empty list.
        // The request count matters for the latter: a new list also has 0 rows before it has asked
        // the server anything.
        AgainSignListViewController* list = makeList(kind);
        ui = show(list);
        const bool loaded = TestSupport::waitFor([&] {
            return server.requestCount(rdListPath(kind)) >= 1 && (rows < 0 ? list->rowCount() > 0 : list->rowCount() == rows);
        });
        // Rows can be in place while the loading overlay is still up, so that is waited for too.
        // Null means one of the waits ran out.
        if (!loaded || !overlaysGone(list)) return nullptr;
        return list;
    }
    static QList<qint64> idsOf(AgainSignListViewController* list)
    {
        QList<qint64> ids;
        // A generic lambda, because the four screens are read through their own arrayData and are
        // told apart by the casts below. A row without a request id is listed as -1, which keeps
        // the positions right.
        const auto collect = [&](const auto* l) {
            for (const auto& row : l->arrayData()) ids.append(row.reqId.value_or(-1));
        };
        if (auto* a = dynamic_cast<TeacherCourseAgainSignNowViewController*>(list)) collect(a);
        if (auto* a = dynamic_cast<TeacherCourseAgainSignThenViewController*>(list)) collect(a);
        if (auto* a = dynamic_cast<CounselorDorAgainSignNowViewController*>(list)) collect(a);
        if (auto* a = dynamic_cast<CounselorDorAgainSignThenViewController*>(list)) collect(a);
        return ids;
    }
    // The agree button of a pending list's row.
    UIButton* agreeButtonAt(AgainSignListViewController* list, int row)
    {
        auto* cell = cellAt<AgainSignRowCell>(list->myTableView(), row);
        return cell ? cell->agreeBtn() : nullptr;
    }


    // The suites' initTestCase, init and cleanup.
    void setUpSuite()
    {
        // The server must be listening before its base URL is handed to the app. A failed QVERIFY
        // leaves only this function, but the suite is marked as failed.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
    }
    void setUpCase()
    {
        UIAnimation::setEnabled(false);
        // Cleared before the worlds are installed, so that a reply scripted by an earlier case is
        // gone and the routes of the new worlds stay.
        server.clearHandlers();
        server.clearRequests();
        server.clock().setNow(rdWorldNow());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        dorm = DormCheckWorld::install(server);
        courses = CourseSignWorld::install(server);
        world = ReSignWorld::install(server, courses, dorm);
        AppClock::setOverride(rdWorldNow());
    }
    void tearDownCase()
    {
        // The window goes first; nav is then set to null so that no pointer to a deleted
        // controller is left for the next case.
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
        // The default locale belongs to the process, so a case that changed it would otherwise
        // affect the ones after it.
        QLocale::setDefault(QLocale::system());
        WholeUserInfoService::getInstance().setStaffInfo(std::nullopt);
    }
};

} // namespace resigndecide
