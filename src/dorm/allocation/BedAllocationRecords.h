#pragma once
// The bed-allocation service's records: the buildings open to a student's choice, the rooms of
// a floor, the taken berths of a room, the student's own berth, and the leaders' berth counts
// per building and per room. An address is a building, a dormitory one room, a bed one berth;
// assignId is the room's allocation key. Every field of an item record is required: one item
// that lacks a field fails the whole reply. The one field of each result is optional, and an
// absent list reads as empty; an absent own berth means the student holds none.
#include "foundation/model/JsonModel.h"

// A floor value is kept as the server sent it (number or text) and goes back unchanged.
using DormFloorValue = QJsonValue;

struct Dormitory : JsonModel<Dormitory> {
    qint64 addressId = 0;
    QString addressName;
    qint64 roomNum = 0;                  // rooms the student may choose from
    QList<DormFloorValue> floorList;     // in the order the floor picker lists them
    SA_MODEL(Dormitory)
};

// Room types: 1 eight bunk berths, 2 six bunk berths with wash room and toilet, 3 six single
// beds; any other type has no plan.
struct DormitoryRoom : JsonModel<DormitoryRoom> {
    qint64 dormitoryId = 0;
    qint64 assignId = 0;
    qint64 assignNum = 0;                // berths still free
    qint64 dormitoryNum = 0;             // berths in the room
    qint64 grabNum = 0;                  // berths taken
    qint64 room = 0;
    qint64 type = 0;
    SA_MODEL(DormitoryRoom)
};

// A taken berth; bedId counts from 1 in the order of the room type's plan.
struct DormitoryBedInfo : JsonModel<DormitoryBedInfo> {
    qint64 bedId = 0;
    qint64 stdId = 0;
    QString stdName;
    SA_MODEL(DormitoryBedInfo)
};

struct MyDormitoryRoom : JsonModel<MyDormitoryRoom> {
    qint64 dormitoryId = 0;
    QString addressName;
    qint64 assignId = 0;
    qint64 bedId = 0;
    qint64 dormitoryNum = 0;
    qint64 room = 0;
    qint64 stdId = 0;
    QString stdName;
    qint64 type = 0;
    SA_MODEL(MyDormitoryRoom)
};

struct DormitoryStatistic : JsonModel<DormitoryStatistic> {
    qint64 addressId = 0;
    QString addressName;
    qint64 assignNum = 0;                // berths not yet chosen
    qint64 dormitoryNum = 0;
    QList<DormFloorValue> floorList;
    qint64 grabNum = 0;
    SA_MODEL(DormitoryStatistic)
};

struct RoomStatistic : JsonModel<RoomStatistic> {
    qint64 assignId = 0;
    qint64 assignNum = 0;
    qint64 dormitoryNum = 0;
    qint64 grabNum = 0;
    qint64 room = 0;
    qint64 type = 0;
    SA_MODEL(RoomStatistic)
};

struct GetDormitoryListResult : JsonModel<GetDormitoryListResult> {
    std::optional<QList<Dormitory>> dormitoryList;
    SA_MODEL(GetDormitoryListResult)
};

struct GetDormitoryRoomListResult : JsonModel<GetDormitoryRoomListResult> {
    std::optional<QList<DormitoryRoom>> dormitoryRoomList;
    SA_MODEL(GetDormitoryRoomListResult)
};

struct GetDormitoryRoomInfoResult : JsonModel<GetDormitoryRoomInfoResult> {
    std::optional<QList<DormitoryBedInfo>> dormitoryRoomInfo;
    SA_MODEL(GetDormitoryRoomInfoResult)
};

struct GetMyDormitoryRoomResult : JsonModel<GetMyDormitoryRoomResult> {
    std::optional<MyDormitoryRoom> myDormitoryRoom;   // absent: no berth
    SA_MODEL(GetMyDormitoryRoomResult)
};

struct GetDormitoryStatisticsResult : JsonModel<GetDormitoryStatisticsResult> {
    std::optional<QList<DormitoryStatistic>> dormitoryStatistics;
    SA_MODEL(GetDormitoryStatisticsResult)
};

struct GetDormitoryRoomStatisticsResult : JsonModel<GetDormitoryRoomStatisticsResult> {
    std::optional<QList<RoomStatistic>> roomStatistics;
    SA_MODEL(GetDormitoryRoomStatisticsResult)
};
