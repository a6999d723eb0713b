#pragma once
// One course re-sign request in full, as a teacher handled it: the lesson, the applicant with
// contact data, the sign states before and after, who handled it and when, and the applicant's
// own sign times of that lesson. Also the whole body of the handled-request chat notice.
// Every field is optional. Times are texts "yyyy-MM-dd HH:mm:ss"; sign state codes 0 not
// signed, 1 signed, 2 late, 3 left early, 4 on leave; handling codes 1 pending, 2 agreed,
// 3 refused.
#include "foundation/model/JsonModel.h"

// The fields of a request that the teacher's rows and the full detail share, in the server's
// order; the course re-sign records read every number of them as a number or 0
// (SA_MODEL_DEFINE_LIST_NUMBERS_OR_ZERO).
#define SA_TCH_COURSE_SIGN_REQ_FIELDS(F)                                                           \
    F(QString, beginTime)                                                                          \
    F(QString, classCd)                                                                            \
    F(QString, className)                                                                          \
    F(QString, courseCd)                                                                           \
    F(QString, courseName)                                                                         \
    F(qint64, dealStatusId)                                                                        \
    F(QString, dealStatusName)                                                                     \
    F(QString, endTime)                                                                            \
    F(qint64, reqId)                                                                               \
    F(QString, reqReason)                                                                          \
    F(qint64, signStatusBeforeId)                                                                  \
    F(QString, signStatusBeforeName)                                                               \
    F(qint64, staffId)                                                                             \
    F(QString, staffCd)                                                                            \
    F(QString, staffName)                                                                          \
    F(QString, stdName)                                                                            \
    F(QString, stdCd)                                                                              \
    F(qint64, signStatusAfterId)                                                                   \
    F(QString, signStatusAfterName)                                                                \
    F(QString, dealUserName)                                                                       \
    F(QString, dealTime)

// The full detail: the row's fields, then the applicant's contact data, the classroom and the
// applicant's own sign times.
#define SA_TCH_COURSE_SIGN_REQ_DETAIL_FIELDS(F)                                                    \
    SA_TCH_COURSE_SIGN_REQ_FIELDS(F)                                                               \
    F(QString, tel)                                                                                \
    F(QString, photoUrl)                                                                           \
    F(QString, classroomName)                                                                      \
    F(QString, fristSignTime)       /* the wire's spelling */                                      \
    F(QString, lastSignTime)

struct TchCourseSignReqDetailDTO : JsonModel<TchCourseSignReqDetailDTO> {
    SA_MODEL_MEMBERS(SA_TCH_COURSE_SIGN_REQ_DETAIL_FIELDS)
    SA_MODEL(TchCourseSignReqDetailDTO)
};
