// The re-sign screens' time texts: the four shapes for a morning and an afternoon time under a
// Chinese, an English and a Korean locale (whose day-half texts are neither pair), and times
// that do not read.
#include "support/TestSupport.h"
#include "sign/resign/ReSignTimeText.h"

#include <QTest>

class TstResignTimeText : public QObject {
    Q_OBJECT
private slots:
    void shapes_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("moment");
        const QString am = QStringLiteral("2017-03-15 08:00:00");
        const QString amEnd = QStringLiteral("2017-03-15 09:40:00");
        const QString pm = QStringLiteral("2016-05-12 14:05:00");
        const QString pmEnd = QStringLiteral("2016-05-12 15:45:00");
        for (const char* loc : {"zh_CN", "en_US"}) {
            QTest::addRow("%s morning", loc) << loc << am << amEnd << "上午 08:00-09:40" << "2017/03 15 上午 08:00-09:40"
                                             << "2017/03 15 08:00-09:40" << "2017/03 15 上午 08:00";
            QTest::addRow("%s afternoon", loc) << loc << pm << pmEnd << "下午 14:05-15:45" << "2016/05 12 下午 14:05-15:45"
                                               << "2016/05 12 14:05-15:45" << "2016/05 12 下午 14:05";
        }
        // Noon is afternoon; the end never shows its date, even on another day.
        QTest::newRow("noon, end next day") << "zh_CN" << "2016-05-12 12:00:00" << "2016-05-13 00:30:00"
                                            << "下午 12:00-00:30" << "2016/05 12 下午 12:00-00:30"
                                            << "2016/05 12 12:00-00:30" << "2016/05 12 下午 12:00";
        // No marker from a locale whose texts are neither "AM"/"上午" nor "PM"/"下午".
        QTest::newRow("ko_KR morning") << "ko_KR" << am << amEnd << "08:00-09:40" << "2017/03 15 08:00-09:40"
                                       << "2017/03 15 08:00-09:40" << "2017/03 15 08:00";
        // Times that do not read give nothing, never a made-up time or a placeholder.
        QTest::newRow("empty begin") << "zh_CN" << "" << amEnd << "" << "" << "" << "";
        QTest::newRow("no seconds") << "zh_CN" << "2017-03-15 08:00" << amEnd << "" << "" << "" << "";
        QTest::newRow("not a time") << "zh_CN" << "明天" << amEnd << "" << "" << "" << "";
        QTest::newRow("end does not read") << "zh_CN" << am << "(null)" << "" << "" << "" << "2017/03 15 上午 08:00";
        QTest::newRow("month 13") << "en_US" << "2017-13-15 08:00:00" << amEnd << "" << "" << "" << "";
    }
    void shapes()
    {
        QFETCH(QString, locale);
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, list);
        QFETCH(QString, history);
        QFETCH(QString, row);
        QFETCH(QString, moment);
        const QLocale l(locale);
        QCOMPARE(ReSignTimeText::listLine(begin, end, l), list);
        QCOMPARE(ReSignTimeText::historyLine(begin, end, l), history);
        QCOMPARE(ReSignTimeText::rowLine(begin, end), row);
        QCOMPARE(ReSignTimeText::moment(begin, l), moment);
    }

    // A missing text reads as nothing, as an empty one does.
    void missingTimes()
    {
        QCOMPARE(ReSignTimeText::listLine(std::nullopt, std::nullopt), QString());
        QCOMPARE(ReSignTimeText::moment(std::nullopt), QString());
        QCOMPARE(ReSignTimeText::dayHalf(QDateTime()), QString());
    }
};

SA_TEST_MAIN(TstResignTimeText)
#include "tst_resign_time_text.moc"
