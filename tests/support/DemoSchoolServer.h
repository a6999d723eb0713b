#pragma once
// The whole demo school as the devserver program serves it (its worlds, log-in flows and chat
// relay), on free loopback ports, for the suites that run the app end to end against it. The
// suite defines SA_DEVSERVER_FIXTURES and links the devserver library.
//
//   DevServer server; ChatRelay relay;
//   const QString error = DemoSchoolServer::start(server, relay);
//   QVERIFY2(error.isEmpty(), qPrintable(error));
// Header only: the support library does not link the devserver.
#include "devserver/ChatRelay.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "devserver/LoginFlows.h"

#include <QString>

namespace DemoSchoolServer {

// Seeds and starts both; returns why it could not (empty when both listen).
inline QString start(DevServer& server, ChatRelay& relay)
{
    server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
    server.setRequireSession(true);
    QString error;
    if (!DemoData::seed(server, &error)) return error;
    LoginFlows::install(server);
    if (server.listen() == 0) return QStringLiteral("the server cannot listen");
    if (relay.listen() == 0) return QStringLiteral("the chat relay cannot listen");
    relay.installRoutes(server);
    DemoData::attachRelay(server, relay);
    return {};
}

} // namespace DemoSchoolServer
