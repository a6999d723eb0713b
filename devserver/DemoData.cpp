#include "DemoData.h"
#include "ActivityWorld.h"
#include "ChatServiceRoutes.h"
#include "CampusRoutes.h"
#include "CommonRoutes.h"
#include "DemoAccounts.h"
#include "DemoNotices.h"
#include "CourseSignWorld.h"
#include "DormCheckWorld.h"
#include "DevServer.h"
#include "EvaluationWorld.h"
#include "LeaveWorld.h"
#include "ReSignWorld.h"
#include "EnrollmentRoutes.h"
#include "ProfileRoutes.h"
#include "StaticPictures.h"

namespace DemoData {

bool seed(DevServer& server, QString* error, int largeIntake)
{
    // School 1001 "江城理工大学": an account of every role. Its data names pictures and pages
    // by paths on this server, handed out under the server's own base URL.
    server.setAbsoluteAddresses(true);
    DemoAccounts::addTo(server);
    CommonRoutes::install(server);
    LeaveWorld::install(server);
    // The re-sign world reads the course sign world's plans (one timetable) and decides on them.
    ReSignWorld::install(server, CourseSignWorld::install(server), DormCheckWorld::install(server));
    EvaluationWorld::install(server);
    ActivityWorld::install(server);
    // The profile routes first: the enrollment world answers its new students' records itself.
    ProfileRoutes::install(server);
    QString fault;
    if (!EnrollmentRoutes::install(server, &fault, largeIntake)) {
        if (error) *error = QStringLiteral("enrollment world not installed: ") + fault;
        return false;
    }
    if (!CampusRoutes::install(server)) {
        if (error) *error = QStringLiteral("campus world not installed: the fixtures in campus/ cannot be read");
        return false;
    }
    StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));
    if (!CommonRoutes::checkSchoolLogos(server, &fault)) {
        if (error) *error = fault;
        return false;
    }
    return true;
}

void attachRelay(DevServer& server, ChatRelay& relay)
{
    ChatServiceRoutes::install(server, &relay);
    if (LeaveWorld* leave = LeaveWorld::of(server)) leave->setRelay(&relay);
    DemoNotices::installRoute(server, relay);
}

} // namespace DemoData
