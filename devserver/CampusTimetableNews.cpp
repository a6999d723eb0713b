// The development server's term timetable and school news, generated in code (see CampusRoutes.h).
#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DemoSchool.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace CampusRoutes {

namespace {
const QString kCoursePrefix = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/");
const QString kNewsPrefix = QStringLiteral("velmora-webapp/app/service/schoolNewsService/");
const QString kLessonTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
constexpr qint64 kMaxNewsPageSize = 100;

std::optional<qint64> timetableNumberParam(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble() || v.toDouble() != double(v.toInteger())) return std::nullopt;
    return v.toInteger();
}

// Weeks of the term without lessons (a holiday week, the sports meet): weeks 9 and 14, save
// the week of today and the two before it, which hold the lessons of the sign-in history.
QList<qint64> weeksWithoutLessons(const DemoSchool::Term& term, const QDate& today)
{
    QList<qint64> out;
    const qint64 current = term.weekOf(today);
    for (qint64 week : {9, 14}) {
        if (week > term.weeks() || (week >= current - 2 && week <= current)) continue;
        out << week;
    }
    return out;
}

struct DayLesson {
    qint64 courseId;
    QTime begin;
    QTime end;
};

// The student's lessons of one day of the term: those of the demo student's week (the sign
// world's own lessons on the days it holds), none in a week without lessons.
QList<DayLesson> lessonsOfDay(const QDate& day, const QDate& today, bool regularWeek)
{
    QList<DayLesson> out;
    if (!regularWeek) return out;
    for (const DemoSchool::WeeklyLesson& w : DemoSchool::studentWeekOn(day, today)) {
        out.append({w.courseId, DemoSchool::pairBegin(w.pair), DemoSchool::pairEnd(w.pair)});
    }
    return out;
}

// The whole term of the demo student, in week order: week 1 is the term's first week.
QJsonArray termLessons(const DevClock& clock, qint64 userId, qint64 termId, qint64 schoolId)
{
    QJsonArray list;
    const QDate today = clock.now().date();
    const DemoSchool::Term term = DemoSchool::currentTerm(today);
    if (termId != term.id) return list;
    const QList<qint64> without = weeksWithoutLessons(term, today);
    qint64 lessonId = 1;
    for (qint64 week = 1; week <= term.weeks(); ++week) {
        for (qint64 weekday = 1; weekday <= 7; ++weekday) {
            const QDate day = term.begin.addDays(7 * (week - 1) + (weekday - 1));
            if (day > term.end) break;
            for (const DayLesson& l : lessonsOfDay(day, today, !without.contains(week))) {
                const DemoSchool::Course* c = DemoSchool::course(l.courseId);
                list.append(QJsonObject{
                    {QStringLiteral("beginTime"), QDateTime(day, l.begin).toString(kLessonTimeFormat)},
                    {QStringLiteral("endTime"), QDateTime(day, l.end).toString(kLessonTimeFormat)},
                    {QStringLiteral("classroomName"), c->room},
                    {QStringLiteral("addressId"), c->addressId},
                    {QStringLiteral("courseCredit"), c->credit},
                    {QStringLiteral("courseId"), c->id},
                    {QStringLiteral("courseName"), c->name},
                    {QStringLiteral("courseType"), 1},
                    {QStringLiteral("classId"), DemoAccounts::kClassId},
                    {QStringLiteral("dayNumId"), DemoSchool::pairOf(l.begin)},
                    {QStringLiteral("schoolId"), schoolId},
                    {QStringLiteral("stdCourseNumId"), lessonId++},
                    {QStringLiteral("stdId"), userId},
                    {QStringLiteral("tchName"), c->teacher},
                    {QStringLiteral("termId"), termId},
                    {QStringLiteral("weekId"), weekday},
                    {QStringLiteral("weekNumId"), week},
                });
            }
        }
    }
    return list;
}

struct NewsColumn {
    qint64 columnsId;
    const char* name;
    int articles;
};
const NewsColumn kNewsColumns[] = {
    {1, "学校要闻", 25}, {2, "通知公告", 7}, {3, "学术动态", 4}, {4, "校园生活", 5}, {5, "媒体聚焦", 0},
};
// Topics of any week of the term; the sports meet's sign-up is open, as the banner says.
const char* const kNewsTopics[] = {
    "图书馆阅读月活动开幕", "第三十届校运动会报名启动", "计算机学院举办程序设计竞赛",
    "我校学子在全国大学生数学建模竞赛中获奖", "校园招聘会吸引百余家企业", "学生工作处开展宿舍安全检查",
};

// The day of an article: one a day back from the newest, published at 09:30 of today (or of
// yesterday before 09:30), so that no article is dated after the clock.
QDateTime articleTime(const QDateTime& now, int index)
{
    const QTime published(9, 30);
    const QDate newest = now.time() >= published ? now.date() : now.date().addDays(-1);
    return QDateTime(newest.addDays(-index), published);
}

