#pragma once
// The development server's campus notice and FAQ services as a small stateful world, seeded
// from "campus/notices.json" and "campus/faq.json" of the fixture folder; the state lives for
// the run of the program. Every call acts for the session's user:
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
// Refusals answer code 500 with a Chinese message; requests without a session answer 401.
class DevServer;

namespace CampusRoutes {
// Registers the routes with a freshly seeded world (installing again starts over); returns
// false when the fixtures cannot be read.
bool install(DevServer& server);
} // namespace CampusRoutes
