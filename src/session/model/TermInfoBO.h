#pragma once
// The school's current term (archived in "CURRENT_TERM_INFO"). Every field is required.
#include "foundation/model/JsonModel.h"

struct TermInfoBO : JsonModel<TermInfoBO> {
    qint64 schoolId = 0;
    qint64 termId = 0;
    QString termName;
    QString beginTime;  // as the server sends it
    QString endTime;    // as the server sends it

    // Archived in this order; the school id under the lower-case key "schoolid", which
    // archives written by earlier versions of the app carry.
    SA_MODEL(TermInfoBO)
};
