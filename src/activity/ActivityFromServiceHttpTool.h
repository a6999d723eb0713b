#pragma once
// The one client of the activity service ("activityService") and of the activity sign-in photo
// upload: class methods only, one line per server call, nothing kept between calls, nothing
// cached, queued or retried. Values go on the wire as given (ids, pages and sign types as
// numbers; the reason and the self-introduction as texts).
//
// Replies, by kind:
//   page or detail under a key  a missing key, or a value that is not an object, fails with the
//                               mapper's own code and description;
//   whole data                  RoleList and StdQuestionTopic, mapping errors as above;
//   unmapped                    answerQuestion succeeds with the data's JSON value, or with an
//                               undefined value when the data is not JSON;
//   none                        cancelAct, stdEnrollAct and stdExitAct succeed on code 200
//                               without reading the data.
// The request core's failures pass through unchanged; 401/403 end the session in the core and
// call neither callback.
#include "activity/ActivityModels.h"
#include "foundation/net/ServiceCall.h"
#include "sign/StdQuestionModels.h"

#include <QJsonArray>
#include <QJsonValue>

namespace ActivityPaths {
inline const QString kService = kServicePathPrefix + QStringLiteral("activityService/");
inline const QString kStdAll = kService + QStringLiteral("getActivityForStdAll");
inline const QString kStdSelf = kService + QStringLiteral("getActivityForStdSelf");
inline const QString kStdHistory = kService + QStringLiteral("getActivityForStdSelfHis");
inline const QString kSchAll = kService + QStringLiteral("getActivityForSchAll");
inline const QString kSchSelf = kService + QStringLiteral("getActivityForSchSelf");
inline const QString kDetailStd = kService + QStringLiteral("getActivityDetailStd");
inline const QString kDetailSch = kService + QStringLiteral("getActivityDetailSch");
inline const QString kCancel = kService + QStringLiteral("cancelAct");
inline const QString kEnroll = kService + QStringLiteral("stdEnrollAct");
inline const QString kExit = kService + QStringLiteral("stdExitAct");
inline const QString kRoleStdList = kService + QStringLiteral("getActivityRoleStdList");
inline const QString kRandomQuestion = kService + QStringLiteral("getRandomQuestion");
inline const QString kAnswerQuestion = kService + QStringLiteral("answerQuestion");
inline const QString kSignUpload = QStringLiteral("velmora-webapp/app/upload/image/stdActivitySignUploadService");
} // namespace ActivityPaths

namespace ActivityTexts {
inline const QString kNoImage = QStringLiteral("图片为空，请重新选择图片");
inline const QString kUploadFormatError = QStringLiteral("获取个人信息失败，服务端返回数据格式错误");
} // namespace ActivityTexts

class ActivityFromServiceHttpTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    ActivityFromServiceHttpTool() = delete;

    // Pages of the current term's activities, read under "stdActivityAllPage",
    // "stdActivitySelfPage" (the student's own, and its history), "schActivityAllPage" and
    // "schActivitySelfPage".
    static void getActivityForStdAllWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                              Success<SchActivityAllPageList> success, Failure failure);
    static void getActivityForStdMyWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                             Success<SchActivityAllPageList> success, Failure failure);
    static void getActivityForStdHistoryWithStdId(qint64 stdId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                                  Success<SchActivityAllPageList> success, Failure failure);
    static void getActivityForSchoolAllWithUserId(qint64 userId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                                  Success<SchActivityAllPageList> success, Failure failure);
    static void getActivityForSchoolMyWithUserId(qint64 userId, qint64 termId, qint64 pageNo, qint64 pageSize,
                                                 Success<SchActivityAllPageList> success, Failure failure);
    // The detail of an activity, read under "activityDetail".
    static void getActivityDetailStdWithStdId(qint64 stdId, qint64 activityId, Success<ActivityDetail> success,
                                              Failure failure);
    static void getActivityDetailSchoolWithActivityId(qint64 activityId, Success<ActivityDetail> success,
                                                      Failure failure);
    // Revokes an activity; the first argument is the acting user and goes out as "userId".
    static void cancelActivityWithStdId(qint64 userId, qint64 activityId, const QString& reason, Done success,
                                        Failure failure);
    static void stdEnrollActWithActRoleId(qint64 actRoleId, qint64 stdId, const QString& stdResume, Done success,
                                          Failure failure);
    static void stdExitActWithStdId(qint64 stdId, qint64 activityId, Done success, Failure failure);
    static void getActivityRoleStdListWithActRoleId(qint64 actRoleId, Success<RoleList> success, Failure failure);
    static void getRandomQuestionWithStdId(qint64 stdId, qint64 actRoleId, qint64 signType,
                                           Success<StdQuestionTopic> success, Failure failure);
    // Each element of answerList: {"questionId": number, "answer": text where one was chosen}.
    static void answerQuestionWithStdId(qint64 stdId, qint64 actRoleId, qint64 signType, const QJsonArray& answerList,
                                        Success<QJsonValue> success, Failure failure);
    // The face photo of an activity sign-in as the one part "file0" (image/jpeg). Empty data
    // fails at once with (-1, "图片为空，请重新选择图片") and sends nothing; a reply that is not
    // JSON fails with the parse error's code and "获取个人信息失败，服务端返回数据格式错误".
    static void stdActivitySignUploadUserId(qint64 userId, qint64 stdId, qint64 actRoleId, qint64 signType,
                                            const QByteArray& data, Success<QJsonValue> success, Failure failure);
};
