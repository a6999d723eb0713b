#pragma once
// The student record of a student user (archived in "STUDENT_INFO"; the status is not archived).
#include "foundation/model/JsonModel.h"

struct StudentInfoBO : JsonModel<StudentInfoBO> {
    std::optional<qint64> stdId;  // sent by the student-side requests
    std::optional<QString> stdCd;
    std::optional<QString> stdName;
    std::optional<QString> className;
    std::optional<qint64> status;

    SA_MODEL(StudentInfoBO)
};
