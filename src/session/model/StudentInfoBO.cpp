/*
 * Lists the student record's fields, with status kept out of archives.
 */
#include "session/model/StudentInfoBO.h"

SA_MODEL_DEFINE(StudentInfoBO,
    SA_FIELD(stdId),
    SA_FIELD(stdCd),
    SA_FIELD(stdName),
    SA_FIELD(className),
    SA_FIELD_NOT_ARCHIVED(status))
