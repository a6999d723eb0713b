/*
 * Lists the fields of the organisation tree and the school's places for JsonModel. Each level
 * holds a list of the next, from SchoolBO's academyList down to MajorBO's classList. The places'
 * addressList is archived under a name of its own, "address_list_school".
 */
#include "foundation/model/SchoolTreeModels.h"

SA_MODEL_DEFINE(ClassBO,
    SA_FIELD(classId),
    SA_FIELD(className))
SA_MODEL_DEFINE(MajorBO,
    SA_FIELD(majorId),
    SA_FIELD(majorName),
    SA_FIELD(classList))
SA_MODEL_DEFINE(GradeBO,
    SA_FIELD(gradeId),
    SA_FIELD(gradeName),
    SA_FIELD(majorList))
SA_MODEL_DEFINE(AcademyBO,
    SA_FIELD(academyId),
    SA_FIELD(academyName),
    SA_FIELD(gradeList))
SA_MODEL_DEFINE(SchoolBO,
    SA_FIELD(schoolId),
    SA_FIELD(schoolName),
    SA_FIELD(academyList))
SA_MODEL_DEFINE(GetSchoolTreeResult,
    SA_FIELD(schoolTree))
SA_MODEL_DEFINE(Location,
    SA_FIELD(addressId),
    SA_FIELD(addressName),
    SA_FIELD(addressDesc),
    SA_FIELD(addressType),
    SA_FIELD(schoolId),
    SA_FIELD(longitude),
    SA_FIELD(latitude),
    SA_FIELD(addressMatchRadii))
SA_MODEL_DEFINE(GetSchoolPositionsResult,
    SA_FIELD_ARCHIVE(addressList, "address_list_school"))
