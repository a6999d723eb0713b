#pragma once
// The development server's answers to the common account calls that a fixture file cannot
// give: the unauthenticated school list and password-reset request, the password change and
// check against the demo accounts, and the home banners of the school's calendar
// (devserver/SchoolNews.h).
#include <QString>

class DevServer;

namespace CommonRoutes {
// The school list is read from "<fixture dir>/unauthorized/getSchoolList.json" on each request.
void install(DevServer& server);
// Whether every school of that list names a logo that `server` serves (its pictures installed);
// otherwise false with the fault ("unauthorized/getSchoolList.json: 汉口职业技术学院 has no logo").
// The log-in's school choice shows every school with its logo, so the demo starts only with all.
bool checkSchoolLogos(const DevServer& server, QString* fault);
} // namespace CommonRoutes
