#pragma once
// The demo school's news (校园新闻) and home banners, both read from one calendar of the school
// year, so that what the banners show is what the news tells, and both follow the clock.
//
// Every event of the calendar happens once a year on its day: a fixed date (元旦 notice on
// 12-10), or a day of a term (the opening ceremony on the autumn term's first Saturday), at its
// own hour. An event is an article of one column with its own title and text; its date is the
// event's last day not after the clock, and no older than a year, so an article is never dated
// after the clock and the titles name the years of their own dates ("关于2027年元旦放假安排的通知"
// in December 2026). A column lists its newest articles, as many as it holds.
//
// Some events have a banner, shown on the home page from the article's moment for its days
// (the welcome of the new students in the first weeks of the autumn term only, the New Year's
// holiday and the exams in December, ...); a banner opens its article's page. The home page
// always has three banners at least: when fewer are current, the latest earlier ones (those not
// bound to their days) fill in.
//
//   SchoolNews::column(1, clock.now())          // 学校要闻, newest first
//   SchoolNews::banners(clock.now())            // what the home page shows now
//   SchoolNews::installNews(server);            // the news routes (the campus world does it)
//   SchoolNews::installBanners(server);         // the banner route and the article pages (the
//                                               // common routes do it)
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DevServer;

namespace SchoolNews {

// Where a yearly moment of the calendar lies: a date of the year (`a` the month, `b` the day), or
// `a` days from the first day of the autumn (first) or the spring (second) term; at its hour.
enum class From { Date, Autumn, Spring };
struct Moment {
    From from;
    int a;
    int b;
    int hour;
    int minute;
};
// The moment's last date not after `now` and within a year; invalid when none.
QDateTime lastDate(const Moment& m, const QDateTime& now);
// A text of the calendar as of its date: "{year}" its year, "{next}" the year after, "{grade}"
// the year of the school year's autumn (the new students' grade), "{term}" the term holding it.
QString dated(QString text, const QDate& day);
// The first day of the term before the one holding `today`: the calendar's lists (news and
// notices) show what happened since then, the current term and the one before it.
QDate shownSince(const QDate& today);

struct Article {
    qint64 id = 0;           // columnsId * 1000 + the event's place in its column, from 1
    qint64 columnsId = 0;
    QString title;
    QStringList paragraphs;
    QDateTime published;
    QString banner;          // the banner picture's name under static/banner/; empty: none
};

struct Column {
    qint64 columnsId = 0;
    QString name;
    int shown = 0;           // how many of its newest articles the column lists
};
const QList<Column>& columns();

// The newest articles of a column as of `now`, newest first.
QList<Article> column(qint64 columnsId, const QDateTime& now);
// An article of the calendar as of `now` (its last date not after the clock); none for an id
// the calendar lacks.
std::optional<Article> article(qint64 articleId, const QDateTime& now);
// The article's page (title, date, picture, text), its addresses on `base`. The news detail's
// copy also carries a link of this server and a script that would visibly change the page if it
// ran (the news screen runs none), beside a hidden line the script would show; the page a banner
// opens, in a screen that runs scripts, has neither.
QString articleHtml(const Article& a, const QString& base, bool scriptProbe = true);
// The page of an article on this server, which a banner opens ("static/news/article-1001.html").
QString articlePagePath(qint64 articleId);

// The home page's banners as of `now`, the current ones first.
QList<Article> banners(const QDateTime& now);

// The news routes (getNewsColumns, getNewsArticlePage, getNewsArticleContent).
void installNews(DevServer& server);
// The banner route (sysBannerService/getSysBannerList) and the article pages the banners open.
void installBanners(DevServer& server);

} // namespace SchoolNews
