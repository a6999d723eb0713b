/*
 * Names, for each school news record, the members that take part in the JSON mapping; a new member
 * of a struct needs its entry here too.
 */
#include "campus/net/SchoolNewsModels.h"

SA_MODEL_DEFINE(SchoolNewsTitleDetail,
    SA_FIELD(columnsId),
    SA_FIELD(columnsName))
SA_MODEL_DEFINE(SchoolNewsTitleList,
    SA_FIELD(newsColumnsList))
SA_MODEL_DEFINE(SchoolNewsArticleListDetail,
    SA_FIELD(articleId),
    SA_FIELD(articleTitle),
    SA_FIELD(columnsId),
    SA_FIELD(crtTime))
SA_MODEL_DEFINE(SchoolNewsArticleList,
    SA_FIELD(pageNo),
    SA_FIELD(pageSize),
    SA_FIELD(rows),
    SA_FIELD(total))
SA_MODEL_DEFINE(SchoolNewsArticleContent,
    SA_FIELD(articleContent))
