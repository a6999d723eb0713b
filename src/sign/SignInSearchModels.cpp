/*
 * Ties the members of each model struct to the JSON model macros, one entry per member.
 */
#include "sign/SignInSearchModels.h"

SA_MODEL_DEFINE(SignRadiusDTO,
    SA_FIELD(paraId),
    SA_FIELD(paraCd),
    SA_FIELD(paraName),
    SA_FIELD(paraValue),
    SA_FIELD(paraDesc))
SA_MODEL_DEFINE(CurTerm,
    SA_FIELD(schoolId),
    SA_FIELD(termId),
    SA_FIELD(termName),
    SA_FIELD(beginTime),
    SA_FIELD(endTime))
