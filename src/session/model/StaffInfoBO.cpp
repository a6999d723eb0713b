/*
 * Lists the staff record's fields, with status kept out of archives.
 */
#include "session/model/StaffInfoBO.h"

SA_MODEL_DEFINE(StaffInfoBO,
    SA_FIELD(orgId),
    SA_FIELD(staffId),
    SA_FIELD(staffCd),
    SA_FIELD(staffName),
    SA_FIELD_NOT_ARCHIVED(status))
