#include "DemoData.h"
#include "ChatRelay.h"
#include "ChatServiceRoutes.h"
#include "DevServer.h"
#include "LoginFlows.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("student-affairs-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development server for the Student Affairs client"));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"), QStringLiteral("8866"));
    QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Fixture folder."), QStringLiteral("dir"),
                                      QStringLiteral(SA_DEVSERVER_FIXTURES));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    ChatRelay::addCommandLineOptions(parser);
    parser.process(app);
    if (ChatRelay::isSendNoticeCall(parser)) {
        return ChatRelay::sendNoticeFromCommandLine(parser);
    }

    DevServer server;
    server.setFixtureDir(parser.value(fixturesOption));
    server.setRequireSession(true);
    DemoData::seed(server);
    LoginFlows::install(server);
    const quint16 port = server.listen(parser.value(portOption).toUShort());
    if (port == 0) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    QTextStream(stdout) << "devserver listening on " << server.baseUrl() << Qt::endl;
    ChatRelay relay;
    if (!relay.startFromCommandLine(parser, server)) {
        return 1;
    }
    ChatServiceRoutes::install(server, &relay);
    return app.exec();
}
