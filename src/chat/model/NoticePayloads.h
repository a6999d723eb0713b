#pragma once
// Bodies of the feature notices: activity changes and sign results, dormitory checks and
// their results, course sign results and state changes, leave requests and decisions, trial
// signs and school notices. Every key is optional except where a plain member says otherwise
// (trial-sign results and the two leave notices). Times are texts "yyyy-MM-dd HH:mm:ss".
// Sign state codes: 0 not signed, 1 signed, 2 late, 3 left early, 4 on leave.
#include "sign/resign/TchCourseSignReqDetailDTO.h"
#include "sign/resign/CounselorSignDorReqDetail.h"
#include "foundation/model/JsonModel.h"
#include "foundation/model/LeaveModels.h"

// The activity inside an activity notice.
struct ActivityDetialBO : JsonModel<ActivityDetialBO> {
    std::optional<QString> actManager;
    std::optional<qint64> activityId;
    std::optional<QString> actManagerTel;
    std::optional<qint64> actStatusId;
    std::optional<QString> actStatusName;
    std::optional<QString> activityCd;
    std::optional<QString> activityDesc;
    std::optional<qint64> activityLevelId;
    std::optional<QString> activityLevelName;
    std::optional<QString> activityName;
    std::optional<qint64> activityTypeId;
    std::optional<QString> activityTypeName;
    std::optional<QString> addressDetail;
    std::optional<qint64> addressId;
    std::optional<QString> addressName;
    std::optional<QString> beginTime;
    std::optional<QString> crtTime;
    std::optional<QString> crtUserName;      // shown as the notice's operator
    std::optional<QString> endTime;
    std::optional<qint64> hostId;
    std::optional<QString> hostName;
    std::optional<QString> posterUrl;
    std::optional<QString> sponsor;
    std::optional<qint64> isPoints;          // not zero when the activity gives points
    std::optional<qint64> pointsTypeId;
    std::optional<QString> pointsTypeName;
    std::optional<qint64> pointsNum;
    SA_MODEL(ActivityDetialBO)
};

// The six activity change notices.
struct ActivityModifiedInfo : JsonModel<ActivityModifiedInfo> {
    std::optional<ActivityDetialBO> activityDetail;
    std::optional<QString> msg;              // the notice's own wording
    SA_MODEL(ActivityModifiedInfo)
};

struct ActivitySignFaceActDetail : JsonModel<ActivitySignFaceActDetail> {
    std::optional<QString> actBeginTime;     // the sign window
    std::optional<QString> actEndTime;
    std::optional<qint64> actRoleId;
    std::optional<QString> actRoleName;
    std::optional<qint64> activityId;
    std::optional<QString> activityName;
    std::optional<qint64> signActivityId;
    std::optional<qint64> signStatusId;
    std::optional<QString> signStatusName;
    SA_MODEL(ActivitySignFaceActDetail)
};

// The result of the user's activity sign.
struct ActivitySignFaceActReqResult : JsonModel<ActivitySignFaceActReqResult> {
    std::optional<QString> dealMsg;          // why it failed
    std::optional<qint64> isSuccess;         // 0 failed, anything else succeeded
    std::optional<qint64> signType;          // 1 the sign at the start, anything else the end
    std::optional<ActivitySignFaceActDetail> stdSignDetail;
    SA_MODEL(ActivitySignFaceActReqResult)
};

// What the two dormitory check records share.
struct DormCheckRecord : JsonModel<DormCheckRecord> {
    std::optional<QString> beginTime;        // the check's sign window
    std::optional<QString> classRangId;
    std::optional<QString> classRangeName;
    std::optional<QString> crtTime;
    std::optional<QString> endTime;
    std::optional<QString> orgName;
    std::optional<qint64> rptSignDorId;
    std::optional<qint64> shouldSignCnt;
    std::optional<qint64> signCnt;
    std::optional<QString> signDorDate;
    std::optional<qint64> staffId;
    std::optional<QString> staffName;        // who published the check
    std::optional<qint64> unSignCnt;
    SA_MODEL(DormCheckRecord)
};

// The dormitory check of the four check notices. leaveCnt, signRate and userOrg have other
// types here than in DormitorySignFaceDorDetail, as the server sends them.
struct DormDetail : JsonModelDerived<DormDetail, DormCheckRecord> {
    std::optional<QString> leaveCnt;
    std::optional<double> signRate;
    std::optional<qint64> signStatus;
    std::optional<qint64> userOrg;
    std::optional<qint64> addressId;
    SA_DERIVED_MODEL(DormDetail, DormCheckRecord)
};

