#pragma once
// The student side of course sign-in: today's lessons, the answer result, and the history
// by course and lesson. Every field is optional unless said.
#include "foundation/model/JsonModel.h"

// One of today's lessons of one student with its two sign windows ("first": start of
// class, "last": end of class). Times are texts "yyyy-MM-dd HH:mm:ss" in the device's zone.
struct StdSignDetailDTO : JsonModel<StdSignDetailDTO> {
    std::optional<qint64> stdPlanId;   // this student's sign of this lesson
    std::optional<qint64> stdId;
    std::optional<QString> stdCd;
    std::optional<QString> stdName;
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    std::optional<qint64> updUserId;
    std::optional<QString> updUserName;
    std::optional<qint64> dealStatus;
    std::optional<QString> courseCredit;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    std::optional<qint64> addressId;   // the class place among the school places
    std::optional<QString> classroomName;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<QString> firstBeginTime;
    std::optional<QString> firstEndTime;
    std::optional<QString> lastBeginTime;
    std::optional<QString> lastEndTime;
    std::optional<QString> firstSignTime;
    std::optional<QString> lastSignTime;
    std::optional<qint64> firstDealStatusId;
    std::optional<QString> firstDealStatusName;
    std::optional<QString> firstDealStatusUrl;
    std::optional<qint64> lastDealStatusId;
    std::optional<QString> lastDealStatusName;
    std::optional<QString> lastDealStatusUrl;
    SA_MODEL(StdSignDetailDTO)
};

// The reply of today's lessons.
struct StdCourseTodayCheckDTO : JsonModel<StdCourseTodayCheckDTO> {
    std::optional<QList<StdSignDetailDTO>> stdSignDetailList;
    SA_MODEL(StdCourseTodayCheckDTO)
};

// The lesson's sign record after an answer: the fields of StdSignDetailDTO.
struct StdSignSendAnswerResultDetailDTO : JsonModelDerived<StdSignSendAnswerResultDetailDTO, StdSignDetailDTO> {
    SA_DERIVED_MODEL(StdSignSendAnswerResultDetailDTO, StdSignDetailDTO)
};

// The "answerResult" of an answer. isCorrect is required: a reply without a readable one is
// not a right answer but an unreadable reply. A sign record that cannot be read is dropped
// rather than losing the outcome.
struct StdSignSendAnswerResult : JsonModel<StdSignSendAnswerResult> {
    qint64 isCorrect;   // 0: wrong; any other value: right
    std::optional<StdSignSendAnswerResultDetailDTO> stdSignDetail;
    SA_MODEL(StdSignSendAnswerResult)
};

// One course of the student over the term with its sums. shouldSignCnt is text here, as the
// server sends it; the rate is text everywhere, so that a rate that is not a number never
// fails a list.
struct StdTeamStdCourseDetailDTO : JsonModel<StdTeamStdCourseDetailDTO> {
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<QString> tchName;
    std::optional<QString> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<qint64> leaveCnt;
    std::optional<qint64> lateCnt;
    std::optional<qint64> earlyCnt;
    std::optional<qint64> unSignCnt;
    std::optional<QString> signRate;
    std::optional<qint64> stdId;
    std::optional<QString> stdCd;
    std::optional<QString> stdName;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<QString> majorName;
    std::optional<QString> academyName;
    SA_MODEL(StdTeamStdCourseDetailDTO)
};

// The reply of the per-course sums query.
struct StdTeamCourseList : JsonModel<StdTeamCourseList> {
    std::optional<QList<StdTeamStdCourseDetailDTO>> stdCourseSumList;
    SA_MODEL(StdTeamCourseList)
};

// One lesson of the student in a course.
struct StdTeamCourseTimesDetailDTO : JsonModel<StdTeamCourseTimesDetailDTO> {
    std::optional<qint64> stdCourseNumId;   // lessons are shown in ascending order of it
    std::optional<QString> stdCourseNumName;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    std::optional<QString> firstSignTime;
    std::optional<QString> lastSignTime;
    std::optional<qint64> stdPlanId;
    std::optional<qint64> tchCourseNumId;
    std::optional<QString> tchCourseNumName;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<QString> courseCredit;
    std::optional<QString> classroomName;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    std::optional<qint64> stdId;
    std::optional<qint64> classId;
    std::optional<qint64> majorId;
    std::optional<qint64> academyId;
    std::optional<QString> stdCd;
    std::optional<QString> stdName;
    std::optional<QString> className;
    std::optional<QString> majorName;
    std::optional<QString> academyName;
    SA_MODEL(StdTeamCourseTimesDetailDTO)
};

// The reply of the lesson query.
struct StdTeamCourseAllTimesList : JsonModel<StdTeamCourseAllTimesList> {
    std::optional<QList<StdTeamCourseTimesDetailDTO>> stdCourseDetailList;
    SA_MODEL(StdTeamCourseAllTimesList)
};
