// The demo school's people as every feature's routes give them: each class has one roster in
// every world, and each person one name, number, phone, sex and portrait wherever they show,
// the school's own record of them. Asked through the routes the app calls, of the whole demo
// seeded as the devserver program seeds it.
#include "DemoCalls.h"

#include "devserver/ChatRelay.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QTest>

#include <QPointF>
#include <cmath>

#include <functional>

namespace demoworld {

// Who a reply names, in the words of the reply: a user id, a student record, a staff record or
// a student number; all lead to one person of the school.
enum class By { User, Student, Staff, Number };

class TstDemoPeople : public QObject {
    Q_OBJECT
    DevServer school;
    ChatRelay relay;
    const QDateTime m_now{QDate(2026, 12, 16), QTime(12, 0)};
    int m_checksPublished = 0;

    QJsonArray list(qint64 user, const QString& path, const QJsonObject& params, const char* key)
    {
        const Got got = callOn(school, user, kService + path, params);
        if (!got.ok) qWarning() << path << got.code << got.message;
        return got.data.value(QLatin1String(key)).toArray();
    }
    QJsonObject object(qint64 user, const QString& path, const QJsonObject& params, const char* key)
    {
        const Got got = callOn(school, user, kService + path, params);
        if (!got.ok) qWarning() << path << got.code << got.message;
        return got.data.value(QLatin1String(key)).toObject();
    }
    // A path of this server as the data names it ("static/portrait/10001.png").
    QString serverPath(const QString& address) const
    {
        const QString base = school.baseUrl();
        return address.startsWith(base) ? address.mid(base.size()) : address;
    }

    // ---- one roster per class

    // The students of a class as one world lists them: "number name" each.
    using Roster = QSet<QString>;
    static QString member(const QJsonObject& o, const char* number = "stdCd", const char* name = "stdName")
    {
        return o.value(QLatin1String(number)).toVariant().toString() + QLatin1Char(' ') + o.value(QLatin1String(name)).toString();
    }

    // The leaders' course sign history of the class.
    Roster reportRoster(qint64 classId)
    {
        const qint64 leader = DemoAccounts::kSchoolLeader;
        Roster out;
        for (const QJsonValue& v : list(leader, "rptCourseSignSchHisService/getStdSum",
                                        {{"userId", leader}, {"termId", DemoSchool::kTermId}, {"classId", classId},
                                         {"signStatus", 9}, {"beginDate", m_now.date().addDays(-60).toString(Qt::ISODate)},
                                         {"endDate", m_now.date().toString(Qt::ISODate)}},
                                        "stdSumList")) {
            out << member(v.toObject());
        }
        return out;
    }
    // A night check the teacher publishes for the class: one entry per student.
    Roster dormRoster(qint64 classId)
    {
        const qint64 teacher = DemoAccounts::kTeacher;
        const QString dorm = kService + QStringLiteral("SignDormitoryService/");
        // Each class's check at a time of its own (one person holds one check at a time), all in
        // the lunch break: a check may not meet a lesson of the classes it calls.
        const QDateTime begin = m_now.addSecs(1200 * (1 + m_checksPublished++));
        const Got made = callOn(school, teacher, dorm + "publishSignDormitory",
                                {{"userId", teacher},
                                 {"signDate", begin.date().toString(Qt::ISODate)},
                                 {"beginTime", begin.toString(kTimeFormat)},
                                 {"endTime", begin.addSecs(900).toString(kTimeFormat)},
                                 {"classList", QJsonArray{classId}}});
        if (!made.ok) qWarning() << made.message;
        const QJsonObject page = object(teacher, "SignDormitoryService/getSignDormitoryList",
                                        {{"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", teacher}, {"myType", "1"}}}},
                                        "signDorPageList");
        qint64 newest = 0;
        for (const QJsonValue& v : page.value("rows").toArray()) newest = std::max(newest, v.toObject().value("rptSignDorId").toVariant().toLongLong());
        Roster out;
        for (const QJsonValue& v : list(teacher, "SignDormitoryService/getSignDormitoryStdList",
                                        {{"userId", teacher}, {"rptSignDorId", newest}, {"classId", classId}, {"signStatus", -1}},
                                        "signDorStdList")) {
            // The list names students by record and name; the record's number is the school's.
            const auto s = DemoSchool::studentOfRecord(v.toObject().value("stdId").toInteger(), school.fixtureDir());
            out << (s ? s->code : QStringLiteral("?")) + QLatin1Char(' ') + v.toObject().value("stdName").toString();
        }
        return out;
    }
    // The teacher's students of the class in her first course's range.
    Roster teacherRoster(qint64 classId)
    {
        Roster out;
        for (const QJsonValue& v : list(DemoAccounts::kTeacher, "rptCourseSignTchHisService/getTchCourseRangeClassStdSum",
                                        {{"tchId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"courseId", 301},
                                         {"classRangeId", "R301"}, {"classId", classId}},
                                        "tchCourseRangeClassStdSumList")) {
            out << member(v.toObject());
        }
        return out;
    }
    // The enrollment staff's class list (the new grade's classes).
    Roster enrollmentRoster(qint64 classId, qint64 majorId)
    {
        const qint64 staff = DemoAccounts::kEnrollmentStaff;
        Roster out;
        for (const QJsonValue& v : list(staff, "regStdService/getRegStdList",
                                        {{"userId", staff}, {"queryPara", QJsonObject{{"majorId", majorId}, {"classId", classId}}}},
                                        "regStdList")) {
            out << member(v.toObject());
        }
        return out;
    }

    // The students signed up for a role of any activity, as the teacher's 报名列表 shows them.
    QList<QJsonObject> activityStudents()
    {
        QList<QJsonObject> out;
        for (int i = 0; i < 36; ++i) {
            const QJsonObject detail = object(DemoAccounts::kTeacher, "activityService/getActivityDetailSch",
                                              {{"userId", DemoAccounts::kTeacher}, {"activityId", 4001 + i}}, "activityDetail");
            for (const QJsonValue& role : detail.value("actRoleList").toArray()) {
                for (const QJsonValue& v : list(DemoAccounts::kTeacher, "activityService/getActivityRoleStdList",
                                                {{"userId", DemoAccounts::kTeacher}, {"actRoleId", role.toObject().value("actRoleId")}},
                                                "activityRoleStdList")) {
                    out << v.toObject();
                }
            }
        }
        return out;
    }

    // ---- one record per person

    struct Seen {
        QString value;
        QString where;
    };
    // person -> field -> what each world said
    QMap<QString, QMap<QString, QList<Seen>>> m_people;

    QString personOf(By by, const QJsonValue& id) const
    {
        const QString text = id.toVariant().toString();
        switch (by) {
        case By::User:
            if (const auto s = DemoSchool::studentOfUser(text.toLongLong(), school.fixtureDir())) return QStringLiteral("S%1").arg(s->stdId);
            if (const auto s = DemoSchool::staffOfUser(text.toLongLong())) return QStringLiteral("T%1").arg(s->staffId);
            return QStringLiteral("U") + text;
        case By::Student: return QStringLiteral("S") + text;
        case By::Staff: return QStringLiteral("T") + text;
        case By::Number:
            for (const DemoSchool::SchoolClass& c : DemoSchool::classes(school.fixtureDir())) {
                for (const DemoSchool::Student& s : DemoSchool::roster(c.classId, school.fixtureDir())) {
                    if (s.code == text) return QStringLiteral("S%1").arg(s.stdId);
                }
            }
            return QStringLiteral("N") + text;
        }
        return {};
    }
    // Notes what a world says of a person; fields it leaves out say nothing.
    void note(By by, const QJsonValue& id, const QJsonObject& o, const QHash<QString, QString>& fields, const QString& where)
    {
        if (id.toVariant().toString().isEmpty()) return;
        const QString person = personOf(by, id);
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            if (!o.contains(it.value())) continue;
            QString value = o.value(it.value()).toVariant().toString();
            if (it.key() == QLatin1String("portrait")) value = serverPath(value);
            if (it.key() == QLatin1String("sex") && (value == QLatin1String("1") || value == QLatin1String("2"))) {
                value = value == QLatin1String("2") ? QStringLiteral("女") : QStringLiteral("男");
            }
            if (value.isEmpty()) continue;
            m_people[person][it.key()].append({value, where});
        }
    }
    void noteUser(const QJsonObject& u, const QString& where)
    {
        note(By::User, u.value("userId"), u,
             {{"name", "userName"}, {"phone", "userTel"}, {"portrait", "userPortrait"}, {"sex", "userSexName"}}, where);
    }

