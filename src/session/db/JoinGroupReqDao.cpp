/*
 * Stores join requests, one row per reqId, and later records how each was dealt with. Writes use
 * the caller's handle, while the query opens its own unit of work.
 */
#include "session/db/JoinGroupReqDao.h"

JoinGroupReqDao& JoinGroupReqDao::getInstance()
{
    static JoinGroupReqDao instance;
    return instance;
}

// The default status of 1 applies only to an insert that omits the column; the whole-row write
// names every column.
JoinGroupReqDao::JoinGroupReqDao()
    : ModelTableDao(QStringLiteral("join_group_req_tb"),
                    MergeKey{QStringLiteral("reqId")},
                    {{QStringLiteral("reqId"), QStringLiteral("INTEGER PRIMARY KEY NOT NULL")},
                     {QStringLiteral("groupId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("userId"), QStringLiteral("INTEGER NOT NULL")},
                     {QStringLiteral("status"), QStringLiteral("INTEGER DEFAULT 1")}},
                    {})
{
}

bool JoinGroupReqDao::createOrUpdateJoinGroupReq(const JoinGroupReqPO& r, DBDatabase& db)
{
    // A repeated reqId replaces the stored row, including its dealUserId and dealUserNickname.
    return replaceRow(r, db);
}

bool JoinGroupReqDao::updateReqById(qint64 reqId, qint64 dealStatus, qint64 dealUserId, const QString& dealUserNickname,
                                    DBDatabase& db)
{
    // Touches only the outcome, so the greeting and ids survive.
    return db.executeUpdate(statement("UPDATE %@ SET status = ?,dealUserId = ?,dealUserNickname = ? WHERE reqId=? ;"),
                            {dealStatus, dealUserId, dealUserNickname, reqId});
}

std::optional<JoinGroupReqPO> JoinGroupReqDao::queryJoinGroupReq(qint64 reqId)
{
    return firstRow(statement("SELECT * FROM %@ WHERE reqId = ?;"), {reqId});
}

SA_MODEL_DEFINE_LIST(JoinGroupReqPO, SA_JOIN_GROUP_REQ_FIELDS)
