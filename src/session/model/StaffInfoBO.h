#pragma once
// The staff record of a staff user (archived in "STAFF_INFO"; the status is not archived).
#include "foundation/model/JsonModel.h"

struct StaffInfoBO : JsonModel<StaffInfoBO> {
    std::optional<qint64> orgId;
    std::optional<qint64> staffId;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    std::optional<qint64> status;

    SA_MODEL_FIELDS(StaffInfoBO, SA_FIELD(orgId), SA_FIELD(staffId), SA_FIELD(staffCd), SA_FIELD(staffName),
                    SA_FIELD_NOT_ARCHIVED(status))
};
