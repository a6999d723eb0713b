// The open sign window of the student's day: which lesson it chooses and a pin that
// re-evaluates it.
#include "CourseSignTodayFixture.h"

namespace {

// The list the window table runs against: A has both windows, B's start window overlaps A's
// end window, C has an unreadable start window, D was changed by a teacher.
QJsonArray windowLessons()
{
    // Lesson D is built on its own so that its two change fields can be set. Its window at 15:00
    // overlaps none of the others.
    QJsonObject changed = todayLesson(8004, "体育", todayAt("15:00:00"), todayAt("15:10:00"), "", "");
    changed["updUserId"] = 20001;
    changed["updUserName"] = "王芳";
    // The order matters: at 09:45 A's end window (09:30 to 09:50) and B's start window (09:40 to
    // 10:00) are both open, and A is expected because it comes first. C's begin has minute 61,
    // which no clock time has, while its end at 13:00 can be read.
    return {todayLesson(8001, "高等数学", todayAt("07:50:00"), todayAt("08:10:00"), todayAt("09:30:00"), todayAt("09:50:00")),
            todayLesson(8002, "大学英语", todayAt("09:40:00"), todayAt("10:00:00"), todayAt("11:30:00"), todayAt("11:50:00")),
            todayLesson(8003, "线性代数", "2026-03-02 12:61:00", todayAt("13:00:00"), "", ""), changed};
}

} // namespace

class TstCourseSignTodayWindow : public CourseSignTodayFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The rows differ only in the clock, against one and the same list. A filled key ends with the
    // begin of the open window: 07:50:00 for A's start window, 09:30:00 for its end window.
    void windowChoice_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("signType");   // empty: none
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pinAlert");   // empty: the place step opens
        const QString none = QStringLiteral("当前无可签到课程");
        QTest::newRow("before every window") << "07:49:59" << "无可签到课程" << "" << "" << "" << none;
        QTest::newRow("start window's begin, to the second") << "07:50:00" << "高等数学可进行上课签到" << "1"
            << "2026年03月02日 08:10" << "100012026-03-02 07:50:00" << "";
        QTest::newRow("start window's end") << "08:10:00" << "高等数学可进行上课签到" << "1" << "2026年03月02日 08:10"
            << "100012026-03-02 07:50:00" << "";
        // The bounds count in whole seconds: at 08:10:00.999 the window that ends at 08:10:00 is
        // still open, and at 08:10:01 in the next row it is closed.
        QTest::newRow("the end's second, to its last millisecond") << "08:10:00.999" << "高等数学可进行上课签到" << "1"
            << "2026年03月02日 08:10" << "100012026-03-02 07:50:00" << "";
        QTest::newRow("between a lesson's windows") << "08:10:01" << "无可签到课程" << "" << "" << "" << none;
        QTest::newRow("end window") << "09:35:00" << "高等数学可进行下课签到" << "2" << "2026年03月02日 09:50"
            << "100012026-03-02 09:30:00" << "";
        QTest::newRow("two lessons open: the earlier in the list") << "09:45:00" << "高等数学可进行下课签到" << "2"
            << "2026年03月02日 09:50" << "100012026-03-02 09:30:00" << "";
        QTest::newRow("the second lesson once the first closes") << "09:50:01" << "大学英语可进行上课签到" << "1"
            << "2026年03月02日 10:00" << "100012026-03-02 09:40:00" << "";
        // 12:30 lies before C's readable end at 13:00, so a begin that can't be parsed must not be
        // taken as already past.
        QTest::newRow("unreadable window is closed") << "12:30:00" << "无可签到课程" << "" << "" << "" << none;
        // The change doesn't close the window: prompt, type, end and key are filled as for an
        // unchanged lesson, and only the pin tells the student that signing isn't needed.
        QTest::newRow("changed by a teacher") << "15:05:00" << "体育可进行上课签到" << "1" << "2026年03月02日 15:10"
            << "100012026-03-02 15:00:00" << "由于您的体育课程签到状态已被王芳修改，该节课已无需签到";
    }
    void windowChoice()
    {
        QFETCH(QString, now);
        QFETCH(QString, prompt);
        QFETCH(QString, signType);
        QFETCH(QString, end);
        QFETCH(QString, key);
        QFETCH(QString, pinAlert);
        // The list and the clock have to be set before openToday, since the first load chooses the
        // window from both.
        scriptLessons(windowLessons());
        // Qt parses a time only if the format fits the whole text, so the row with milliseconds
        // needs its own format. A mismatch gives an invalid time, which the check below stops at.
        AppClock::setOverride(QDateTime::fromString(todayAt(now), now.contains(QLatin1Char('.'))
                                                                       ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                       : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QVERIFY(AppClock::now().isValid());
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(prompt));
        QCOMPARE(s->signType().value_or(QString()), signType);
        if (!signType.isEmpty()) {
            QCOMPARE(s->theCurSignEnd(), end);
            QCOMPARE(s->timeReplaceNow(), key);
        }
        QVERIFY(ui.tap(s->locImageView()));
        // With an alert expected, settle runs before the look at the top controller, so that a
        // place step pushed late would still be seen.
        if (!pinAlert.isEmpty()) {
            QVERIFY(dismiss(s, pinAlert));
            QVERIFY(TestSupport::settle());
            QCOMPARE(nav->topViewController(), s);
            return;
        }
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<LocationViewController*>(nav->topViewController()); }));
        auto* step = qobject_cast<LocationViewController*>(nav->topViewController());
        // The prompt starts with the lesson's name, so 大学英语可进行上课签到 leads back to lesson 8002, and
        // the expected ids come from the scripted list.
        const QJsonObject lesson = [&] {
            for (const QJsonValue& v : windowLessons()) {
                if (prompt.startsWith(v.toObject().value("courseName").toString())) return v.toObject();
            }
            return QJsonObject();
        }();
        // The expected values are wrapped in optionals, so a field left unset fails instead of
        // passing for zero.
        QCOMPARE(step->addressId, std::optional<qint64>(1));
        QCOMPARE(step->stdPlanId, std::optional<double>(lesson.value("stdPlanId").toDouble()));
        QCOMPARE(step->signType, std::optional<QString>(signType));
        QCOMPARE(step->courseId, std::optional<qint64>(lesson.value("courseId").toInteger()));
        QCOMPARE(step->couresName, lesson.value("courseName").toString());
        QCOMPARE(step->timeReplaceStandard, key);
        QCOMPARE(step->theCurSignEnd, end);
        QCOMPARE(step->userId, std::optional<qint64>(CourseSignWorld::kStudentUserId));
    }

    // The prompt names a lesson whose window has closed since the load: a tap re-evaluates.
    void pinReevaluates()
    {
        scriptLessons(windowLessons());
        // 08:10:00 is the last second of A's start window, so one second more closes it, and B's
        // doesn't open until 09:40.
        AppClock::setOverride(QDateTime(kDay, QTime(8, 10)));
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        AppClock::advance(1000);
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.hasText(QStringLiteral("高等数学可进行上课签到")));   // no timer re-runs it
        QVERIFY(ui.tap(s->locImageView()));
        QVERIFY(dismiss(s, QStringLiteral("当前无可签到课程")));
        QVERIFY(ui.waitForText(QStringLiteral("无可签到课程")));
        // The type has to go along with the prompt, or the closed window would still count as
        // chosen.
        QVERIFY(!s->signType());
    }
};

SA_TEST_MAIN(TstCourseSignTodayWindow)
#include "tst_coursesign_today_window.moc"
