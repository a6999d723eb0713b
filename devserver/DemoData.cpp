#include "DemoData.h"
#include "CommonRoutes.h"
#include "DevServer.h"
#include "ProfileRoutes.h"
#include "StaticPictures.h"

namespace DemoData {

void seed(DevServer& server)
{
    // School 1001 "江城理工大学": one student and one teacher.
    server.addUser({10001, 1001, QStringLiteral("2016010101"), QStringLiteral("lixiaoming@example.edu.cn"),
                    QStringLiteral("123456"), 1});
    server.addUser({20001, 1001, QStringLiteral("T0001"), QStringLiteral("wangfang@example.edu.cn"),
                    QStringLiteral("123456"), 2});
    CommonRoutes::install(server);
    ProfileRoutes::install(server);
    StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));
}

} // namespace DemoData
