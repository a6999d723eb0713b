#pragma once
// The client of the server's course sign-in services, also called by the dormitory, leave,
// report and activity features: today's lessons and their sign windows, the random sign
// questions, the answers and the face photos, the student's and the teacher's sign sums, the
// batch change of sign states, and a few general reads (a school's parameter, a student's
// record, the current term, places, school tree, banners, menu).
//
//   SignInSearchByStudnetHttpTool::studentTodaySignGetRandomQuestionWithStdPlanId(planId, 1,
//       [](const StdQuestionTopic& topic) { ... }, [](qint64, const QString& message) { ... });
//
// Every call posts "para" (the parameters enciphered under the session key) and has its reply
// deciphered. Exactly one callback runs, on the GUI thread, or neither when the server ends the
// session (401/403: the request core's session-end notice). A reply that cannot be read fails
// with the mapper's code and "获取个人信息失败，服务端返回数据格式错误", whatever the operation;
// failures of the request core reach the caller unchanged. Ids travel as JSON numbers,
// `signType` as the number 1 (start of class) or 2 (end of class), `classRangeId` and `paraCd`
// as text.
#include "sign/SignInSearchModels.h"
#include "sign/StdQuestionModels.h"
#include "sign/StdSignModels.h"
#include "sign/TchSignModels.h"
#include "foundation/model/BannerModels.h"
#include "foundation/model/MenuModels.h"
#include "foundation/model/RecordModels.h"
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/net/ServiceCall.h"

#include <QJsonArray>
#include <QJsonValue>
#include <optional>

namespace SignInPaths {
// The menu call names its path from the server's root; it reaches the same server path.
inline const QString kSysUserMenuApp = QStringLiteral("/velmora-webapp/app/service/sysUserService/getSysUserMenuApp");
inline const QString kSysPara = kServicePathPrefix + QStringLiteral("sysParaService/getSysPara");
inline const QString kBannerList = kServicePathPrefix + QStringLiteral("sysBannerService/getSysBannerList");
inline const QString kTermCurrent = kServicePathPrefix + QStringLiteral("resTermService/getTermCurrent");
inline const QString kAddress = kServicePathPrefix + QStringLiteral("resAddressService/getAddress");
inline const QString kSchoolTree = kServicePathPrefix + QStringLiteral("resClassService/getSchoolTree");
inline const QString kStdWholeInfo = kServicePathPrefix + QStringLiteral("resStudentService/getStdWholeInfo");
inline const QString kStdSignDetail = kServicePathPrefix + QStringLiteral("rptCourseSignStdCurService/getStdSignDetail");
inline const QString kStdSignDetailBefore =
    kServicePathPrefix + QStringLiteral("rptCourseSignStdHisService/getStdSignDetailBefore");
inline const QString kStdCourseSum = kServicePathPrefix + QStringLiteral("rptCourseSignStdHisService/getStdCourseSum");
inline const QString kStdCourseDetail =
    kServicePathPrefix + QStringLiteral("rptCourseSignStdHisService/getStdCourseDetail");
inline const QString kRandomQuestion = kServicePathPrefix + QStringLiteral("stdCourseSignService/getRandomQuestion");
inline const QString kAnswerQuestion = kServicePathPrefix + QStringLiteral("stdCourseSignService/answerQuestion");
inline const QString kUpdateSignStatusBatch =
    kServicePathPrefix + QStringLiteral("stdCourseSignService/updateSignStatusBatch");
inline const QString kTchCourseSum = kServicePathPrefix + QStringLiteral("rptCourseSignTchCurService/getTchCourseSum");
inline const QString kTchCourseClassSum =
    kServicePathPrefix + QStringLiteral("rptCourseSignTchCurService/getTchCourseClassSum");
inline const QString kTchStdSignDetail = kServicePathPrefix + QStringLiteral("rptCourseSignTchCurService/getStdSignDetail");
inline const QString kTchCourseRangeSum =
    kServicePathPrefix + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeSum");
inline const QString kTchCourseRangeTermNumSum =
    kServicePathPrefix + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeTermNumSum");
inline const QString kSignDetailByTchCourseNum =
    kServicePathPrefix + QStringLiteral("rptCourseSignTchHisService/getSignDetailByTchCourseNum");
inline const QString kTchCourseRangeClassSum =
    kServicePathPrefix + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeClassSum");
inline const QString kTchCourseRangeClassStdSum =
    kServicePathPrefix + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeClassStdSum");
inline const QString kSignDetailByStdId = kServicePathPrefix + QStringLiteral("rptCourseSignTchHisService/getSignDetailByStdId");
inline const QString kUploadPrefix = QStringLiteral("velmora-webapp/app/upload/image/");
inline const QString kStdCourseSignUpload = kUploadPrefix + QStringLiteral("stdCourseSignUploadService");
inline const QString kSignTestUpload = kUploadPrefix + QStringLiteral("signTestUploadService");
} // namespace SignInPaths

namespace SignInTexts {
inline const QString kFormatError = QStringLiteral("获取个人信息失败，服务端返回数据格式错误");
inline const QString kNoImage = QStringLiteral("图片为空，请重新选择图片");
// The face-photo parameters of a school.
inline const QString kSignDormIsFace = QStringLiteral("SIGN_DORM_IS_FACE");
inline const QString kSignActivityIsFace = QStringLiteral("SIGN_ACTIVITY_IS_FACE");
} // namespace SignInTexts

class SignInSearchByStudnetHttpTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Failure = ServiceCall::Failure;

    // 1. The user's menu tree ("appMenu").
    static void getSysUserMenuAppWithuserId(qint64 userId, Success<SysUserMenuDetail> success, Failure failure);
    // 2. A school's system parameter by code ("sysPara").
    static void getUserSysParaRadiusValueWithParaCd(const QString& paraCd, qint64 schoolId,
                                                    Success<SignRadiusDTO> success, Failure failure);
    // 3. The banners; the enciphered empty object is sent.
    static void getLunBoFromServerWithSuccess(Success<LunBoImgvList> success, Failure failure);
    // 4. The school's current term ("termInfo").
    static void getSchoolCurrentTermFromServerWithSchoolId(qint64 schoolId, Success<CurTerm> success,
                                                           Failure failure);
    // 5. The school's places ("addressList"), in the server's order; a missing list gives none
    //    and an element that is not a place is left out.
    static void getSchoolAdressInfomationFromServerWithSchoolId(qint64 schoolId, Success<QList<Location>> success,
                                                                Failure failure);
    // 6. The school's organisation tree ("schoolTree").
    static void getSchoolTreeWithSchoolId(qint64 schoolId, qint64 userId, Success<SchoolBO> success, Failure failure);
    // 7. A student's record ("stdWholeInfo" then "stdInfo"); none when either is missing or does
    //    not map.
    static void getStdWholeInfoWithStdId(qint64 stdId, Success<std::optional<StdInfoDetail>> success, Failure failure);
    // 8. The student's lessons of today.
    static void studentTodayClassSigngetStdSignDetailWithstdId(qint64 stdId, Success<StdCourseTodayCheckDTO> success,
                                                               Failure failure);
    // 9. The student's earlier signs: the JSON value under "stdSignDetailBeforeList", unmapped.
    static void studentGetStdSignDetailBeforeWithStdId(qint64 stdId, Success<QJsonValue> success, Failure failure);
    // 10, 11. The student's sums by course and the lessons of one course.
    static void studentHisClassSignGetStdCourseSumWithStdId(qint64 stdId, qint64 termId,
                                                            Success<StdTeamCourseList> success, Failure failure);
    static void studentHisClassSignGetStdCourseDetailWithStdId(qint64 stdId, qint64 termId, qint64 courseId,
                                                               Success<StdTeamCourseAllTimesList> success,
                                                               Failure failure);
    // 12. Random questions of a lesson plan for a sign type (1 or 2).
    static void studentTodaySignGetRandomQuestionWithStdPlanId(qint64 stdPlanId, qint64 signType,
                                                               Success<StdQuestionTopic> success, Failure failure);
    // 13. The answers ({questionId, answer} or {questionId} per page) ("answerResult").
    static void studentTodaySignServerWithStdPlanId(qint64 stdPlanId, qint64 signType, const QJsonArray& answerList,
                                                    Success<StdSignSendAnswerResult> success, Failure failure);
    // 14. The face photo of a course sign (one part "file0", image/jpeg); no data fails at once
    //     with (-1, "图片为空，请重新选择图片") and sends nothing.
    static void uploadStudentTodaySignServerTheTopicWithUserId(qint64 userId, qint64 stdPlanId, qint64 signType,
                                                               const QByteArray& data, Success<QJsonValue> success,
                                                               Failure failure);
    // 15. The batch change of sign states: one {stdPlanId, signStatus} per lesson.
    static void studentTodaySignServerTheTopicWithUserId(qint64 userId, const QJsonArray& updList,
                                                         Success<QJsonValue> success, Failure failure);
    // 16. The trial sign's photo, as 14.
    static void uploadTestFacePPServerWithUserId(qint64 userId, const QByteArray& data, Success<QJsonValue> success,
                                                 Failure failure);
    // 17-19. The teacher's lessons today, their classes, and a class's students.
    static void tchSearchTodaySignInFromServerWithStdTchId(qint64 tchId, Success<TchCourseSumList> success,
                                                           Failure failure);
    static void tchTodaySignGetTchCourseClassSumWithTchId(qint64 tchId, qint64 dayNumId,
                                                          Success<TchCourseClassSumList> success, Failure failure);
    static void tchTodaySignGetStdSignDetailWithTchId(qint64 tchId, qint64 dayNumId, qint64 classId, qint64 signStatus,
                                                      Success<TchStdSignDetailList> success, Failure failure);
    // 20-25. The teacher's term: course ranges, their lessons, a lesson's students, their
    //        classes, a class's students (classId left out when none) and a student's lessons.
    static void tchHisSignGetTchCourseRangeSumWithTchId(qint64 tchId, qint64 termId, Success<TchCourseRangeList> success,
                                                        Failure failure);
    static void tchHisGetTchCourseRangeTermNumSumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                           const QString& classRangeId,
                                                           Success<TchCourseRangeTermNumList> success, Failure failure);
    static void tchHisSignGetSignDetailByTchCourseNumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                               qint64 tchCourseNumId, const QString& classRangeId,
                                                               Success<TchSignDetailCourseList> success,
                                                               Failure failure);
    static void tchHisSignGetTchCourseRangeClassSumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                             const QString& classRangeId,
                                                             Success<TchCourseRangeClassList> success, Failure failure);
    static void tchHisSignGetTchCourseRangeClassStdSumWithTchId(qint64 tchId, qint64 termId, qint64 courseId,
                                                                std::optional<qint64> classId, qint64 signStatus,
                                                                const QString& classRangeId,
                                                                Success<TchSignInSumByStdSearchList> success,
                                                                Failure failure);
    static void tchHisSignGetSignDetailByStdIdWithTchId(qint64 tchId, qint64 termId, qint64 courseId, qint64 stdId,
                                                        qint64 signStatus, const QString& classRangeId,
                                                        Success<TchGetSignStdDetailList> success, Failure failure);

    SignInSearchByStudnetHttpTool() = delete;
};
