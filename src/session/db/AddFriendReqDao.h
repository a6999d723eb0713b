#pragma once
// The friend request table "add_friend_req_tb". Status: 1 pending, 2 agreed, 3 refused.
#include "session/db/TableDao.h"
#include "foundation/model/JsonModel.h"

// reqInfo is the requester's greeting; an absent status is written as NULL.
#define SA_ADD_FRIEND_REQ_FIELDS(F)                                             \
    F(qint64, reqId)                                                            \
    F(qint64, reqUserId)                                                        \
    F(qint64, recvUserId)                                                       \
    F(QString, reqInfo)                                                         \
    F(qint64, status)

struct AddFriendReqPO : JsonModel<AddFriendReqPO> {
    SA_MODEL_MEMBERS(SA_ADD_FRIEND_REQ_FIELDS)
    SA_MODEL(AddFriendReqPO)
};

class AddFriendReqDao : public ModelTableDao<AddFriendReqPO> {
public:
    static AddFriendReqDao& getInstance();

    // REPLACE of the whole row.
    bool createOrUpdateAddFriendReq(const AddFriendReqPO& req, DBDatabase& db);
    bool updateReqById(qint64 reqId, qint64 dealStatus, DBDatabase& db);
    // In a unit of work of its own.
    std::optional<AddFriendReqPO> queryByReqId(qint64 reqId);

    static AddFriendReqPO getAddFriendReqFromResultSet(DBResultSet& rs) { return rowOf(rs); }

private:
    AddFriendReqDao();
};
