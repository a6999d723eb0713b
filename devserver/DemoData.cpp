#include "DemoData.h"
#include "CommonRoutes.h"
#include "DemoAccounts.h"
#include "CourseSignWorld.h"
#include "DevServer.h"
#include "LeaveWorld.h"
#include "EnrollmentRoutes.h"
#include "ProfileRoutes.h"
#include "StaticPictures.h"

namespace DemoData {

bool seed(DevServer& server, QString* error)
{
    // School 1001 "江城理工大学": an account of every role.
    DemoAccounts::addTo(server);
    CommonRoutes::install(server);
    LeaveWorld::install(server);
    CourseSignWorld::install(server);
    QString fault;
    if (!EnrollmentRoutes::install(server, &fault)) {
        if (error) *error = QStringLiteral("enrollment world not installed: ") + fault;
        return false;
    }
    ProfileRoutes::install(server);
    StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));
    return true;
}

} // namespace DemoData
