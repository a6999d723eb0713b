#pragma once
// The store of friend and join requests seen in chat notices. Each operation is a unit of
// work of its own on the shared queue: never call one from inside a unit of work.
#include "session/db/AddFriendReqDao.h"
#include "session/db/JoinGroupReqDao.h"

class IMRequestService {
public:
    static IMRequestService& getInstance();
    IMRequestService(const IMRequestService&) = delete;
    IMRequestService& operator=(const IMRequestService&) = delete;

    // Each returns whether the row was written (callers may ignore it).
    bool createAddFriendReq(const AddFriendReqPO& req);
    bool createJoinGroupReq(const JoinGroupReqPO& req);
    bool updateJoinGroupReqById(qint64 reqId, qint64 status, qint64 dealUserId, const QString& dealNickname);

    std::optional<AddFriendReqPO> getAddFriendReqPOById(qint64 reqId);
    std::optional<JoinGroupReqPO> getJoinGroupReqPOById(qint64 reqId);

private:
    IMRequestService() = default;
    static bool write(const std::function<bool(DBDatabase&)>& block);
};
