// The demo school tells one story across its features: a lesson that reads "请假" set by someone
// rests on the student's leave request agreed by that person. Checked at several hours of the
// demo day.
#include "DemoCalls.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"

#include <QTest>

#include <memory>

namespace demoworld {

class TstDemoAgreement : public QObject {
    Q_OBJECT

    static void hours()
    {
        QTest::addColumn<QDateTime>("now");
        const QDate day(2026, 12, 14);
        QTest::newRow("just after the leave was set") << QDateTime(day.addDays(-1), QTime(18, 21));
        QTest::newRow("noon") << QDateTime(day, QTime(12, 0));
        QTest::newRow("evening") << QDateTime(day, QTime(22, 0));
    }

private slots:
    void leaveOnALessonRestsOnAnAgreedRequest_data() { hours(); }
    // Every lesson of the demo student that reads "请假" by someone is covered by a request of the
    // student agreed by that person by now, and by no request still waiting; the counselor keeps
    // requests of the student to decide.
    void leaveOnALessonRestsOnAnAgreedRequest()
    {
        QFETCH(QDateTime, now);
        const auto demo = startedAt(now);
        const auto signs = demo->world<CourseSignWorld>();
        const LeaveWorld* leave = LeaveWorld::of(*demo);
        QVERIFY(signs && leave);
        const QList<LeaveWorld::Request> requests = leave->requests();
        int onLeave = 0;
        for (const QJsonObject& plan : signs->plansOfUser(DemoAccounts::kStudent)) {
            const qint64 by = plan.value("updUserId").toInteger();
            if (plan.value("signStatus").toInteger() != 4 || by == 0) continue;
            ++onLeave;
            const QString what = plan.value("courseName").toString() + plan.value("beginTime").toString();
            const QDateTime begin = timeOf(plan.value("beginTime"));
            const QDateTime end = timeOf(plan.value("endTime"));
            int agreed = 0;
            for (const LeaveWorld::Request& r : requests) {
                if (r.userId != DemoAccounts::kStudent || r.endTime < begin || end < r.beginTime) continue;
                QVERIFY2(r.leaveStatusId != 1, qPrintable(what + " is covered by a waiting request"));
                for (const LeaveWorld::Step& s : r.steps) {
                    if (r.leaveStatusId == 2 && s.dealUserId == by && s.dealStatusId == 2 && s.dealTime <= now) ++agreed;
                }
            }
            QVERIFY2(agreed > 0, qPrintable(what + " has no request agreed by the one who set the leave"));
        }
        QVERIFY(onLeave > 0);
        int waiting = 0;
        for (const LeaveWorld::Request& r : requests) {
            for (const LeaveWorld::Step& s : r.steps) {
                if (r.userId == DemoAccounts::kStudent && s.dealUserId == DemoAccounts::kCounselor && s.dealStatusId == 1) ++waiting;
            }
        }
        QVERIFY(waiting > 0);
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoAgreement)
#include "tst_demo_agreement.moc"
