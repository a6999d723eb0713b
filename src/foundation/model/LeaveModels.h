#pragma once
// The records of leave requests as the leave service and the two leave notices carry them:
// three variants of a request, the notes of its approval flow, the current approval step of a
// notice, the list, page and detail wrappers and the picture upload's reply. Every field is
// optional; numbers and texts sent as each other are converted. Times are texts
// "yyyy-MM-dd HH:mm:ss". Request state codes (leaveStatusId): 1 pending, 2 approved,
// 3 refused; step codes (dealStatusId): 1 waiting, 2 agreed, 3 refused.
// In foundation: leave and chat (its leave notices) both carry them; neither session nor sign owns leave.
#include "foundation/model/JsonModel.h"

// What the three forms of a request share.
struct LeaveApplicationRecord : JsonModel<LeaveApplicationRecord> {
    std::optional<QString> beginTime;
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<QString> crtTime;
    std::optional<QString> endTime;
    std::optional<QString> leaveCd;          // the request's number as people see it
    std::optional<QString> leaveContent;     // the student's reason
    std::optional<qint64> leaveId;
    std::optional<double> leaveDays;         // half days count, so not an integer
    std::optional<qint64> leaveStatusId;
    std::optional<QString> leaveStatusName;
    std::optional<qint64> leaveTypeId;
    std::optional<QString> leaveTypeName;
    std::optional<QString> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    SA_MODEL(LeaveApplicationRecord)
};

// A row of the student's own list, with the state of its current approval step.
struct StudentAskLeaveCheckDetail : JsonModelDerived<StudentAskLeaveCheckDetail, LeaveApplicationRecord> {
    std::optional<qint64> dealStatusId;
    std::optional<QString> dealStatusName;
    SA_DERIVED_MODEL(StudentAskLeaveCheckDetail, LeaveApplicationRecord)
};

// The request of the detail reply, with its pictures.
struct StudentAskLeaveApplicationDetail : JsonModelDerived<StudentAskLeaveApplicationDetail, LeaveApplicationRecord> {
    std::optional<QString> leaveImages;      // picture paths joined with ","
    SA_DERIVED_MODEL(StudentAskLeaveApplicationDetail, LeaveApplicationRecord)
};

// A row of the approvers' pages, and the request a leave notice carries.
struct LeaderAskLeaveCheckDetail : JsonModelDerived<LeaderAskLeaveCheckDetail, LeaveApplicationRecord> {
    std::optional<qint64> dealStatusId;
    std::optional<QString> dealStatusName;
    std::optional<qint64> curNoteId;         // the step waiting now; a decision answers it
    SA_DERIVED_MODEL(LeaderAskLeaveCheckDetail, LeaveApplicationRecord)
};

// One step of a request's approval flow, as the detail reply lists it.
struct StudentAskFlowNoteDetail : JsonModel<StudentAskFlowNoteDetail> {
    std::optional<qint64> leaveId;
    std::optional<qint64> leaveNoteId;
    std::optional<QString> roleId;
    std::optional<QString> dealRoleName;
    std::optional<qint64> dealStatusId;
    std::optional<QString> leaveNoteStatusName;  // the outcome's name, shown after "已"
    std::optional<QString> dealUserName;
    std::optional<QString> dealDesc;             // the approver's remark
    std::optional<qint64> noteType;
    std::optional<QString> dealTime;
    SA_MODEL(StudentAskFlowNoteDetail)
};

// The approval step a leave notice is about. The server fills roleId, dealUserName and
// dealTime with numbers or texts as it pleases (the approver's name arrives in a number
// field), and no screen reads them: they keep whatever JSON value came, so a notice never
// loses its payload over them.
struct CurNoteInfoModel : JsonModel<CurNoteInfoModel> {
    std::optional<QString> dealRoleName;
    std::optional<qint64> leaveId;
    std::optional<qint64> leaveNoteId;
    std::optional<QString> leaveNoteStatusName;
    std::optional<qint64> dealUserId;        // who has to decide, or decided, the step
    std::optional<QJsonValue> dealUserName;
    std::optional<qint64> noteType;
    std::optional<QJsonValue> roleId;
    std::optional<qint64> dealStatusId;
    std::optional<QJsonValue> dealTime;
    SA_MODEL(CurNoteInfoModel)
};

// The whole decrypted reply of the student's list.
struct StudentAskLeaveCheckListDTO : JsonModel<StudentAskLeaveCheckListDTO> {
    std::optional<QList<StudentAskLeaveCheckDetail>> stdLeaveApplicationList;
    SA_MODEL(StudentAskLeaveCheckListDTO)
};

// The object under "stdLeaveApplicationDetail" of the detail reply.
struct StudentAskLeabeCheckList : JsonModel<StudentAskLeabeCheckList> {
    std::optional<StudentAskLeaveApplicationDetail> leaveApplication;
    std::optional<QList<StudentAskFlowNoteDetail>> leaveFlowNoteList;
    SA_MODEL(StudentAskLeabeCheckList)
};

// One page of the approvers' lists.
struct LeaderAskLeaveCheckList : JsonModel<LeaderAskLeaveCheckList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<qint64> total;
    std::optional<QList<LeaderAskLeaveCheckDetail>> rows;
    SA_MODEL(LeaderAskLeaveCheckList)
};

// The reply of the leave picture upload.
struct StdTransPictureDTO : JsonModel<StdTransPictureDTO> {
    std::optional<QString> path;
    SA_MODEL(StdTransPictureDTO)
};
