#pragma once
// School records: a student's whole record with certificates, a staff member's record and a
// teacher's courses, read by the profile, sign-in, leave, activity and course screens.
// Read-only, never archived. In foundation: its common calls (CommonHttpTool) answer with them.
#include "foundation/model/JsonModel.h"

struct StdInfoDetail : JsonModel<StdInfoDetail> {
    std::optional<qint64> stdId;
    std::optional<QString> stdCd;            // student number
    std::optional<QString> stdName;
    std::optional<QString> sexName;
    std::optional<QString> birthday;         // date-time text; the first 10 characters are the date
    std::optional<QString> idNumber;
    std::optional<QString> tuitionCartNo;
    std::optional<QString> tel;
    std::optional<QString> qq;
    std::optional<QString> weChat;
    std::optional<QString> photoUrl;
    std::optional<qint64> dormAddressId;
    std::optional<QString> dormAddress;
    std::optional<qint64> nationId;
    std::optional<QString> nationName;
    std::optional<qint64> politicalStatusId;
    std::optional<QString> politicalStatusName;
    std::optional<QString> academyName;
    std::optional<qint64> grade;
    std::optional<QString> majorName;
    std::optional<QString> className;
    std::optional<QString> staffName;        // the counselor
    std::optional<QString> domicileDistName;
    std::optional<QString> sourceDistName;
    std::optional<QString> familyAddress;
    std::optional<QString> fatherName;
    std::optional<QString> fatherJob;
    std::optional<QString> fatherTel;
    std::optional<QString> motherName;
    std::optional<QString> motherJob;
    std::optional<QString> motherTel;
    SA_MODEL(StdInfoDetail)
};

struct StdCertificateDetail : JsonModel<StdCertificateDetail> {
    std::optional<qint64> stdCertificateId;
    std::optional<qint64> certificateTypeId;
    std::optional<QString> certificateTypeName;
    std::optional<qint64> certificateId;
    std::optional<QString> certificateName;
    SA_MODEL(StdCertificateDetail)
};

// The object under "stdWholeInfo" of the student record reply.
struct GetStdWholeInfoResult : JsonModel<GetStdWholeInfoResult> {
    std::optional<QList<StdCertificateDetail>> stdCertificateList;
    StdInfoDetail stdInfo;   // required
    SA_MODEL(GetStdWholeInfoResult)
};

// The object under "staffInfo" of the staff record reply. Every field is text; numbers the
// server sends are held as their decimal text.
struct GetStaffBaseInfoResult : JsonModel<GetStaffBaseInfoResult> {
    std::optional<QString> staffId;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    std::optional<QString> sexId;
    std::optional<QString> sexName;
    std::optional<QString> natonId;   // the server's spelling
    std::optional<QString> nationName;
    std::optional<QString> orgId;
    std::optional<QString> orgName;
    std::optional<QString> tel;
    std::optional<QString> qq;
    std::optional<QString> weChat;
    std::optional<QString> jobId;
    std::optional<QString> jobName;
    std::optional<QString> jobTitleId;
    std::optional<QString> jobTitleName;
    std::optional<QString> summary;
    std::optional<QString> photoUrl;
    SA_MODEL(GetStaffBaseInfoResult)
};

struct TchCourseInfoListDetail : JsonModel<TchCourseInfoListDetail> {
    std::optional<QString> resTchCourseId;
    std::optional<QString> courseId;
    std::optional<QString> courseName;
    SA_MODEL(TchCourseInfoListDetail)
};

// The whole reply of the teacher's course list.
struct GetTchCourseInfoListDetail : JsonModel<GetTchCourseInfoListDetail> {
    std::optional<QList<TchCourseInfoListDetail>> tchCourseInfoList;
    SA_MODEL(GetTchCourseInfoListDetail)
};
