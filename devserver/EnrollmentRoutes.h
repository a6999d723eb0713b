#pragma once
// The development server's enrollment and bed-allocation services as a small stateful world:
// the new students of the 2026 grade with their registration records, bookings and berths, the
// school's reception points, arrival route and dormitory buildings, and the staff's figures,
// which are computed from the world so that a change made as a new student shows in them.
//
// It is seeded from "enrollment/*.json" of the fixture folder (students, arrival, dormitories,
// staff ranges) and the school tree "resClassService/getSchoolTree.json"; the state lives for
// the run of the program. Every call acts for the session's user only:
//   - a new student's calls carry that student's stdId (the bed lists carry it as "userId");
//     own berth, room, grab and cancel carry the session's user id;
//   - staff calls need a staff range (whole school or some academies) and see only it; a staff
//     member reads a student's berth with the student's stdId as "userId";
//   - a request naming anyone else is refused with code 500 and a Chinese message.
// The student accounts that the fixture marks with "account" are added to the server.
#include <QString>
class DevServer;

namespace EnrollmentRoutes {
// Registers every route of "regStdService", "GrabDormitoryService" and the registration photo
// upload; returns false, with `error` naming the file and its fault, when the fixtures cannot
// be read (no route is then installed).
// `largeIntake` generated new students join one class (see EnrollWorld::addLargeIntake); none
// by default.
bool install(DevServer& server, QString* error = nullptr, int largeIntake = 0);
} // namespace EnrollmentRoutes
