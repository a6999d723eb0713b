// The server's time texts read and written in one place (the dormitory cards, the evaluations,
// the sign and notice screens): only "yyyy-MM-dd HH:mm:ss" reads, in the device's zone, and what
// does not read writes as empty text.
#include "support/TestSupport.h"
#include "foundation/time/ServerTime.h"

#include <QTest>

class TstServerTime : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("time");   // "(none)": missing
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("clock");
        QTest::newRow("seconds dropped") << "2017-03-05 08:30:00" << true << "2017-03-05 08:30" << "08:30";
        QTest::newRow("the last second of a day") << "2017-12-31 23:59:59" << true << "2017-12-31 23:59" << "23:59";
        QTest::newRow("no seconds") << "2017-03-05 08:30" << false << "" << "";
        QTest::newRow("date only") << "2017-03-05" << false << "" << "";
        QTest::newRow("no such day") << "2017-02-30 08:30:00" << false << "" << "";
        QTest::newRow("not a time") << "昨天" << false << "" << "";
        QTest::newRow("empty") << "" << false << "" << "";
        QTest::newRow("missing") << "(none)" << false << "" << "";
    }
    void texts()
    {
        QFETCH(QString, time);
        QFETCH(bool, reads);
        QFETCH(QString, minute);
        QFETCH(QString, clock);
        const std::optional<QString> text = time == QLatin1String("(none)") ? std::nullopt : std::optional<QString>(time);
        const QDateTime t = ServerTime::read(text);
        QCOMPARE(t.isValid(), reads);
        if (reads) QCOMPARE(t.timeSpec(), Qt::LocalTime);
        QCOMPARE(ServerTime::minute(text), minute);
        QCOMPARE(ServerTime::clock(text), clock);
        QCOMPARE(ServerTime::text(text, QStringLiteral("MM/dd")), reads ? t.toString(QStringLiteral("MM/dd")) : QString());
    }
};

SA_TEST_MAIN(TstServerTime)
#include "tst_server_time.moc"
