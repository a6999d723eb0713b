#include "session/db/AddFriendReqDao.h"

AddFriendReqDao& AddFriendReqDao::getInstance()
{
    static AddFriendReqDao instance;
    return instance;
}

AddFriendReqDao::AddFriendReqDao()
    : TableDao(QStringLiteral("add_friend_req_tb"),
               QStringLiteral("CREATE TABLE IF NOT EXISTS add_friend_req_tb (reqId INTEGER PRIMARY KEY NOT NULL, "
                              "reqUserId INTEGER NOT NULL, recvUserId INTEGER NOT NULL, reqInfo TEXT, "
                              "status INTEGER DEFAULT 1)"),
               {})
{
}

bool AddFriendReqDao::createOrUpdateAddFriendReq(const AddFriendReqPO& r, DBDatabase& db)
{
    return db.executeUpdate(
        statement("REPLACE INTO %@ (reqId, reqUserId, recvUserId, reqInfo, status) VALUES (?,?,?,?,?)"),
        {r.reqId, r.reqUserId, r.recvUserId, r.reqInfo, r.status});
}

// The request id is bound, never written into the statement text.
bool AddFriendReqDao::updateReqById(qint64 reqId, qint64 dealStatus, DBDatabase& db)
{
    return db.executeUpdate(statement("UPDATE %@ SET status = ? WHERE reqId=? ;"), {dealStatus, reqId});
}

std::optional<AddFriendReqPO> AddFriendReqDao::queryByReqId(qint64 reqId)
{
    std::optional<AddFriendReqPO> req;
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(statement("SELECT * FROM %@ WHERE reqId = ?;"), {reqId});
        if (rs.next()) {
            req = getAddFriendReqFromResultSet(rs);
        }
    });
    return req;
}

AddFriendReqPO AddFriendReqDao::getAddFriendReqFromResultSet(DBResultSet& rs)
{
    AddFriendReqPO r;
    r.reqId = rs.longLongForColumn("reqId");
    r.reqUserId = rs.longLongForColumn("reqUserId");
    r.recvUserId = rs.longLongForColumn("recvUserId");
    r.reqInfo = rs.stringForColumn("reqInfo");
    r.status = rs.longLongForColumn("status");
    return r;
}

SA_MODEL_DEFINE(AddFriendReqPO,
    SA_FIELD(reqId),
    SA_FIELD(reqUserId),
    SA_FIELD(recvUserId),
    SA_FIELD(reqInfo),
    SA_FIELD(status))
