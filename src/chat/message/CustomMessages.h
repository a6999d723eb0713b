#pragma once
// The system's own chat message types: the notices through which the server tells users of
// activity, dormitory, course, leave and trial-sign events, school notices and app updates,
// beside the friend, group, profile and e-mail notices of the session layer
// (session/service/FriendGroupMessages.h), and the one table of all of them. The client only
// receives them.
//
// Each type is a content class of the messaging kit, told apart by its exact class. It has
// an object name, a storage flag (3: stored and counted as unread; 0: only handed to the
// receive path), one payload field and a digest, as the session layer's types have.
#include "chat/model/NoticePayloads.h"
#include "platform/im/IMMessage.h"
#include "session/service/FriendGroupMessages.h"

// An app update is announced; the type has no payload and ignores its body.
class UpdateAppMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("QV:UpdateAppMsg", IMMessagePersistentNone)
public:
    QByteArray encode() const override { return {}; }
    void decodeWithData(const QByteArray&) override {}
};

// ---- feature notices ----
SA_STORED_MESSAGE(ActivityCommonMessage, "QV:ActivityCommonMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityAddMessage, "QV:ActivityAddMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityAddStdMessage, "QV:ActivityAddStdMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityCancelMessage, "QV:ActivityCancelMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityKickStdMessage, "QV:ActivityKickStdMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(ActivityUpdateMessage, "QV:ActivityUpdateMsg", ActivityModifiedInfo, activityModifidInfo)
SA_STORED_MESSAGE(DormAddMessage, "QV:DormAddMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(DormUpdateMessage, "QV:DormUpdateMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(DormCancelMessage, "QV:DormCancelMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(DormStatusUpdateMessage, "QV:DormStatusUpdateMsg", DormitorySignNotification, dormSignNtf)
SA_STORED_MESSAGE(CourseSignResultMessage, "QV:CourseSignResultMsg", CourseSignResult, courseSignResult)
SA_STORED_MESSAGE(LeaveRequestMessage, "QV:LeaveRequestMsg", LeaveRequest, leaveReq)
SA_STORED_MESSAGE(LeaveReqDealResultMessage, "QV:LeaveReqDealResultMsg", LeaveReqDealResult, LeaveReqResult)
SA_STORED_MESSAGE(TestSignResultMessage, "QV:TestSignResult", TestSignResult, testSignResult)
SA_STORED_MESSAGE(CourseSignStatusUpdateMessage, "QV:ModifyCourseSignStatusMsg", CourseSignStatusUpdate, statusUpdate)
SA_STORED_MESSAGE(SchoolNoticeMessage, "QV:SchoolNoticeMsg", SchoolNotice, schoolNotice)
SA_STORED_MESSAGE(CounselorDorReqSignMessage, "QV:DormSignReqMsg", ReqAgainSignInfNotice, dormSignNtf)
SA_STORED_MESSAGE(TeacherCourseReqSignMessage, "QV:CourseSignReqMsg", TchCourseSignReqDetailDTO, result_t)
SA_STORED_MESSAGE(DormSignFaceResultMessage, "QV:DormSignResultMsg", DormitorySignFaceReqResult, dormSignNtf)
SA_STORED_MESSAGE(ActivitySignFaceResultMessage, "QV:ActivitySignResultMsg", ActivitySignFaceActReqResult,
                  activityModifidInfo)

// The payload of the six activity change notices (common, add, add student, cancel, kick
// student, update), whatever their class; null for another class or an absent payload.
const ActivityModifiedInfo* activityChangeOf(const IMMessage& message);

// The 38 types in the order they are registered with the kit. The app derives its lists of
// notice class names and of silent object names from this one table.
struct CustomMessageType {
    QString className;
    QString objectName;
    int persistentFlag = 0;
    std::function<IMMessageContentPtr()> make;
    // A received message of this type does not raise the app's icon badge (updates that only
    // refresh local data).
    bool silent = false;
};
const QList<CustomMessageType>& customMessageTypeTable();

// Registers the 38 types with the kit's registry, in table order. Call once at start-up,
// before the first connection.
void registerCustomMessageTypes();
