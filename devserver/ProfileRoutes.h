#pragma once
// The development server's own-record and portrait routes, acting for the session's user:
//   - the student record ("resStudentService/getStdWholeInfo") answers by the id asked: the
//     student's account id and the record's own id ("stdId") name the same student; a record
//     belongs to the account whose log-in name is its student number. A student session reads
//     only its own record; staff may read any student's.
//   - the staff record and the courses taught ("resStaffService/getStaffBaseInfo",
//     "resTchCourseInfoService/getTchCourseInfoList") answer the session's staff user asked by
//     its account id (or the staff record's own id); a record belongs to the account whose
//     log-in name is its staff number.
//   - the portrait upload ("upload/image/imUserUploadPortraitService") keeps the picture of part
//     "file0" for the session's user in memory and answers {"path": URL} where it is served.
// Records are read on each request from the fixture files "<service>/<method>.json" and
// "<service>/<method>.<userId>.json".
class DevServer;
class UploadStore;

namespace ProfileRoutes {
// Returns the upload store of the portraits (owned by the server).
UploadStore& install(DevServer& server);
} // namespace ProfileRoutes
