/*
 * Passes friend and join requests to their two table objects. Writes share one helper that runs
 * them on the queue and carries the result out; reads go straight to the table objects, which
 * queue themselves.
 */
#include "session/db/IMRequestService.h"

IMRequestService& IMRequestService::getInstance()
{
    static IMRequestService instance;
    return instance;
}

bool IMRequestService::write(const std::function<bool(DBDatabase&)>& block)
{
    // Stays false when the queue does not run the block.
    bool ok = false;
    DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) { ok = block(db); });
    return ok;
}

bool IMRequestService::createAddFriendReq(const AddFriendReqPO& req)
{
    // Fetched before write(), because the first getInstance() makes the table in a unit of work
    // that must not nest in this one.
    AddFriendReqDao& dao = AddFriendReqDao::getInstance();
    return write([&](DBDatabase& db) { return dao.createOrUpdateAddFriendReq(req, db); });
}

bool IMRequestService::createJoinGroupReq(const JoinGroupReqPO& req)
{
    JoinGroupReqDao& dao = JoinGroupReqDao::getInstance();
    return write([&](DBDatabase& db) { return dao.createOrUpdateJoinGroupReq(req, db); });
}

bool IMRequestService::updateJoinGroupReqById(qint64 reqId, qint64 status, qint64 dealUserId, const QString& dealNickname)
{
    JoinGroupReqDao& dao = JoinGroupReqDao::getInstance();
    return write([&](DBDatabase& db) { return dao.updateReqById(reqId, status, dealUserId, dealNickname, db); });
}

std::optional<AddFriendReqPO> IMRequestService::getAddFriendReqPOById(qint64 reqId)
{
    return AddFriendReqDao::getInstance().queryByReqId(reqId);
}

std::optional<JoinGroupReqPO> IMRequestService::getJoinGroupReqPOById(qint64 reqId)
{
    return JoinGroupReqDao::getInstance().queryJoinGroupReq(reqId);
}
