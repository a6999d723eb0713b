#pragma once
// The development server's answers to the common account calls that a fixture file cannot
// give: the unauthenticated school list and password-reset request, and the password change
// and check against the demo accounts.
class DevServer;

namespace CommonRoutes {
// The school list is read from "<fixture dir>/unauthorized/getSchoolList.json" on each request.
void install(DevServer& server);
} // namespace CommonRoutes
