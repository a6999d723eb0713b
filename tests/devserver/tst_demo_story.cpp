// The demo school tells one story in its small things too, at any date and hour: classmates sign
// a lesson at moments of their own inside its windows, never after the clock; every news article
// has its own title, text and date, none after the clock; the home banners are those of the
// school's calendar, each opening its article, the welcome of the new students only in the first
// weeks of the autumn term; the campus notices are events of the same calendar, each its own.
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/SchoolNews.h"
#include "devserver/SchoolNotices.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace demoworld {

class TstDemoStory : public QObject {
    Q_OBJECT

    static QJsonArray listOf(DevServer& demo, qint64 user, const QString& path, const QJsonObject& params, const char* key)
    {
        const Got got = callOn(demo, user, kService + path, params);
        if (!got.ok) qWarning() << path << got.code << got.message;
        return got.data.value(QLatin1String(key)).toArray();
    }

    // The faults of one lesson's plans as a view lists them (one plan per student): a sign
    // outside its window, an on-time sign after the begin, a late one before it, a sign after
    // the clock; and classmates signing at one moment.
    static QStringList signFaults(const QString& lesson, const QList<QJsonObject>& plans, const QDateTime& now)
    {
        QStringList faults;
        QSet<QString> startMinutes;
        QSet<QString> endMinutes;
        int starts = 0;
        int ends = 0;
        for (const QJsonObject& p : plans) {
            const QString who = lesson + QLatin1Char(' ') + p.value("stdName").toString();
            const QDateTime begin = timeOf(p.value("beginTime"));
            const QDateTime end = timeOf(p.value("endTime"));
            const qint64 status = p.value("signStatus").toInteger();
            if (p.contains("firstSignTime")) {
                const QDateTime first = timeOf(p.value("firstSignTime"));
                ++starts;
                startMinutes << first.toString("HH:mm");
                if (!DemoSchool::startSignWindow(begin).holds(first)) faults << who + " start sign outside its window";
                if (status == 2 && first <= begin) faults << who + " late but signed before the begin";
                if ((status == 1 || status == 3) && first > begin) faults << who + " on time but signed after the begin";
                if (first > now) faults << who + " start sign after the clock";
            }
            if (p.contains("lastSignTime")) {
                const QDateTime last = timeOf(p.value("lastSignTime"));
                ++ends;
                endMinutes << last.toString("HH:mm");
                if (!DemoSchool::endSignWindow(end).holds(last)) faults << who + " end sign outside its window";
                if (last > now) faults << who + " end sign after the clock";
            }
        }
        // Classmates arrive one by one: three or more signs fall on more minutes than half their
        // number (two may share a minute by chance).
        if (starts > 2 && 2 * startMinutes.size() <= starts) {
            faults << QStringLiteral("%1: %2 start signs on %3 minutes").arg(lesson).arg(starts).arg(startMinutes.size());
        }
        if (ends > 2 && 2 * endMinutes.size() <= ends) {
            faults << QStringLiteral("%1: %2 end signs on %3 minutes").arg(lesson).arg(ends).arg(endMinutes.size());
        }
        return faults;
    }

    // A page this server serves outside the services (an article page a banner opens).
    static QString pageOf(DevServer& demo, const QString& address)
    {
        const QString path = address.startsWith(demo.baseUrl()) ? address.mid(demo.baseUrl().size()) : address;
        const DevServer::Handler h = demo.handler(path);
        if (!h) return {};
        const DevReply reply = h(DevRequest{});
        return reply.httpStatus == 200 && reply.rawBody ? QString::fromUtf8(*reply.rawBody) : QString();
    }

