/*
 * Names, for each notice and FAQ record, the members that take part in the JSON mapping; a member
 * added to a struct needs its entry here too.
 */
#include "campus/net/CampusModels.h"

SA_MODEL_DEFINE(NotificationBO,
    SA_FIELD(crtTime),
    SA_FIELD(noticeContent),
    SA_FIELD(noticeId),
    SA_FIELD(noticeTitle),
    SA_FIELD(orgName),
    SA_FIELD(staffId),
    SA_FIELD(staffCd),
    SA_FIELD(staffName))
SA_MODEL_DEFINE(NoticePage,
    SA_FIELD(pageNo),
    SA_FIELD(pageSize),
    SA_FIELD(rows))
SA_MODEL_DEFINE(GetNoticePageResult,
    SA_FIELD(getNoticePage))
SA_MODEL_DEFINE(FaqBO,
    SA_FIELD(faqId),
    SA_FIELD(faqTitle),
    SA_FIELD(faqContent))
SA_MODEL_DEFINE(GetFaqResult,
    SA_FIELD(faqList))
