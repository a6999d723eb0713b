#pragma once
// The records of the school news service: a school's news columns, one page of a column's
// articles and one article's HTML. Every field is optional.
#include "foundation/model/JsonModel.h"

// One news column.
struct SchoolNewsTitleDetail : JsonModel<SchoolNewsTitleDetail> {
    std::optional<qint64> columnsId;     // sent back as "columnsId" for the column's pages
    std::optional<QString> columnsName;  // the tab's title
    SA_MODEL(SchoolNewsTitleDetail)
};

// The school's columns, in the server's order.
struct SchoolNewsTitleList : JsonModel<SchoolNewsTitleList> {
    std::optional<QList<SchoolNewsTitleDetail>> newsColumnsList;
    SA_MODEL(SchoolNewsTitleList)
};

// One article of a page.
struct SchoolNewsArticleListDetail : JsonModel<SchoolNewsArticleListDetail> {
    std::optional<qint64> articleId;
    std::optional<QString> articleTitle;
    std::optional<qint64> columnsId;
    std::optional<QString> crtTime;      // "yyyy-MM-dd HH:mm:ss"
    SA_MODEL(SchoolNewsArticleListDetail)
};

// One page of a column's articles, counted from 1.
struct SchoolNewsArticleList : JsonModel<SchoolNewsArticleList> {
    std::optional<qint64> pageNo;
    std::optional<qint64> pageSize;
    std::optional<QList<SchoolNewsArticleListDetail>> rows;
    std::optional<qint64> total;
    SA_MODEL(SchoolNewsArticleList)
};

// One article's body.
struct SchoolNewsArticleContent : JsonModel<SchoolNewsArticleContent> {
    std::optional<QString> articleContent;  // HTML, shown as it is (without scripts)
    SA_MODEL(SchoolNewsArticleContent)
};
