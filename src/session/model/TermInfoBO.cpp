/*
 * Lists the term's fields, giving schoolId a separate archive key.
 */
#include "session/model/TermInfoBO.h"

SA_MODEL_DEFINE(TermInfoBO,
    SA_FIELD_ARCHIVE(schoolId, "schoolid"),
    SA_FIELD(termId),
    SA_FIELD(beginTime),
    SA_FIELD(endTime),
    SA_FIELD(termName))
