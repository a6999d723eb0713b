// The sign screens' texts of a lesson's times and of a sign state, for every screen that shows
// them (student, teacher, reports, the course notice cards): each shape for times that read,
// that do not read and that are missing.
#include "support/TestSupport.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "sign/SignTexts.h"

#include <QTest>

namespace {
// Lets a table of plain strings tell a missing value from an empty one: "(none)" becomes no value,
// while an empty text is passed on as a value that is there.
std::optional<QString> given(const QString& text)
{
    if (text == QLatin1String("(none)")) return std::nullopt;
    return text;
}
} // namespace

// Three tables drive the text functions directly. The two about a sign's look also put the result
// into a label, so the text and colour are checked both as returned and as shown.
class TstSignTexts : public QObject {
    Q_OBJECT
private slots:
    void times_data()
    {
        // Two inputs, then one column for each of the five texts made from them; the values of a
        // row must follow this order.
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("datedPeriod");
        QTest::addColumn<QString>("shortPeriod");
        const QString b = QStringLiteral("2026-03-02 08:00:00");   // a Monday
        const QString e = QStringLiteral("2026-03-02 09:40:00");
        QTest::newRow("a morning lesson")
            << b << e << "2026年03月02日 星期一 08:00-09:40" << "星期一 08:00-09:40" << "08:00-09:40"
            << "03-02 08:00-09:40" << "03-02 08:00-09:40";
        QTest::newRow("a Sunday evening lesson")
            << "2026-03-01 19:00:00" << "2026-03-01 20:35:00" << "2026年03月01日 星期日 19:00-20:35"
            << "星期日 19:00-20:35" << "19:00-20:35" << "03-01 19:00-20:35" << "03-01 19:00-20:35";
        // The day and weekday come from the begin alone: 23:30 on the 7th to 00:30 on the 8th
        // stays under 03-07, with nothing to mark the change of day.
        QTest::newRow("an end on the next day shows only its clock")
            << "2026-03-07 23:30:00" << "2026-03-08 00:30:00" << "2026年03月07日 星期六 23:30-00:30"
            << "星期六 23:30-00:30" << "23:30-00:30" << "03-07 23:30-00:30" << "03-07 23:30-00:30";
        // A clock without its date does not read as a time. The begin and the dash stay, the end
        // is left blank, and the short period becomes empty as a whole.
        QTest::newRow("an end that does not read")
            << b << "09:40" << "2026年03月02日 星期一 08:00-" << "星期一 08:00-" << "08:00-" << "03-02 08:00-" << "";
        // The date, weekday and begin clock drop out, but the separators stay: two spaces before
        // the dash in the lesson line, one in the weekday line.
        QTest::newRow("a begin without seconds does not read")
            << "2026-03-02 08:00" << e << "  -09:40" << " -09:40" << "-09:40" << "-09:40" << "";
        QTest::newRow("missing times") << "(none)" << "(none)" << "  -" << " -" << "-" << "-" << "";
        QTest::newRow("empty times") << "" << "" << "  -" << " -" << "-" << "-" << "";
    }
    void times()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, lesson);
        QFETCH(QString, weekday);
        QFETCH(QString, period);
        QFETCH(QString, datedPeriod);
        QFETCH(QString, shortPeriod);
        QCOMPARE(SignTexts::lessonLine(given(begin), given(end)), lesson);
        QCOMPARE(SignTexts::weekdayLine(given(begin), given(end)), weekday);
        QCOMPARE(SignTexts::period(given(begin), given(end)), period);
        // The format applies to the begin only. The end keeps its bare clock, as in 03-02
        // 08:00-09:40.
        QCOMPARE(SignTexts::period(given(begin), given(end), QStringLiteral("MM-dd HH:mm")), datedPeriod);
        // Equals the dated period when both times read, and is empty as soon as one does not.
        QCOMPARE(SignTexts::shortPeriod(given(begin), given(end)), shortPeriod);
    }

    void looks_data()
    {
        QTest::addColumn<QString>("what");    // "state" or "time"
        QTest::addColumn<QString>("value");   // the code or the sign time; "(none)" when missing
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // A missing state looks the same as code 0, in text and in colour.
        QTest::newRow("no state") << "state" << "(none)" << "未签到" << Palette::alarm();
        QTest::newRow("not signed") << "state" << "0" << "未签到" << Palette::alarm();
        QTest::newRow("signed") << "state" << "1" << "已签到" << Palette::theme();
        // Codes 2, 3 and 4 differ in their words but share the light colour.
        QTest::newRow("late") << "state" << "2" << "迟到" << Palette::textLight();
        QTest::newRow("left early") << "state" << "3" << "早退" << Palette::textLight();
        QTest::newRow("on leave") << "state" << "4" << "请假" << Palette::textLight();
        // A code outside 0-4 is no state: nothing is claimed for it.
        QTest::newRow("an unknown code") << "state" << "9" << "" << Palette::textLight();
        QTest::newRow("a negative code") << "state" << "-1" << "" << Palette::textLight();
        // No format is passed for these rows, so they pin the default: hours and minutes, with the
        // 10 seconds dropped.
        QTest::newRow("a sign made") << "time" << "2026-03-02 08:03:10" << "08:03" << Palette::textLight();
        QTest::newRow("no sign made") << "time" << "(none)" << "未签到" << Palette::alarm();
    }
    void looks()
    {
        QFETCH(QString, what);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const std::optional<QString> v = given(value);
        // A state is turned into a number first. toLongLong() gives 0 for text that is no number,
        // which would read as not signed, so state rows must hold digits or "(none)".
        const SignTexts::Look look = what == QLatin1String("state")
                                         ? SignTexts::courseState(v ? std::optional<qint64>(v->toLongLong()) : std::nullopt)
                                         : SignTexts::signTime(v);
        QCOMPARE(look.text, text);
        QCOMPARE(look.colour, colour);
        UILabel label;
        SignTexts::showIn(&label, look);
        QCOMPARE(label.text(), text);
        QCOMPARE(label.textColor(), colour);
    }

    // The teacher's lesson list words its sign times with their day, the reports with their
    // clock only: one wording, a sign that was not made and one that does not read alike.
    void signTimes_data()
    {
        QTest::addColumn<QString>("time");   // "(none)" when missing
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        // The Chinese characters pass through the format unchanged; just the letter groups are
        // replaced, giving 03月02日 07时56分.
        const QString dayAndClock = QStringLiteral("MM月dd日 HH时mm分");
        QTest::newRow("clock") << "2026-03-02 07:56:40" << "HH:mm" << "07:56" << Palette::textLight();
        QTest::newRow("day and clock") << "2026-03-02 07:56:40" << dayAndClock << "03月02日 07时56分" << Palette::textLight();
        QTest::newRow("not made") << "(none)" << dayAndClock << "未签到" << Palette::alarm();
        // A value is there, so a sign was made: the text stays blank in the light colour instead
        // of claiming 未签到 in the alarm colour.
        QTest::newRow("made but unreadable") << "07:56" << dayAndClock << "" << Palette::textLight();
        QTest::newRow("made but not a time") << "yesterday" << "HH:mm" << "" << Palette::textLight();
        // given() keeps the empty text as a value, so this counts as made but unreadable, unlike
        // "(none)".
        QTest::newRow("made but empty") << "" << "HH:mm" << "" << Palette::textLight();
    }
    void signTimes()
    {
        QFETCH(QString, time);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        const SignTexts::Look look = SignTexts::signTime(given(time), format);
        QCOMPARE(look.text, text);
        QCOMPARE(look.colour, colour);
        UILabel label;
        // Starts the label in a colour that no row of this table expects, so the check below shows
        // that showIn() sets the colour itself.
        label.setTextColor(Palette::theme());
        SignTexts::showIn(&label, look);
        QCOMPARE(label.text(), text);
        QCOMPARE(label.textColor(), colour);
    }
};

// The moc include after this line supplies the generated code for the Q_OBJECT class above, and so
// must come after it.
SA_TEST_MAIN(TstSignTexts)
#include "tst_sign_texts.moc"
