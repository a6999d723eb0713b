#pragma once
// What the registration service exchanges about one new student: the registration record in
// its two layers (the part the student fills in, and the whole record the server keeps), the
// arrival and pick-up booking, the school's reception points and the nodes of the arrival
// route, with the result records that carry them. Nothing of it is stored on the device.
//
// Time texts are "yyyy-MM-dd HH:mm:ss" in local time. The dictionary form that the update
// calls send is toJsonObject(): one entry per field that holds a value. Records are values, so
// a copy handed to the information form is independent of the record it came from.
#include "foundation/model/JsonModel.h"

// The part of the registration record that the information form fills in.
struct StdRegInfo : JsonModel<StdRegInfo> {
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<qint64> sexId;               // enumKey of a "SEX_ID" entry
    std::optional<QString> photoUrl;           // server path of the registration photo
    std::optional<QString> birthday;           // time text, time part "00:00:00"
    std::optional<qint64> domicileDistId;      // six digits: province (/10000), city (/100)
    std::optional<qint64> politicalStatusId;   // enumKey of a "POLITICAL_STATUS" entry
    std::optional<QString> tel;
    std::optional<QString> weChat;
    std::optional<QString> qq;
    std::optional<QString> familyAddress;
    std::optional<QString> fatherName;
    std::optional<QString> fatherJob;
    std::optional<QString> fatherAddr;
    std::optional<QString> fatherTel;
    std::optional<QString> motherName;
    std::optional<QString> motherJob;
    std::optional<QString> motherAddr;
    std::optional<QString> motherTel;
    SA_MODEL(StdRegInfo)
};

// The whole registration record as the server keeps it.
struct StdRegWholeInfo : JsonModelDerived<StdRegWholeInfo, StdRegInfo> {
    std::optional<qint64> userId;
    std::optional<QString> sexName;
    std::optional<QString> idNumber;
    std::optional<QString> tuitionCartNo;
    std::optional<QString> dormAddress;        // empty: no bed chosen yet
    std::optional<qint64> nationId;            // enumKey of a "NATION_ID" entry
    std::optional<QString> nationName;
    std::optional<QString> politicalStatusName;
    std::optional<QString> academyName;
    std::optional<qint64> grade;
    std::optional<QString> majorName;
    std::optional<QString> className;
    std::optional<QString> staffName;          // the counselor
    std::optional<QString> domicileDistName;   // "province-city", or the province alone
    std::optional<qint64> sourceDistId;
    std::optional<QString> sourceDistName;
    std::optional<qint64> isReg;               // registration completed on site
    std::optional<QString> isRegName;
    std::optional<qint64> isFee;               // fees paid
    std::optional<QString> isFeeName;
    std::optional<qint64> isFillInfo;          // information form filled in
    SA_DERIVED_MODEL(StdRegWholeInfo, StdRegInfo)
};

// The arrival, registration and pick-up booking of one student. The server sets the four
// period bounds; the reservation screen edits the rest.
struct StdReserveInfo : JsonModel<StdReserveInfo> {
    std::optional<QString> regBeginTime;
    std::optional<QString> regEndTime;
    std::optional<qint64> isRecv;              // 1: to be picked up
    std::optional<QString> recvBeginTime;
    std::optional<QString> recvEndTime;
    std::optional<qint64> stdId;
    std::optional<qint64> arrAddressId;        // addressId of a RecvAddrNode
    std::optional<QString> arrAddressName;
    std::optional<QString> arrTime;
    std::optional<QString> excpRegTime;
    SA_MODEL(StdReserveInfo)
};

// A reception point of the school; every field is required.
struct RecvAddrNode : JsonModel<RecvAddrNode> {
    QString addressDesc;
    qint64 addressId = 0;
    QString addressName;
    qint64 addressType = 0;
    double latitude = 0;
    double longitude = 0;
    qint64 schoolId = 0;
    SA_MODEL(RecvAddrNode)
};

// A stop of the arrival route. The longitude is held as text: servers send it as a number or
// as a numeric string.
struct RegLineNode : JsonModel<RegLineNode> {
    std::optional<double> latitude;
    std::optional<QString> longitude;
    std::optional<qint64> noteAddrId;
    std::optional<QString> noteAddrName;
    std::optional<QString> noteDesc;
    std::optional<qint64> noteId;
    std::optional<QString> noteName;
    std::optional<qint64> noteOrder;
    SA_MODEL(RegLineNode)
};

struct GetStdRegWholeInfoResult : JsonModel<GetStdRegWholeInfoResult> {
    StdRegWholeInfo stdRegWholeInfo;           // required
    SA_MODEL(GetStdRegWholeInfoResult)
};

struct GetStdReserveInfoResult : JsonModel<GetStdReserveInfoResult> {
    std::optional<StdReserveInfo> stdReserveInfo;
    SA_MODEL(GetStdReserveInfoResult)
};

struct GetRecvAddrListResult : JsonModel<GetRecvAddrListResult> {
    std::optional<QList<RecvAddrNode>> recvAddrList;
    SA_MODEL(GetRecvAddrListResult)
};

struct GetRegLineNoteListResult : JsonModel<GetRegLineNoteListResult> {
    std::optional<QList<RegLineNode>> regLineNoteList;
    SA_MODEL(GetRegLineNoteListResult)
};
