#pragma once
// The school's organisation tree (school, academies, grades, majors, classes) and its
// named places. Both are kept a day by the common cache, so both archive themselves.
#include "foundation/model/JsonModel.h"

struct ClassBO : JsonModel<ClassBO> {
    std::optional<qint64> classId;
    std::optional<QString> className;
    SA_MODEL(ClassBO)
};

struct MajorBO : JsonModel<MajorBO> {
    std::optional<qint64> majorId;
    std::optional<QString> majorName;
    std::optional<QList<ClassBO>> classList;
    SA_MODEL(MajorBO)
};

struct GradeBO : JsonModel<GradeBO> {
    std::optional<qint64> gradeId;
    std::optional<QString> gradeName;
    std::optional<QList<MajorBO>> majorList;
    SA_MODEL(GradeBO)
};

struct AcademyBO : JsonModel<AcademyBO> {
    std::optional<qint64> academyId;
    std::optional<QString> academyName;
    std::optional<QList<GradeBO>> gradeList;
    SA_MODEL(AcademyBO)
};

struct SchoolBO : JsonModel<SchoolBO> {
    std::optional<qint64> schoolId;
    std::optional<QString> schoolName;
    std::optional<QList<AcademyBO>> academyList;
    SA_MODEL(SchoolBO)
};

struct GetSchoolTreeResult : JsonModel<GetSchoolTreeResult> {
    std::optional<SchoolBO> schoolTree;
    SA_MODEL(GetSchoolTreeResult)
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
    SA_MODEL(Location)
};

struct GetSchoolPositionsResult : JsonModel<GetSchoolPositionsResult> {
    std::optional<QList<Location>> addressList;
    SA_MODEL(GetSchoolPositionsResult)
};
