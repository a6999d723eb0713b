#pragma once
// The results of the teaching-evaluation calls: a student's lessons that can be evaluated, the
// evaluations given to a lesson, the school's tags, a teacher's summaries per lesson and per
// course, and the leaders' rankings, searches, course lists and evaluation pages. Every field
// is optional; a missing or null key leaves it empty and unknown keys are ignored. Levels are
// doubles: one student's level is a whole 1 to 5, a summary's may carry a fraction. Times are
// texts "yyyy-MM-dd HH:mm:ss" as the server sends them.
#include "foundation/model/JsonModel.h"

// One lesson as the student sees it.
struct EvaluateDTO : JsonModel<EvaluateDTO> {
    std::optional<qint64> stdPlanId;      // the student's own record of the lesson; saves go under it
    std::optional<qint64> tchPlanId;      // the lesson; its evaluations are asked for with it
    std::optional<qint64> staffId;
    std::optional<QString> staffName;
    std::optional<qint64> courseId;
    std::optional<QString> courseCd;
    std::optional<QString> courseName;
    std::optional<QString> classroomName;
    std::optional<qint64> isEvaluate;     // 1: already evaluated; anything else: not yet
    std::optional<QString> weekNumName;
    std::optional<QString> beginTime;
    std::optional<QString> classDate;
    SA_MODEL(EvaluateDTO)
};

// An element of a lesson's summary (no screen shows its numbers).
struct EvaluateSum : JsonModel<EvaluateSum> {
    std::optional<double> evaluateLevel;
    std::optional<qint64> evaluateSum;
    std::optional<qint64> tchPlanId;
    SA_MODEL(EvaluateSum)
};

// One student's evaluation of a lesson. Evaluations are anonymous: the evaluating student's
// id, number, name and class, which the server may send, are not declared, so they are never
// held, shown or logged.
struct EvaluateDetail : JsonModel<EvaluateDetail> {
    std::optional<qint64> tchPlanId;
    std::optional<qint64> isEvaluate;
    std::optional<double> evaluateLevel;
    std::optional<QString> evaluateTagIds;     // ids joined with ","
    std::optional<QString> evaluateTagNames;   // names joined with ",", shown as received
    std::optional<QString> evaluateTime;
    SA_MODEL(EvaluateDetail)
};

// One evaluation tag of the school.
struct StdEvaTagDetail : JsonModel<StdEvaTagDetail> {
    std::optional<qint64> evaTagId;
    std::optional<QString> evaTagName;
    SA_MODEL(StdEvaTagDetail)
};

// One lesson of a teacher with its summary.
struct TchCourseEvaluateSum : JsonModel<TchCourseEvaluateSum> {
    std::optional<qint64> tchPlanId;
    std::optional<qint64> courseId;
    std::optional<QString> courseCd;
    std::optional<QString> courseName;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<QString> classRangeName;
    std::optional<double> evaluateLevel;
    std::optional<qint64> evaluateNum;
    SA_MODEL(TchCourseEvaluateSum)
};

// One course of a teacher in a term with its summary.
struct TchEvaluateSum : JsonModel<TchEvaluateSum> {
    std::optional<qint64> courseId;
    std::optional<QString> courseCd;
    std::optional<QString> courseName;
    std::optional<double> evaluateLevel;
    std::optional<qint64> evaluateNum;
    SA_MODEL(TchEvaluateSum)
};

// One ranked lesson.
struct LeaderRankOrderDetail : JsonModel<LeaderRankOrderDetail> {
    std::optional<qint64> rankOrder;
    std::optional<qint64> tchPlanId;
    std::optional<qint64> courseId;
    std::optional<QString> courseCd;
    std::optional<QString> courseName;
    std::optional<qint64> staffId;
    std::optional<QString> staffName;
    std::optional<QString> classDate;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<double> evaluateLevel;
    std::optional<qint64> evaluateNum;
    SA_MODEL(LeaderRankOrderDetail)
};

