#pragma once
// The join request table "join_group_req_tb". Status: 1 pending, 2 agreed, 3 refused.
#include "session/db/TableDao.h"
#include "foundation/model/JsonModel.h"

// userId is the requesting user, groupReqInfo the greeting, dealUserId the owner or manager who
// dealt with it; an absent status is written as NULL.
#define SA_JOIN_GROUP_REQ_FIELDS(F)                                             \
    F(qint64, reqId)                                                            \
    F(qint64, groupId)                                                          \
    F(qint64, userId)                                                           \
    F(QString, groupReqInfo)                                                    \
    F(qint64, status)                                                           \
    F(qint64, dealUserId)                                                       \
    F(QString, dealUserNickname)

struct JoinGroupReqPO : JsonModel<JoinGroupReqPO> {
    SA_MODEL_MEMBERS(SA_JOIN_GROUP_REQ_FIELDS)
    SA_MODEL(JoinGroupReqPO)
};

class JoinGroupReqDao : public ModelTableDao<JoinGroupReqPO> {
public:
    static JoinGroupReqDao& getInstance();

    // REPLACE of the whole row.
    bool createOrUpdateJoinGroupReq(const JoinGroupReqPO& req, DBDatabase& db);
    bool updateReqById(qint64 reqId, qint64 dealStatus, qint64 dealUserId, const QString& dealUserNickname,
                       DBDatabase& db);
    // In a unit of work of its own.
    std::optional<JoinGroupReqPO> queryJoinGroupReq(qint64 reqId);

    static JoinGroupReqPO getJoinGroupReqFromResultSet(DBResultSet& rs) { return rowOf(rs); }

private:
    JoinGroupReqDao();
};
