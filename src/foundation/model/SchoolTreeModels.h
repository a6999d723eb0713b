#pragma once
// The school's organisation tree (school, academies, grades, majors, classes) and its
// named places. Both are kept a day by the common cache, so both archive themselves.
#include "foundation/model/JsonModel.h"

struct ClassBO : JsonModel<ClassBO> {
    std::optional<qint64> classId;
    std::optional<QString> className;
    SA_MODEL_FIELDS(ClassBO, SA_FIELD(classId), SA_FIELD(className))
};

struct MajorBO : JsonModel<MajorBO> {
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<QList<ClassBO>> classList;
    SA_MODEL_FIELDS(MajorBO, SA_FIELD(majorId), SA_FIELD(majorName), SA_FIELD(classList))
};

struct GradeBO : JsonModel<GradeBO> {
    std::optional<qint64> gradeId;
    std::optional<QString> gradeName;
    std::optional<QList<MajorBO>> majorList;
    SA_MODEL_FIELDS(GradeBO, SA_FIELD(gradeId), SA_FIELD(gradeName), SA_FIELD(majorList))
};

struct AcademyBO : JsonModel<AcademyBO> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<QList<GradeBO>> gradeList;
    SA_MODEL_FIELDS(AcademyBO, SA_FIELD(academyId), SA_FIELD(academyName), SA_FIELD(gradeList))
};

struct SchoolBO : JsonModel<SchoolBO> {
    std::optional<qint64> schoolId;
    std::optional<QString> schoolName;
    std::optional<QList<AcademyBO>> academyList;
    SA_MODEL_FIELDS(SchoolBO, SA_FIELD(schoolId), SA_FIELD(schoolName), SA_FIELD(academyList))
};

struct GetSchoolTreeResult : JsonModel<GetSchoolTreeResult> {
    std::optional<SchoolBO> schoolTree;
    SA_MODEL_FIELDS(GetSchoolTreeResult, SA_FIELD(schoolTree))
};

// A named place of the school with its coordinates and match radius.
struct Location : JsonModel<Location> {
    std::optional<qint64> addressId;         // lessons, checks and activities refer to it
    std::optional<QString> addressName;
    std::optional<QString> addressDesc;
    std::optional<qint64> addressType;
    std::optional<qint64> schoolId;
    std::optional<double> longitude;         // degrees
    std::optional<double> latitude;          // degrees
    std::optional<double> addressMatchRadii; // metres
    SA_MODEL_FIELDS(Location, SA_FIELD(addressId), SA_FIELD(addressName), SA_FIELD(addressDesc),
                    SA_FIELD(addressType), SA_FIELD(schoolId), SA_FIELD(longitude), SA_FIELD(latitude),
                    SA_FIELD(addressMatchRadii))
};

struct GetSchoolPositionsResult : JsonModel<GetSchoolPositionsResult> {
    std::optional<QList<Location>> addressList;
    SA_MODEL_FIELDS(GetSchoolPositionsResult, SA_FIELD_ARCHIVE(addressList, "address_list_school"))
};
