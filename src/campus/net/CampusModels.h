#pragma once
// The records of the campus notice and FAQ services. A notice has only optional fields (a notice
// without any of them is still a row); a notice page needs its "pageNo" and "pageSize" and has
// no "total"; every question of the FAQ needs all three of its fields, and one question without
// them fails the whole reply.
#include "foundation/model/JsonModel.h"

// One school notice.
struct NotificationBO : JsonModel<NotificationBO> {
    std::optional<QString> crtTime;        // as the server formats it, shown unchanged
    std::optional<QString> noticeContent;  // "\n" written as the two characters is a line break
    std::optional<qint64> noticeId;
    std::optional<QString> noticeTitle;
    std::optional<QString> orgName;        // the publisher's organisation unit
    std::optional<qint64> staffId;         // the publisher's staff record
    std::optional<QString> staffCd;
    std::optional<QString> staffName;
    SA_MODEL(NotificationBO)
};

// One page of notices, counted from 1.
struct NoticePage : JsonModel<NoticePage> {
    qint64 pageNo = 0;
    qint64 pageSize = 0;
    std::optional<QList<NotificationBO>> rows;
    SA_MODEL(NoticePage)
};

// The data of both notice page replies.
struct GetNoticePageResult : JsonModel<GetNoticePageResult> {
    NoticePage getNoticePage;
    SA_MODEL(GetNoticePageResult)
};

// One question and its answer.
struct FaqBO : JsonModel<FaqBO> {
    qint64 faqId = 0;
    QString faqTitle;
    QString faqContent;
    SA_MODEL(FaqBO)
};

// The data of the FAQ reply; no list when there are no questions.
struct GetFaqResult : JsonModel<GetFaqResult> {
    std::optional<QList<FaqBO>> faqList;
    SA_MODEL(GetFaqResult)
};
