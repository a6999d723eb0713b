#pragma once
// The records of the course re-sign requests as the course re-sign service hands them over: the
// lessons a student may still ask to re-sign, the student's requests of a term, and the
// teacher's pages of pending and handled requests. The full detail of one request is
// TchCourseSignReqDetailDTO (its own header: the chat notice carries it too).
//
// Every field is optional: a missing or null key leaves it empty; keys of no field are ignored.
// A number field also takes a text: its number, or 0 when it holds none. Times are texts
// "yyyy-MM-dd HH:mm:ss". Sign state codes: 0 not signed, 1 signed, 2 late, 3 left early,
// 4 on leave; handling codes 1 pending, 2 agreed, 3 refused.
#include "sign/resign/TchCourseSignReqDetailDTO.h"
#include "foundation/model/JsonModel.h"

// One of the student's lessons open for a re-sign request.
struct StdCourseReSignDetail : JsonModel<StdCourseReSignDetail> {
    std::optional<QString> beginTime;
    std::optional<QString> classDate;
    std::optional<QString> courseCd;
    std::optional<QString> courseName;
    std::optional<QString> endTime;
    std::optional<qint64> signStatusId;     // the lesson's sign state now
    std::optional<QString> signStatusName;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;       // the lesson's teacher
    std::optional<qint64> stdPlanId;        // the lesson; the request is made for it
    SA_MODEL(StdCourseReSignDetail)
};

// One of the student's requests of the term.
struct StdHisCourseSignReDetail : JsonModel<StdHisCourseSignReDetail> {
    std::optional<QString> beginTime;
    std::optional<QString> courseCd;
    std::optional<QString> courseName;
    std::optional<qint64> dealStatusId;
    std::optional<QString> dealStatusName;
    std::optional<QString> endTime;
    std::optional<qint64> reqId;
    std::optional<QString> reqReason;
    std::optional<qint64> signStatusBeforeId;
    std::optional<QString> signStatusBeforeName;
    std::optional<qint64> staffId;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    std::optional<qint64> stdPlanId;
    std::optional<qint64> signStatusAfterId;   // empty until handled: screens fall back to the state before
    std::optional<QString> signStatusAfterName;
    std::optional<QString> dealUserName;
    std::optional<QString> dealTime;
    SA_MODEL(StdHisCourseSignReDetail)
};

// One pending request addressed to the teacher, with the applicant.
struct TchGetCourseSignReDetail : JsonModel<TchGetCourseSignReDetail> {
    SA_MODEL_MEMBERS(SA_TCH_COURSE_SIGN_REQ_FIELDS)
    SA_MODEL(TchGetCourseSignReDetail)
};

// One request the teacher has handled: the same fields.
struct TchCourseSignReHisDetail : JsonModel<TchCourseSignReHisDetail> {
    SA_MODEL_MEMBERS(SA_TCH_COURSE_SIGN_REQ_FIELDS)
    SA_MODEL(TchCourseSignReHisDetail)
};

// The reply of "getCourseSignReqList" (the whole data).
struct StdCourseReSignList : JsonModel<StdCourseReSignList> {
    std::optional<QList<StdCourseReSignDetail>> courseSignReqList;
    SA_MODEL(StdCourseReSignList)
};

// The reply of "getCourseSignReqStdHisList" (the whole data; same key, other rows).
struct StdCourseSignReHisList : JsonModel<StdCourseSignReHisList> {
    std::optional<QList<StdHisCourseSignReDetail>> courseSignReqList;
    SA_MODEL(StdCourseSignReHisList)
};

// The page under "courseSignReqPage" of "getCourseSignReqTchList". Held as sent: nothing ties
// pageNo, pageSize and total to the rows.
struct TchCourseSignReList : JsonModel<TchCourseSignReList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<QList<TchGetCourseSignReDetail>> rows;
    std::optional<qint64> total;
    SA_MODEL(TchCourseSignReList)
};

// The page under "courseSignReqPage" of "getCourseSignReqTchHisList".
struct TchCourseSignReHisList : JsonModel<TchCourseSignReHisList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<QList<TchCourseSignReHisDetail>> rows;
    std::optional<qint64> total;
    SA_MODEL(TchCourseSignReHisList)
};
