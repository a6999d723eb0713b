#pragma once
// The general reads of the sign-in client: a school's system parameter and current term.
#include "foundation/model/JsonModel.h"

// A school's system parameter read by its code, such as "SIGN_DORM_IS_FACE" or
// "SIGN_ACTIVITY_IS_FACE" (value "1": a wrong answer may be followed by a face photo).
struct SignRadiusDTO : JsonModel<SignRadiusDTO> {
    std::optional<qint64> paraId;
    std::optional<QString> paraCd;
    std::optional<QString> paraName;
    std::optional<QString> paraValue;
    std::optional<QString> paraDesc;
    SA_MODEL(SignRadiusDTO)
};

// A school's current term; every field is required, so a reply that lacks one fails.
struct CurTerm : JsonModel<CurTerm> {
    qint64 schoolId;
    qint64 termId;
    QString termName;
    QString beginTime;
    QString endTime;
    SA_MODEL(CurTerm)
};
