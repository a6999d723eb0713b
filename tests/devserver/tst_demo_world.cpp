// The devserver as one demo school, asked through the routes the app calls: one person, one place
// and one term in every feature's replies, one timetable across the features, and what one
// feature's action (a re-sign agreed, a group joined) does in the others.
#include "DemoWorldCase.h"

namespace demoworld {

class TstDemoWorld : public DemoWorldCase {
    Q_OBJECT

private slots:
    void initTestCase() { initWorld(); }

    // One person, one identity: the new student's name and sex are the same in the enrollment
    // record the staff read, the profile (我, 个人信息) and the student record.
    void theNewStudentIsOnePerson()
    {
        const qint64 me = DemoAccounts::kNewStudent;
        const Got user = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}});
        QVERIFY2(user.ok, qPrintable(user.message));
        const QJsonObject whole = user.data.value("userWholeInfo").toObject();
        const qint64 stdId = whole.value("studentInfo").toObject().value("stdId").toInteger();
        const Got enrolled = callOn(school, me, kService + "regStdService/getStdRegWholeInfo", {{"stdId", stdId}});
        QVERIFY2(enrolled.ok, qPrintable(enrolled.message));
        const QJsonObject record = enrolled.data.value("stdRegWholeInfo").toObject();
        const Got student = callOn(school, me, kService + "resStudentService/getStdWholeInfo", {{"stdId", stdId}});
        QVERIFY2(student.ok, qPrintable(student.message));
        const QJsonObject info = student.data.value("stdWholeInfo").toObject().value("stdInfo").toObject();

        const QString name = record.value("stdName").toString();
        QCOMPARE(name, QStringLiteral("李子涵"));
        QCOMPARE(whole.value("userInfo").toObject().value("userName").toString(), name);
        QCOMPARE(whole.value("studentInfo").toObject().value("stdName").toString(), name);
        QCOMPARE(info.value("stdName").toString(), name);
        const QString sex = record.value("sexName").toString();
        QCOMPARE(whole.value("userInfo").toObject().value("userSexName").toString(), sex);
        QCOMPARE(info.value("sexName").toString(), sex);
        QCOMPARE(info.value("birthday").toString(), record.value("birthday").toString());
        QCOMPARE(info.value("tel").toString(), record.value("tel").toString());
        // One counselor: the enrollment record's and the student record's are the same person.
        QCOMPARE(info.value("staffName").toString(), record.value("staffName").toString());

        // The berth the new student takes names the same person, in its own reply and in the
        // room's list of holders.
        const QString dorm = kService + "GrabDormitoryService/";
        qint64 assignId = 0;
        qint64 bedId = 0;
        // The building and room lists take the student record as "userId"; the berth calls the
        // session's user.
        for (const QJsonValue& b : callOn(school, me, dorm + "getDormitoryList", {{"userId", stdId}}).data.value("dormitoryList").toArray()) {
            for (const QJsonValue& floor : b.toObject().value("floorList").toArray()) {
                const QJsonArray rooms = callOn(school, me, dorm + "getDormitoryRoomList",
                                                {{"userId", stdId}, {"addressId", b.toObject().value("addressId")}, {"floor", floor}})
                                             .data.value("dormitoryRoomList").toArray();
                for (const QJsonValue& room : rooms) {
                    for (qint64 bed = 1; bed <= 8 && !assignId; ++bed) {
                        const QJsonObject o = room.toObject();
                        if (callOn(school, me, dorm + "grabDormitoryBed", {{"userId", me}, {"assignId", o.value("assignId")}, {"bedId", bed}}).ok) {
                            assignId = o.value("assignId").toInteger();
                            bedId = bed;
                        }
                    }
                    if (assignId) break;
                }
                if (assignId) break;
            }
            if (assignId) break;
        }
        const Got mine = callOn(school, me, dorm + "getMyDormitoryRoom", {{"userId", me}});
        const QJsonObject room = mine.data.value("myDormitoryRoom").toObject();
        QVERIFY2(!room.isEmpty(), "the new student holds a berth");
        QCOMPARE(room.value("stdName").toString(), name);
        bool listed = false;
        for (const QJsonValue& holder : callOn(school, me, dorm + "getDormitoryRoomInfo",
                                               {{"userId", me}, {"assignId", room.value("assignId")}})
                                            .data.value("dormitoryRoomInfo").toArray()) {
            if (holder.toObject().value("bedId").toInteger() == room.value("bedId").toInteger()) {
                QCOMPARE(holder.toObject().value("stdName").toString(), name);
                listed = true;
            }
        }
        QVERIFY(listed);
        Q_UNUSED(bedId);
    }

    // One timetable: through the routes the app calls, the demo student's lessons of today in
    // sign-in, the term timetable (课程表), the evaluation centre, the re-sign candidates, the
    // teacher's today list and the leaders' list of the student are the same lessons, with the
    // same course, teacher, time and place, whatever the hour the server starts and however
    // long after seeding it answers (a slow machine seeds for over a second).
    void oneTimetableAcrossFeatures_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("answersAfterMs");
        QTest::newRow("small hours") << QTime(4, 31) << 0;
        QTest::newRow("noon") << QTime(12, 0) << 0;
        QTest::newRow("evening, answered seconds later") << QTime(20, 0) << 1100;
    }
    void oneTimetableAcrossFeatures()
    {
        QFETCH(QTime, start);
        QFETCH(int, answersAfterMs);
        DevServer demo;
        demo.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        const QDateTime now(QDate(2026, 12, 14), start);
        demo.clock().setNow(now);
        QString error;
        QVERIFY2(DemoData::seed(demo, &error), qPrintable(error));
        QVERIFY(demo.listen() != 0);
        QThread::msleep(answersAfterMs);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const auto list = [&](qint64 user, const QString& path, const QJsonObject& params, const char* key) {
            const Got got = callOn(demo, user, kService + path, params);
            if (!got.ok) qWarning() << path << got.message;
            return got.data.value(QLatin1String(key)).toArray();
        };
        struct Seen {
            QString course, teacher, begin, end, room;
        };
        // Sign-in is the source: today's lessons by plan.
        QHash<qint64, Seen> lessons;
        QSet<qint64> attended;   // the plans that read 已签到, 迟到 or 早退
        for (const QJsonValue& v : list(me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}},
                                        "stdSignDetailList")) {
            const QJsonObject o = v.toObject();
            const qint64 state = o.value("signStatus").toInteger();
            if (state >= 1 && state <= 3) attended << o.value("stdPlanId").toInteger();
            lessons.insert(o.value("stdPlanId").toInteger(),
                           {o.value("courseName").toString(), o.value("tchName").toString(), o.value("beginTime").toString(),
                            o.value("endTime").toString(), o.value("classroomName").toString()});
        }
        QCOMPARE(lessons.size(), 5);
        QSet<QString> teachers;
        for (const Seen& l : std::as_const(lessons)) {
            QVERIFY(!l.course.isEmpty() && !l.teacher.isEmpty() && !l.room.isEmpty());
            QCOMPARE(timeOf(l.begin).date(), now.date());
            teachers << l.teacher;
        }
        QVERIFY2(teachers.size() > 1, "the student's courses have teachers of their own");
        const auto sameLesson = [&](qint64 plan, const QString& course, const QString& teacher, const QString& begin,
                                    const char* where) {
            const auto it = lessons.constFind(plan);
            QVERIFY2(it != lessons.constEnd(), qPrintable(QStringLiteral("%1: plan %2").arg(QLatin1String(where)).arg(plan)));
            QCOMPARE(course, it->course);
            QCOMPARE(teacher, it->teacher);
            QCOMPARE(begin, it->begin);
        };

        // The term timetable: today's lessons are those, at their own times and rooms.
        QList<Seen> timetable;
        for (const QJsonValue& v : list(me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", 31}}, "stdCourseList")) {
            const QJsonObject o = v.toObject();
            if (timeOf(o.value("beginTime")).date() != now.date()) continue;
            timetable.append({o.value("courseName").toString(), o.value("tchName").toString(), o.value("beginTime").toString(),
                              o.value("endTime").toString(), o.value("classroomName").toString()});
        }
        QCOMPARE(timetable.size(), lessons.size());
        for (const Seen& t : std::as_const(timetable)) {
            const bool found = std::any_of(lessons.begin(), lessons.end(), [&](const Seen& l) {
                return l.course == t.course && l.teacher == t.teacher && l.begin == t.begin && l.end == t.end && l.room == t.room;
            });
            QVERIFY2(found, qPrintable(t.course + QLatin1Char(' ') + t.teacher + QLatin1Char(' ') + t.begin));
        }

        // The evaluation centre: the same plans, courses, teachers, times and rooms, of the
        // lessons the student attended (one not yet held, or not attended, is not offered).
        const QJsonArray evaluations =
            list(me, "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}}, "evaluateList");
        QCOMPARE(evaluations.size(), qsizetype(attended.size()));
        const auto begun = std::count_if(lessons.begin(), lessons.end(), [&](const Seen& l) { return timeOf(l.begin) <= now; });
        for (const QJsonValue& v : evaluations) {
            const QJsonObject o = v.toObject();
            sameLesson(o.value("stdPlanId").toInteger(), o.value("courseName").toString(), o.value("staffName").toString(),
                       o.value("beginTime").toString(), "evaluation");
            QCOMPARE(o.value("classroomName").toString(), lessons.value(o.value("stdPlanId").toInteger()).room);
        }

        // The re-sign candidates: lessons of those that have begun and are not signed.
        const QJsonArray candidates = list(me, "signCourseReqService/getCourseSignReqList", {{"stdId", stdId}}, "courseSignReqList");
        for (const QJsonValue& v : candidates) {
            const QJsonObject o = v.toObject();
            sameLesson(o.value("stdPlanId").toInteger(), o.value("courseName").toString(), o.value("staffName").toString(),
                       o.value("beginTime").toString(), "re-sign");
            QCOMPARE(o.value("endTime").toString(), lessons.value(o.value("stdPlanId").toInteger()).end);
            QVERIFY(timeOf(o.value("beginTime")) <= now);
        }
        if (start >= QTime(12, 0)) QVERIFY(!candidates.isEmpty());

        // The teacher's lessons of today are the student's lessons the teacher teaches.
        int taught = 0;
        for (const QJsonValue& v : list(DemoAccounts::kTeacher, "rptCourseSignTchCurService/getTchCourseSum",
                                        {{"tchId", DemoAccounts::kTeacherRecordId}}, "tchCourseSumList")) {
            const QJsonObject o = v.toObject();
            const bool found = std::any_of(lessons.begin(), lessons.end(), [&](const Seen& l) {
                return l.course == o.value("courseName").toString() && l.teacher == QStringLiteral("王芳")
                       && l.begin == o.value("beginTime").toString() && l.end == o.value("endTime").toString();
            });
            QVERIFY2(found, qPrintable(o.value("courseName").toString()));
            ++taught;
        }
        QCOMPARE(taught, 2);

        // The leaders' list of the student's lessons of today that have begun (the ones their
        // counts count).
        for (const qint64 leader : {DemoAccounts::kAcademyLeader, DemoAccounts::kSchoolLeader}) {
            const QJsonArray rows = list(leader, "rptCourseSignSchCurService/getStdSignDetail",
                                         {{"userId", leader}, {"stdId", stdId}, {"signStatus", 9}}, "stdSignDetailList");
            QCOMPARE(rows.size(), qsizetype(begun));
            for (const QJsonValue& v : rows) {
                const QJsonObject o = v.toObject();
                sameLesson(o.value("stdPlanId").toInteger(), o.value("courseName").toString(), o.value("tchName").toString(),
                           o.value("beginTime").toString(), "leaders");
            }
        }

        // The student's history of a course names each lesson by the teacher's lesson id, the one
        // the teacher's history opens it by.
        const auto reg = LessonRegister::of(demo);
        const QJsonArray history = list(me, "rptCourseSignStdHisService/getStdCourseDetail",
                                        {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"courseId", 301}}, "stdCourseDetailList");
        QVERIFY(history.size() > 10);
        for (const QJsonValue& v : history) {
            const QJsonObject o = v.toObject();
            const std::optional<qint64> lesson = reg->lessonOfPlan(o.value("stdPlanId").toInteger());
            QVERIFY2(lesson, qPrintable(o.value("stdCourseNumName").toString()));
            QCOMPARE(o.value("tchCourseNumId").toInteger(), *lesson);
        }
    }

    // A teacher's agreement to a course re-sign signs the lesson in sign-in: the student's
    // history and the leaders' list read it signed, by the teacher.
    void anAgreedReSignSignsTheLesson()
    {
        DevServer demo;
        demo.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        demo.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
        QString error;
        QVERIFY2(DemoData::seed(demo, &error), qPrintable(error));
        QVERIFY(demo.listen() != 0);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 plan = CourseSignWorld::kStartSignPlan;
        const auto stateOf = [&](qint64 user, const QString& path, const QJsonObject& params, const char* key) {
            for (const QJsonValue& v : callOn(demo, user, kService + path, params).data.value(QLatin1String(key)).toArray()) {
                if (v.toObject().value("stdPlanId").toInteger() == plan) return v.toObject();
            }
            return QJsonObject();
        };
        const auto today = [&] {
            return stateOf(me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}},
                           "stdSignDetailList");
        };
        const auto leaders = [&] {
            return stateOf(DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getStdSignDetail",
                           {{"userId", DemoAccounts::kSchoolLeader}, {"stdId", DemoAccounts::kStudentRecordId}, {"signStatus", 9}},
                           "stdSignDetailList");
        };
        QCOMPARE(today().value("signStatus").toInt(), 0);
        QCOMPARE(leaders().value("signStatus").toInt(), 0);

        const Got asked = callOn(demo, me, kService + "signCourseReqService/saveCourseSignReq",
                                 {{"stdPlanId", plan}, {"reqReason", QStringLiteral("手机没电")}});
        QVERIFY2(asked.ok, qPrintable(asked.message));
        const qint64 reqId = asked.data.value("reqId").toInteger();
        // Refused: nothing changes.
        const Got refused = callOn(demo, DemoAccounts::kCounselor, kService + "signCourseReqService/dealCourseSignReq",
                                   {{"reqId", reqId}, {"dealUserId", DemoAccounts::kCounselor}, {"dealStatus", 2}});
        QVERIFY(!refused.ok);
        QCOMPARE(today().value("signStatus").toInt(), 0);

        const auto mathSigned = [&] {
            for (const QJsonValue& v : callOn(demo, me, kService + "rptCourseSignStdHisService/getStdCourseSum",
                                              {{"userId", me}, {"stdId", DemoAccounts::kStudentRecordId}, {"termId", 31}})
                                           .data.value("stdCourseSumList").toArray()) {
                if (v.toObject().value("courseId").toInteger() == 301) return v.toObject().value("signCnt").toInt();
            }
            return -1;
        };
        const int signedBefore = mathSigned();
        const Got agreed = callOn(demo, DemoAccounts::kTeacher, kService + "signCourseReqService/dealCourseSignReq",
                                  {{"reqId", reqId}, {"dealUserId", DemoAccounts::kTeacher}, {"dealStatus", 2}});
        QVERIFY2(agreed.ok, qPrintable(agreed.message));
        const QJsonObject signedToday = today();
        QCOMPARE(signedToday.value("signStatus").toInt(), 1);
        QCOMPARE(signedToday.value("updUserName").toString(), QStringLiteral("王芳"));
        QVERIFY(timeOf(signedToday.value("firstSignTime")) <= demo.clock().now());
        QCOMPARE(leaders().value("signStatus").toInt(), 1);
        // The course's sums in the student's history count it signed.
        QVERIFY(signedBefore >= 0);
        QCOMPARE(mathSigned(), signedBefore + 1);
        // No longer offered for a re-sign.
        for (const QJsonValue& v : callOn(demo, me, kService + "signCourseReqService/getCourseSignReqList",
                                          {{"stdId", DemoAccounts::kStudentRecordId}})
                                       .data.value("courseSignReqList").toArray()) {
            QVERIFY(v.toObject().value("stdPlanId").toInteger() != plan);
        }
    }

    // A student who joins 学生会 through the demo's agreed join request is a member of a group
    // the relay knows: before it the relay refuses the student's message to the group, after it
    // a member receives it.
    void aMessageToTheJoinedGroupArrives()
    {
        ChatRelay chat;   // outlives the routes that name it
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(QDate(2026, 12, 16), QTime(12, 0))));
        QVERIFY(demo.listen() != 0 && chat.listen() != 0);
        chat.installRoutes(demo);
        DemoData::attachRelay(demo, chat);
        const qint64 me = DemoAccounts::kStudent;
        const qint64 chair = 10002;   // 张伟 chairs it
        const QString group = QString::number(ContactsGroupWorld::kStudentUnionGroupId);

        struct Socket {
            QWebSocket socket;
            QList<QJsonObject> frames;
        };
        const auto connected = [&](qint64 userId, Socket& s) {
            connect(&s.socket, &QWebSocket::textMessageReceived, this,
                    [&s](const QString& t) { s.frames << QJsonDocument::fromJson(t.toUtf8()).object(); });
            s.socket.open(chat.url());
            if (!TestSupport::waitFor([&] { return s.socket.state() == QAbstractSocket::ConnectedState; })) return false;
            s.socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"type", "auth"}, {"token", chat.tokenForUser(userId)}}).toJson()));
            return TestSupport::waitFor([&] {
                return std::any_of(s.frames.cbegin(), s.frames.cend(), [](const QJsonObject& f) { return f.value("type") == "auth_ok"; });
            });
        };
        const auto answerTo = [](const Socket& s, int seq) {
            for (const QJsonObject& f : s.frames) {
                if (f.value("seq").toInt() == seq && (f.value("type") == "ack" || f.value("type") == "nack")) return f.value("type").toString();
            }
            return QString();
        };
        const auto sendToGroup = [&](Socket& s, int seq) {
            s.socket.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{
                {"type", "send"}, {"seq", seq}, {"conversationType", 3}, {"targetId", group}, {"objectName", "IM:TxtMsg"},
                {"content", QString::fromLatin1(QByteArray(R"({"content":"大家好"})").toBase64())}}).toJson()));
            return TestSupport::waitFor([&] { return !answerTo(s, seq).isEmpty(); }) ? answerTo(s, seq) : QString();
        };
        const auto received = [&](const Socket& s) {
            return std::count_if(s.frames.cbegin(), s.frames.cend(), [&](const QJsonObject& f) {
                return f.value("type") == "message" && f.value("targetId").toString() == group
                       && f.value("senderUserId").toString() == QString::number(me);
            });
        };
        Socket student, member;
        QVERIFY(connected(me, student));
        QVERIFY(connected(chair, member));

        QCOMPARE(sendToGroup(student, 1), QStringLiteral("nack"));
        QString error;
        QVERIFY2(DemoNotices::send(chat, QStringLiteral("QV:JoinGroupRequestResultMsg"), me, &error), qPrintable(error));
        QVERIFY(chat.groupMembers(ContactsGroupWorld::kStudentUnionGroupId).contains(me));
        QCOMPARE(sendToGroup(student, 2), QStringLiteral("ack"));
        QVERIFY(TestSupport::waitFor([&] { return received(member) == 1; }));
        // The server holds the membership too: the student's groups name 学生会.
        bool listed = false;
        for (const QJsonValue& g : callOn(demo, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}})
                                       .data.value("userWholeInfo").toObject().value("userGroupList").toArray()) {
            listed |= g.toObject().value("groupId").toInteger() == ContactsGroupWorld::kStudentUnionGroupId;
        }
        QVERIFY(listed);
    }

    // The places agree: every building of the bed allocation is a place of 校园导航; every
    // class of the tree is in the sums (an empty class with zeros, and it opens); a major's
    // students are all in its classes; no room is offered with berths its plan does not have.
    void thePlacesAgree()
    {
        const qint64 me = DemoAccounts::kNewStudent;
        const qint64 staff = DemoAccounts::kEnrollmentStaff;
        QSet<QString> places;
        for (const QJsonValue& v : callOn(school, me, kService + "resAddressService/getAddressList", {{"schoolId", 1001}})
                                       .data.value("addressList").toArray()) {
            places << v.toObject().value("addressName").toString();
        }
        QVERIFY(!places.isEmpty());
        const QString dorm = kService + "GrabDormitoryService/";
        const QJsonObject whole = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}})
                                      .data.value("userWholeInfo").toObject();
        const qint64 stdId = whole.value("studentInfo").toObject().value("stdId").toInteger();
        // Every building, as the staff see them all; the student is offered those of his sex.
        const QJsonArray all = callOn(school, staff, dorm + "getDormitoryStatistics", {{"userId", staff}})
                                   .data.value("dormitoryStatistics").toArray();
        QVERIFY(all.size() >= 3);
        for (const QJsonValue& b : all) {
            QVERIFY2(places.contains(b.toObject().value("addressName").toString()), qPrintable(b.toObject().value("addressName").toString()));
        }
        const QJsonArray buildings = callOn(school, me, dorm + "getDormitoryList", {{"userId", stdId}}).data.value("dormitoryList").toArray();
        QVERIFY(buildings.size() >= 2);
        for (const QJsonValue& b : buildings) {
            const QJsonObject building = b.toObject();
            for (const QJsonValue& floor : building.value("floorList").toArray()) {
                for (const QJsonValue& r : callOn(school, me, dorm + "getDormitoryRoomList",
                                                  {{"userId", stdId}, {"addressId", building.value("addressId")}, {"floor", floor}})
                                               .data.value("dormitoryRoomList").toArray()) {
                    const QJsonObject room = r.toObject();
                    const qint64 type = room.value("type").toInteger();
                    const qint64 plan = type == 1 ? 8 : (type == 2 || type == 3) ? 6 : 0;
                    QVERIFY2(plan > 0, qPrintable(QStringLiteral("room %1").arg(room.value("room").toInteger())));
                    QCOMPARE(room.value("dormitoryNum").toInteger(), plan);
                }
            }
        }

        const auto classes = [&](qint64 majorId) {
            QHash<QString, qint64> counts;
            for (const QJsonValue& v : callOn(school, staff, kService + "regStdService/getRegStdClassSum",
                                              {{"userId", staff}, {"majorId", majorId}})
                                           .data.value("regStdClassSum").toArray()) {
                counts.insert(v.toObject().value("className").toString(), v.toObject().value("stdCnt").toInteger());
            }
            return counts;
        };
        // 车辆2603 has no students yet: listed with zeros, and its list opens, empty.
        const QHash<QString, qint64> vehicles = classes(1222026);
        QVERIFY(vehicles.contains(QStringLiteral("车辆2603")));
        QCOMPARE(vehicles.value(QStringLiteral("车辆2603")), 0);
        const Got empty = callOn(school, staff, kService + "regStdService/getRegStdList",
                                 {{"userId", staff}, {"queryPara", QJsonObject{{"majorId", 1222026}, {"classId", 373}}}});
        QVERIFY2(empty.ok, qPrintable(empty.message));
        QVERIFY(empty.data.value("regStdList").toArray().isEmpty());
        // Every new student of 经济与管理学院's majors sits in one of the major's classes.
        for (const QJsonValue& m : callOn(school, staff, kService + "regStdService/getRegStdMajorSum",
                                          {{"userId", staff}, {"academyId", 13}})
                                       .data.value("regStdMajorSum").toArray()) {
            const QJsonObject major = m.toObject();
            qint64 inClasses = 0;
            for (qint64 n : classes(major.value("majorId").toInteger())) inClasses += n;
            QVERIFY2(inClasses == major.value("stdCnt").toInteger(), qPrintable(major.value("majorName").toString()));
        }
    }

    // The current term is named for its dates, and the clock's day lies within them.
    void theTermIsNamedForItsDates()
    {
        const qint64 me = DemoAccounts::kStudent;
        const Got user = callOn(school, me, kService + "imCommonService/getUserWholeInfo", {{"userId", me}});
        QVERIFY(user.ok);
        const QJsonObject term = user.data.value("userWholeInfo").toObject().value("curTerm").toObject();
        const QDate begin = timeOf(term.value("beginTime")).date();
        const QDate end = timeOf(term.value("endTime")).date();
        QVERIFY(begin.isValid() && end.isValid());
        QCOMPARE(term.value("termName").toString(),
                 QStringLiteral("%1-%2学年第一学期").arg(begin.year()).arg(end.year()));
        // The seeded leave requests and their decisions lie within the term.
        const LeaveWorld* leave = LeaveWorld::of(school);
        QVERIFY(leave);
        QVERIFY(!leave->requests().isEmpty());
        for (const LeaveWorld::Request& r : leave->requests()) {
            QVERIFY2(begin <= r.crtTime.date() && r.endTime.date() <= end, qPrintable(r.crtTime.toString()));
        }
    }

    // A news article shows the picture of its own topic, or none: never another event's picture
    // (the sports meet's article once showed the library week's).
    void eachArticleShowsItsOwnPicture()
    {
        const qint64 me = DemoAccounts::kStudent;
        const QString news = kService + "schoolNewsService/";
        const QJsonArray rows = callOn(school, me, news + "getNewsArticlePage",
                                       {{"schoolId", 1001}, {"columnsId", 1}, {"pageNo", 1}, {"pageSize", 30}})
                                    .data.value("newsArticlePage").toObject().value("rows").toArray();
        QVERIFY(rows.size() >= 6);
        QSet<QString> shown;
        for (const QJsonValue& v : rows) {
            const QString title = v.toObject().value("articleTitle").toString();
            const QString html = callOn(school, me, news + "getNewsArticleContent", {{"articleId", v.toObject().value("articleId")}})
                                     .data.value("articleContent").toString();
            QVERIFY2(html.contains(title.toHtmlEscaped()), qPrintable(title));
            QString picture;
            if (title.contains(QStringLiteral("校运动会"))) picture = QStringLiteral("sports-meeting");
            else if (title.contains(QStringLiteral("图书馆"))) picture = QStringLiteral("library-week");
            else if (title.contains(QStringLiteral("新生开学典礼"))) picture = QStringLiteral("welcome-2026");
            for (const char* other : {"sports-meeting", "library-week", "welcome-2026"}) {
                QCOMPARE(html.contains(QStringLiteral("static/banner/%1.png").arg(QLatin1String(other))), picture == QLatin1String(other));
            }
            QCOMPARE(html.contains(QStringLiteral("<img")), !picture.isEmpty());
            shown << picture;
        }
        // Both kinds occur: articles with their picture and articles without one.
        QVERIFY(shown.contains(QStringLiteral("sports-meeting")) && shown.contains(QString()));
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoWorld)
#include "tst_demo_world.moc"
