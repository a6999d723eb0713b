#include "session/db/JoinGroupReqDao.h"

JoinGroupReqDao& JoinGroupReqDao::getInstance()
{
    static JoinGroupReqDao instance;
    return instance;
}

JoinGroupReqDao::JoinGroupReqDao()
    : TableDao(QStringLiteral("join_group_req_tb"),
               QStringLiteral("CREATE TABLE IF NOT EXISTS join_group_req_tb (reqId INTEGER PRIMARY KEY NOT NULL, "
                              "groupId INTEGER NOT NULL, userId INTEGER NOT NULL, groupReqInfo TEXT, "
                              "status INTEGER DEFAULT 1, dealUserId INTEGER, dealUserNickname TEXT)"),
               {})
{
}

bool JoinGroupReqDao::createOrUpdateJoinGroupReq(const JoinGroupReqPO& r, DBDatabase& db)
{
    return db.executeUpdate(statement("REPLACE INTO %@ (reqId, groupId, userId, groupReqInfo, status, dealUserId, "
                                      "dealUserNickname) VALUES (?,?,?,?,?,?,?)"),
                            {r.reqId, r.groupId, r.userId, r.groupReqInfo, r.status, r.dealUserId, r.dealUserNickname});
}

bool JoinGroupReqDao::updateReqById(qint64 reqId, qint64 dealStatus, qint64 dealUserId, const QString& dealUserNickname,
                                    DBDatabase& db)
{
    return db.executeUpdate(statement("UPDATE %@ SET status = ?,dealUserId = ?,dealUserNickname = ? WHERE reqId=? ;"),
                            {dealStatus, dealUserId, dealUserNickname, reqId});
}

std::optional<JoinGroupReqPO> JoinGroupReqDao::queryJoinGroupReq(qint64 reqId)
{
    std::optional<JoinGroupReqPO> req;
    read([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(statement("SELECT * FROM %@ WHERE reqId = ?;"), {reqId});
        if (rs.next()) {
            req = getJoinGroupReqFromResultSet(rs);
        }
    });
    return req;
}

JoinGroupReqPO JoinGroupReqDao::getJoinGroupReqFromResultSet(DBResultSet& rs)
{
    JoinGroupReqPO r;
    r.reqId = rs.longLongForColumn("reqId");
    r.groupId = rs.longLongForColumn("groupId");
    r.userId = rs.longLongForColumn("userId");
    r.groupReqInfo = rs.stringForColumn("groupReqInfo");
    r.status = rs.longLongForColumn("status");
    r.dealUserId = rs.longLongForColumn("dealUserId");
    r.dealUserNickname = rs.stringForColumn("dealUserNickname");
    return r;
}

SA_MODEL_DEFINE(JoinGroupReqPO,
    SA_FIELD(reqId),
    SA_FIELD(groupId),
    SA_FIELD(userId),
    SA_FIELD(groupReqInfo),
    SA_FIELD(status),
    SA_FIELD(dealUserId),
    SA_FIELD(dealUserNickname))
