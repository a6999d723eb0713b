/*
 * Runs the demo server, or acts as a small client of one already running. The one-shot options
 * (ending a session, sending a notice, moving the position) are handled first and return before
 * any server is built. Otherwise the server is seeded, starts to listen and writes its operator
 * key, then the chat relay, the map routes and the position feed are joined to it, and the event
 * loop runs. In main's own checks a malformed argument ends with 2 and a failed start with 1.
 */
#include "DemoData.h"
#include "ChatRelay.h"
#include "DevServer.h"
#include "LoginFlows.h"
#include "MapsRoutes.h"
#include "PositionFeed.h"
#include "foundation/time/ServerTime.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QUrl>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {
// "LAT,LON;LAT,LON;..." as JSON points; empty when any point is malformed.
QJsonArray pointsFrom(const QString& text)
{
    QJsonArray points;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        double lat = 0, lon = 0;
        // One bad point discards the good ones before it, so a walk is taken whole or not at all.
        // Empty text gives an empty array too, and the callers report both as a bad argument. A
        // trailing ';' does no harm, since empty parts are skipped.
        if (!PositionFeed::parsePoint(part, lat, lon)) return {};
        // These two key names are shared: --move-to sends such an object as its whole body,
        // --walk-to sends an array of them, and --walk reads them back by name further down.
        points.append(QJsonObject{{QStringLiteral("latitude"), lat}, {QStringLiteral("longitude"), lon}});
    }
    return points;
}

