/*
 * Defines the field tables of the activity models and turns one reply into a yes, a no or no
 * answer. The tables list the fields of each model, nested lists such as rows and actRoleList
 * included. verdictOf() takes the raw JSON reply, makes a StdQuestionServiceResult of it and
 * leaves the decision to signedIn(), which judges the isCorrect text by its numeric value.
 */
#include "activity/ActivityModels.h"
#include <cmath>
SA_MODEL_DEFINE(RowsDetail,
    SA_FIELD(activityId),
    SA_FIELD(activityCd),
    SA_FIELD(activityName),
    SA_FIELD(beginTime),
    SA_FIELD(endTime),
    SA_FIELD(addressName),
    SA_FIELD(addressDetail),
    SA_FIELD(actStatusId),
    SA_FIELD(actStatusName),
    SA_FIELD(isSelf),
    SA_FIELD(isMust))
SA_MODEL_DEFINE(SchActivityAllPageList,
    SA_FIELD(pageNo),
    SA_FIELD(pageSize),
    SA_FIELD(total),
    SA_FIELD(rows))
SA_MODEL_DEFINE(ActivityRole,
    SA_FIELD(actRoleId),
    SA_FIELD(actRoleName),
    SA_FIELD(actRoleDesc),
    SA_FIELD(isDefault),
    SA_FIELD(limitTypeId),
    SA_FIELD(limitTypeName),
    SA_FIELD(classRangeId),
    SA_FIELD(rangeName),
    SA_FIELD(limitNum),
    SA_FIELD(activityId),
    SA_FIELD(isEnroll),
    SA_FIELD(enrollBeginTime),
    SA_FIELD(enrollEndTime),
    SA_FIELD(isPoints),
    SA_FIELD(pointsTypeId),
    SA_FIELD(pointsTypeName),
    SA_FIELD(pointsNum),
    SA_FIELD(enrollAble),
    SA_FIELD(stdCnt),
    SA_FIELD(isExist))
SA_MODEL_DEFINE(ActivityDetail,
    SA_FIELD(activityId),
    SA_FIELD(activityCd),
    SA_FIELD(activityName),
    SA_FIELD(activityTypeId),
    SA_FIELD(activityTypeName),
    SA_FIELD(activityLevelId),
    SA_FIELD(activityLevelName),
    SA_FIELD(hostId),
    SA_FIELD(hostName),
    SA_FIELD(coOrganizer),
    SA_FIELD(sponsor),
    SA_FIELD(beginTime),
    SA_FIELD(endTime),
    SA_FIELD(actManager),
    SA_FIELD(actManagerTel),
    SA_FIELD(addressName),
    SA_FIELD(addressDetail),
    SA_FIELD(addressId),
    SA_FIELD(actStatusId),
    SA_FIELD(actStatusName),
    SA_FIELD(posterUrl),
    SA_FIELD(crtUserName),
    SA_FIELD(crtTime),
    SA_FIELD(crtUserId),
    SA_FIELD(isExist),
    SA_FIELD(isMust),
    SA_FIELD(activityDesc),
    SA_FIELD(signActivityBeginBefore),
    SA_FIELD(signActivityBeginAfter),
    SA_FIELD(signActivityEndBefore),
    SA_FIELD(signActivityEndAfter),
    SA_FIELD(actRoleList))
SA_MODEL_DEFINE(ActivityRoleStdDetail,
    SA_FIELD(signActivityId),
    SA_FIELD(activityId),
    SA_FIELD(actRoleId),
    SA_FIELD(stdId),
    SA_FIELD(stdCd),
    SA_FIELD(stdName),
    SA_FIELD(sexName),
    SA_FIELD(classId),
    SA_FIELD(className),
    SA_FIELD(grade),
    SA_FIELD(photoUrl),
    SA_FIELD(majorName),
    SA_FIELD(academyName),
    SA_FIELD(enrollTime),
    SA_FIELD(stdResume),
    SA_FIELD(firstBeginTime),
    SA_FIELD(firstEndTime),
    SA_FIELD(firstSignTime),
    SA_FIELD(lastBeginTime),
    SA_FIELD(lastSignTime),
    SA_FIELD(signStatus),
    SA_FIELD(signStatusName))
SA_MODEL_DEFINE(RoleList,
    SA_FIELD(activityRoleStdList))
SA_MODEL_DEFINE(StdQuestionServiceResult,
    SA_FIELD(isCorrect))

std::optional<bool> StdQuestionServiceResult::signedIn() const
{
    // An empty optional means the reply gave no usable answer. Callers must keep it apart from
    // false, which is a definite no.
    if (!isCorrect) return std::nullopt;
    bool ok = false;
    // The text is read as a number, so " 1 " gives 1 and true, and "0.0" gives 0 and false. A word
    // such as "true" does not parse and counts as no answer.
    const double v = isCorrect->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v != 0;
}

// An answer passes three gates: the reply is an object, the object converts to the model, and
// isCorrect holds a finite number. Failing at one of them gives an empty optional.
std::optional<bool> StdQuestionServiceResult::verdictOf(const QJsonValue& reply)
{
    if (!reply.isObject()) return std::nullopt;
    const std::optional<StdQuestionServiceResult> result = fromJsonObject(reply.toObject());
    if (!result) return std::nullopt;
    return result->signedIn();
}
