#include "DemoData.h"
#include "CampusRoutes.h"
#include "CommonRoutes.h"
#include "DemoAccounts.h"
#include "CourseSignWorld.h"
#include "DevServer.h"
#include "EvaluationRoutes.h"
#include "LeaveWorld.h"
#include "EnrollmentRoutes.h"
#include "ProfileRoutes.h"
#include "StaticPictures.h"

namespace DemoData {

void seed(DevServer& server)
{
    // School 1001 "江城理工大学": an account of every role.
    DemoAccounts::addTo(server);
    CommonRoutes::install(server);
    LeaveWorld::install(server);
    CourseSignWorld::install(server);
    EvaluationWorld::install(server);
    EnrollmentRoutes::install(server);
    ProfileRoutes::install(server);
    CampusRoutes::install(server);
    StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));
}

} // namespace DemoData
