#pragma once
// The client of the school news service (columns, a page of a column's articles, an article's
// content) and of the two timetable summaries, which no screen asks for. One process-wide
// object without state; every call ends in exactly one of its callbacks on the GUI thread
// (401/403 end the session in the request core and call neither).
//
// Unlike the other service clients, a reply that does not map fails with the mapper's own
// error code and description, which the screens show as they are. A page reply without
// "newsArticlePage" is such a failure, not an empty page.
#include "campus/net/SchoolNewsModels.h"
#include "campus/timetable/TimetableModels.h"
#include "foundation/net/ServiceCall.h"

#include <optional>

namespace SchoolNewsPaths {
inline const QString kColumns = kServicePathPrefix + QStringLiteral("schoolNewsService/getNewsColumns");
inline const QString kArticlePage = kServicePathPrefix + QStringLiteral("schoolNewsService/getNewsArticlePage");
inline const QString kArticleContent = kServicePathPrefix + QStringLiteral("schoolNewsService/getNewsArticleContent");
inline const QString kCourseTerm = kServicePathPrefix + QStringLiteral("stdCourseSignService/getStdCourseTerm");
inline const QString kCourseWeek = kServicePathPrefix + QStringLiteral("stdCourseSignService/getStdCourseWeek");
inline const QString kArticlePageKey = QStringLiteral("newsArticlePage");
} // namespace SchoolNewsPaths

namespace SchoolNewsTexts {
// A column or article without its id: nothing is sent.
inline const QString kNoNews = QStringLiteral("新闻不存在");
} // namespace SchoolNewsTexts

class SchoolNewsServiceTool {
public:
    template <class T> using Success = ServiceCall::Success<T>;
    using Failure = ServiceCall::Failure;

    static SchoolNewsServiceTool& shareManagerHttpTool();
    SchoolNewsServiceTool(const SchoolNewsServiceTool&) = delete;
    SchoolNewsServiceTool& operator=(const SchoolNewsServiceTool&) = delete;

    // {"schoolId"}.
    void getNewsColumnsWithSchoolId(qint64 schoolId, Success<SchoolNewsTitleList> success, Failure failure) const;
    // {"columnsId", "pageNo", "pageSize"}; the page is the object under "newsArticlePage". Without
    // a column id nothing is sent and failure gets (-1, "新闻不存在").
    void getNewsArticlePageWithColumnsId(std::optional<qint64> columnsId, qint64 pageNo, qint64 pageSize,
                                         Success<SchoolNewsArticleList> success, Failure failure) const;
    // {"articleId"}; without an article id as above.
    void getNewsArticleContentWithArticleId(std::optional<qint64> articleId,
                                            Success<SchoolNewsArticleContent> success, Failure failure) const;
    // {"stdId", "termId"}.
    void getStdCourseTermWithStdId(qint64 stdId, qint64 termId, Success<SchoolTearmCourseSumList> success,
                                   Failure failure) const;
    // {"stdId", "termId", "weekNumId"}.
    void getStdCourseWeekWithStdId(qint64 stdId, qint64 termId, qint64 weekNumId,
                                   Success<SchoolWeekCourseSumList> success, Failure failure) const;

private:
    SchoolNewsServiceTool() = default;
};
