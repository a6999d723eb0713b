#pragma once
// The join request table "join_group_req_tb". Status: 1 pending, 2 agreed, 3 refused.
#include "session/db/TableDao.h"
#include "foundation/model/JsonModel.h"

struct JoinGroupReqPO : JsonModel<JoinGroupReqPO> {
    std::optional<qint64> reqId;
    std::optional<qint64> groupId;
    std::optional<qint64> userId;        // the requesting user
    std::optional<QString> groupReqInfo; // the requester's greeting
    std::optional<qint64> status;        // written as NULL when absent
    std::optional<qint64> dealUserId;    // the owner or manager who dealt with it
    std::optional<QString> dealUserNickname;
    SA_MODEL(JoinGroupReqPO)
};

class JoinGroupReqDao : public TableDao {
public:
    static JoinGroupReqDao& getInstance();

    // REPLACE of the whole row.
    bool createOrUpdateJoinGroupReq(const JoinGroupReqPO& req, DBDatabase& db);
    bool updateReqById(qint64 reqId, qint64 dealStatus, qint64 dealUserId, const QString& dealUserNickname,
                       DBDatabase& db);
    // In a unit of work of its own.
    std::optional<JoinGroupReqPO> queryJoinGroupReq(qint64 reqId);

    static JoinGroupReqPO getJoinGroupReqFromResultSet(DBResultSet& rs);

private:
    JoinGroupReqDao();
};