// The term's own events on their days: the meeting before the term, the opening ceremony of
// the new students in the first week of a school year's first term, the mid-term check in the
// tenth week; other days take the topics of any week.
QString articleTopic(const QDate& day, int index)
{
    const DemoSchool::Term term = DemoSchool::currentTerm(day);
    const DemoSchool::Term next = DemoSchool::nextTerm(day);
    if (day == next.begin.addDays(-1) || day == term.begin.addDays(-1)) return QStringLiteral("我校召开新学期工作部署会");
    if (day == term.begin.addDays(5) && term.name.endsWith(QStringLiteral("第一学期"))) {
        return QStringLiteral("新生开学典礼隆重举行");
    }
    if (day == term.begin.addDays(7 * 9 + 4)) return QStringLiteral("期中教学检查顺利完成");
    return QString::fromUtf8(kNewsTopics[index % std::size(kNewsTopics)]);
}

QString articleTitle(const NewsColumn& c, int index, const QDateTime& now)
{
    return QStringLiteral("%1（%2）").arg(articleTopic(articleTime(now, index).date(), index)).arg(index + 1) +
           (c.columnsId == 1 ? QString() : QStringLiteral(" · ") + QString::fromUtf8(c.name));
}

qint64 articleIdOf(const NewsColumn& c, int index) { return c.columnsId * 1000 + index + 1; }

QString crtTimeOf(const QDateTime& now, int index) { return articleTime(now, index).toString(kLessonTimeFormat); }

// The picture of an article's topic, when the demo has one that shows it; an article about
// anything else shows none rather than another event's picture.
QString articlePicture(const QString& base, const QString& topic)
{
    static const QList<QPair<QString, QString>> pictures = {
        {QStringLiteral("校运动会"), QStringLiteral("sports-meeting")},
        {QStringLiteral("图书馆"), QStringLiteral("library-week")},
        {QStringLiteral("新生开学典礼"), QStringLiteral("welcome-2026")},
    };
    for (const auto& [words, picture] : pictures) {
        if (topic.contains(words)) return QStringLiteral("<img src='%1static/banner/%2.png' alt=''>").arg(base, picture);
    }
    return {};
}

QString articleHtml(const QString& base, const QString& topic, const QString& title, const QString& time)
{
    return QStringLiteral(
               "<html><head><meta name='viewport' content='width=device-width, initial-scale=1'>"
               "<title>%1</title><style>body{font-family:sans-serif;margin:14px;color:#353535;}"
               "img{width:100%;border-radius:4px;}p{line-height:1.6;}</style></head><body>"
               "<h3>%1</h3><p style='color:#9b9b9b;font-size:13px'>%2</p>"
               "%4"
               "<p>本学期以来，学校各部门围绕立德树人根本任务，扎实推进各项工作。师生积极参与，"
               "校园文化活动丰富多彩，教学秩序井然。</p>"
               "<p id='scripted'>本页内容以静态方式显示。</p>"
               "<p><a id='more' href='%3aboutUs.html'>了解更多：关于我们</a></p>"
               "<script>document.getElementById('scripted').textContent='脚本已运行';"
               "document.body.style.background='#e74c3c';</script>"
               "</body></html>")
        .arg(title.toHtmlEscaped(), time, base, articlePicture(base, topic));
}

const NewsColumn* newsColumnOf(qint64 columnsId)
{
    for (const NewsColumn& c : kNewsColumns) {
        if (c.columnsId == columnsId) return &c;
    }
    return nullptr;
}

qint64 newsSchoolOfUser(const DevServer& server, qint64 userId)
{
    const auto user = server.user(userId);
    return user ? user->schoolId : 0;
}
} // namespace

