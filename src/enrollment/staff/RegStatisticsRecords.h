#pragma once
// What the registration service reports to enrollment staff: the counts of the whole range,
// of each academy, major and class; the rows of new students in class lists and searches; the
// booked arrivals per day, reception point and hour and the booked registration times per day
// and hour. Count and booked-time records require every scalar field: one element that lacks
// one fails the whole reply, so a half-counted list never reaches a screen. Lists keep the
// server's order; an absent list reads as empty.
#include "foundation/model/JsonModel.h"

// The nine counts that every organisation level carries (all required).
struct RegStdCounts : JsonModel<RegStdCounts> {
    qint64 dormCnt = 0;            // chose a bed
    qint64 feeCnt = 0;             // paid the fees
    qint64 fillInfoCnt = 0;        // filled in the information form
    qint64 finishRegCnt = 0;       // completed registration on site
    qint64 notDormCnt = 0;
    qint64 notFeeCnt = 0;
    qint64 notFillInfoCnt = 0;
    qint64 notFinishRegCnt = 0;
    qint64 stdCnt = 0;             // new students of the unit
    SA_MODEL(RegStdCounts)
};

// The totals of the user's whole range.
struct RegStdSchoolSum : JsonModelDerived<RegStdSchoolSum, RegStdCounts> {
    qint64 schoolId = 0;
    SA_DERIVED_MODEL(RegStdSchoolSum, RegStdCounts)
};

struct RegStdAcademySum : JsonModelDerived<RegStdAcademySum, RegStdCounts> {
    qint64 academyId = 0;
    QString academyName;
    SA_DERIVED_MODEL(RegStdAcademySum, RegStdCounts)
};

struct RegStdMajorSum : JsonModelDerived<RegStdMajorSum, RegStdCounts> {
    qint64 majorId = 0;
    QString majorName;
    SA_DERIVED_MODEL(RegStdMajorSum, RegStdCounts)
};

struct RegStdClassSum : JsonModelDerived<RegStdClassSum, RegStdCounts> {
    qint64 classId = 0;
    QString className;
    SA_DERIVED_MODEL(RegStdClassSum, RegStdCounts)
};

// One new student as a row of the staff's lists. A flag counts as yes only when it is 1.
struct RegStdInfo : JsonModel<RegStdInfo> {
    // Kept as the server sent it (number or text): an ID-card number ending in "X" must not
    // fail a whole class list, and no screen reads it.
    std::optional<QJsonValue> idNumber;
    std::optional<qint64> isDorm;
    std::optional<qint64> isFee;
    std::optional<qint64> isFillInfo;
    std::optional<qint64> isFinishReg;
    std::optional<qint64> isRecv;
    std::optional<QString> stdCd;
    std::optional<qint64> stdId;
    std::optional<QString> stdName;
    std::optional<QString> dormAddr;
    SA_MODEL(RegStdInfo)

    static bool isYes(const std::optional<qint64>& flag) { return flag && *flag == 1; }
};

// The bookings of one hour of one date.
struct HourStatistic : JsonModel<HourStatistic> {
    qint64 hour = 0;
    qint64 stdCnt = 0;
    SA_MODEL(HourStatistic)
};

// The booked arrivals at one reception point on one date.
struct ArrAddr : JsonModel<ArrAddr> {
    std::optional<QList<HourStatistic>> hourList;
    qint64 recvAddressId = 0;
    QString recvAddressName;
    SA_MODEL(ArrAddr)
};

// The booked arrivals of one date.
struct StdArrTime : JsonModel<StdArrTime> {
    QString arrDate;               // shown as the server writes it
    qint64 stdCnt = 0;
    std::optional<QList<ArrAddr>> arrAddrList;
    SA_MODEL(StdArrTime)
};

// The booked registration times of one date.
struct StdRegTime : JsonModel<StdRegTime> {
    QString excpRegDate;
    qint64 stdCnt = 0;
    std::optional<QList<HourStatistic>> hourList;
    SA_MODEL(StdRegTime)
};

// The result's spelling (lower-case "r") is the server's.
struct GetregStdSchoolSumResult : JsonModel<GetregStdSchoolSumResult> {
    RegStdSchoolSum regStdSchoolSum;   // required
    SA_MODEL(GetregStdSchoolSumResult)
};

struct GetRegStdAcademySumResult : JsonModel<GetRegStdAcademySumResult> {
    std::optional<QList<RegStdAcademySum>> regStdAcademySum;
    SA_MODEL(GetRegStdAcademySumResult)
};

struct GetRegStdMajorSumResult : JsonModel<GetRegStdMajorSumResult> {
    std::optional<QList<RegStdMajorSum>> regStdMajorSum;
    SA_MODEL(GetRegStdMajorSumResult)
};

struct GetRegStdClassSumResult : JsonModel<GetRegStdClassSumResult> {
    std::optional<QList<RegStdClassSum>> regStdClassSum;
    SA_MODEL(GetRegStdClassSumResult)
};

// Both student lists answer with this record; each reader reads the list of its own call.
struct GetRegStdListResult : JsonModel<GetRegStdListResult> {
    std::optional<QList<RegStdInfo>> regStdList;   // the class list
    std::optional<QList<RegStdInfo>> stdRegList;   // the search
    SA_MODEL(GetRegStdListResult)
};

struct GetStdArrTimeSumResult : JsonModel<GetStdArrTimeSumResult> {
    std::optional<QList<StdArrTime>> stdArrTimeSum;
    SA_MODEL(GetStdArrTimeSumResult)
};

struct GetStdExcpRegTimeSumResult : JsonModel<GetStdExcpRegTimeSumResult> {
    std::optional<QList<StdRegTime>> stdExcpRegTimeSum;
    SA_MODEL(GetStdExcpRegTimeSumResult)
};
