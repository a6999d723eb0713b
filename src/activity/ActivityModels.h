#pragma once
// The results of the activity service: a page of activity rows, the detail of one activity with
// its roles, and the students signed up for a role. Every field is optional. Several fields of
// like name differ in kind between the classes (activityCd, actStatusId, isMust, isExist,
// activityId, actRoleId): the kind decides how a value is held, so a JSON number arriving for a
// text field is held as its decimal text and a numeric text arriving for a number field as the
// number.
#include "foundation/model/JsonModel.h"

// One activity as a row of the lists and the history.
struct RowsDetail : JsonModel<RowsDetail> {
    std::optional<qint64> activityId;
    std::optional<QString> activityCd;
    std::optional<QString> activityName;
    std::optional<QString> beginTime;   // "yyyy-MM-dd HH:mm:ss"
    std::optional<QString> endTime;
    std::optional<QString> addressName;
    std::optional<QString> addressDetail;
    std::optional<QString> actStatusId;
    std::optional<QString> actStatusName;   // "进行中" and "报名中" show in the theme colour
    std::optional<qint64> isSelf;
    std::optional<qint64> isMust;
    SA_MODEL(RowsDetail)
};

// One page of activities (the list calls and the history call).
struct SchActivityAllPageList : JsonModel<SchActivityAllPageList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<qint64> total;
    std::optional<QList<RowsDetail>> rows;   // in the server's order
    SA_MODEL(SchActivityAllPageList)
};

// One role of an activity: what a student signs up for and signs in to.
struct ActivityRole : JsonModel<ActivityRole> {
    std::optional<qint64> actRoleId;
    std::optional<QString> actRoleName;
    std::optional<QString> actRoleDesc;
    std::optional<qint64> isDefault;
    std::optional<qint64> limitTypeId;
    std::optional<QString> limitTypeName;
    std::optional<qint64> classRangeId;
    std::optional<QString> rangeName;        // who may sign up; empty: anyone
    std::optional<qint64> limitNum;          // empty: no limit
    std::optional<qint64> activityId;
    std::optional<qint64> isEnroll;          // 0: no sign-up needed
    std::optional<QString> enrollBeginTime;
    std::optional<QString> enrollEndTime;
    std::optional<QString> isPoints;
    std::optional<qint64> pointsTypeId;
    std::optional<QString> pointsTypeName;
    std::optional<QString> pointsNum;
    std::optional<qint64> enrollAble;        // 1: the student may sign up
    std::optional<qint64> stdCnt;            // students signed up
    std::optional<qint64> isExist;           // 1: the current student has signed up
    SA_MODEL(ActivityRole)
};

// The full detail of one activity.
struct ActivityDetail : JsonModel<ActivityDetail> {
    std::optional<qint64> activityId;
    std::optional<qint64> activityCd;
    std::optional<QString> activityName;
    std::optional<qint64> activityTypeId;
    std::optional<QString> activityTypeName;
    std::optional<qint64> activityLevelId;
    std::optional<QString> activityLevelName;
    std::optional<qint64> hostId;
    std::optional<QString> hostName;
    std::optional<QString> coOrganizer;
    std::optional<QString> sponsor;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<QString> actManager;
    std::optional<QString> actManagerTel;
    std::optional<QString> addressName;
    std::optional<QString> addressDetail;
    std::optional<qint64> addressId;         // the sign place among the school's places
    std::optional<qint64> actStatusId;
    std::optional<QString> actStatusName;
    std::optional<QString> posterUrl;
    std::optional<QString> crtUserName;
    std::optional<QString> crtTime;
    std::optional<qint64> crtUserId;         // the creator's user id
    std::optional<QString> isExist;
    std::optional<QString> isMust;           // an integer as text; sign-up is offered at 0
    std::optional<QString> activityDesc;
    // Whole minutes as text: how far before and after the begin and end times the sign windows reach.
    std::optional<QString> signActivityBeginBefore;
    std::optional<QString> signActivityBeginAfter;
    std::optional<QString> signActivityEndBefore;
    std::optional<QString> signActivityEndAfter;
    std::optional<QList<ActivityRole>> actRoleList;   // in the server's order
    SA_MODEL(ActivityDetail)
};

// One student signed up for a role.
struct ActivityRoleStdDetail : JsonModel<ActivityRoleStdDetail> {
    std::optional<qint64> signActivityId;
    std::optional<QString> activityId;
    std::optional<QString> actRoleId;
    std::optional<qint64> stdId;
    std::optional<QString> stdCd;
    std::optional<QString> stdName;
    std::optional<QString> sexName;
    std::optional<QString> classId;
    std::optional<QString> className;
    std::optional<qint64> grade;
    std::optional<QString> photoUrl;
    std::optional<QString> majorName;
    std::optional<QString> academyName;
    std::optional<QString> enrollTime;
    std::optional<QString> stdResume;
    std::optional<QString> firstBeginTime;
    std::optional<QString> firstEndTime;
    std::optional<QString> firstSignTime;
    std::optional<QString> lastBeginTime;
    std::optional<QString> lastSignTime;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;
    SA_MODEL(ActivityRoleStdDetail)
};

// The students signed up for one role.
struct RoleList : JsonModel<RoleList> {
    std::optional<QList<ActivityRoleStdDetail>> activityRoleStdList;   // in the server's order
    SA_MODEL(RoleList)
};