// "QV:DormAddMsg", "QV:DormUpdateMsg", "QV:DormCancelMsg", "QV:DormStatusUpdateMsg".
struct DormitorySignNotification : JsonModel<DormitorySignNotification> {
    std::optional<DormDetail> dormDetail;
    SA_MODEL(DormitorySignNotification)
};

// The dormitory check of the user's sign result.
struct DormitorySignFaceDorDetail : JsonModelDerived<DormitorySignFaceDorDetail, DormCheckRecord> {
    std::optional<qint64> leaveCnt;
    std::optional<QString> signRate;
    std::optional<QString> userOrg;
    std::optional<qint64> dorStatus;
    std::optional<QString> signDorTime;      // when the user signed
    SA_DERIVED_MODEL(DormitorySignFaceDorDetail, DormCheckRecord)
};

// The result of the user's dormitory sign.
struct DormitorySignFaceReqResult : JsonModel<DormitorySignFaceReqResult> {
    std::optional<QString> dealMsg;
    std::optional<qint64> isSuccess;         // 0 failed, anything else succeeded
    std::optional<DormitorySignFaceDorDetail> signDorDetail;
    SA_MODEL(DormitorySignFaceReqResult)
};

// A counselor handled the user's dormitory re-sign request.
struct ReqAgainSignInfNotice : JsonModel<ReqAgainSignInfNotice> {
    std::optional<CounselorSignDorReqDetail> dormDetail;
    SA_MODEL(ReqAgainSignInfNotice)
};

// A student's lesson record; inside a sign-state change it is the record before the change.
struct UpdBefore : JsonModel<UpdBefore> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<qint64> addressId;
    std::optional<QString> beginTime;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<qint64> courseCredit;
    std::optional<qint64> courseId;
    std::optional<QString> courseName;
    std::optional<qint64> courseType;
    std::optional<QString> endTime;
    std::optional<QString> firstBeginTime;
    std::optional<QString> firstEndTime;
    std::optional<QString> lastBeginTime;
    std::optional<QString> lastEndTime;
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<qint64> signStatus;
    std::optional<QString> signStatusName;   // the state before the change
    std::optional<QString> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> stdPlanId;
    std::optional<qint64> tchId;
    std::optional<QString> tchName;
    SA_MODEL(UpdBefore)
};

// The student's lesson record inside a course sign result: with the classroom and the time of
// the start-of-class sign.
struct StdSignDetail : JsonModelDerived<StdSignDetail, UpdBefore> {
    std::optional<QString> classroomName;
    std::optional<QString> firstSignTime;    // absent when there was no start-of-class sign
    SA_DERIVED_MODEL(StdSignDetail, UpdBefore)
};

// The result of the user's course sign.
struct CourseSignResult : JsonModel<CourseSignResult> {
    std::optional<QString> dealMsg;
    std::optional<bool> isSuccess;           // a JSON bool, or a number true when not zero
    std::optional<qint64> signType;          // 1 start of class, 2 end of class
    std::optional<StdSignDetail> stdSignDetail;
    SA_MODEL(CourseSignResult)
};

// A teacher changed the user's sign state of a lesson.
struct CourseSignStatusUpdate : JsonModel<CourseSignStatusUpdate> {
    std::optional<qint64> dealUserId;
    std::optional<QString> dealUserName;
    std::optional<QString> updAfterStatus;   // the new state's name
    std::optional<UpdBefore> updBefore;
    SA_MODEL(CourseSignStatusUpdate)
};

// The result of a trial sign.
struct TestSignResult : JsonModel<TestSignResult> {
    QString dealMsg;
    bool isSuccess = false;
    SA_MODEL(TestSignResult)
};

struct SchoolNotice : JsonModel<SchoolNotice> {
    std::optional<QString> title;
    std::optional<QString> content;
    std::optional<QString> url;              // the notice's page
    SA_MODEL(SchoolNotice)
};

// A student's leave request waits for the user's approval.
struct LeaveRequest : JsonModel<LeaveRequest> {
    LeaderAskLeaveCheckDetail leaveApplication;
    CurNoteInfoModel curNoteInfo;            // the step concerned
    SA_MODEL(LeaveRequest)
};

// An approval step of the user's own leave request was decided: the same two keys.
struct LeaveReqDealResult : JsonModelDerived<LeaveReqDealResult, LeaveRequest> {
    SA_DERIVED_MODEL(LeaveReqDealResult, LeaveRequest)
};
