/*
 * Lists the fields of the school records for JsonModel; only schoolList is given a separate
 * archive name, "school_list", unlike its member name.
 */
#include "foundation/model/SchoolListModels.h"

SA_MODEL_DEFINE(Organization,
    SA_FIELD(orgCd),
    SA_FIELD(orgId),
    SA_FIELD(orgName),
    SA_FIELD(orgIcon))
SA_MODEL_DEFINE(GetSchoolList,
    SA_FIELD_ARCHIVE(schoolList, "school_list"))
SA_MODEL_DEFINE(SchoolDTO,
    SA_FIELD(addressId),
    SA_FIELD(orgCd),
    SA_FIELD(orgId),
    SA_FIELD(orgLevel),
    SA_FIELD(orgName),
    SA_FIELD(orgType),
    SA_FIELD(orgUp),
    SA_FIELD(schoolId),
    SA_FIELD(status))