void installTimetableAndNews(DevServer& server)
{
    DevServer* srv = &server;
    server.setHandler(kCoursePrefix + QStringLiteral("getStdCourseTerm"), [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto stdId = timetableNumberParam(r.params, "stdId");
        const auto termId = timetableNumberParam(r.params, "termId");
        if (!stdId || *stdId != r.userId) return DevReply::failure(500, QStringLiteral("只能查看本人的课表"));
        const auto user = srv->user(r.userId);
        const bool student = user && user->userType == 1;
        const QJsonArray lessons =
            student ? termLessons(srv->clock(), r.userId, termId.value_or(0), user->schoolId) : QJsonArray();
        return DevReply::success(QJsonObject{{QStringLiteral("stdCourseList"), lessons}});
    });
    server.setHandler(kCoursePrefix + QStringLiteral("getStdCourseWeek"), [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto stdId = timetableNumberParam(r.params, "stdId");
        const auto week = timetableNumberParam(r.params, "weekNumId");
        if (!stdId || *stdId != r.userId) return DevReply::failure(500, QStringLiteral("只能查看本人的课表"));
        if (!week) return DevReply::failure(500, QStringLiteral("教学周不正确"));
        const auto user = srv->user(r.userId);
        const bool student = user && user->userType == 1;
        QJsonArray rows;
        const QDate today = srv->clock().now().date();
        const DemoSchool::Term term = DemoSchool::currentTerm(today);
        if (student && *week >= 1 && *week <= term.weeks()) {
            const bool regular = !weeksWithoutLessons(term, today).contains(*week);
            const QDate monday = term.begin.addDays(7 * (*week - 1));
            for (qint64 pair = 1; pair <= 5; ++pair) {
                QJsonObject row{{QStringLiteral("dayNumId"), QString::number(pair)}};
                for (qint64 day = 1; day <= 7; ++day) {
                    QStringList texts;
                    for (const DayLesson& l : lessonsOfDay(monday.addDays(day - 1), today, regular)) {
                        if (DemoSchool::pairOf(l.begin) != pair) continue;
                        const DemoSchool::Course* c = DemoSchool::course(l.courseId);
                        texts << c->name + QLatin1Char(' ') + c->room;
                    }
                    row.insert(QStringLiteral("week%1").arg(day), texts.join(QStringLiteral("、")));
                }
                rows.append(row);
            }
        }
        return DevReply::success(QJsonObject{{QStringLiteral("stdCourseList"), rows}});
    });

    server.setHandler(kNewsPrefix + QStringLiteral("getNewsColumns"), [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto schoolId = timetableNumberParam(r.params, "schoolId");
        QJsonArray columns;
        // Only the session user's own school has news.
        if (schoolId && *schoolId == newsSchoolOfUser(*srv, r.userId) && *schoolId == DemoAccounts::kSchoolId) {
            for (const NewsColumn& c : kNewsColumns) {
                columns.append(QJsonObject{{QStringLiteral("columnsId"), c.columnsId},
                                           {QStringLiteral("columnsName"), QString::fromUtf8(c.name)}});
            }
        }
        return DevReply::success(QJsonObject{{QStringLiteral("newsColumnsList"), columns}});
    });
    server.setHandler(kNewsPrefix + QStringLiteral("getNewsArticlePage"), [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto columnsId = timetableNumberParam(r.params, "columnsId");
        const auto pageNo = timetableNumberParam(r.params, "pageNo");
        const auto pageSize = timetableNumberParam(r.params, "pageSize");
        if (!pageNo || !pageSize || *pageNo < 1 || *pageSize < 1 || *pageSize > kMaxNewsPageSize) {
            return DevReply::failure(500, QStringLiteral("分页参数不正确"));
        }
        const NewsColumn* column = columnsId ? newsColumnOf(*columnsId) : nullptr;
        if (!column || newsSchoolOfUser(*srv, r.userId) != DemoAccounts::kSchoolId) {
            return DevReply::failure(500, QStringLiteral("新闻栏目不存在"));
        }
        QJsonArray rows;
        const qint64 first = (*pageNo - 1) * *pageSize;
        for (qint64 i = first; i < column->articles && i < first + *pageSize; ++i) {
            rows.append(QJsonObject{{QStringLiteral("articleId"), articleIdOf(*column, int(i))},
                                    {QStringLiteral("articleTitle"), articleTitle(*column, int(i), srv->clock().now())},
                                    {QStringLiteral("columnsId"), column->columnsId},
                                    {QStringLiteral("crtTime"), crtTimeOf(srv->clock().now(), int(i))}});
        }
        return DevReply::success(QJsonObject{
            {QStringLiteral("newsArticlePage"),
             QJsonObject{{QStringLiteral("pageNo"), *pageNo}, {QStringLiteral("pageSize"), *pageSize},
                         {QStringLiteral("rows"), rows}, {QStringLiteral("total"), column->articles}}}});
    });
    server.setHandler(kNewsPrefix + QStringLiteral("getNewsArticleContent"), [srv](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto articleId = timetableNumberParam(r.params, "articleId");
        const NewsColumn* column = articleId ? newsColumnOf(*articleId / 1000) : nullptr;
        const int index = articleId ? int(*articleId % 1000) - 1 : -1;
        if (!column || index < 0 || index >= column->articles ||
            newsSchoolOfUser(*srv, r.userId) != DemoAccounts::kSchoolId) {
            return DevReply::failure(500, QStringLiteral("新闻不存在"));
        }
        const QDateTime now = srv->clock().now();
        return DevReply::success(QJsonObject{
            {QStringLiteral("articleContent"),
             articleHtml(srv->baseUrl(), articleTopic(articleTime(now, index).date(), index), articleTitle(*column, index, now),
                         crtTimeOf(now, index))}});
    });
}

} // namespace CampusRoutes