private slots:
    void initTestCase()
    {
        school.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        school.clock().setNow(m_now);
        QString error;
        QVERIFY2(DemoData::seed(school, &error), qPrintable(error));
        DemoData::attachRelay(school, relay);   // the chat world, as the program has it
        QVERIFY(school.listen() != 0);
    }

    // Each class has one roster: the leaders' reports, a night check published for the class,
    // the teacher's lists (her classes) and the enrollment staff's class list (the new grade)
    // name the same students by the same numbers; nobody shows in one world only.
    void eachClassHasOneRoster_data()
    {
        QTest::addColumn<qint64>("classId");
        QTest::addColumn<qint64>("majorId");   // the new grade's classes: their major
        QTest::newRow("软件2301, the demo class") << qint64(301) << qint64(0);
        QTest::newRow("软件2302, taught with it") << qint64(302) << qint64(0);
        QTest::newRow("计科2301, another class") << qint64(303) << qint64(0);
        QTest::newRow("软件2601, the new students'") << qint64(361) << qint64(1112026);
    }
    void eachClassHasOneRoster()
    {
        QFETCH(qint64, classId);
        QFETCH(qint64, majorId);
        const Roster reports = reportRoster(classId);
        QVERIFY2(!reports.isEmpty(), "the reports list the class");
        QCOMPARE(dormRoster(classId), reports);
        if (classId == 301 || classId == 302) QCOMPARE(teacherRoster(classId), reports);
        if (majorId != 0) QCOMPARE(enrollmentRoster(classId, majorId), reports);
        if (classId != 301) return;
        // The worlds that name some of the class: every one of them is of the roster.
        Roster named;
        for (const QJsonObject& student : activityStudents()) named << member(student);
        const QJsonObject leave = object(DemoAccounts::kCounselor, "stdLeaveService/getLeaveApplicationAll",
                                         {{"userId", DemoAccounts::kCounselor}, {"pageNo", 1}, {"pageSize", 100}}, "leaveApplicationAllPage");
        for (const QJsonValue& v : leave.value("rows").toArray()) {
            if (v.toObject().value("className").toString() == QStringLiteral("软件2301")) named << member(v.toObject());
        }
        const QJsonObject pending = object(DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqTchList",
                                           {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1},
                                            {"pageSize", 100}},
                                           "courseSignReqPage");
        for (const QJsonValue& v : pending.value("rows").toArray()) {
            if (v.toObject().value("className").toString() == QStringLiteral("软件2301")) named << member(v.toObject());
        }
        QVERIFY2(named.size() > 3, "activities, leave and re-sign name students of the class");
        for (const QString& who : std::as_const(named)) QVERIFY2(reports.contains(who), qPrintable(who));
        // 吴俊峰 and 郑佳怡 sign up for activities: they are students of the class everywhere.
        for (const QString& name : {QStringLiteral("吴俊峰"), QStringLiteral("郑佳怡"), QStringLiteral("张伟")}) {
            QVERIFY2(std::any_of(reports.begin(), reports.end(), [&](const QString& m) { return m.endsWith(name); }), qPrintable(name));
        }
    }

    // Each person is one person: every world that names someone gives the school's one name,
    // number, phone, sex and portrait, whatever id it names them by.
    void eachPersonIsOnePerson()
    {
        m_people.clear();
        const QString fixtures = school.fixtureDir();
        // The school's own record of everyone is the first word.
        QList<DemoSchool::Student> everyone = DemoSchool::students();
        for (qint64 newStudent : {DemoAccounts::kNewStudent, qint64(10004)}) {
            if (const auto s = DemoSchool::studentOfUser(newStudent, fixtures)) everyone << *s;
        }
        for (const DemoSchool::Student& s : std::as_const(everyone)) {
            QJsonObject o{{"stdName", s.name}, {"stdCd", s.code}, {"sexName", s.sexName()}};
            if (!s.tel.isEmpty()) o.insert("tel", s.tel);
            if (s.userId != 0) o.insert("portrait", DemoSchool::portraitOf(s.userId));
            note(By::Student, s.stdId, o, {{"name", "stdName"}, {"number", "stdCd"}, {"sex", "sexName"}, {"phone", "tel"}, {"portrait", "portrait"}},
                 QStringLiteral("the school"));
        }
        for (const DemoSchool::Staff& s : DemoSchool::staff()) {
            QJsonObject o{{"name", s.name}, {"sex", s.sex}};
            if (!s.tel.isEmpty()) o.insert("tel", s.tel);
            if (s.userId != 0) o.insert("portrait", DemoSchool::portraitOf(s.userId));
            note(By::Staff, s.staffId, o, {{"name", "name"}, {"phone", "tel"}, {"sex", "sex"}, {"portrait", "portrait"}}, QStringLiteral("the school"));
        }

        // The chat world: every account's whole information, friends and group members, and
        // each classmate's profile card.
        QList<qint64> accounts;
        for (const DemoAccounts::Account& a : DemoAccounts::all()) accounts << a.userId;
        accounts << 10004;
        for (qint64 me : std::as_const(accounts)) {
            const QJsonObject whole = object(me, "imCommonService/getUserWholeInfo", {{"userId", me}}, "userWholeInfo");
            QVERIFY2(!whole.isEmpty(), qPrintable(QString::number(me)));
            noteUser(whole.value("userInfo").toObject(), QStringLiteral("我 of %1").arg(me));
            for (const QJsonValue& f : whole.value("userFriendsList").toArray()) noteUser(f.toObject(), QStringLiteral("friends of %1").arg(me));
            for (const QJsonValue& g : whole.value("userGroupList").toArray()) {
                for (const QJsonValue& m : g.toObject().value("groupUserList").toArray()) {
                    noteUser(m.toObject(), QStringLiteral("group %1").arg(g.toObject().value("groupId").toInteger()));
                }
            }
        }
        for (const DemoSchool::Student& s : DemoSchool::students()) {
            if (s.userId == 0) continue;
            const Got card = callOn(school, DemoAccounts::kStudent, kService + "imUserService/getImUserInfoByUserId", {{"userId", s.userId}});
            if (card.ok) noteUser(card.data, QStringLiteral("profile card"));
            // The student record, as the counselor reads it.
            const QJsonObject info = object(DemoAccounts::kCounselor, "resStudentService/getStdWholeInfo", {{"stdId", s.stdId}}, "stdWholeInfo")
                                         .value("stdInfo").toObject();
            note(By::Student, s.stdId, info, {{"name", "stdName"}, {"number", "stdCd"}, {"phone", "tel"}, {"sex", "sexName"}},
                 QStringLiteral("个人信息"));
        }
        for (qint64 me : {DemoAccounts::kNewStudent, qint64(10004)}) {
            const QJsonObject info = object(me, "resStudentService/getStdWholeInfo", {{"stdId", me}}, "stdWholeInfo").value("stdInfo").toObject();
            QVERIFY2(!info.isEmpty(), qPrintable(QStringLiteral("个人信息 of %1").arg(me)));
            note(By::User, me, info, {{"name", "stdName"}, {"number", "stdCd"}, {"phone", "tel"}, {"sex", "sexName"}, {"portrait", "photoUrl"}},
                 QStringLiteral("个人信息"));
            const QJsonObject reg = object(me, "regStdService/getStdRegWholeInfo", {{"stdId", info.value("stdId")}}, "stdRegWholeInfo");
            note(By::User, me, reg, {{"name", "stdName"}, {"phone", "tel"}, {"sex", "sexName"}, {"portrait", "photoUrl"}},
                 QStringLiteral("新生须知"));
        }
        for (const DemoAccounts::Account& a : DemoAccounts::all()) {
            if (a.isStudent()) continue;
            const QJsonObject info = object(a.userId, "resStaffService/getStaffBaseInfo", {{"staffId", a.userId}}, "staffInfo");
            note(By::Staff, info.value("staffId"), info, {{"name", "staffName"}, {"phone", "tel"}, {"sex", "sexName"}},
                 QStringLiteral("学工详情"));
        }

        // Course sign: the leaders' students of the demo classes and the lessons' teachers.
        const qint64 leader = DemoAccounts::kSchoolLeader;
        for (qint64 classId : {301, 302}) {
            for (const QJsonValue& v : list(leader, "rptCourseSignSchHisService/getStdSum",
                                            {{"userId", leader}, {"termId", DemoSchool::kTermId}, {"classId", classId}, {"signStatus", 9},
                                             {"beginDate", m_now.date().addDays(-60).toString(Qt::ISODate)},
                                             {"endDate", m_now.date().toString(Qt::ISODate)}},
                                            "stdSumList")) {
                note(By::Student, v.toObject().value("stdId"), v.toObject(), {{"name", "stdName"}, {"number", "stdCd"}},
                     QStringLiteral("签到统计"));
            }
        }
        for (const QJsonValue& v : list(DemoAccounts::kStudent, "rptCourseSignStdHisService/getStdSignDetailBefore",
                                        {{"userId", DemoAccounts::kStudent}}, "stdSignDetailBeforeList")) {
            note(By::Staff, v.toObject().value("tchId"), v.toObject(), {{"name", "tchName"}}, QStringLiteral("签到记录"));
        }
        // Night checks: the students of the checks of earlier evenings.
        for (qint64 rpt = 7011; rpt <= 7014; ++rpt) {
            for (qint64 classId : {301, 302}) {
                for (const QJsonValue& v : list(DemoAccounts::kCounselor, "SignDormitoryService/getSignDormitoryStdList",
                                                {{"userId", DemoAccounts::kCounselor}, {"rptSignDorId", rpt}, {"classId", classId},
                                                 {"signStatus", -1}},
                                                "signDorStdList")) {
                    note(By::Student, v.toObject().value("stdId"), v.toObject(), {{"name", "stdName"}, {"sex", "sexName"}},
                         QStringLiteral("签到详情"));
                }
            }
        }
        // Re-sign requests: the applicants of the teacher's and the counselor's details.
        const QJsonObject courseReqs = object(DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqTchList",
                                              {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1},
                                               {"pageSize", 100}},
                                              "courseSignReqPage");
        QVERIFY(!courseReqs.value("rows").toArray().isEmpty());
        for (const QJsonValue& v : courseReqs.value("rows").toArray()) {
            const QJsonObject d = object(DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqDetail",
                                         {{"reqId", v.toObject().value("reqId")}}, "courseSignReqDetail");
            note(By::Number, d.value("stdCd"), d, {{"name", "stdName"}, {"phone", "tel"}, {"portrait", "photoUrl"}},
                 QStringLiteral("上课补签详情"));
        }
        const QJsonObject dormReqs = object(DemoAccounts::kCounselor, "signDormitorySupplementService/getSignDormitorySupplementList",
                                            {{"queryPara", QJsonObject{{"userId", DemoAccounts::kCounselor}}}, {"pageNo", 1}, {"pageSize", 100}},
                                            "signDormitorySupplementList");
        QVERIFY(!dormReqs.value("rows").toArray().isEmpty());
        for (const QJsonValue& v : dormReqs.value("rows").toArray()) {
            const QJsonObject d = object(DemoAccounts::kCounselor, "signDormitorySupplementService/getSignDormitorySupplementInfo",
                                         {{"userId", DemoAccounts::kCounselor}, {"reqId", v.toObject().value("reqId")}}, "SignDorSupInfo");
            // The detail's "stdId" is what the screen shows as 学号.
            note(By::Number, d.value("stdId"), d, {{"name", "stdName"}, {"phone", "tel"}, {"portrait", "photoUrl"}},
                 QStringLiteral("寝室补签详情"));
        }
        // Activities: the students signed up, the persons in charge and the creators.
        for (int i = 0; i < 36; ++i) {
            const QJsonObject detail = object(DemoAccounts::kTeacher, "activityService/getActivityDetailSch",
                                              {{"userId", DemoAccounts::kTeacher}, {"activityId", 4001 + i}}, "activityDetail");
            note(By::User, detail.value("crtUserId"), detail, {{"name", "crtUserName"}}, QStringLiteral("活动详情"));
            for (const DemoSchool::Staff& s : DemoSchool::staff()) {
                if (detail.value("actManager").toString() == s.name) {
                    note(By::Staff, s.staffId, detail, {{"phone", "actManagerTel"}}, QStringLiteral("活动负责人"));
                }
            }
        }
        for (const QJsonObject& student : activityStudents()) {
            note(By::Student, student.value("stdId"), student, {{"name", "stdName"}, {"number", "stdCd"}, {"sex", "sexName"}},
                 QStringLiteral("报名列表"));
        }
        // Leave: the counselor's requests of the class.
        const QJsonObject leave = object(DemoAccounts::kCounselor, "stdLeaveService/getLeaveApplicationAll",
                                         {{"userId", DemoAccounts::kCounselor}, {"pageNo", 1}, {"pageSize", 100}}, "leaveApplicationAllPage");
        for (const QJsonValue& v : leave.value("rows").toArray()) {
            note(By::Student, v.toObject().value("stdId"), v.toObject(), {{"name", "stdName"}, {"number", "stdCd"}}, QStringLiteral("请假申请"));
        }
        // Evaluation: the teachers of the student's lessons.
        for (const QJsonValue& v : list(DemoAccounts::kStudent, "evaluateCurService/getEvaluateListForStd",
                                        {{"userId", DemoAccounts::kStudent}, {"stdId", DemoAccounts::kStudentRecordId}}, "evaluateList")) {
            note(By::Staff, v.toObject().value("staffId"), v.toObject(), {{"name", "staffName"}}, QStringLiteral("评教中心"));
        }

        // Every world above named people: each of the demo class's students by several of them.
        for (const DemoSchool::Student& s : DemoSchool::roster(301)) {
            const auto& fields = m_people.value(QStringLiteral("S%1").arg(s.stdId));
            QVERIFY2(fields.value(QStringLiteral("name")).size() > 2, qPrintable(s.name));
        }

        // One value of each field for each person.
        QStringList faults;
        for (auto person = m_people.constBegin(); person != m_people.constEnd(); ++person) {
            for (auto field = person->constBegin(); field != person->constEnd(); ++field) {
                QMap<QString, QStringList> values;
                for (const Seen& s : field.value()) values[s.value] << s.where;
                if (values.size() < 2) continue;
                QStringList said;
                for (auto v = values.constBegin(); v != values.constEnd(); ++v) {
                    said << QStringLiteral("%1 (%2)").arg(v.key(), v.value().join(QLatin1Char(',')));
                }
                faults << QStringLiteral("%1 %2: %3").arg(person.key(), field.key(), said.join(QStringLiteral(" / ")));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Every student number a world shows is a student's number.
        for (auto person = m_people.constBegin(); person != m_people.constEnd(); ++person) {
            QVERIFY2(!person.key().startsWith(QLatin1Char('N')), qPrintable(QStringLiteral("学号 %1").arg(person.key().mid(1))));
        }
        // Everyone named is of the school: no student of a world of its own.
        for (auto person = m_people.constBegin(); person != m_people.constEnd(); ++person) {
            const bool ofSchool = std::any_of(person->constBegin(), person->constEnd(), [](const QList<Seen>& seen) {
                return std::any_of(seen.begin(), seen.end(), [](const Seen& s) { return s.where == QLatin1String("the school"); });
            });
            // The demo classes' students hold the records below 1000.
            if (person.key().startsWith(QLatin1Char('S')) && person.key().mid(1).toLongLong() < 1000) {
                QVERIFY2(ofSchool, qPrintable(person.key()));
            }
        }
    }

    // A person's own change (a new portrait uploaded and named, a new phone, through the chat's
    // profile route as 我的 sends it) is his one record's: every route that shows him shows the new
    // portrait and phone, the chat world's and the school's alike (the student record, the staff
    // record, the re-sign details, the activities he is in charge of).
    void aProfileChangeShowsOnEveryRoute_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QStringList>("routes");   // the routes that must show him
        const QStringList chat{"我", "名片", "找人", "好友", "群成员"};
        QTest::newRow("the student 李晓明") << qint64(DemoAccounts::kStudent)
                                           << chat + QStringList{"个人信息", "辅导员看个人信息", "寝室补签详情"};
        QTest::newRow("the teacher 王芳") << qint64(DemoAccounts::kTeacher) << chat + QStringList{"学工详情", "活动负责人"};
        QTest::newRow("the counselor 陈建国") << qint64(DemoAccounts::kCounselor) << QStringList{"我", "名片", "找人", "学工详情", "活动负责人"};
    }
    void aProfileChangeShowsOnEveryRoute()
    {
        QFETCH(qint64, userId);
        QFETCH(QStringList, routes);
        ChatRelay ownRelay;
        const std::unique_ptr<DevServer> demo = startedAt(m_now);
        DemoData::attachRelay(*demo, ownRelay);
        const auto student = DemoSchool::studentOfUser(userId, demo->fixtureDir());
        const auto staff = DemoSchool::staffOfUser(userId);
        QVERIFY(student || staff);

        QByteArray jpeg;
        {
            QImage picture(48, 48, QImage::Format_RGB32);
            picture.fill(QColor(90, 140, 200));
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "JPG"));
        }
        const Got uploaded = callOn(*demo, userId, QStringLiteral("velmora-webapp/app/upload/image/imUserUploadPortraitService"),
                                    {{"userId", userId}}, {jpeg});
        QVERIFY2(uploaded.ok, qPrintable(uploaded.message));
        const QString portrait = uploaded.data.value("path").toString();
        const QString tel = QStringLiteral("13912345678");
        const Got changed = callOn(*demo, userId, kService + "imUserService/updateUserInfo",
                                   {{"userInfo", QJsonObject{{"userId", userId}, {"userTel", tel}, {"userPortrait", portrait}}}});
        QVERIFY2(changed.ok, qPrintable(changed.message));

        // route -> what it showed of him ("portrait X", "phone Y")
        QMap<QString, QSet<QString>> shown;
        const auto base = demo->baseUrl();
        const auto show = [&](const QString& route, const QJsonObject& o, const char* portraitKey, const char* telKey) {
            const QString p = o.value(QLatin1String(portraitKey)).toString();
            if (!p.isEmpty()) shown[route] << QStringLiteral("portrait ") + (p.startsWith(base) ? p.mid(base.size()) : p);
            if (o.contains(QLatin1String(telKey))) shown[route] << QStringLiteral("phone ") + o.value(QLatin1String(telKey)).toVariant().toString();
        };
        const auto showUser = [&](const QString& route, const QJsonObject& u) {
            if (u.value("userId").toInteger() == userId) show(route, u, "userPortrait", "userTel");
        };
        const auto call = [&](qint64 as, const QString& path, const QJsonObject& params) {
            const Got got = callOn(*demo, as, kService + path, params);
            if (!got.ok) qWarning() << path << "as" << as << got.message;
            return got.data;
        };

        // The chat world: his own 我, his card as a classmate or colleague reads it, the people
        // search, and every account's friends and group members.
        showUser("我", call(userId, "imCommonService/getUserWholeInfo", {{"userId", userId}}).value("userWholeInfo").toObject()
                            .value("userInfo").toObject());
        const qint64 reader = userId == DemoAccounts::kStudent ? DemoAccounts::kTeacher : DemoAccounts::kStudent;
        showUser("名片", call(reader, "imUserService/getImUserInfoByUserId", {{"userId", userId}}));
        for (const QJsonValue& v : call(reader, "imUserService/getImUserPage",
                                        {{"queryPara", QJsonObject{{"userId", userId}}}, {"pageNo", 1}, {"pageSize", 10}})
                                       .value("userPage").toObject().value("rows").toArray()) {
            showUser("找人", v.toObject());
        }
        for (const DemoAccounts::Account& a : DemoAccounts::all()) {
            const QJsonObject whole = call(a.userId, "imCommonService/getUserWholeInfo", {{"userId", a.userId}}).value("userWholeInfo").toObject();
            for (const QJsonValue& f : whole.value("userFriendsList").toArray()) showUser("好友", f.toObject());
            for (const QJsonValue& g : whole.value("userGroupList").toArray()) {
                for (const QJsonValue& m : g.toObject().value("groupUserList").toArray()) showUser("群成员", m.toObject());
            }
        }

        // The school's records of him.
        if (student) {
            const auto stdInfo = [&](qint64 as, const QJsonObject& params) {
                return call(as, "resStudentService/getStdWholeInfo", params).value("stdWholeInfo").toObject().value("stdInfo").toObject();
            };
            show("个人信息", stdInfo(userId, {{"stdId", userId}}), "photoUrl", "tel");
            show("辅导员看个人信息", stdInfo(DemoAccounts::kCounselor, {{"stdId", student->stdId}}), "photoUrl", "tel");
            const QJsonObject dormReqs = call(DemoAccounts::kCounselor, "signDormitorySupplementService/getSignDormitorySupplementList",
                                              {{"queryPara", QJsonObject{{"userId", DemoAccounts::kCounselor}}}, {"pageNo", 1}, {"pageSize", 100}});
            for (const QJsonValue& v : dormReqs.value("signDormitorySupplementList").toObject().value("rows").toArray()) {
                const QJsonObject d = call(DemoAccounts::kCounselor, "signDormitorySupplementService/getSignDormitorySupplementInfo",
                                           {{"userId", DemoAccounts::kCounselor}, {"reqId", v.toObject().value("reqId")}})
                                          .value("SignDorSupInfo").toObject();
                // The detail's "stdId" is the applicant's student number.
                if (d.value("stdId").toVariant().toString() == student->code) show("寝室补签详情", d, "photoUrl", "tel");
            }
            const QJsonObject courseReqs = call(DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqTchList",
                                                {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1},
                                                 {"pageSize", 100}});
            for (const QJsonValue& v : courseReqs.value("courseSignReqPage").toObject().value("rows").toArray()) {
                const QJsonObject d = call(DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqDetail",
                                           {{"reqId", v.toObject().value("reqId")}})
                                          .value("courseSignReqDetail").toObject();
                if (d.value("stdCd").toString() == student->code) show("上课补签详情", d, "photoUrl", "tel");
            }
        } else {
            show("学工详情", call(userId, "resStaffService/getStaffBaseInfo", {{"staffId", userId}}).value("staffInfo").toObject(),
                 "photoUrl", "tel");
            for (qint64 activityId = 4001; activityId <= 4036; ++activityId) {
                const QJsonObject detail = call(DemoAccounts::kTeacher, "activityService/getActivityDetailSch",
                                                {{"userId", DemoAccounts::kTeacher}, {"activityId", activityId}})
                                               .value("activityDetail").toObject();
                if (detail.value("actManager").toString() == staff->name) show("活动负责人", detail, "", "actManagerTel");
            }
        }

        const QString portraitPath = portrait.startsWith(base) ? portrait.mid(base.size()) : portrait;
        QStringList faults;
        for (const QString& route : std::as_const(routes)) {
            if (!shown.contains(route)) faults << route + QStringLiteral(" does not show him");
        }
        for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
            for (const QString& said : it.value()) {
                const bool right = said == QStringLiteral("portrait ") + portraitPath || said == QStringLiteral("phone ") + tel;
                if (!right) faults << QStringLiteral("%1 shows his %2").arg(it.key(), said);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The new students' 个人信息 is their registration record (新生须知): the same record id,
    // number, contacts, parents, ID and berth, the same portrait and home; and the second new
    // student's home page has the first's tiles beside the enrollment ones.
    void theNewStudentsAreTheirRecords_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::newRow("2026010001") << DemoAccounts::kNewStudent;
        QTest::newRow("2026010002") << qint64(10004);
    }
    void theNewStudentsAreTheirRecords()
    {
        QFETCH(qint64, userId);
        const QJsonObject whole = object(userId, "imCommonService/getUserWholeInfo", {{"userId", userId}}, "userWholeInfo");
        const qint64 stdId = whole.value("studentInfo").toObject().value("stdId").toInteger();
        const QJsonObject info = object(userId, "resStudentService/getStdWholeInfo", {{"stdId", stdId}}, "stdWholeInfo")
                                     .value("stdInfo").toObject();
        QVERIFY2(!info.isEmpty(), "个人信息 has a record");
        const QJsonObject reg = object(userId, "regStdService/getStdRegWholeInfo", {{"stdId", stdId}}, "stdRegWholeInfo");
        QVERIFY(!reg.isEmpty());
        for (const char* key : {"stdId", "stdName", "sexName", "birthday", "tel", "qq", "weChat", "idNumber", "familyAddress",
                                "fatherName", "fatherTel", "fatherJob", "motherName", "motherTel", "motherJob", "dormAddress",
                                "nationName", "politicalStatusName", "className"}) {
            QVERIFY2(info.value(QLatin1String(key)) == reg.value(QLatin1String(key)),
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(QLatin1String(key), info.value(QLatin1String(key)).toVariant().toString(),
                                                                  reg.value(QLatin1String(key)).toVariant().toString())));
        }
        QCOMPARE(info.value("stdCd").toString(), whole.value("studentInfo").toObject().value("stdCd").toString());
        const QJsonObject user = whole.value("userInfo").toObject();
        QCOMPARE(serverPath(user.value("userPortrait").toString()), serverPath(reg.value("photoUrl").toString()));
        QCOMPARE(serverPath(info.value("photoUrl").toString()), serverPath(reg.value("photoUrl").toString()));
        QCOMPARE(user.value("userHomeName").toString(), reg.value("sourceDistName").toString());

        // The home page: the tiles of news, navigation and notices, as the first new student's.
        const auto codes = [this](qint64 of) {
            QSet<QString> out;
            std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& m) {
                if (!m.value("menuSign").toString().isEmpty()) out << m.value("menuSign").toString();
                for (const QJsonValue& next : m.value("nextLevelList").toArray()) walk(next.toObject());
            };
            walk(object(of, "sysUserService/getSysUserMenuApp", {{"userId", of}}, "appMenu"));
            return out;
        };
        const QSet<QString> mine = codes(userId);
        for (const QString& code : {QStringLiteral("10"), QStringLiteral("21"), QStringLiteral("46")}) {
            QVERIFY2(codes(DemoAccounts::kNewStudent).contains(code), qPrintable(code));
            QVERIFY2(mine.contains(code), qPrintable(code));
        }
    }

    // The intake holds together: every new student has a sex, one marked as having filled in
    // the form has every field of it, and the holders of a berth live in a building of their sex.
    void theIntakeHoldsTogether()
    {
        const qint64 staff = DemoAccounts::kEnrollmentStaff;
        const QStringList form{"tel", "weChat", "qq", "familyAddress", "fatherName", "fatherJob", "fatherAddr", "fatherTel",
                               "motherName", "motherJob", "motherAddr", "motherTel"};
        QHash<qint64, QString> sexOf;
        int students = 0;
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(school.fixtureDir())) {
            if (c.grade != 2026) continue;
            for (const QJsonValue& v : list(staff, "regStdService/getRegStdList",
                                            {{"userId", staff}, {"queryPara", QJsonObject{{"majorId", c.majorId}, {"classId", c.classId}}}},
                                            "regStdList")) {
                const QJsonObject row = v.toObject();
                ++students;
                const QJsonObject record = object(staff, "regStdService/getStdRegWholeInfo", {{"stdId", row.value("stdId")}}, "stdRegWholeInfo");
                const QString name = row.value("stdName").toString();
                QVERIFY2(!record.value("sexName").toString().isEmpty(), qPrintable(name + QStringLiteral(": no sex")));
                sexOf.insert(row.value("stdId").toInteger(), record.value("sexName").toString());
                if (row.value("isFillInfo").toInteger() != 1) continue;
                for (const QString& key : form) {
                    QVERIFY2(!record.value(key).toString().isEmpty(), qPrintable(QStringLiteral("%1 信息已填写 without %2").arg(name, key)));
                }
            }
        }
        QVERIFY(students > 30);

        // The buildings' kinds are the school's places' ("男生宿舍", "新生男生宿舍", "女生宿舍"), read
        // by the staff, who see every berth.
        QHash<QString, QString> kindOf;
        for (const QJsonValue& v : list(staff, "resAddressService/getAddressList", {{"schoolId", 1001}}, "addressList")) {
            kindOf.insert(v.toObject().value("addressName").toString(), v.toObject().value("addressDesc").toString());
        }
        const QString dorm = QStringLiteral("GrabDormitoryService/");
        int holders = 0;
        for (const QJsonValue& b : list(staff, dorm + "getDormitoryStatistics", {{"userId", staff}}, "dormitoryStatistics")) {
            const QJsonObject building = b.toObject();
            const QString kind = kindOf.value(building.value("addressName").toString());
            const QString sex = kind.contains(QStringLiteral("男生")) ? QStringLiteral("男") : kind.contains(QStringLiteral("女生")) ? QStringLiteral("女") : QString();
            QVERIFY2(!sex.isEmpty(), qPrintable(building.value("addressName").toString() + QStringLiteral(" houses nobody in particular")));
            for (const QJsonValue& floor : building.value("floorList").toArray()) {
                for (const QJsonValue& r : list(staff, dorm + "getDormitoryRoomStatistics",
                                                {{"userId", staff}, {"addressId", building.value("addressId")}, {"floor", floor}},
                                                "roomStatistics")) {
                    for (const QJsonValue& h : list(staff, dorm + "getDormitoryRoomInfo", {{"userId", staff}, {"assignId", r.toObject().value("assignId")}},
                                                    "dormitoryRoomInfo")) {
                        ++holders;
                        QVERIFY2(sexOf.value(h.toObject().value("stdId").toInteger()) == sex,
                                 qPrintable(h.toObject().value("stdName").toString() + QStringLiteral(" in ") + building.value("addressName").toString()));
                    }
                }
            }
        }
        QVERIFY(holders > 5);
    }

    // Each new student's record is one person's: the ID number's area is the 户籍's province,
    // its date the birthday, its sequence the sex, its last digit the check of the rest; no two
    // students share a mother or a father unless they share a family address.
    void eachNewStudentIsOnePersonsRecord()
    {
        const qint64 staff = DemoAccounts::kEnrollmentStaff;
        static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        QHash<QString, QSet<QString>> homesOf;   // a parent's name -> the family addresses
        int records = 0;
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(school.fixtureDir())) {
            if (c.grade != 2026) continue;
            for (const QJsonValue& v : list(staff, "regStdService/getRegStdList",
                                            {{"userId", staff}, {"queryPara", QJsonObject{{"majorId", c.majorId}, {"classId", c.classId}}}},
                                            "regStdList")) {
                const QJsonObject r = object(staff, "regStdService/getStdRegWholeInfo", {{"stdId", v.toObject().value("stdId")}}, "stdRegWholeInfo");
                const QString who = r.value("stdName").toString();
                const QString id = r.value("idNumber").toString();
                QVERIFY2(id.size() == 18, qPrintable(who + QStringLiteral(": ") + id));
                ++records;
                int sum = 0;
                for (int i = 0; i < 17; ++i) sum += id.at(i).digitValue() * weights[i];
                QCOMPARE(id.at(17), QStringLiteral("10X98765432").at(sum % 11));
                const qint64 domicile = r.value("domicileDistId").toVariant().toLongLong();
                if (domicile > 0) QVERIFY2(id.left(2) == QString::number(domicile).left(2), qPrintable(who + QStringLiteral(": ") + id));
                if (!r.value("birthday").toString().isEmpty())
                    QCOMPARE(id.mid(6, 8), r.value("birthday").toString().left(10).remove(QLatin1Char('-')));
                QCOMPARE(id.at(16).digitValue() % 2 == 1, r.value("sexName").toString() == QStringLiteral("男"));
                for (const char* parent : {"fatherName", "motherName"}) {
                    const QString name = r.value(QLatin1String(parent)).toString();
                    if (!name.isEmpty()) homesOf[name].insert(r.value("familyAddress").toString());
                }
            }
        }
        QVERIFY(records > 30);
        for (auto it = homesOf.cbegin(); it != homesOf.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key() + QStringLiteral(" is a parent of several families")));
    }

    // Each stop of the arrival route that names a place of the school stands at that place.
    void theArrivalRouteStandsAtTheSchoolsPlaces()
    {
        const qint64 me = DemoAccounts::kNewStudent;
        QHash<QString, QPointF> places;
        for (const QJsonValue& v : list(me, "resAddressService/getAddressList", {{"schoolId", 1001}}, "addressList")) {
            const QJsonObject p = v.toObject();
            places.insert(p.value("addressName").toString(), {p.value("latitude").toDouble(), p.value("longitude").toDouble()});
        }
        int named = 0;
        for (const QJsonValue& v : list(me, "regStdService/getRegLineNoteList", {{"stdId", DemoAccounts::kNewStudentRecordId}}, "regLineNoteList")) {
            const QJsonObject note = v.toObject();
            const QString name = note.value("noteAddrName").toString();
            if (!places.contains(name)) continue;
            ++named;
            const QPointF at(note.value("latitude").toVariant().toDouble(), note.value("longitude").toVariant().toDouble());
            const QPointF place = places.value(name);
            // Metres north and east at the campus.
            const double metres = std::hypot((at.x() - place.x()) * 111000.0, (at.y() - place.y()) * 96000.0);
            QVERIFY2(metres < 30, qPrintable(QStringLiteral("%1 %2 m from its place").arg(name).arg(metres)));
        }
        QVERIFY(named >= 3);
    }

    // Berths are offered to the students of a building's sex: the male new student is offered
    // no women's building, and a room list or a berth of one is refused and changes nothing.
    void berthsAreOfferedToTheStudentsOwnSex_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonObject>("params");   // besides the caller's "userId"
        QTest::newRow("a floor's rooms") << "getDormitoryRoomList" << QJsonObject{{"addressId", 802}, {"floor", "1"}};
        QTest::newRow("a berth") << "grabDormitoryBed" << QJsonObject{{"assignId", 7025}, {"bedId", 1}};
    }
    void berthsAreOfferedToTheStudentsOwnSex()
    {
        QFETCH(QString, method);
        QFETCH(QJsonObject, params);
        const qint64 me = DemoAccounts::kNewStudent;
        const QString dorm = QStringLiteral("GrabDormitoryService/");
        const QJsonArray offered = list(me, dorm + "getDormitoryList", {{"userId", DemoAccounts::kNewStudentRecordId}}, "dormitoryList");
        QVERIFY(!offered.isEmpty());
        for (const QJsonValue& b : offered) QVERIFY2(b.toObject().value("addressId").toInteger() != 802, "a women's building offered");
        // The room list names the student by record, the berth by account.
        params.insert("userId", method == QLatin1String("grabDormitoryBed") ? me : DemoAccounts::kNewStudentRecordId);
        const Got refused = callOn(school, me, kService + dorm + method, params);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("只能选择本人性别的宿舍楼"));
        QVERIFY(object(me, dorm + "getMyDormitoryRoom", {{"userId", me}}, "myDormitoryRoom").isEmpty());
    }

    // The demo student's night checks are at his own dormitory (his record's), a building of
    // his sex.
    void theNightChecksAreAtHisDormitory()
    {
        const qint64 me = DemoAccounts::kStudent;
        const QJsonObject info = object(me, "resStudentService/getStdWholeInfo", {{"stdId", DemoAccounts::kStudentRecordId}}, "stdWholeInfo")
                                     .value("stdInfo").toObject();
        const qint64 own = info.value("dormAddressId").toInteger();
        QVERIFY(own != 0);
        QString kind;
        for (const QJsonValue& v : list(me, "resAddressService/getAddressList", {{"schoolId", 1001}}, "addressList")) {
            if (v.toObject().value("addressId").toInteger() == own) kind = v.toObject().value("addressDesc").toString();
        }
        QVERIFY2(info.value("dormAddress").toString().startsWith(QStringLiteral("学生公寓1栋")), qPrintable(info.value("dormAddress").toString()));
        QCOMPARE(kind, info.value("sexName").toString() == QStringLiteral("男") ? QStringLiteral("男生宿舍") : QStringLiteral("女生宿舍"));
        const QString dorm = QStringLiteral("SignDormitoryService/");
        int checks = 0;
        for (const char* route : {"getStdSignDormitoryList", "getStdSignDormitoryHisList"}) {
            const char* key = QByteArray(route) == "getStdSignDormitoryList" ? "stdSignDorList" : "stdSignDorHisList";
            for (const QJsonValue& v : list(me, dorm + QLatin1String(route), {{"userId", me}}, key)) {
                ++checks;
                QCOMPARE(v.toObject().value("addressId").toInteger(), own);
            }
        }
        QVERIFY(checks > 3);
    }

    // A teacher's lessons are one timetable: her lessons of today are the same in sign-in, in
    // 我的课程 of the evaluation, in the student's 课程表 and in the leaders' reports, whatever the
    // hour the server starts; her courses of the term are the same in the sign-in history, the
    // evaluation history, the 课程表 and 学工详情; and every course has one teacher wherever a
    // lesson of it shows.
    void theTeacherHasOneTimetable_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::newRow("small hours") << QTime(4, 31);
        QTest::newRow("noon") << QTime(12, 0);
        QTest::newRow("evening") << QTime(20, 0);
    }
    void theTeacherHasOneTimetable()
    {
        QFETCH(QTime, start);
        DevServer demo;
        const QDateTime now(QDate(2026, 12, 14), start);
        QString error;
        QVERIFY2(seedAt(demo, now, &error), qPrintable(error));
        QVERIFY(demo.listen() != 0);
        const auto rows = [&](qint64 user, const QString& path, const QJsonObject& params, const char* key) {
            const Got got = callOn(demo, user, kService + path, params);
            if (!got.ok) qWarning() << path << got.message;
            const QJsonValue v = got.data.value(QLatin1String(key));
            return v.isObject() ? v.toObject().value("rows").toArray() : v.toArray();
        };
        const qint64 teacher = DemoAccounts::kTeacher;
        const qint64 tchId = DemoAccounts::kTeacherRecordId;
        const QString name = DemoSchool::staffOfRecord(tchId)->name;
        const QString today = now.date().toString(Qt::ISODate);
        using Lessons = QSet<QString>;
        const auto lessonOf = [](const QJsonObject& o, const char* course = "courseName") {
            return o.value(QLatin1String(course)).toString() + QLatin1Char(' ') + o.value("beginTime").toString() + QLatin1Char('-')
                   + o.value("endTime").toString();
        };
        // Sign-in: the teacher's lessons of today.
        Lessons signIn;
        for (const QJsonValue& v : rows(teacher, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", tchId}}, "tchCourseSumList")) {
            signIn << lessonOf(v.toObject());
        }
        QVERIFY(!signIn.isEmpty());
        // 我的课程 of the evaluation.
        Lessons evaluation;
        for (const QJsonValue& v : rows(teacher, "evaluateCurService/getCourseEvaluateSumForTch", {{"staffId", tchId}}, "courseEvaluateSum")) {
            evaluation << lessonOf(v.toObject());
        }
        QCOMPARE(evaluation, signIn);
        // The student's 课程表 of today: her lessons of the class.
        const qint64 me = DemoAccounts::kStudent;
        const QJsonArray term = rows(me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", DemoSchool::kTermId}}, "stdCourseList");
        Lessons timetable;
        QSet<QString> timetableCourses;
        for (const QJsonValue& v : term) {
            const QJsonObject o = v.toObject();
            if (o.value("tchName").toString() != name) continue;
            timetableCourses << o.value("courseName").toString();
            if (o.value("beginTime").toString().startsWith(today)) timetable << lessonOf(o);
        }
        QCOMPARE(timetable, signIn);
        // The leaders' reports of the demo student's lessons of today that have begun.
        Lessons begun;
        for (const QString& l : std::as_const(signIn)) {
            // "<course> <begin>-<end>": the begin is the 19 characters after the course.
            if (timeOf(QJsonValue(l.section(QLatin1Char(' '), 1, 2).left(19))) <= now) begun << l;
        }
        Lessons reports;
        for (const QJsonValue& v : rows(DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getStdSignDetail",
                                        {{"userId", DemoAccounts::kSchoolLeader}, {"stdId", DemoAccounts::kStudentRecordId}, {"signStatus", 9}},
                                        "stdSignDetailList")) {
            if (v.toObject().value("tchName").toString() == name) reports << lessonOf(v.toObject());
        }
        QCOMPARE(reports, begun);

        // Her courses of the term.
        QSet<QString> history, evaluated, record;
        for (const QJsonValue& v : rows(teacher, "rptCourseSignTchHisService/getTchCourseRangeSum", {{"tchId", tchId}, {"termId", DemoSchool::kTermId}},
                                        "tchCourseRangeSumList")) {
            history << v.toObject().value("courseName").toString();
        }
        for (const QJsonValue& v : rows(teacher, "evaluateHisService/getEvaluateListForTch", {{"staffId", tchId}, {"termId", DemoSchool::kTermId}},
                                        "evaluateSumList")) {
            evaluated << v.toObject().value("courseName").toString();
        }
        for (const QJsonValue& v : rows(teacher, "resTchCourseInfoService/getTchCourseInfoList", {{"staffId", teacher}}, "tchCourseInfoList")) {
            record << v.toObject().value("courseName").toString();
        }
        QVERIFY(!history.isEmpty());
        QCOMPARE(evaluated, history);
        QCOMPARE(record, history);
        QCOMPARE(timetableCourses, history);

        // One teacher per course: in sign-in, the 课程表, the evaluation and the reports of the
        // demo classes and of another class.
        QHash<QString, QSet<QString>> teachers;
        const auto seen = [&](const QJsonArray& list, const char* teacherKey) {
            for (const QJsonValue& v : list) {
                const QJsonObject o = v.toObject();
                if (!o.value(QLatin1String(teacherKey)).toString().isEmpty()) {
                    teachers[o.value("courseName").toString()] << o.value(QLatin1String(teacherKey)).toString();
                }
            }
        };
        seen(rows(me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}}, "stdSignDetailBeforeList"), "tchName");
        seen(term, "tchName");
        seen(rows(me, "evaluateHisService/getEvaluateListForStd",
                  {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}},
                  "evaluatePage"),
             "staffName");
        for (qint64 stdId : {qint64(502), qint64(521), qint64(100000 + 303 * 10)}) {
            seen(rows(DemoAccounts::kSchoolLeader, "rptCourseSignSchHisService/getStdCourseSum",
                      {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"signStatus", 9},
                       {"beginDate", now.date().addDays(-60).toString(Qt::ISODate)}, {"endDate", today}},
                      "stdCourseSumList"),
                 "tchName");
        }
        const Got ranks = callOn(demo, DemoAccounts::kSchoolLeader, kService + "evaluateHisService/getEvaRank",
                                 {{"userId", DemoAccounts::kSchoolLeader}, {"termId", DemoSchool::kTermId}});
        for (const char* end : {"top10", "bottom10"}) seen(ranks.data.value("evaRank").toObject().value(QLatin1String(end)).toArray(), "staffName");
        QVERIFY(teachers.size() > 6);
        for (auto it = teachers.constBegin(); it != teachers.constEnd(); ++it) {
            QVERIFY2(it->size() == 1, qPrintable(it.key() + QLatin1Char(':') + QStringList(it->values()).join(QLatin1Char(','))));
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoPeople)
#include "tst_demo_people.moc"
