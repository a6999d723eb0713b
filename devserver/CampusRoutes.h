#pragma once
// The development server's campus notice and FAQ services as a small stateful world: the notices
// of the school's calendar as of the clock (devserver/SchoolNotices.h) with what the users
// published, changed and deleted, and the questions of "campus/faq.json" of the fixture folder;
// the state lives for the run of the program. Every call acts for the session's user:
//   - "csNoticeService/getNoticePage" pages the notices of the session user's school, newest
//     first, by "pageNo" (from 1) and "pageSize";
//   - "getNoticePageSelf" pages the session user's own notices; a "userId" other than the
//     session's user is refused;
//   - "saveNotice" is for staff only (a user with a staff record "resStaffService/
//     getStaffBaseInfo.<userId>.json"): the notice is stamped with that record's staffId,
//     staffCd, staffName and orgName and with crtTime now;
//   - "updateNotice" and "deleteNotice" act only on the session user's own notices; another's
//     notice and an unknown id are refused. Who owns a notice comes from the session that
//     published it (seeded notices: the demo account whose staff id they carry), never from the
//     request's "userId";
//   - "csFaqService/getFaqList" answers the questions of the fixture.
//   - "stdCourseSignService/getStdCourseTerm" generates the session student's term, the term
//     holding today (week 1 its first week): every week the student's one week of lessons
//     (DemoSchool::studentWeek, anchored on the demo day, the same lessons as sign-in), each
//     with its course's place and room; weeks 9 and 14 without lessons unless one of them is
//     today's week or one of the two before; staff get an empty list;
//   - "getStdCourseWeek" gives the week's summary rows of the same lessons;
//   - "schoolNewsService/getNewsColumns", "getNewsArticlePage" and "getNewsArticleContent" serve
//     the news of the demo school's calendar (devserver/SchoolNews.h): four columns with
//     articles (three pages of 10 in the first) and one empty column, none dated after the
//     clock; an article's HTML has a link of this server and a script that would visibly change
//     the page if it ran. Other schools have no columns. "sysBannerService/getSysBannerList"
//     gives the home banners of the same calendar, each opening its article's page.
// Refusals answer code 500 with a Chinese message; requests without a session answer 401.
class DevServer;

namespace CampusRoutes {
// Registers the routes with a freshly seeded world (installing again starts over); returns
// false when the fixtures cannot be read.
bool install(DevServer& server);
// The timetable and news routes alone (install() registers them too).
void installTimetableAndNews(DevServer& server);
} // namespace CampusRoutes
