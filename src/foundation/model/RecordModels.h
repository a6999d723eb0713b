#pragma once
// School records read by the profile screens: a student's whole record with certificates,
// a staff member's record and a teacher's courses. Read-only, never archived.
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
    SA_MODEL_FIELDS(StdInfoDetail, SA_FIELD(stdId), SA_FIELD(stdCd), SA_FIELD(stdName), SA_FIELD(sexName),
                    SA_FIELD(birthday), SA_FIELD(idNumber), SA_FIELD(tuitionCartNo), SA_FIELD(tel), SA_FIELD(qq),
                    SA_FIELD(weChat), SA_FIELD(photoUrl), SA_FIELD(dormAddressId), SA_FIELD(dormAddress),
                    SA_FIELD(nationId), SA_FIELD(nationName), SA_FIELD(politicalStatusId),
                    SA_FIELD(politicalStatusName), SA_FIELD(academyName), SA_FIELD(grade), SA_FIELD(majorName),
                    SA_FIELD(className), SA_FIELD(staffName), SA_FIELD(domicileDistName), SA_FIELD(sourceDistName),
                    SA_FIELD(familyAddress), SA_FIELD(fatherName), SA_FIELD(fatherJob), SA_FIELD(fatherTel),
                    SA_FIELD(motherName), SA_FIELD(motherJob), SA_FIELD(motherTel))
};

struct StdCertificateDetail : JsonModel<StdCertificateDetail> {
    std::optional<qint64> stdCertificateId;
    std::optional<qint64> certificateTypeId;
    std::optional<QString> certificateTypeName;
    std::optional<qint64> certificateId;
    std::optional<QString> certificateName;
    SA_MODEL_FIELDS(StdCertificateDetail, SA_FIELD(stdCertificateId), SA_FIELD(certificateTypeId),
                    SA_FIELD(certificateTypeName), SA_FIELD(certificateId), SA_FIELD(certificateName))
};

// The object under "stdWholeInfo" of the student record reply.
struct GetStdWholeInfoResult : JsonModel<GetStdWholeInfoResult> {
    std::optional<QList<StdCertificateDetail>> stdCertificateList;
    StdInfoDetail stdInfo;   // required
    SA_MODEL_FIELDS(GetStdWholeInfoResult, SA_FIELD(stdCertificateList), SA_FIELD(stdInfo))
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
    SA_MODEL_FIELDS(GetStaffBaseInfoResult, SA_FIELD(staffId), SA_FIELD(staffCd), SA_FIELD(staffName),
                    SA_FIELD(sexId), SA_FIELD(sexName), SA_FIELD(natonId), SA_FIELD(nationName), SA_FIELD(orgId),
                    SA_FIELD(orgName), SA_FIELD(tel), SA_FIELD(qq), SA_FIELD(weChat), SA_FIELD(jobId),
                    SA_FIELD(jobName), SA_FIELD(jobTitleId), SA_FIELD(jobTitleName), SA_FIELD(summary),
                    SA_FIELD(photoUrl))
};

struct TchCourseInfoListDetail : JsonModel<TchCourseInfoListDetail> {
    std::optional<QString> resTchCourseId;
    std::optional<QString> courseId;
    std::optional<QString> courseName;
    SA_MODEL_FIELDS(TchCourseInfoListDetail, SA_FIELD(resTchCourseId), SA_FIELD(courseId), SA_FIELD(courseName))
};

// The whole reply of the teacher's course list.
struct GetTchCourseInfoListDetail : JsonModel<GetTchCourseInfoListDetail> {
    std::optional<QList<TchCourseInfoListDetail>> tchCourseInfoList;
    SA_MODEL_FIELDS(GetTchCourseInfoListDetail, SA_FIELD(tchCourseInfoList))
};