// Moves the position of a running devserver through its HTTP path, an operator route.
int sendPosition(quint16 port, const QJsonObject& body, const QString& keyFile)
{
    const DevServer::OperatorAnswer sent =
        DevServer::postOperator(QUrl(QStringLiteral("http://127.0.0.1:%1/maps/dev/position").arg(port)), body, keyFile);
    const QJsonObject answer = QJsonDocument::fromJson(sent.body).object();
    // Two statuses must agree: the HTTP one has to be 200 and the "status" inside the JSON body 1.
    // A body that is not JSON parses to an empty object, whose status reads as 0, so it counts as
    // a failure. The message prefers the server's own "info" and falls back to the error of the
    // call.
    if (sent.status != 200 || answer.value(QStringLiteral("status")).toInt() != 1) {
        QTextStream(stderr) << "position not moved: "
                            << (answer.contains(QStringLiteral("info")) ? answer.value(QStringLiteral("info")).toString() : sent.error)
                            << "\n";
        return 1;
    }
    QTextStream(stdout) << "position moved\n";
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
#ifdef Q_OS_LINUX
    // The local time zone named once, as the test scripts name it: with TZ unset the C library
    // looks /etc/localtime up again at every local time, and the demo term's seats are read in
    // local times hundreds of thousands of times at a start. The zone is the same either way.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) qputenv("TZ", ":/etc/localtime");
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("student-affairs-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development server for the Student Affairs client"));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."), QStringLiteral("port"), QStringLiteral("8866"));
    QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Fixture folder."), QStringLiteral("dir"),
                                      QStringLiteral(SA_DEVSERVER_FIXTURES));
    QCommandLineOption nmeaPortOption(QStringLiteral("nmea-port"), QStringLiteral("Port of the NMEA position feed on 127.0.0.1."),
                                      QStringLiteral("port"), QStringLiteral("8868"));
    QCommandLineOption positionOption(QStringLiteral("position"), QStringLiteral("Start position of the feed, LAT,LON."), QStringLiteral("lat,lon"));
    QCommandLineOption walkOption(QStringLiteral("walk"), QStringLiteral("Walk the feed along LAT,LON;LAT,LON;... at walking speed."),
                                  QStringLiteral("points"));
    QCommandLineOption moveToOption(QStringLiteral("move-to"), QStringLiteral("Move the position of the running server (on --port) to LAT,LON, then exit."),
                                    QStringLiteral("lat,lon"));
    QCommandLineOption walkToOption(QStringLiteral("walk-to"), QStringLiteral("Make the running server (on --port) walk LAT,LON;LAT,LON;..., then exit."),
                                    QStringLiteral("points"));
    QCommandLineOption clockOption(QStringLiteral("clock"),
                                   QStringLiteral("Start the demo clock at TIME (\"2026-12-16 09:55\") and run on from there; "
                                                  "give the app the same --clock. Default: the machine's clock."),
                                   QStringLiteral("time"));
    QCommandLineOption largeIntakeOption(QStringLiteral("large-intake"),
                                         QStringLiteral("Add N generated new students to one class of the enrollment world (for measuring the staff's lists)."),
                                         QStringLiteral("n"), QStringLiteral("0"));
    parser.addOption(portOption);
    parser.addOption(fixturesOption);
    parser.addOption(largeIntakeOption);
    parser.addOption(clockOption);
    parser.addOptions({nmeaPortOption, positionOption, walkOption, moveToOption, walkToOption});
    QCommandLineOption endSessionOption(QStringLiteral("end-session"),
                                        QStringLiteral("End every session of the user --to (log-in name or user id) on the running server (on --port), then exit."));
    parser.addOption(endSessionOption);
    // Must come before process(), which ends the program on an option it does not know. The values
    // "to" and "key-file" are read by name below and are not among the options declared here.
    ChatRelay::addCommandLineOptions(parser);
    parser.process(app);
    // The one-shot options are tested in a fixed order and the first match returns, so
    // --end-session given together with --move-to only ends the sessions.
    if (parser.isSet(endSessionOption)) {
        return DevServer::endSessionFromCommandLine(parser.value(portOption).toUShort(), parser.value(QStringLiteral("to")),
                                                    parser.value(QStringLiteral("key-file")));
    }
    if (ChatRelay::isSendNoticeCall(parser)) {
        return ChatRelay::sendNoticeFromCommandLine(parser);
    }
    if (parser.isSet(moveToOption) || parser.isSet(walkToOption)) {
        QJsonObject body;
        if (parser.isSet(moveToOption)) {
            const QJsonArray points = pointsFrom(parser.value(moveToOption));
            // A position is exactly one point: "30.5,114.4;30.6,114.5" parses well but has two, so
            // it is refused like a malformed one. When both options are given, --move-to is used
            // and --walk-to is not looked at.
            if (points.size() != 1) {
                QTextStream(stderr) << "--move-to wants LAT,LON\n";
                return 2;
            }
            body = points.first().toObject();
        } else {
            const QJsonArray points = pointsFrom(parser.value(walkToOption));
            if (points.isEmpty()) {
                QTextStream(stderr) << "--walk-to wants LAT,LON;LAT,LON;...\n";
                return 2;
            }
            // The array goes under "walk", where a move has latitude and longitude at the top
            // level of the body.
            body.insert(QStringLiteral("walk"), points);
        }
        return sendPosition(parser.value(portOption).toUShort(), body, parser.value(QStringLiteral("key-file")));
    }

    // Reached only when no one-shot option was given. The relay and the feed are declared later in
    // main, so they are destroyed before the server they are attached to.
    DevServer server;
    // The demo answers as soon as it can: held replies are the suites' setting, not the demo's.
    server.replyOrder().setSeed(std::nullopt);
    if (parser.isSet(clockOption)) {
        // Set before the worlds are seeded: they stand on the clock's day.
        const QDateTime start = ServerTime::readClockOption(parser.value(clockOption));
        if (!start.isValid()) {
            QTextStream(stderr) << "--clock wants a time such as \"2026-12-16 09:55\"\n";
            return 2;
        }
        server.clock().setNow(start);
    }
    server.setFixtureDir(parser.value(fixturesOption));
    server.setRequireSession(true);
    QString seedError;
    // The worlds are seeded before listen(), so a seeding error ends the start while the port is
    // still untouched. A --large-intake that is not a number reads as 0, the same as the default.
    if (!DemoData::seed(server, &seedError, parser.value(largeIntakeOption).toInt())) {
        QTextStream(stderr) << "cannot start the demo: " << seedError << "\n";
        return 1;
    }
    LoginFlows::install(server);
    // The return value is the port in use, or 0 when listening failed. The key file below is named
    // from this value and not from the option, so it can only be worked out once listen() has
    // succeeded.
    const quint16 port = server.listen(parser.value(portOption).toUShort());
    if (port == 0) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << "\n";
        return 1;
    }
    // The key of the operator's routes, where this user's own options find it.
    const QString keyFile = DevServer::operatorKeyFile(port);
    QString keyError;
    if (!server.writeOperatorKey(keyFile, &keyError)) {
        QTextStream(stderr) << "cannot keep the operator key: " << keyError << "\n";
        return 1;
    }
    QTextStream(stdout) << "devserver listening on " << server.baseUrl() << Qt::endl;
    QTextStream(stdout) << "operator key in " << keyFile << Qt::endl;
    ChatRelay relay;
    // The relay has a reply order of its own, so clearing the server's seed above does not reach
    // it.
    relay.replyOrder().setSeed(std::nullopt);
    if (!relay.startFromCommandLine(parser, server)) {
        return 1;
    }
    DemoData::attachRelay(server, relay);

    MapsRoutes::install(server);
    PositionFeed feed;
    if (parser.isSet(positionOption)) {
        double lat = 0, lon = 0;
        if (!PositionFeed::parsePoint(parser.value(positionOption), lat, lon)) {
            QTextStream(stderr) << "--position wants LAT,LON\n";
            return 2;
        }
        // Set before the feed listens and before --walk is read, so with both options the walk is
        // started on a feed that already has its position.
        feed.setPosition(lat, lon);
    }
    if (parser.isSet(walkOption)) {
        QList<QPair<double, double>> points;
        // Goes through the same parser as --walk-to, so both options accept and refuse the same
        // text. The JSON objects are then taken apart again, because walk() wants pairs, latitude
        // first.
        for (const QJsonValue& v : pointsFrom(parser.value(walkOption))) {
            points.append({v.toObject().value(QStringLiteral("latitude")).toDouble(), v.toObject().value(QStringLiteral("longitude")).toDouble()});
        }
        if (points.isEmpty()) {
            QTextStream(stderr) << "--walk wants LAT,LON;LAT,LON;...\n";
            return 2;
        }
        feed.walk(points);
    }
    // Listening comes after the position and the walk are in place, so no client can connect to
    // the feed before them. As with the server, 0 means failure.
    if (feed.listen(parser.value(nmeaPortOption).toUShort()) == 0) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(nmeaPortOption) << " for the position feed\n";
        return 1;
    }
    // The route is given a plain pointer, so the feed must live as long as requests are answered.
    // Being a local of main, it lasts until exec() has returned.
    MapsRoutes::installPositionControl(server, &feed);
    QTextStream(stdout) << "position feed (NMEA) on 127.0.0.1:" << feed.port() << Qt::endl;
    return app.exec();
}