// One teacher found by a search.
struct TchKeyWordSearchDetail : JsonModel<TchKeyWordSearchDetail> {
    std::optional<qint64> orgId;
    std::optional<QString> orgName;
    std::optional<qint64> staffId;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    std::optional<QString> courseNames;
    SA_MODEL(TchKeyWordSearchDetail)
};

// One evaluated course of a teacher in a term.
struct LeaderEvaluateCourseDetail : JsonModel<LeaderEvaluateCourseDetail> {
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<QString> courseCd;
    std::optional<qint64> staffId;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    std::optional<double> evaluateLevel;
    SA_MODEL(LeaderEvaluateCourseDetail)
};

// ---- what the calls return

// evaluateCurService/getEvaluateListForStd, the whole reply.
struct EvaluateList : JsonModel<EvaluateList> {
    std::optional<QList<EvaluateDTO>> evaluateList;
    SA_MODEL(EvaluateList)
};

// evaluateHisService/getEvaluateListForStd, under "evaluatePage".
struct EvaluatePageHisList : JsonModel<EvaluatePageHisList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<qint64> total;
    std::optional<QList<EvaluateDTO>> rows;
    SA_MODEL(EvaluatePageHisList)
};

// getCourseEvaluateSum of both services, the whole reply.
struct EvaluateSumList : JsonModel<EvaluateSumList> {
    std::optional<QList<EvaluateSum>> evaluateSumList;
    SA_MODEL(EvaluateSumList)
};

// getCourseEvaluateDetail of both services, the whole reply.
struct EvaluateDetailList : JsonModel<EvaluateDetailList> {
    std::optional<QList<EvaluateDetail>> evaluateDetailList;
    SA_MODEL(EvaluateDetailList)
};

// resEvaTagService/getEvaTagList, the whole reply.
struct StdEvaTagListDTO : JsonModel<StdEvaTagListDTO> {
    std::optional<QList<StdEvaTagDetail>> evaTagList;
    SA_MODEL(StdEvaTagListDTO)
};

// getCourseEvaluateSumForTch of both services, the whole reply.
struct TchEvaluateTodayList : JsonModel<TchEvaluateTodayList> {
    std::optional<QList<TchCourseEvaluateSum>> courseEvaluateSum;
    SA_MODEL(TchEvaluateTodayList)
};

// evaluateHisService/getEvaluateListForTch, the whole reply.
struct TchEvaluateHistoryList : JsonModel<TchEvaluateHistoryList> {
    std::optional<QList<TchEvaluateSum>> evaluateSumList;
    SA_MODEL(TchEvaluateHistoryList)
};

// evaluateHisService/getEvaRank, under "evaRank": the ten best and worst lessons in the
// server's order.
struct LeaderEvaRankList : JsonModel<LeaderEvaRankList> {
    std::optional<QList<LeaderRankOrderDetail>> top10;
    std::optional<QList<LeaderRankOrderDetail>> bottom10;
    SA_MODEL(LeaderEvaRankList)
};

// evaluateHisService/getEvaTchListByKeywords, the whole reply.
struct TchKeyWordSearchList : JsonModel<TchKeyWordSearchList> {
    std::optional<QList<TchKeyWordSearchDetail>> tchList;
    SA_MODEL(TchKeyWordSearchList)
};

// evaluateHisService/getEvaluateListForSch, the whole reply.
struct LeaderEvaluateCourseList : JsonModel<LeaderEvaluateCourseList> {
    std::optional<QList<LeaderEvaluateCourseDetail>> evaluateCourseSumList;
    SA_MODEL(LeaderEvaluateCourseList)
};

// evaluateHisService/getStdEvaluateDetail, under "evaluateDetail".
struct LeaderCheckStdEvaluateList : JsonModel<LeaderCheckStdEvaluateList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<qint64> total;
    std::optional<QList<EvaluateDetail>> rows;
    SA_MODEL(LeaderCheckStdEvaluateList)
};
