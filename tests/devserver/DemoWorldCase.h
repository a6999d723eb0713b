#pragma once
// The demo school asked through the routes the app calls, as the world suites share it: a bare
// server for worlds installed one by one at a clock of the case's own (`server`), and the whole
// demo seeded and wired as the devserver program does it (`school`, with its relay). Each suite
// derives its case from DemoWorldCase and calls initWorld() from its initTestCase.
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/ChatRelay.h"
#include "devserver/ContactsGroupWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/LessonRegister.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QWebSocket>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace demoworld {

class DemoWorldCase : public QObject {
protected:
    ChatRelay relay;    // outlives the routes of the school that name it
    DevServer server;
    DevServer school;   // the whole demo, seeded and wired as the devserver program does it
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it

    // A call as the app makes it, for `userId`'s session.
    Got call(qint64 userId, const QString& path, const QJsonObject& params, const QList<QByteArray>& files = {})
    {
        return callOn(server, userId, path, params, files);
    }
    // The demo student's entry in a check, from the student's own list of today.
    QJsonObject todayEntry(qint64 rptSignDorId)
    {
        const Got list = call(DemoAccounts::kStudent, kDorm + "getStdSignDormitoryList", {{"userId", DemoAccounts::kStudent}});
        for (const QJsonValue& v : list.data.value("stdSignDorList").toArray()) {
            if (v.toObject().value("rptSignDorId").toInteger() == rptSignDorId) return v.toObject();
        }
        return {};
    }

    // Signs an entry by right answers; the answer reply.
    Got signByAnswers(const std::shared_ptr<DormCheckWorld>& world, qint64 signDorId)
    {
        const Got questions = call(DemoAccounts::kStudent, kDorm + "getRandomQuestion",
                                   {{"userId", DemoAccounts::kStudent}, {"signDorId", signDorId}});
        if (!questions.ok) return questions;
        QJsonArray answers;
        for (const QJsonValue& v : questions.data.value("questionList").toArray()) {
            const qint64 id = v.toObject().value("questionId").toInteger();
            QStringList right;
            // The question is a copy: held here, or the loop would walk a destroyed one.
            const auto question = world->question(id);
            if (question)
                for (qint64 option : question->right) right << QString::number(option);
            answers.append(QJsonObject{{"questionId", id}, {"answer", right.join(QLatin1Char(','))}});
        }
        return call(DemoAccounts::kStudent, kDorm + "answerQuestion",
                    {{"userId", DemoAccounts::kStudent}, {"signDorId", signDorId}, {"answerList", answers}});
    }

    // What every role reads of the day, route by route (the reply's data, by a name of the read).
    QJsonObject readTheDay(DevServer& demo)
    {
        const qint64 me = DemoAccounts::kStudent;
        const qint64 stdId = DemoAccounts::kStudentRecordId;
        const qint64 term = 31;
        struct Read {
            const char* name;
            qint64 user;
            QString path;
            QJsonObject params;
        };
        const QList<Read> reads = {
            {"student sign-in", me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}}},
            {"student history", me, "rptCourseSignStdHisService/getStdCourseSum", {{"userId", me}, {"stdId", stdId}, {"termId", term}}},
            {"timetable", me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", term}}},
            {"evaluation centre", me, "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}}},
            {"re-sign candidates", me, "signCourseReqService/getCourseSignReqList", {{"stdId", stdId}}},
            {"re-sign history", me, "signCourseReqService/getCourseSignReqStdHisList", {{"stdId", stdId}, {"termId", term}}},
            {"night checks", me, "SignDormitoryService/getStdSignDormitoryList", {{"userId", me}}},
            {"night check history", me, "SignDormitoryService/getStdSignDormitoryHisList", {{"userId", me}}},
            {"dorm re-sign candidates", me, "signDormitorySupplementService/getStdSignDormitorySupplementList", {{"userId", me}}},
            {"dorm re-sign history", me, "signDormitorySupplementService/getStdSignDormitorySupplementHisList", {{"userId", me}}},
            {"leave", me, "stdLeaveService/getStdLeaveApplicationList", {{"stdId", stdId}, {"termId", term}}},
            {"activities", me, "activityService/getActivityForStdAll", {{"stdId", stdId}, {"termId", term}, {"pageNo", 1}, {"pageSize", 100}}},
            {"teacher today", DemoAccounts::kTeacher, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", DemoAccounts::kTeacherRecordId}}},
            {"teacher evaluations", DemoAccounts::kTeacher, "evaluateCurService/getCourseEvaluateSumForTch",
             {{"staffId", DemoAccounts::kTeacherRecordId}}},
            {"teacher re-sign requests", DemoAccounts::kTeacher, "signCourseReqService/getCourseSignReqTchList",
             {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", term}, {"pageNo", 1}, {"pageSize", 100}}},
            {"teacher checks", DemoAccounts::kTeacher, "SignDormitoryService/getSignDormitoryList",
             {{"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", DemoAccounts::kTeacher}}}}},
            {"counselor dorm requests", DemoAccounts::kCounselor, "signDormitorySupplementService/getSignDormitorySupplementList",
             {{"queryPara", QJsonObject{{"userId", DemoAccounts::kCounselor}}}, {"pageNo", 1}, {"pageSize", 100}}},
            {"school today", DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getSchoolSum",
             {{"userId", DemoAccounts::kSchoolLeader}, {"schoolId", 1001}}},
            {"leaders' student today", DemoAccounts::kSchoolLeader, "rptCourseSignSchCurService/getStdSignDetail",
             {{"userId", DemoAccounts::kSchoolLeader}, {"stdId", stdId}, {"signStatus", 9}}},
            {"notices", me, "csNoticeService/getNoticePage", {{"pageNo", 1}, {"pageSize", 100}}},
            {"news", me, "schoolNewsService/getNewsArticlePage", {{"columnsId", 1}, {"pageNo", 1}, {"pageSize", 100}}},
            {"term", me, "resTermService/getTermCurrent", {}},
            {"user record", me, "imCommonService/getUserWholeInfo", {{"userId", me}}},
        };
        QJsonObject day;
        for (const Read& r : reads) {
            const Got got = callOn(demo, r.user, kService + r.path, r.params);
            if (!got.ok) qWarning() << r.name << got.code << got.message;
            day.insert(QLatin1String(r.name), got.ok ? got.data : QJsonObject{{"refused", got.message}});
        }
        return day;
    }

    // Every object of a reply, nested ones too, with the name of the read it came from.
    static void eachObject(const QJsonValue& v, const std::function<void(const QJsonObject&)>& visit)
    {
        if (v.isObject()) {
            visit(v.toObject());
            for (const QJsonValue& inner : v.toObject()) eachObject(inner, visit);
        } else if (v.isArray()) {
            for (const QJsonValue& inner : v.toArray()) eachObject(inner, visit);
        }
    }

    // The bare server and the whole demo, a school day in the middle of a term.
    void initWorld()
    {
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
        school.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // A school day in the middle of a term, whatever the machine's date.
        school.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        QString error;
        QVERIFY2(DemoData::seed(school, &error), qPrintable(error));
        QVERIFY(school.listen() != 0);
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(school);
        DemoData::attachRelay(school, relay);
    }
};

} // namespace demoworld
