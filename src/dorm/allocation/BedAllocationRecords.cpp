/*
 * Lists for each bed-allocation record the members that take part in its JSON mapping.
 */
#include "dorm/allocation/BedAllocationRecords.h"

// Each list matches the members declared in the header, so a field added to or removed from a
// struct has to be changed here too. The item records come first, then the results, each of which
// holds a single optional field wrapping one item or a list of them.
SA_MODEL_DEFINE(Dormitory, SA_FIELD(addressId), SA_FIELD(addressName), SA_FIELD(roomNum), SA_FIELD(floorList))
SA_MODEL_DEFINE(DormitoryRoom, SA_FIELD(dormitoryId), SA_FIELD(assignId), SA_FIELD(assignNum), SA_FIELD(dormitoryNum),
                SA_FIELD(grabNum), SA_FIELD(room), SA_FIELD(type))
SA_MODEL_DEFINE(DormitoryBedInfo, SA_FIELD(bedId), SA_FIELD(stdId), SA_FIELD(stdName))
SA_MODEL_DEFINE(MyDormitoryRoom, SA_FIELD(dormitoryId), SA_FIELD(addressName), SA_FIELD(assignId), SA_FIELD(bedId),
                SA_FIELD(dormitoryNum), SA_FIELD(room), SA_FIELD(stdId), SA_FIELD(stdName), SA_FIELD(type))
SA_MODEL_DEFINE(DormitoryStatistic, SA_FIELD(addressId), SA_FIELD(addressName), SA_FIELD(assignNum),
                SA_FIELD(dormitoryNum), SA_FIELD(floorList), SA_FIELD(grabNum))
SA_MODEL_DEFINE(RoomStatistic, SA_FIELD(assignId), SA_FIELD(assignNum), SA_FIELD(dormitoryNum), SA_FIELD(grabNum),
                SA_FIELD(room), SA_FIELD(type))

SA_MODEL_DEFINE(GetDormitoryListResult, SA_FIELD(dormitoryList))
SA_MODEL_DEFINE(GetDormitoryRoomListResult, SA_FIELD(dormitoryRoomList))
SA_MODEL_DEFINE(GetDormitoryRoomInfoResult, SA_FIELD(dormitoryRoomInfo))
SA_MODEL_DEFINE(GetMyDormitoryRoomResult, SA_FIELD(myDormitoryRoom))
SA_MODEL_DEFINE(GetDormitoryStatisticsResult, SA_FIELD(dormitoryStatistics))
SA_MODEL_DEFINE(GetDormitoryRoomStatisticsResult, SA_FIELD(roomStatistics))
