/*
 * Builds the requests for news columns, article pages, article contents and the two course
 * summaries, and lets the shared service call post them and map the replies. Each method packs its
 * arguments into a JSON object and moves the callbacks on, so nothing is remembered between calls.
 * Ids that come from optional record fields are checked first, and a missing one ends in the
 * failure callback without a request.
 */
#include "campus/net/SchoolNewsServiceTool.h"

namespace {
// The keys are ASCII literals, so reading them as Latin-1 loses nothing.
QString newsKey(const char* key) { return QString::fromLatin1(key); }
} // namespace

SchoolNewsServiceTool& SchoolNewsServiceTool::shareManagerHttpTool()
{
    // Built on the first call and kept until the process ends; C++ makes this initialisation
    // happen once even when several threads arrive together.
    static SchoolNewsServiceTool tool;
    return tool;
}

void SchoolNewsServiceTool::getNewsColumnsWithSchoolId(qint64 schoolId, Success<SchoolNewsTitleList> success,
                                                       Failure failure) const
{
    ServiceCall::postMapped<SchoolNewsTitleList>(SchoolNewsPaths::kColumns, {{newsKey("schoolId"), schoolId}},
                                                 ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void SchoolNewsServiceTool::getNewsArticlePageWithColumnsId(std::optional<qint64> columnsId, qint64 pageNo,
                                                            qint64 pageSize, Success<SchoolNewsArticleList> success,
                                                            Failure failure) const
{
    // A column record may come without its id. The check has to stand before the request, which
    // dereferences the optional.
    if (!columnsId) {
        ServiceCall::failNow(failure, -1, SchoolNewsTexts::kNoNews);
        return;
    }
    // The page sits one level down in the reply, so the key is passed along; mapping the outer
    // object instead would miss the rows.
    ServiceCall::postMappedUnderKey<SchoolNewsArticleList>(
        SchoolNewsPaths::kArticlePage,
        {{newsKey("columnsId"), *columnsId}, {newsKey("pageNo"), pageNo}, {newsKey("pageSize"), pageSize}},
        SchoolNewsPaths::kArticlePageKey, ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}

void SchoolNewsServiceTool::getNewsArticleContentWithArticleId(std::optional<qint64> articleId,
                                                               Success<SchoolNewsArticleContent> success,
                                                               Failure failure) const
{
    // An article row may lack its id too; it gets the same code and text as a column without one.
    if (!articleId) {
        ServiceCall::failNow(failure, -1, SchoolNewsTexts::kNoNews);
        return;
    }
    ServiceCall::postMapped<SchoolNewsArticleContent>(SchoolNewsPaths::kArticleContent, {{newsKey("articleId"), *articleId}},
                                                      ServiceCall::kMapperMessage, std::move(success),
                                                      std::move(failure));
}

void SchoolNewsServiceTool::getStdCourseTermWithStdId(qint64 stdId, qint64 termId,
                                                      Success<SchoolTearmCourseSumList> success, Failure failure) const
{
    ServiceCall::postMapped<SchoolTearmCourseSumList>(SchoolNewsPaths::kCourseTerm,
                                                      {{newsKey("stdId"), stdId}, {newsKey("termId"), termId}},
                                                      ServiceCall::kMapperMessage, std::move(success),
                                                      std::move(failure));
}

void SchoolNewsServiceTool::getStdCourseWeekWithStdId(qint64 stdId, qint64 termId, qint64 weekNumId,
                                                      Success<SchoolWeekCourseSumList> success, Failure failure) const
{
    // The term request's two ids plus the week's; the reply is mapped to the week record, not to
    // the term's.
    ServiceCall::postMapped<SchoolWeekCourseSumList>(
        SchoolNewsPaths::kCourseWeek, {{newsKey("stdId"), stdId}, {newsKey("termId"), termId}, {newsKey("weekNumId"), weekNumId}},
        ServiceCall::kMapperMessage, std::move(success), std::move(failure));
}
