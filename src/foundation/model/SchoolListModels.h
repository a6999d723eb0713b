#pragma once
// The schools offered by the login screen (the unauthenticated school list reply).
#include "foundation/model/JsonModel.h"

// One school organisation.
struct Organization : JsonModel<Organization> {
    std::optional<QString> orgCd;     // organisation code
    qint64 orgId = 0;                 // the school id of login and settings
    QString orgName;                  // name shown to the user
    std::optional<QString> orgIcon;   // URL of the emblem
    SA_MODEL(Organization)
};

// The reply data of the school list; archived for the short-lived "school_list" cache entry.
struct GetSchoolList : JsonModel<GetSchoolList> {
    std::optional<QList<Organization>> schoolList;   // in the server's order
    SA_MODEL(GetSchoolList)
};

// A fuller school organisation record; nothing reads or sends it yet.
struct SchoolDTO : JsonModel<SchoolDTO> {
    qint64 addressId = 0;
    QString orgCd;
    qint64 orgId = 0;
    QString orgLevel;
    QString orgName;
    QString orgType;
    QString orgUp;        // the parent organisation
    qint64 schoolId = 0;
    QString status;
    SA_MODEL(SchoolDTO)
};
