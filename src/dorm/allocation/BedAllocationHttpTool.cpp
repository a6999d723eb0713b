/*
 * Turns each bed-allocation operation into one POST through ServiceCall, which takes over both
 * callbacks. Calls that only need confirmation go through postDone; calls that fetch data go
 * through postMapped, which names the result record to build and the text to report when the reply
 * does not fit it. The two helpers build the request bodies that several calls share, so a key
 * changed in one of them changes for each call that uses it.
 */
#include "dorm/allocation/BedAllocationHttpTool.h"

namespace {
namespace BP = BedAllocationPaths;
namespace BT = BedAllocationTexts;

// The whole body for the calls that depend on nothing but the user: the building list, the own
// berth, the release and the building counts.
QJsonObject byUserId(qint64 userId) { return {{QStringLiteral("userId"), userId}}; }

// Names one floor of one building, for both the room list and the room counts. The floor goes in
// as the QJsonValue it already is, so a number 3 stays a number and a text "3" stays a text.
QJsonObject roomsOfFloor(qint64 userId, qint64 addressId, const DormFloorValue& floor)
{
    return {{QStringLiteral("userId"), userId}, {QStringLiteral("addressId"), addressId}, {QStringLiteral("floor"), floor}};
}
} // namespace

void BedAllocationHttpTool::isAllowDormBed(qint64 stdId, Done success, Failure failure)
{
    // This body carries stdId, not userId as in the other calls, so the two ids must not be
    // swapped here. No format text is passed because the reply is not mapped to a record.
    ServiceCall::postDone(BP::kIsAllowDormBed, {{QStringLiteral("stdId"), stdId}}, std::move(success), std::move(failure));
}

void BedAllocationHttpTool::getDormitoryList(qint64 userId, Success<GetDormitoryListResult> success, Failure failure)
{
    ServiceCall::postMapped<GetDormitoryListResult>(BP::kGetDormitoryList, byUserId(userId), BT::kDormitoryFormat,
                                                    std::move(success), std::move(failure));
}

void BedAllocationHttpTool::getDormitoryRoomList(qint64 userId, qint64 addressId, const DormFloorValue& floor,
                                                 Success<GetDormitoryRoomListResult> success, Failure failure)
{
    ServiceCall::postMapped<GetDormitoryRoomListResult>(BP::kGetDormitoryRoomList, roomsOfFloor(userId, addressId, floor),
                                                        BT::kRoomFormat, std::move(success), std::move(failure));
}

void BedAllocationHttpTool::getDormitoryRoomInfo(qint64 userId, qint64 assignId,
                                                 Success<GetDormitoryRoomInfoResult> success, Failure failure)
{
    // The room is named by its allocation key assignId, not by dormitoryId.
    ServiceCall::postMapped<GetDormitoryRoomInfoResult>(
        BP::kGetDormitoryRoomInfo, {{QStringLiteral("userId"), userId}, {QStringLiteral("assignId"), assignId}},
        BT::kRoomInfoFormat, std::move(success), std::move(failure));
}

void BedAllocationHttpTool::getMyDormitoryRoom(qint64 userId, Success<GetMyDormitoryRoomResult> success, Failure failure)
{
    // A student without a berth arrives in success with an empty myDormitoryRoom, so callers must
    // test that field before reading it.
    ServiceCall::postMapped<GetMyDormitoryRoomResult>(BP::kGetMyDormitoryRoom, byUserId(userId), BT::kMyRoomFormat,
                                                      std::move(success), std::move(failure));
}

void BedAllocationHttpTool::grabDormitoryBed(qint64 userId, qint64 assignId, qint64 bedId, Done success, Failure failure)
{
    // The berth is named by the room's allocation key together with bedId, which counts from 1
    // within the room.
    ServiceCall::postDone(
        BP::kGrabDormitoryBed,
        {{QStringLiteral("userId"), userId}, {QStringLiteral("assignId"), assignId}, {QStringLiteral("bedId"), bedId}},
        std::move(success), std::move(failure));
}

void BedAllocationHttpTool::cancelDormitoryBed(qint64 userId, Done success, Failure failure)
{
    // The body names no berth, so which one is released is settled by the server from the user
    // alone.
    ServiceCall::postDone(BP::kCancelDormitoryBed, byUserId(userId), std::move(success), std::move(failure));
}

void BedAllocationHttpTool::getDormitoryStatistics(qint64 userId, Success<GetDormitoryStatisticsResult> success,
                                                   Failure failure)
{
    // Shares its format text with the room counts below, so the message alone does not tell which
    // of the two replies failed to map.
    ServiceCall::postMapped<GetDormitoryStatisticsResult>(BP::kGetDormitoryStatistics, byUserId(userId),
                                                          BT::kStatisticFormat, std::move(success), std::move(failure));
}

void BedAllocationHttpTool::getDormitoryRoomStatistics(qint64 userId, qint64 addressId, const DormFloorValue& floor,
                                                       Success<GetDormitoryRoomStatisticsResult> success,
                                                       Failure failure)
{
    ServiceCall::postMapped<GetDormitoryRoomStatisticsResult>(BP::kGetDormitoryRoomStatistics,
                                                              roomsOfFloor(userId, addressId, floor), BT::kStatisticFormat,
                                                              std::move(success), std::move(failure));
}
