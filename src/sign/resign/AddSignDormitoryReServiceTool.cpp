/*
 * Puts together the parameters of each dormitory re-sign call and passes them to ServiceCall with
 * the path and callbacks. Calls that read lists, pages or a request's detail leave the mapping to
 * ServiceCall, on the whole data or under one member. The student's request and the counselor's
 * decision parse the reply here through dormReSignJson: the request ignores a parse error, the
 * decision reports it. Nothing is kept between calls, so they need no order.
 */
#include "sign/resign/AddSignDormitoryReServiceTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
QString DK(const char* key) { return QString::fromLatin1(key); }

// The reply data as one JSON value of any kind (a bare value too), or the reader's error.
QJsonValue dormReSignJson(const QString& data, QJsonParseError& pe)
{
    // Blank data would be wrapped to "[]", which parses without an error yet holds no value. It
    // counts as IllegalValue instead, so a caller that checks pe sees that nothing came.
    if (data.trimmed().isEmpty()) {
        pe.error = QJsonParseError::IllegalValue;
        return QJsonValue(QJsonValue::Undefined);
    }
    // Wrapped in a list, so that a bare value parses as well as an object or a list.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + data.toUtf8() + "]", &pe);
    // The size check catches what the wrapping lets through: "1,2" becomes "[1,2]", valid JSON but
    // not one value. The reader reports no error there, so one is set by hand; without it the
    // decision would pass undefined on as a success.
    if (pe.error != QJsonParseError::NoError || doc.array().size() != 1) {
        if (pe.error == QJsonParseError::NoError) pe.error = QJsonParseError::IllegalValue;
        return QJsonValue(QJsonValue::Undefined);
    }
    return doc.array().first();
}

// The filter stays an object of its own beside the page numbers: user 7, page 1 of 10 gives
// {"pageNo":1,"pageSize":10,"queryPara":{"userId":7}}.
QJsonObject dormPageParams(const QJsonObject& queryPara, qint64 pageNo, qint64 pageSize)
{
    return {{DK("pageNo"), pageNo}, {DK("pageSize"), pageSize}, {DK("queryPara"), queryPara}};
}
} // namespace

// The result is meant as queryPara of either page call; user 7 with earliestFirst gives
// {"timeSortType":1,"userId":7}.
QJsonObject AddSignDormitoryReServiceTool::queryParaUserId(qint64 userId, bool earliestFirst)
{
    QJsonObject para{{DK("userId"), userId}};
    if (earliestFirst) para.insert(DK("timeSortType"), 1);
    return para;
}

void AddSignDormitoryReServiceTool::studentSignDormitoryListUserId(qint64 userId, Success<StdDorSignReList> success,
                                                                   Failure failure)
{
    ServiceCall::postMapped<StdDorSignReList>(DormReSignPaths::kStdList, {{DK("userId"), userId}},
                                              ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void AddSignDormitoryReServiceTool::studentReqSignDormitorySignDorId(qint64 signDorId, const QString& reqReason,
                                                                     qint64 userId, JsonSuccess success,
                                                                     Failure failure)
{
    // The closure takes success over, so it can still be called when the reply comes. An empty
    // reply and an unreadable one look the same to the receiver: both arrive as undefined.
    auto read = [success = std::move(success)](const QString& data) {
        QJsonParseError pe;
        const QJsonValue json = dormReSignJson(data, pe);
        if (success) success(json);   // unchecked: no JSON gives no value
    };
    // Only a null reason is replaced; blanks are neither trimmed nor refused here.
    const QString reason = reqReason.isNull() ? QString(DK("")) : reqReason;
    ServiceCall::post(DormReSignPaths::kStdRequest,
                      {{DK("reqReason"), reason}, {DK("signDorId"), signDorId}, {DK("userId"), userId}}, true,
                      std::move(read), std::move(failure));
}

void AddSignDormitoryReServiceTool::studentSignDormitoryHisListUserId(qint64 userId,
                                                                      Success<StdDorHisSignReListDTO> success,
                                                                      Failure failure)
{
    ServiceCall::postMapped<StdDorHisSignReListDTO>(DormReSignPaths::kStdHistory, {{DK("userId"), userId}},
                                                    ServiceCall::kMapperMessage, std::move(success),
                                                    std::move(failure));
}

void AddSignDormitoryReServiceTool::dormitorySignDormitoryListQueryPara(const QJsonObject& queryPara, qint64 pageNo,
                                                                        qint64 pageSize,
                                                                        Success<CounselorSignDorReqList> success,
                                                                        Failure failure)
{
    ServiceCall::postMappedUnderKey<CounselorSignDorReqList>(
        DormReSignPaths::kPending, dormPageParams(queryPara, pageNo, pageSize), DormReSignPaths::kPendingKey,
        ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void AddSignDormitoryReServiceTool::getSignDormitoryHisListQueryPara(const QJsonObject& queryPara, qint64 pageNo,
                                                                     qint64 pageSize,
                                                                     Success<CounselorHisSignDorReqDTO> success,
                                                                     Failure failure)
{
    // The parameters have the same shape as for the pending page, but the page sits under another
    // member, so path and key must change together.
    ServiceCall::postMappedUnderKey<CounselorHisSignDorReqDTO>(
        DormReSignPaths::kHandled, dormPageParams(queryPara, pageNo, pageSize), DormReSignPaths::kHandledKey,
        ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void AddSignDormitoryReServiceTool::getSignDormitoryInfoUserId(qint64 userId, qint64 reqId,
                                                               Success<CounselorSignDorReqDetail> success,
                                                               Failure failure)
{
    ServiceCall::postMappedUnderKey<CounselorSignDorReqDetail>(
        DormReSignPaths::kInfo, {{DK("reqId"), reqId}, {DK("userId"), userId}}, DormReSignPaths::kInfoKey,
        ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void AddSignDormitoryReServiceTool::updateStdSignDormitoryUserId(qint64 userId, qint64 reqId, qint64 erqStatus,
                                                                 qint64 signDorId, JsonSuccess success,
                                                                 Failure failure)
{
    // failure is copied, not moved, because it is needed twice: here for a parse error and in post
    // below for errors of the request itself.
    auto read = [success = std::move(success), failure](const QString& data) {
        QJsonParseError pe;
        const QJsonValue json = dormReSignJson(data, pe);
        // Code and description both come from pe.error, so they agree even where dormReSignJson
        // set the error by hand.
        if (pe.error != QJsonParseError::NoError) {
            if (failure) failure(qint64(pe.error), pe.errorString());
            return;
        }
        if (success) success(json);
    };
    ServiceCall::post(DormReSignPaths::kDecide,
                      {{DK("erqStatus"), erqStatus},
                       {DK("reqId"), reqId},
                       {DK("signDorId"), signDorId},
                       {DK("userId"), userId}},
                      true, std::move(read), failure);
}