    // The articles of every column as the app pages them: (articleId, title, crtTime) by column.
    // The pages' "total" by column in `totals` when given.
    static QMap<qint64, QJsonArray> newsOf(DevServer& demo, QHash<qint64, qint64>* totals = nullptr)
    {
        QMap<qint64, QJsonArray> out;
        const qint64 me = DemoAccounts::kStudent;
        for (const QJsonValue& c : listOf(demo, me, "schoolNewsService/getNewsColumns", {{"schoolId", DemoAccounts::kSchoolId}},
                                          "newsColumnsList")) {
            const qint64 columnsId = c.toObject().value("columnsId").toInteger();
            QJsonArray rows;
            for (qint64 page = 1; page <= 10; ++page) {
                const Got got = callOn(demo, me, kService + "schoolNewsService/getNewsArticlePage",
                                       {{"columnsId", columnsId}, {"pageNo", page}, {"pageSize", 10}});
                const QJsonArray more = got.data.value("newsArticlePage").toObject().value("rows").toArray();
                if (totals) totals->insert(columnsId, got.data.value("newsArticlePage").toObject().value("total").toInteger());
                for (const QJsonValue& v : more) rows.append(v);
                if (more.size() < 10) break;
            }
            out.insert(columnsId, rows);
        }
        return out;
    }

private slots:
    // The teacher's view of a lesson (its students) and the leaders' view (each student's
    // lessons of the term), at several hours: classmates' signs are spread inside the windows,
    // late ones after the begin, none after the clock.
    void classmatesSignAtTheirOwnMoments_data()
    {
        QTest::addColumn<QDateTime>("at");
        const QDate day(2026, 12, 16);
        QTest::newRow("02:00") << QDateTime(day, QTime(2, 0));
        QTest::newRow("08:05, in the first lesson") << QDateTime(day, QTime(8, 5));
        QTest::newRow("noon") << QDateTime(day, QTime(12, 0));
        QTest::newRow("21:00") << QDateTime(day, QTime(21, 0));
        QTest::newRow("another term's day") << QDateTime(QDate(2027, 4, 14), QTime(9, 50));
    }
    void classmatesSignAtTheirOwnMoments()
    {
        QFETCH(QDateTime, at);
        const auto demo = startedAt(at);
        // The demo's clock runs on while the lists are read (minutes on a busy machine), and its
        // classmates sign as it does: a sign is judged against the clock when its list was read.
        QStringList faults;
        int lessons = 0;

        // The teacher: every lesson of both course ranges, with its students.
        const qint64 teacher = DemoAccounts::kTeacher;
        const qint64 tchId = DemoAccounts::kTeacherRecordId;
        const QJsonArray ranges = listOf(*demo, teacher, "rptCourseSignTchHisService/getTchCourseRangeSum",
                                         {{"tchId", tchId}, {"termId", DemoSchool::kTermId}}, "tchCourseRangeSumList");
        QVERIFY(!ranges.isEmpty());
        for (const QJsonValue& r : ranges) {
            const QJsonObject range{{"tchId", tchId}, {"termId", DemoSchool::kTermId}, {"courseId", r.toObject().value("courseId")},
                                    {"classRangeId", r.toObject().value("classRangeId")}};
            for (const QJsonValue& l : listOf(*demo, teacher, "rptCourseSignTchHisService/getTchCourseRangeTermNumSum", range,
                                              "tchCourseRangeTermNumSumList")) {
                QJsonObject asked = range;
                asked.insert("tchCourseNumId", l.toObject().value("tchCourseNumId"));
                QList<QJsonObject> plans;
                for (const QJsonValue& p : listOf(*demo, teacher, "rptCourseSignTchHisService/getSignDetailByTchCourseNum", asked,
                                                  "signDetailByTchCourseNumList")) {
                    plans << p.toObject();
                }
                // A lesson not yet begun lists nobody, as it counts nobody.
                if (plans.isEmpty() && l.toObject().value("shouldSignCnt").toInteger() == 0) continue;
                QVERIFY(!plans.isEmpty());
                ++lessons;
                faults << signFaults(QStringLiteral("teacher %1").arg(l.toObject().value("tchCourseNumId").toInteger()), plans,
                                    demo->clock().now());
            }
        }

        // The school leader: the students of the demo class and of another class, each course's
        // lessons of the term, gathered by lesson.
        const qint64 leader = DemoAccounts::kSchoolLeader;
        QList<qint64> classes{DemoAccounts::kClassId};
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(QStringLiteral(SA_DEVSERVER_FIXTURES))) {
            if (c.classId != DemoAccounts::kClassId && c.classId != 302) {
                classes << c.classId;
                break;
            }
        }
        QVERIFY(classes.size() == 2);
        for (qint64 classId : classes) {
            QMap<QString, QList<QJsonObject>> byLesson;
            for (const DemoSchool::Student& st : DemoSchool::roster(classId, QStringLiteral(SA_DEVSERVER_FIXTURES))) {
                for (qint64 courseId : DemoSchool::classCourses(classId, QStringLiteral(SA_DEVSERVER_FIXTURES))) {
                    for (const QJsonValue& p : listOf(*demo, leader, "rptCourseSignSchHisService/getStdSignDetail",
                                                      {{"userId", leader}, {"stdId", st.stdId}, {"signStatus", 9},
                                                       {"termId", DemoSchool::kTermId}, {"courseId", courseId}},
                                                      "stdSignDetailList")) {
                        const QJsonObject plan = p.toObject();
                        byLesson[QStringLiteral("leader %1 %2").arg(plan.value("courseName").toString(), plan.value("beginTime").toString())]
                            << plan;
                    }
                }
            }
            QVERIFY2(!byLesson.isEmpty(), qPrintable(QString::number(classId)));
            const QDateTime readBy = demo->clock().now();
            for (auto it = byLesson.cbegin(); it != byLesson.cend(); ++it) faults << signFaults(it.key(), it.value(), readBy);
            lessons += int(byLesson.size());
        }
        QVERIFY(lessons > 10);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(QLatin1Char('\n'))));
    }

    // The news at dates through the school year and at several hours: every article of every
    // column has its own title and text, none numbered, dated no later than the clock and within
    // the current term or the one before it; the first column runs over a page.
    void everyArticleIsItsOwn_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::newRow("first day of the autumn term, 08:00") << QDateTime(QDate(2026, 9, 7), QTime(8, 0));
        QTest::newRow("December, 02:00") << QDateTime(QDate(2026, 12, 14), QTime(2, 0));
        QTest::newRow("December, noon") << QDateTime(QDate(2026, 12, 16), QTime(12, 0));
        QTest::newRow("New Year's Day, 00:10") << QDateTime(QDate(2027, 1, 1), QTime(0, 10));
        QTest::newRow("spring term's first day") << QDateTime(QDate(2027, 2, 15), QTime(9, 0));
        QTest::newRow("June, 23:50") << QDateTime(QDate(2027, 6, 21), QTime(23, 50));
        QTest::newRow("summer") << QDateTime(QDate(2027, 8, 20), QTime(12, 0));
    }
    void everyArticleIsItsOwn()
    {
        QFETCH(QDateTime, at);
        const auto demo = startedAt(at);
        const QDateTime now = demo->clock().now();
        const QDate earliest = DemoSchool::currentTerm(DemoSchool::currentTerm(now.date()).begin.addDays(-1)).begin;
        QHash<qint64, qint64> totals;
        const QMap<qint64, QJsonArray> news = newsOf(*demo, &totals);
        QCOMPARE(news.size(), 5);
        for (auto it = news.cbegin(); it != news.cend(); ++it) QCOMPARE(totals.value(it.key()), qint64(it.value().size()));
        QVERIFY2(news.value(1).size() > 10, qPrintable(QString::number(news.value(1).size())));
        QVERIFY(news.value(5).isEmpty());
        static const QRegularExpression numbered(QStringLiteral("[（(]\\d+[）)]"));
        QSet<QString> titles;
        QSet<QString> texts;
        for (auto it = news.cbegin(); it != news.cend(); ++it) {
            QDateTime previous = now;
            for (const QJsonValue& v : it.value()) {
                const QJsonObject row = v.toObject();
                const QString title = row.value("articleTitle").toString();
                const QDateTime published = timeOf(row.value("crtTime"));
                QVERIFY2(!titles.contains(title), qPrintable(title));
                titles << title;
                QVERIFY2(!numbered.match(title).hasMatch(), qPrintable(title));
                QVERIFY2(published.isValid() && published <= previous, qPrintable(title + QLatin1Char(' ') + row.value("crtTime").toString()));
                QVERIFY2(published.date() >= earliest, qPrintable(title + QLatin1Char(' ') + row.value("crtTime").toString()));
                previous = published;
                // The article itself: its title, its date and a text of its own.
                const QString html = callOn(*demo, DemoAccounts::kStudent, kService + "schoolNewsService/getNewsArticleContent",
                                            {{"articleId", row.value("articleId")}})
                                         .data.value("articleContent").toString();
                QVERIFY2(html.contains(title.toHtmlEscaped()), qPrintable(title));
                QVERIFY2(html.contains(row.value("crtTime").toString()), qPrintable(title));
                static const QRegularExpression paragraph(QStringLiteral("<p>([^<]{20,})</p>"));
                QString text;
                for (const auto& m : paragraph.globalMatch(html)) text += m.captured(1);
                QVERIFY2(!text.isEmpty() && !texts.contains(text), qPrintable(title));
                texts << text;
                // Years named in the title are those of its date, or the coming one.
                static const QRegularExpression year(QStringLiteral("(20\\d\\d)年"));
                for (const auto& m : year.globalMatch(title)) {
                    const int named = m.captured(1).toInt();
                    QVERIFY2(named >= published.date().year() - 1 && named <= published.date().year() + 1, qPrintable(title));
                }
            }
        }
    }

    // The home banners at dates of the school's calendar: the calendar's current events, three
    // at least, each opening a page of its article that the news lists with the same title; the
    // welcome of the new students only in the first weeks of the autumn term, the sports meet's
    // sign-up only while it is open.
    void bannersFollowTheCalendar_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        const QString welcome = QStringLiteral("欢迎2026级新同学");
        const QString signUp = QStringLiteral("2026年校运动会报名启动");
        QTest::newRow("registration days") << QDateTime(QDate(2026, 9, 2), QTime(9, 0)) << QStringList{welcome} << QStringList{signUp};
        QTest::newRow("third week") << QDateTime(QDate(2026, 9, 24), QTime(2, 0)) << QStringList{welcome} << QStringList{};
        QTest::newRow("sign-up open") << QDateTime(QDate(2026, 10, 20), QTime(12, 0)) << QStringList{signUp}
                                      << QStringList{welcome};
        QTest::newRow("sign-up over") << QDateTime(QDate(2026, 11, 20), QTime(12, 0)) << QStringList{}
                                      << QStringList{welcome, signUp};
        QTest::newRow("December, 02:00") << QDateTime(QDate(2026, 12, 14), QTime(2, 0))
                                         << QStringList{"关于2027年元旦放假安排的通知", "关于2026-2027学年第一学期期末考试安排的通知"}
                                         << QStringList{welcome, signUp};
        QTest::newRow("December, noon") << QDateTime(QDate(2026, 12, 16), QTime(12, 0))
                                        << QStringList{"图书馆冬季读书周开幕", "关于2027年元旦放假安排的通知",
                                                       "关于2026-2027学年第一学期期末考试安排的通知"}
                                        << QStringList{welcome, signUp, "我校启动冬季阳光长跑活动"};
        QTest::newRow("next year's autumn") << QDateTime(QDate(2027, 9, 8), QTime(12, 0)) << QStringList{"欢迎2027级新同学"}
                                            << QStringList{welcome};
    }
    void bannersFollowTheCalendar()
    {
        QFETCH(QDateTime, at);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        const auto demo = startedAt(at);
        QHash<qint64, QString> listed;
        for (const QJsonArray& rows : newsOf(*demo)) {
            for (const QJsonValue& v : rows) listed.insert(v.toObject().value("articleId").toInteger(), v.toObject().value("articleTitle").toString());
        }
        const QJsonArray banners = listOf(*demo, DemoAccounts::kStudent, "sysBannerService/getSysBannerList",
                                          {{"schoolId", DemoAccounts::kSchoolId}}, "sysBannerList");
        QVERIFY2(banners.size() >= 3, qPrintable(QString::number(banners.size())));
        QStringList titles;
        for (const QJsonValue& v : banners) {
            const QJsonObject b = v.toObject();
            const QString page = pageOf(*demo, b.value("bannerUrl").toString());
            QVERIFY2(!page.isEmpty(), qPrintable(b.value("bannerUrl").toString()));
            QVERIFY2(!pageOf(*demo, b.value("imgUrl").toString().replace(".jpg", ".svg")).isEmpty(), qPrintable(b.value("imgUrl").toString()));
            const QString title = listed.value(b.value("bannerId").toInteger());
            QVERIFY2(!title.isEmpty(), qPrintable(b.value("bannerUrl").toString()));
            QVERIFY2(page.contains(title.toHtmlEscaped()), qPrintable(title));
            // The banner's page opens in a screen that runs scripts: it carries none.
            QVERIFY2(!page.contains(QStringLiteral("<script")), qPrintable(title));
            titles << title;
        }
        for (const QString& t : shown) QVERIFY2(titles.contains(t), qPrintable(t + QStringLiteral(" not in ") + titles.join(',')));
        for (const QString& t : notShown) QVERIFY2(!titles.contains(t), qPrintable(t + QStringLiteral(" in ") + titles.join(',')));
    }

    // Every day of a school year, at night and at noon: three banners at least, the welcome only
    // in the first weeks of the autumn term, and the first column of the news over a page.
    void everyDayOfTheYear()
    {
        const QDate from(2026, 8, 1);
        for (QDate day = from; day < from.addYears(1); day = day.addDays(1)) {
            const DemoSchool::Term autumn = DemoSchool::currentTerm(QDate(day.month() >= 8 ? day.year() : day.year() - 1, 10, 1));
            for (const QTime& t : {QTime(2, 0), QTime(12, 0)}) {
                const QList<SchoolNews::Article> banners = SchoolNews::banners(QDateTime(day, t));
                // The app pages the first column: it runs over a page of 10 on every day.
                QVERIFY2(SchoolNews::column(1, QDateTime(day, t)).size() > 10, qPrintable(day.toString(Qt::ISODate)));
                QVERIFY2(banners.size() >= 3, qPrintable(day.toString(Qt::ISODate)));
                for (const SchoolNews::Article& b : banners) {
                    QVERIFY(b.published <= QDateTime(day, t));
                    if (b.title.startsWith(QStringLiteral("欢迎"))) {
                        QVERIFY2(day >= autumn.begin.addDays(-21) && day <= autumn.begin.addDays(21), qPrintable(day.toString(Qt::ISODate)));
                    }
                }
            }
        }
    }

    // The campus notices as the app pages them, 20 at a time, at dates through the school year
    // and at several hours: each its own title and text, none numbered, none holding a written
    // "\n", none dated after the clock or before the previous term, newest first, more than one
    // page; the New Year's notice only around New Year; a notice telling what a news article
    // tells has the article's date.
    void noticesFollowTheCalendar_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("newYear");   // the New Year's notice is listed
        QTest::newRow("first day of the autumn term, 00:10") << QDateTime(QDate(2026, 9, 7), QTime(0, 10)) << false;
        QTest::newRow("October, 07:00") << QDateTime(QDate(2026, 10, 20), QTime(7, 0)) << false;
        QTest::newRow("December, 02:00") << QDateTime(QDate(2026, 12, 14), QTime(2, 0)) << true;
        QTest::newRow("December, noon") << QDateTime(QDate(2026, 12, 16), QTime(12, 0)) << true;
        QTest::newRow("New Year's Day, 00:10") << QDateTime(QDate(2027, 1, 1), QTime(0, 10)) << true;
        QTest::newRow("spring term's first day, 02:00") << QDateTime(QDate(2027, 2, 15), QTime(2, 0)) << false;
        QTest::newRow("June, 23:50") << QDateTime(QDate(2027, 6, 21), QTime(23, 50)) << false;
        QTest::newRow("summer, noon") << QDateTime(QDate(2027, 8, 20), QTime(12, 0)) << false;
    }
    void noticesFollowTheCalendar()
    {
        QFETCH(QDateTime, at);
        QFETCH(bool, newYear);
        const auto demo = startedAt(at);
        const QDateTime now = demo->clock().now();
        QJsonArray notices;
        for (qint64 page = 1; page <= 10; ++page) {
            const Got got = callOn(*demo, DemoAccounts::kStudent, kService + "csNoticeService/getNoticePage",
                                   {{"pageNo", page}, {"pageSize", 20}});
            const QJsonArray more = got.data.value("getNoticePage").toObject().value("rows").toArray();
            for (const QJsonValue& v : more) notices.append(v);
            if (more.size() < 20) break;
        }
        QVERIFY2(notices.size() > 20, qPrintable(QString::number(notices.size())));
        QHash<QString, QString> newsDates;   // title: date, of the news' notices
        for (const QJsonValue& v : newsOf(*demo).value(2)) newsDates.insert(v.toObject().value("articleTitle").toString(), v.toObject().value("crtTime").toString());
        const QDate earliest = SchoolNews::shownSince(now.date());
        static const QRegularExpression numbered(QStringLiteral("[（(]第?\\d+期?[）)]"));
        QSet<QString> titles;
        QSet<QString> texts;
        bool newYearListed = false;
        QDateTime previous = now;
        for (const QJsonValue& v : notices) {
            const QJsonObject n = v.toObject();
            const QString title = n.value("noticeTitle").toString();
            const QString text = n.value("noticeContent").toString();
            const QDateTime published = timeOf(n.value("crtTime"));
            const QString what = title + QLatin1Char(' ') + n.value("crtTime").toString();
            QVERIFY2(!titles.contains(title) && !texts.contains(text), qPrintable(what));
            titles << title;
            texts << text;
            QVERIFY2(!numbered.match(title).hasMatch(), qPrintable(what));
            QVERIFY2(!title.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('\\')), qPrintable(what));
            QVERIFY2(published.isValid() && published <= previous, qPrintable(what));
            QVERIFY2(published.date() >= earliest, qPrintable(what));
            previous = published;
            if (newsDates.contains(title)) QVERIFY2(newsDates.value(title) == n.value("crtTime").toString(), qPrintable(what));
            newYearListed |= title.contains(QStringLiteral("元旦"));
        }
        QCOMPARE(newYearListed, newYear);
    }

    // The whole board as a user pages it.
    static QJsonArray boardOf(DevServer& demo, qint64 user)
    {
        QJsonArray notices;
        for (qint64 page = 1; page <= 10; ++page) {
            const Got got = callOn(demo, user, kService + "csNoticeService/getNoticePage", {{"pageNo", page}, {"pageSize", 50}});
            const QJsonArray more = got.data.value("getNoticePage").toObject().value("rows").toArray();
            for (const QJsonValue& v : more) notices.append(v);
            if (more.size() < 50) break;
        }
        return notices;
    }

    static void datesThroughTheYear()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::newRow("late September") << QDateTime(QDate(2026, 9, 25), QTime(12, 0));
        QTest::newRow("the day after the National Day's") << QDateTime(QDate(2026, 10, 8), QTime(0, 10));
        QTest::newRow("mid October") << QDateTime(QDate(2026, 10, 12), QTime(9, 0));
        QTest::newRow("the day before New Year's Eve") << QDateTime(QDate(2026, 12, 30), QTime(12, 0));
        QTest::newRow("mid December") << QDateTime(QDate(2026, 12, 16), QTime(12, 0));
        QTest::newRow("late December, 02:00") << QDateTime(QDate(2026, 12, 20), QTime(2, 0));
        QTest::newRow("early January") << QDateTime(QDate(2027, 1, 5), QTime(10, 0));
        QTest::newRow("early April") << QDateTime(QDate(2027, 4, 2), QTime(12, 0));
        QTest::newRow("late April") << QDateTime(QDate(2027, 4, 26), QTime(12, 0));
    }

    // Each notice names the office that published it: a staff member's notice (it names its
    // staff) names the staff's academy, as the staff's record does; the school's notices name an
    // office of the school, never an academy, and the offices are several (the holidays are the
    // president's office's, the exams the academic affairs office's).
    void eachNoticeNamesItsPublisher_data() { datesThroughTheYear(); }
    void eachNoticeNamesItsPublisher()
    {
        QFETCH(QDateTime, at);
        const auto demo = startedAt(at);
        const QJsonArray notices = boardOf(*demo, DemoAccounts::kStudent);
        QVERIFY(notices.size() > 20);
        QSet<QString> academies;
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(demo->fixtureDir())) academies << c.academyName;
        QSet<QString> offices;
        int bySchool = 0;
        int byStaff = 0;
        for (const QJsonValue& v : notices) {
            const QJsonObject n = v.toObject();
            const QString org = n.value("orgName").toString();
            const QString what = n.value("noticeTitle").toString() + QStringLiteral(": ") + org;
            QVERIFY2(!org.isEmpty(), qPrintable(what));
            if (n.contains("staffId")) {
                ++byStaff;
                const auto staff = DemoSchool::staffOfRecord(n.value("staffId").toVariant().toLongLong());
                QVERIFY2(staff && staff->name == n.value("staffName").toString(), qPrintable(what));
                const auto account = DemoAccounts::find(staff->userId);
                QVERIFY2(account && org == DemoSchool::academyName(account->academyId), qPrintable(what));
                continue;
            }
            ++bySchool;
            offices << org;
            QVERIFY2(!academies.contains(org) && org != DemoSchool::kSchoolName, qPrintable(what));
        }
        // The school's own notices, the holidays and the exams, are its offices'.
        for (const QJsonValue& v : notices) {
            const QJsonObject n = v.toObject();
            const QString title = n.value("noticeTitle").toString();
            if (!title.contains(QStringLiteral("放假安排")) && !title.contains(QStringLiteral("考试安排"))) continue;
            QVERIFY2(!n.contains("staffId") && !academies.contains(n.value("orgName").toString()),
                     qPrintable(title + QStringLiteral(": ") + n.value("orgName").toString()));
        }
        QVERIFY2(bySchool > byStaff && byStaff > 0, qPrintable(QStringLiteral("%1 %2").arg(bySchool).arg(byStaff)));
        QVERIFY2(offices.size() >= 4, qPrintable(offices.values().join(QLatin1Char(' '))));
    }

    // An activity is held on no day a holiday notice on the board closes ("放假时间为12月31日至1月2日")
    // unless that notice names it: those that ended moved before it, those to come after it.
    void noActivityOnAClosedDay_data() { datesThroughTheYear(); }
    void noActivityOnAClosedDay()
    {
        QFETCH(QDateTime, at);
        const auto demo = startedAt(at);
        const auto activities = demo->world<ActivityWorld>();
        QVERIFY(activities);
        static const QRegularExpression days(QStringLiteral("放假时间为(\\d+)月(\\d+)日至(?:(\\d+)月)?(\\d+)日"));
        QList<std::pair<QString, std::pair<QDate, QDate>>> closed;   // the notice's text, its first and last day off
        for (const QJsonValue& v : boardOf(*demo, DemoAccounts::kStudent)) {
            const QString text = v.toObject().value("noticeContent").toString();
            const auto m = days.match(text);
            if (!m.hasMatch()) continue;
            const QDate published = timeOf(v.toObject().value("crtTime")).date();
            const int fromMonth = m.captured(1).toInt();
            const int toMonth = m.captured(3).isEmpty() ? fromMonth : m.captured(3).toInt();
            const QDate from(published.year() + (fromMonth < published.month() ? 1 : 0), fromMonth, m.captured(2).toInt());
            const QDate to(from.year() + (toMonth < fromMonth ? 1 : 0), toMonth, m.captured(4).toInt());
            QVERIFY2(from.isValid() && to >= from, qPrintable(text));
            closed.append({text, {from, to}});
        }
        QVERIFY(!closed.isEmpty());
        QStringList faults;
        int held = 0;
        for (const ActivityWorld::Activity& a : activities->activities()) {
            ++held;
            for (const auto& [text, off] : closed) {
                if (a.begin.date() <= off.second && off.first <= a.end.date() && !text.contains(a.name))
                    faults << QStringLiteral("%1 (%2 - %3) on a day off").arg(a.name, a.begin.toString(kTimeFormat), a.end.toString(kTimeFormat));
            }
        }
        QVERIFY(held > 20);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every day of a school year, at night and at noon: the board runs over a page of 20, none
    // after the clock, one title each, and the New Year's notice only from December into the
    // first days of January.
    void noticesEveryDayOfTheYear()
    {
        const QDate from(2026, 8, 1);
        for (QDate day = from; day < from.addYears(1); day = day.addDays(1)) {
            for (const QTime& t : {QTime(2, 0), QTime(12, 0)}) {
                const QDateTime now(day, t);
                const QList<SchoolNotices::Notice> board = SchoolNotices::current(now);
                const QString when = now.toString(Qt::ISODate);
                QVERIFY2(board.size() > 20, qPrintable(when + QStringLiteral(": ") + QString::number(board.size())));
                QSet<QString> titles;
                for (const SchoolNotices::Notice& n : board) {
                    QVERIFY2(n.published <= now, qPrintable(when + QLatin1Char(' ') + n.title));
                    QVERIFY2(!titles.contains(n.title), qPrintable(when + QLatin1Char(' ') + n.title));
                    titles << n.title;
                    if (n.title.contains(QStringLiteral("元旦"))) {
                        QVERIFY2(day.month() == 12 || (day.month() == 1 && day.day() <= 10), qPrintable(when));
                    }
                }
            }
        }
    }

    // A running server: a notice comes onto the board at its moment, and what the staff did to
    // the calendar's notices (a change, a deletion) stays as the days go on.
    void noticesComeAtTheirMomentAndKeepTheStaffsChanges()
    {
        const auto demo = startedAt(QDateTime(QDate(2026, 12, 10), QTime(16, 0)));
        const qint64 teacher = DemoAccounts::kTeacher;
        const auto board = [&demo](qint64 user) {
            QHash<qint64, QString> titles;
            QList<qint64> order;
            const Got got = callOn(*demo, user, kService + "csNoticeService/getNoticePage", {{"pageNo", 1}, {"pageSize", 100}});
            for (const QJsonValue& v : got.data.value("getNoticePage").toObject().value("rows").toArray()) {
                titles.insert(v.toObject().value("noticeId").toInteger(), v.toObject().value("noticeTitle").toString());
                order << v.toObject().value("noticeId").toInteger();
            }
            return std::make_pair(order, titles);
        };
        const QList<qint64> before = board(teacher).first;
        QVERIFY(before.size() > 20 && before.contains(5044) && !before.contains(5045));
        QVERIFY(callOn(*demo, teacher, kService + "csNoticeService/deleteNotice", {{"noticeId", 5044}, {"userId", teacher}}).ok);
        QVERIFY(callOn(*demo, teacher, kService + "csNoticeService/updateNotice",
                       {{"noticeId", 5030}, {"userId", teacher}, {"noticeTitle", "宿舍卫生检查时间（更正）"}, {"noticeContent", "以本通知为准。"}})
                    .ok);
        for (const QDateTime& later : {QDateTime(QDate(2026, 12, 10), QTime(16, 31)), QDateTime(QDate(2026, 12, 12), QTime(9, 0))}) {
            demo->clock().setNow(later);
            const auto [order, titles] = board(DemoAccounts::kStudent);
            QCOMPARE(order.value(0), qint64(5045));
            QVERIFY(!order.contains(5044));
            QCOMPARE(titles.value(5030), QStringLiteral("宿舍卫生检查时间（更正）"));
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoStory)
#include "tst_demo_story.moc"
