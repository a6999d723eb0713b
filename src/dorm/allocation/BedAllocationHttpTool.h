#pragma once
// The client of the bed-allocation service ("GrabDormitoryService") and of the registration
// service's bed permission check: the buildings, rooms and berths open to a new student, the
// choice and release of a berth, and the leaders' berth counts. The dormitory-allocation screens
// reach the server only through it. No instances, no state, no cache, no retries. Every call
// ends in exactly one of its callbacks on the GUI thread (401/403 end the session in the request
// core and call neither). Confirming calls (permission check, grab, cancel) call success with
// nothing on code 200 whatever the data holds; a refusal reaches failure with the server's code
// and text. A reply that cannot be mapped fails with the mapper's code and the call's own text.
//
// Which id travels as "userId" is each screen's rule; callers pass ids they hold.
#include "dorm/allocation/BedAllocationRecords.h"
#include "foundation/net/ServiceCall.h"

namespace BedAllocationPaths {
inline const QString kDormService = kServicePathPrefix + QStringLiteral("GrabDormitoryService/");
// The permission check is a method of the registration service.
inline const QString kIsAllowDormBed = kServicePathPrefix + QStringLiteral("regStdService/isAllowDormBed");
inline const QString kGetDormitoryList = kDormService + QStringLiteral("getDormitoryList");
inline const QString kGetDormitoryRoomList = kDormService + QStringLiteral("getDormitoryRoomList");
inline const QString kGetDormitoryRoomInfo = kDormService + QStringLiteral("getDormitoryRoomInfo");
inline const QString kGetMyDormitoryRoom = kDormService + QStringLiteral("getMyDormitoryRoom");
inline const QString kGrabDormitoryBed = kDormService + QStringLiteral("grabDormitoryBed");
inline const QString kCancelDormitoryBed = kDormService + QStringLiteral("cancelDormitoryBed");
inline const QString kGetDormitoryStatistics = kDormService + QStringLiteral("getDormitoryStatistics");
inline const QString kGetDormitoryRoomStatistics = kDormService + QStringLiteral("getDormitoryRoomStatistics");
} // namespace BedAllocationPaths

namespace BedAllocationTexts {
inline const QString kDormitoryFormat = QStringLiteral("获取寝室失败，服务端返回数据格式错误");
inline const QString kRoomFormat = QStringLiteral("获取寝室房间失败，服务端返回数据格式错误");
inline const QString kRoomInfoFormat = QStringLiteral("获取寝室信息失败，服务端返回数据格式错误");
inline const QString kMyRoomFormat = QStringLiteral("获取我的寝室信息失败，服务端返回数据格式错误");
inline const QString kStatisticFormat = QStringLiteral("获取统计信息失败，服务端返回数据格式错误");
} // namespace BedAllocationTexts

class BedAllocationHttpTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    BedAllocationHttpTool() = delete;

    // Whether the new student may choose a berth now (student id = stdId of the session's
    // student record).
    static void isAllowDormBed(qint64 stdId, Done success, Failure failure);

    static void getDormitoryList(qint64 userId, Success<GetDormitoryListResult> success, Failure failure);
    // `floor` is a value of the building's floorList, sent back as it came.
    static void getDormitoryRoomList(qint64 userId, qint64 addressId, const DormFloorValue& floor,
                                     Success<GetDormitoryRoomListResult> success, Failure failure);
    static void getDormitoryRoomInfo(qint64 userId, qint64 assignId, Success<GetDormitoryRoomInfoResult> success,
                                     Failure failure);
    static void getMyDormitoryRoom(qint64 userId, Success<GetMyDormitoryRoomResult> success, Failure failure);
    static void grabDormitoryBed(qint64 userId, qint64 assignId, qint64 bedId, Done success, Failure failure);
    static void cancelDormitoryBed(qint64 userId, Done success, Failure failure);
    static void getDormitoryStatistics(qint64 userId, Success<GetDormitoryStatisticsResult> success, Failure failure);
    static void getDormitoryRoomStatistics(qint64 userId, qint64 addressId, const DormFloorValue& floor,
                                           Success<GetDormitoryRoomStatisticsResult> success, Failure failure);
};
