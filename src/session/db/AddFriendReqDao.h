#pragma once
// The friend request table "add_friend_req_tb". Status: 1 pending, 2 agreed, 3 refused.
#include "session/db/TableDao.h"
#include "foundation/model/JsonModel.h"

struct AddFriendReqPO : JsonModel<AddFriendReqPO> {
    std::optional<qint64> reqId;
    std::optional<qint64> reqUserId;
    std::optional<qint64> recvUserId;
    std::optional<QString> reqInfo;  // the requester's greeting
    std::optional<qint64> status;    // written as NULL when absent
    SA_MODEL(AddFriendReqPO)
};

class AddFriendReqDao : public TableDao {
public:
    static AddFriendReqDao& getInstance();

    // REPLACE of the whole row.
    bool createOrUpdateAddFriendReq(const AddFriendReqPO& req, DBDatabase& db);
    bool updateReqById(qint64 reqId, qint64 dealStatus, DBDatabase& db);
    // In a unit of work of its own.
    std::optional<AddFriendReqPO> queryByReqId(qint64 reqId);

    static AddFriendReqPO getAddFriendReqFromResultSet(DBResultSet& rs);

private:
    AddFriendReqDao();
};
