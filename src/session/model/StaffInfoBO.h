#pragma once
// The staff record of a staff user (archived in "STAFF_INFO"; the status is not archived).
#include "foundation/model/JsonModel.h"

struct StaffInfoBO : JsonModel<StaffInfoBO> {
    std::optional<qint64> orgId;
    std::optional<qint64> staffId;
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    std::optional<qint64> status;

    SA_MODEL(StaffInfoBO)
};
