#pragma once
// The whole demo school as the devserver program serves it (its worlds, log-in flows and chat
// relay, sessions required), on free loopback ports (never the defaults), for the suites that
// run the app end to end against it. The suite defines SA_DEVSERVER_FIXTURES and links the
// devserver library; header only, as the support library does not link the devserver.
//
//   DemoSchoolServer demo;                                        // a member of the test class
//   QVERIFY2(demo.start(QStringLiteral(SA_DEVSERVER_FIXTURES), &why), qPrintable(why));
// or, for a server and relay the suite holds itself:
//   const QString error = DemoSchoolServer::start(server, relay);
// A suite that links the app starts it against them with launchApp() in place of start().
#include "app/AppDelegate.h"
#include "devserver/ChatRelay.h"
#include "devserver/DemoData.h"
#include "devserver/DevServer.h"
#include "devserver/LoginFlows.h"
#include "foundation/store/AppConfig.h"

#include <QString>

struct DemoSchoolServer {
    DevServer server;
    ChatRelay relay;

    bool start(const QString& fixtureDir, QString* why)
    {
        server.setFixtureDir(fixtureDir);
        *why = start(server, relay);
        return why->isEmpty();
    }

    // Seeds and starts both; returns why it could not (empty when both listen).
    static QString start(DevServer& server, ChatRelay& relay)
    {
        if (server.fixtureDir().isEmpty()) server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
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

    // start(), then the app pointed at the server and relay and through its own launch set-up.
    bool launchApp(const QString& fixtureDir, QString* why)
    {
        server.setFixtureDir(fixtureDir);
        *why = launchApp(server, relay);
        return why->isEmpty();
    }
    static QString launchApp(DevServer& server, ChatRelay& relay)
    {
        if (const QString error = start(server, relay); !error.isEmpty()) return error;
        AppConfig::instance().setBaseUrl(server.baseUrl());
        AppConfig::instance().setChatRelayUrl(relay.url().toString());
        if (!AppDelegate::getInstance().didFinishLaunchingWithOptions()) return QStringLiteral("the app's launch set-up failed");
        return {};
    }
};
