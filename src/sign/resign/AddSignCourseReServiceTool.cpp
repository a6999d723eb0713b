/*
 * Sends the course re-sign requests, each as one ServiceCall post whose outcome arrives through
 * the success or failure callback. The queries let ServiceCall map the reply to a model, some of
 * them under a key. Saving a request and deciding on one take the raw reply text instead and read
 * it with courseReSignJson, but they treat an unreadable text differently: saving still reports
 * success, deciding reports failure.
 */
#include "sign/resign/AddSignCourseReServiceTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {
using Tool = AddSignCourseReServiceTool;

// Makes the QString keys of the parameter lists from plain literals; Latin-1 is enough for these
// ASCII names.
QString CK(const char* key) { return QString::fromLatin1(key); }

// The reply data as one JSON value of any kind (a bare value too), or the reader's error.
QJsonValue courseReSignJson(const QString& data, QJsonParseError& pe)
{
    // Wrapped in a list, so that a bare value parses as well as an object or a list.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + data.toUtf8() + "]", &pe);
    // The size test catches text that is valid only because of the added brackets: "1,2" becomes
    // "[1,2]" and parses, but holds two values. Empty text becomes "[]" and holds none.
    if (pe.error != QJsonParseError::NoError || doc.array().size() != 1) {
        // The parser saw no error in these cases, so one is set here; callers can then rely on
        // pe.error alone to tell a failed read.
        if (pe.error == QJsonParseError::NoError) pe.error = QJsonParseError::IllegalValue;
        return QJsonValue(QJsonValue::Undefined);
    }
    // For the data "1" the document is [1], and this takes the 1 back out.
    return doc.array().first();
}

// Shared by the teacher's list and history calls, so that both page and order their rows with the
// same keys.
QJsonObject coursePageParams(qint64 staffId, qint64 termId, qint64 pageNo, qint64 pageSize, qint64 orderType)
{
    return {{CK("staffId"), staffId},
            {CK("termId"), termId},
            {CK("pageNo"), pageNo},
            {CK("pageSize"), pageSize},
            {CK("orderType"), orderType}};
}
} // namespace

void AddSignCourseReServiceTool::studentGetCourseSignReqListStdId(qint64 stdId, Success<StdCourseReSignList> success,
                                                                  Failure failure)
{
    ServiceCall::postMapped<StdCourseReSignList>(CourseReSignPaths::kList, {{CK("stdId"), stdId}},
                                                 ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void AddSignCourseReServiceTool::studentSaveCourseSignReqStdPlanId(qint64 stdPlanId, const QString& reqReason,
                                                                   JsonSuccess success, Failure failure)
{
    // Whatever the data holds, the request was taken: hand on what reads, else nothing.
    auto read = [success = std::move(success)](const QString& data) {
        // Filled by the reader but not looked at: an unreadable text yields the same Undefined
        // value as an empty one, and success runs with it either way. A caller cannot tell the two
        // apart.
        QJsonParseError pe;
        const QJsonValue json = data.trimmed().isEmpty() ? QJsonValue(QJsonValue::Undefined) : courseReSignJson(data, pe);
        if (success) success(json);
    };
    // A null reason is swapped for a non-null string, so the reqReason parameter is sent in every
    // case.
    const QString reason = reqReason.isNull() ? QString(CK("")) : reqReason;
    ServiceCall::post(CourseReSignPaths::kSave, {{CK("stdPlanId"), stdPlanId}, {CK("reqReason"), reason}}, true,
                      std::move(read), std::move(failure));
}

void AddSignCourseReServiceTool::studentGetCourseSignReqStdHisListStdId(qint64 stdId, qint64 termId,
                                                                        Success<StdCourseSignReHisList> success,
                                                                        Failure failure)
{
    ServiceCall::postMapped<StdCourseSignReHisList>(CourseReSignPaths::kStdHistory,
                                                    {{CK("stdId"), stdId}, {CK("termId"), termId}},
                                                    ServiceCall::kMapperMessage, std::move(success),
                                                    std::move(failure));
}

void AddSignCourseReServiceTool::teacheGetCourseSignReqTchListStaffId(qint64 staffId, qint64 termId, qint64 pageNo,
                                                                      qint64 pageSize, qint64 orderType,
                                                                      Success<TchCourseSignReList> success,
                                                                      Failure failure)
{
    // Unlike the student's list, this reply is mapped with a key, kPageKey, which the teacher's
    // history call below uses as well.
    ServiceCall::postMappedUnderKey<TchCourseSignReList>(
        CourseReSignPaths::kTchList, coursePageParams(staffId, termId, pageNo, pageSize, orderType),
        CourseReSignPaths::kPageKey, ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void AddSignCourseReServiceTool::teacherHisGetCourseSignReqTchHisListStaffId(qint64 staffId, qint64 termId,
                                                                             qint64 pageNo, qint64 pageSize,
                                                                             qint64 orderType,
                                                                             Success<TchCourseSignReHisList> success,
                                                                             Failure failure)
{
    ServiceCall::postMappedUnderKey<TchCourseSignReHisList>(
        CourseReSignPaths::kTchHistory, coursePageParams(staffId, termId, pageNo, pageSize, orderType),
        CourseReSignPaths::kPageKey, ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void AddSignCourseReServiceTool::teacherGetCourseSignReqDetailReqId(qint64 reqId,
                                                                    Success<TchCourseSignReqDetailDTO> success,
                                                                    Failure failure)
{
    // A single record rather than a page, hence its own key, kDetailKey.
    ServiceCall::postMappedUnderKey<TchCourseSignReqDetailDTO>(CourseReSignPaths::kDetail, {{CK("reqId"), reqId}},
                                                               CourseReSignPaths::kDetailKey,
                                                               ServiceCall::kMapperMessage, std::move(success),
                                                               std::move(failure));
}

void AddSignCourseReServiceTool::teacherDealCourseSignReqReqId(qint64 reqId, qint64 dealUserId, qint64 dealStatus,
                                                               JsonSuccess success, Failure failure)
{
    // The failure callback is copied, not moved, because it is needed twice: here for a reply that
    // does not parse, and below as the failure of the post itself. Moving it here could leave the
    // post with an empty one. The success callback is used in this lambda only, so it can be
    // moved.
    auto read = [success = std::move(success), failure](const QString& data) {
        if (data.trimmed().isEmpty()) {
            // Code 200 without data: the decision was taken.
            if (success) success(QJsonValue(QJsonValue::Undefined));
            // Has to leave before the reader, which would report empty text as an illegal value
            // and turn a taken decision into a failure.
            return;
        }
        QJsonParseError pe;
        const QJsonValue json = courseReSignJson(data, pe);
        if (pe.error != QJsonParseError::NoError) {
            // The code passed on here is Qt's parse error number and the text is Qt's own, not
            // something the server sent. The data "1,2" ends here too, through the error the
            // reader sets itself.
            if (failure) failure(qint64(pe.error), pe.errorString());
            return;
        }
        if (success) success(json);
    };
    // Either callback can follow a reply, but not both from the lambda: each of its paths ends
    // after one call.
    ServiceCall::post(CourseReSignPaths::kDeal,
                      {{CK("reqId"), reqId}, {CK("dealUserId"), dealUserId}, {CK("dealStatus"), dealStatus}}, true,
                      std::move(read), failure);
}
