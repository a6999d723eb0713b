/*
 * Keeps friend requests one row per reqId, the primary key. Both writes run on the caller's
 * DBDatabase and so can join its transaction, while the lookup needs its own unit of work, which
 * DBQueue refuses inside another.
 */
#include "session/db/AddFriendReqDao.h"

AddFriendReqDao& AddFriendReqDao::getInstance()
{
    static AddFriendReqDao instance;
    return instance;
}

AddFriendReqDao::AddFriendReqDao()
    : ModelTableDao(QStringLiteral("add_friend_req_tb"),
                    MergeKey{QStringLiteral("reqId")},
                    {{QStringLiteral("reqId"), QStringLiteral("INTEGER PRIMARY KEY NOT NULL")},
                     {QStringLiteral("reqUserId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("recvUserId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("status"), QStringLiteral("INTEGER DEFAULT 1")}},
                    {})
{
}

bool AddFriendReqDao::createOrUpdateAddFriendReq(const AddFriendReqPO& r, DBDatabase& db)
{
    // An absent status goes in as an explicit NULL, so the column's DEFAULT 1 does not apply.
    return replaceRow(r, db);
}

// The request id is bound, never written into the statement text.
bool AddFriendReqDao::updateReqById(qint64 reqId, qint64 dealStatus, DBDatabase& db)
{
    // True means the statement ran to its end, even when no row has this reqId.
    return db.executeUpdate(statement("UPDATE %@ SET status = ? WHERE reqId=? ;"), {dealStatus, reqId});
}

std::optional<AddFriendReqPO> AddFriendReqDao::queryByReqId(qint64 reqId)
{
    return firstRow(statement("SELECT * FROM %@ WHERE reqId = ?;"), {reqId});
}

SA_MODEL_DEFINE_LIST(AddFriendReqPO, SA_ADD_FRIEND_REQ_FIELDS)
