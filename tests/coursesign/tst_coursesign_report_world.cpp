// The reports against the server's course sign world: what each account sees, and the rates
// shown whole and rounded once.
#include "CourseSignReportsFixture.h"

namespace {

// The rate text of `signedCount` of `due`, rounded once from the counts, in whole tenths of a
// percent (a half rounds up).
QString onceRounded(qint64 signedCount, qint64 due)
{
    // In tenths of a percent the rate is 1000 * signed / due. Adding a half and bringing it over
    // one denominator gives this fraction, and integer division drops the rest. For 7 of 13 it is
    // 14013 / 26 = 538, for 1 of 16 it is 2016 / 32 = 63. No floating point is involved, so an
    // exact half cannot slip below. With nothing due the result is 0 and the division is skipped.
    // The counts must not be negative.
    const qint64 tenths = due ? (2000 * signedCount + due) / (2 * due) : 0;
    // Splitting the tenths gives the digits around the point: 538 becomes 53.8, 63 becomes 6.3 and
    // 1000 becomes 100.0.
    return QStringLiteral("签到率：%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

// Checks the reports mostly against the data the fixture's server computes itself, with set
// replies just for the layout test. The file's own onceRounded is the yardstick:
// worldRateRoundedOnce holds it to written-out texts, and the other tests then compare the
// server's rates with it. Where the figures of the day matter, the time is set on AppClock and
// copied to the server's clock before the first request. actAs switches the account before the
// requests made in that account's name.
class TstCourseSignReportWorld : public CourseSignReportsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The counselor sees their class only, and may only give leave; the levels add up.
    void worldScope()
    {
        // Late in the afternoon, when both lessons of the day have ended: every state shows,
        // "left early" too (known once a lesson's end window has closed).
        AppClock::setOverride(QDateTime(kRptDay, QTime(16, 0)));
        // The server keeps a clock of its own. Left at another time, it would judge the lessons'
        // states by a different moment than the app.
        server.clock().setNow(AppClock::now());
        CallOutcome::Outcome other;
        // Class 302 is not the counselor's. The call itself is well formed, so the refusal comes
        // from the server, with code 5001.
        RptTutor::tutorTodayCourseSignGetStdSumWithuserId(DemoAccounts::kCounselor, 302, 9, CallOutcome::model<CounselorCheckStuList>(other), CallOutcome::failed(other));
        QVERIFY(TestSupport::waitFor([&] { return other.callbacks > 0; }));
        QCOMPARE(other.kind, QStringLiteral("failure"));
        QCOMPARE(other.code, qint64(5001));

        CallOutcome::Outcome mine;
        RptTutor::tutorPersonTodayClassSingInSearchFromServerWithuserId(DemoAccounts::kCounselor, CallOutcome::model<CounselorClassList>(mine), CallOutcome::failed(mine));
        QVERIFY(TestSupport::waitFor([&] { return mine.callbacks > 0; }));
        const QJsonArray classes = mine.result.toObject().value("classSumList").toArray();
        // Exactly one class comes back although the request names none, so the server picks the
        // classes by the user id.
        QCOMPARE(classes.size(), 1);
        QCOMPARE(classes.first().toObject().value("className"), QJsonValue("软件2301"));
        QVERIFY(classes.first().toObject().value("signRate").isString());

        // The plan is taken from the student's plans of today, and first() needs that list to hold
        // at least one.
        const qint64 plan = todayPlans(511).first();
        CallOutcome::Outcome signedByCounselor;
        SignInSearchByStudnetHttpTool::studentTodaySignServerTheTopicWithUserId(
            DemoAccounts::kCounselor, QJsonArray{QJsonObject{{"stdPlanId", plan}, {"signStatus", 1}}},
            CallOutcome::value(signedByCounselor), CallOutcome::failed(signedByCounselor));
        QVERIFY(TestSupport::waitFor([&] { return signedByCounselor.callbacks > 0; }));
        QCOMPARE(signedByCounselor.kind, QStringLiteral("failure"));
        // Setting status 1 gets the same code, 5001, as asking for a foreign class.
        QCOMPARE(signedByCounselor.code, qint64(5001));

        // The school leader's academies add up to the school.
        actAs(DemoAccounts::kSchoolLeader);
        // Both requests are under way at once, so each has its own Outcome and the wait below asks
        // for both.
        CallOutcome::Outcome school, academies;
        RptLead::leadTodaySignGetSchoolSumWithUserId(DemoAccounts::kSchoolLeader, 1001, CallOutcome::model<SchoolSumList>(school), CallOutcome::failed(school));
        RptLead::leadTodaySignGetAcademySumWithUserId(DemoAccounts::kSchoolLeader, 1001, 9, CallOutcome::model<AcademySumList>(academies), CallOutcome::failed(academies));
        QVERIFY(TestSupport::waitFor([&] { return school.callbacks > 0 && academies.callbacks > 0; }));
        const QJsonObject total = school.result.toObject().value("schoolSumList").toArray().first().toObject();
        qint64 due = 0, signedCount = 0;
        QSet<QString> states;
        // The counts are added up over the academies, and a state's key is noted as soon as one
        // academy has more than 0 of it.
        for (const QJsonValue& a : academies.result.toObject().value("academySumList").toArray()) {
            due += a.toObject().value("shouldSignCnt").toInteger();
            signedCount += a.toObject().value("signCnt").toInteger();
            for (const char* k : {"signCnt", "leaveCnt", "lateCnt", "earlyCnt", "unSignCnt"}) {
                if (a.toObject().value(k).toInteger() > 0) states << QString::fromLatin1(k);
            }
        }
        // With several academies the sums below mean something; a single one would equal the
        // school trivially.
        QVERIFY(academies.result.toObject().value("academySumList").toArray().size() >= 4);
        QCOMPARE(total.value("shouldSignCnt").toInteger(), due);
        QCOMPARE(total.value("signCnt").toInteger(), signedCount);
        // Every state but leave shows today: a 请假 rests on an agreed request covering the lesson,
        // and none covers a lesson of the demo day (the nights away end before the first).
        QCOMPARE(states, (QSet<QString>{"signCnt", "lateCnt", "earlyCnt", "unSignCnt"}));
        // The school's rate must follow from the summed counts. An average of the academies' rates
        // would weigh a small academy like a large one and could differ.
        QCOMPARE(CourseSignFigures::rateText(std::optional<double>(total.value("signRate").toDouble())),
                 onceRounded(signedCount, due));

        // The academy leader is refused another academy.
        actAs(DemoAccounts::kAcademyLeader);
        CallOutcome::Outcome foreign;
        // Here the kind of outcome is checked and not the code.
        RptLead::leadTodaySignGetGradeSumWithUserId(DemoAccounts::kAcademyLeader, 12, 9, CallOutcome::model<GradeSumList>(foreign), CallOutcome::failed(foreign));
        QVERIFY(TestSupport::waitFor([&] { return foreign.callbacks > 0; }));
        QCOMPARE(foreign.kind, QStringLiteral("failure"));
    }

    // The rate beside a name has 100 points, and its longest text, "签到率：100.0%", is wider
    // at 13 points: it starts earlier and shows whole in its own font, the name ending 10
    // points before it; the shorter rates keep their place. The teacher's students of a class
    // and the counselor's courses of a student.
    void longestRateShowsWhole_data()
    {
        QTest::addColumn<QString>("screen");
        // The screen's name is both the row's tag and its value, and its first word selects the
        // branch below.
        for (const char* screen : {"teacher's students", "counselor's courses"}) QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void longestRateShowsWhole()
    {
        QFETCH(QString, screen);
        const bool teacher = screen.startsWith(QLatin1String("teacher"));
        // The rates are sent as text. The longest comes first, and the two shorter ones follow to
        // show that their place does not move.
        const QStringList rates{QStringLiteral("100"), QStringLiteral("53.8"), QStringLiteral("0")};
        const QStringList names{QStringLiteral("郑佳怡"), QStringLiteral("张浩然"), QStringLiteral("数据结构与算法分析")};
        QJsonArray rows;
        for (int i = 0; i < rates.size(); ++i) {
            // A row carries the keys of both screens, with the same name as student and as course,
            // so one list serves either of them.
            rows << QJsonObject{{"stdId", 501 + i}, {"stdName", names.at(i)}, {"classId", 301}, {"className", QStringLiteral("软件2301")},
                                {"courseId", 7001 + i}, {"courseName", names.at(i)}, {"signRate", rates.at(i)},
                                {"shouldSignCnt", 13}, {"signCnt", 13}};
        }
        const QString path = teacher ? SignInPaths::kTchCourseRangeClassStdSum : kRptHis + "getStdCourseSum";
        const QString listKey = teacher ? QStringLiteral("tchCourseRangeClassStdSumList") : QStringLiteral("stdCourseSumList");
        server.setHandler(path, [rows, listKey](const DevRequest&) { return DevReply::success(QJsonObject{{listKey, rows}}); });
        // Both controllers are used through their common base from here on, so the checks below
        // are written once.
        CourseSignReportTreeController* s = nullptr;
        if (teacher) {
            actAs(DemoAccounts::kTeacher);
            auto* students = new TchHisStdSummaryController;
            // This screen knows its user by joinId, where the counselor's has curUserId. It also
            // needs the course, the class and the range.
            students->joinId = CourseSignWorld::kTeacherId;
            students->curTermId = 31;
            students->courseId = 7001;
            students->classId = 301;
            students->classRangeId = CourseSignWorld::kMathRange;
            s = students;
        } else {
            auto* courses = new CounselorHisCourseSignStdController;
            courses->curUserId = DemoAccounts::kCounselor;
            courses->curTermId = 31;
            courses->stdId = 501;
            s = courses;
        }
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() == rates.size(); }));
        // The labels' positions are measured below, so the layout has to come to rest first; the
        // rows being there does not ensure that.
        QVERIFY(TestSupport::settle());
        const QStringList shown{QStringLiteral("签到率：100.0%"), QStringLiteral("签到率：53.8%"), QStringLiteral("签到率：0.0%")};
        for (int i = 0; i < shown.size(); ++i) {
            auto* cell = qobject_cast<CourseSignStdSummaryCell*>(s->tableView()->cellForRow(rptRow(i)));
            QVERIFY(cell);
            UILabel* rate = cell->signRateLabel;
            QCOMPARE(rate->text(), shown.at(i));
            // An empty string means that the label shows its text without fault; otherwise the
            // string says what is wrong and goes into the message.
            const QString fault = TextLook::lineFault(rate);
            QVERIFY2(fault.isEmpty(), qPrintable(shown.at(i) + QStringLiteral(": ") + fault));
            // The usual place starts 136 points before the cell's right edge and ends 36 before
            // it, which makes 100 points. In a cell 320 wide that is 184 to 284. QRect's right()
            // is the last point inside, so it reads 283 and has to stay below 284. The start may
            // be further left, but the end may not move right.
            QVERIFY2(rate->x() <= cell->width() - 136 && rate->geometry().right() < cell->width() - 36,
                     qPrintable(QStringLiteral("%1: the rate spans %2..%3 of %4").arg(shown.at(i)).arg(rate->x()).arg(rate->geometry().right()).arg(cell->width())));
            // The first row is exempt, since its rate is the one allowed to start earlier. The
            // others must start exactly at the usual place.
            if (i > 0) QCOMPARE(rate->x(), cell->width() - 136);
            // Adding 1 turns right() into the edge itself, and 10 is the gap. With a rate starting
            // at 184, the name's right() may be 173 at most.
            QVERIFY2(cell->nameLabel->geometry().right() + 1 + 10 <= rate->x(),
                     qPrintable(QStringLiteral("%1: the name ends at %2, the rate starts at %3").arg(shown.at(i)).arg(cell->nameLabel->geometry().right()).arg(rate->x())));
        }
        // The suffix keeps the picture of one screen from replacing that of the other.
        ScreenDriver(window.get()).screenshot(QStringLiteral("reports_longest_rate_%1").arg(teacher ? "teacher" : "counselor"));
    }

    // The world's rate of a count, as the screens then show it: rounded once, whether sent as
    // a number or as text. 7 of 13 is 53.846...: 53.8, never 53.9 (53.85 first).
    void worldRateRoundedOnce_data()
    {
        QTest::addColumn<qint64>("signedCount");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<QString>("shown");
        // The casts are needed because the type of a value must match its column exactly, and a
        // plain 7 is an int.
        QTest::newRow("7 of 13") << qint64(7) << qint64(13) << "签到率：53.8%";
        // 6 of 11 is 54.5454...; rounding to 54.55 first would then give 54.6. In onceRounded it
        // is 12011 / 22 = 545.
        QTest::newRow("6 of 11") << qint64(6) << qint64(11) << "签到率：54.5%";
        // 1 of 16 is 6.25 exactly, so it tells rounding half up from rounding half to even, which
        // would give 6.2.
        QTest::newRow("a half rounds up") << qint64(1) << qint64(16) << "签到率：6.3%";
        QTest::newRow("all") << qint64(13) << qint64(13) << "签到率：100.0%";
        QTest::newRow("nothing due") << qint64(0) << qint64(0) << "签到率：0.0%";
    }
    void worldRateRoundedOnce()
    {
        QFETCH(qint64, signedCount);
        QFETCH(qint64, due);
        QFETCH(QString, shown);
        // The helper is held to the written text first, since the other tests rely on it to judge
        // the server's rates.
        QCOMPARE(onceRounded(signedCount, due), shown);
        QCOMPARE(CourseSignFigures::rateText(std::optional<double>(courseparts::worldSignRate(signedCount, due))), shown);
        // The same counts take the second route, where the rate travels as text as in the
        // counselor's records. Both overloads of rateText must end at the same label.
        QCOMPARE(CourseSignFigures::rateText(std::optional<QString>(courseparts::worldSignRateText(signedCount, due))), shown);
    }

    // Every rate the reports show is its count rounded once: 7 of 13 reads 53.8%, never the
    // 53.9% of a rate rounded to two decimals first. Every row of the school leader's levels of
    // today, down to each class's students, and the counselor's term rows (rates as texts).
    void ratesRoundedOnce()
    {
        AppClock::setOverride(QDateTime(kRptDay, QTime(16, 0)));
        server.clock().setNow(AppClock::now());
        // The rows are counted across all levels and both accounts, for the check at the end.
        int rows = 0;
        // The result is returned as a bool because QVERIFY leaves just the function it stands in;
        // the callers wrap this lambda in QVERIFY so that the test itself stops. A result without
        // the list has no rows to check and gives true.
        const auto check = [&](const QJsonValue& result, const char* listKey) {
            const QJsonArray list = result.toObject().value(QLatin1String(listKey)).toArray();
            for (const QJsonValue& v : list) {
                const QJsonObject row = v.toObject();
                // Going through a variant reads a count whether it is a number or text.
                const qint64 due = row.value("shouldSignCnt").toVariant().toLongLong();
                const qint64 signedCount = row.value("signCnt").toVariant().toLongLong();
                const QJsonValue rate = row.value("signRate");
                // The rate's own type picks the overload, so leader rows go through the double
                // version and counselor rows through the text version, as they would on the
                // screens.
                const QString shown = rate.isString() ? CourseSignFigures::rateText(std::optional<QString>(rate.toString()))
                                                      : CourseSignFigures::rateText(std::optional<double>(rate.toDouble()));
                if (shown != onceRounded(signedCount, due)) {
                    // The whole row is logged, since the failed QVERIFY in the caller would not
                    // say which counts were wrong.
                    qWarning() << listKey << row;
                    return false;
                }
                ++rows;
            }
            return true;
        };
        // Turns a call with callbacks into one that returns its result, which lets the levels
        // below be walked in plain loops. The Outcome is local, so the wait has to come before the
        // return.
        const auto call = [](const std::function<void(CallOutcome::Outcome&)>& send) {
            CallOutcome::Outcome o;
            send(o);
            TestSupport::waitFor([&] { return o.callbacks > 0; });
            return o.result;
        };
        actAs(DemoAccounts::kSchoolLeader);
        const qint64 me = DemoAccounts::kSchoolLeader;
        const QJsonValue academies = call([&](auto& o) {
            RptLead::leadTodaySignGetAcademySumWithUserId(me, 1001, 9, CallOutcome::model<AcademySumList>(o), CallOutcome::failed(o));
        });
        QVERIFY(check(academies, "academySumList"));
        // The ids for the next level come from the rows of the level above: academy, grade, major,
        // class, then the class's students. In this way the test follows whatever the server's
        // data holds, with no fixed list of ids.
        for (const QJsonValue& a : academies.toObject().value("academySumList").toArray()) {
            const qint64 academyId = a.toObject().value("academyId").toInteger();
            const QJsonValue grades = call([&](auto& o) {
                RptLead::leadTodaySignGetGradeSumWithUserId(me, academyId, 9, CallOutcome::model<GradeSumList>(o), CallOutcome::failed(o));
            });
            QVERIFY(check(grades, "gradeSumList"));
            for (const QJsonValue& g : grades.toObject().value("gradeSumList").toArray()) {
                // The grade is needed twice below, for the majors and again for the classes,
                // because a class request takes both major and grade.
                const qint64 grade = g.toObject().value("grade").toVariant().toLongLong();
                const QJsonValue majors = call([&](auto& o) {
                    RptLead::leadTodaySignGetMajorSumWithUserId(me, academyId, grade, 9, CallOutcome::model<MajorSumList>(o),
                                                                CallOutcome::failed(o));
                });
                QVERIFY(check(majors, "majorSumList"));
                for (const QJsonValue& m : majors.toObject().value("majorSumList").toArray()) {
                    const qint64 majorId = m.toObject().value("majorId").toInteger();
                    const QJsonValue classes = call([&](auto& o) {
                        RptLead::leadTodaySignGetClassSumWithUserId(me, majorId, grade, 9, CallOutcome::model<ClassSumListDTO>(o),
                                                                    CallOutcome::failed(o));
                    });
                    QVERIFY(check(classes, "classSumList"));
                    for (const QJsonValue& c : classes.toObject().value("classSumList").toArray()) {
                        const qint64 classId = c.toObject().value("classId").toInteger();
                        // The lowest level of today's reports; nothing is opened from these rows,
                        // so the result is checked at once and not kept.
                        QVERIFY(check(call([&](auto& o) {
                                          RptLead::leadTodaySignGetStdSumWithUserId(me, classId, 9, CallOutcome::model<StdSumList>(o),
                                                                                    CallOutcome::failed(o));
                                      }),
                                      "stdSumList"));
                    }
                }
            }
        }
        actAs(DemoAccounts::kCounselor);
        // The term's reports are read as the counselor, whose records carry the rate as text, so
        // this half covers the other overload of rateText.
        const QJsonValue termClasses = call([](auto& o) {
            RptTutor::tutorHistoryClassSignGetClassSumWithuserId(DemoAccounts::kCounselor, 31, 9, CallOutcome::model<CounselorClassList>(o),
                                                               CallOutcome::failed(o));
        });
        QVERIFY(check(termClasses, "classSumList"));
        for (const QJsonValue& c : termClasses.toObject().value("classSumList").toArray()) {
            const qint64 classId = c.toObject().value("classId").toInteger();
            const QJsonValue students = call([&](auto& o) {
                RptTutor::tutorHistoryClassSignGetStdSumWithUserId(DemoAccounts::kCounselor, 31, classId, 9,
                                                                   CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o));
            });
            QVERIFY(check(students, "stdSumList"));
            for (const QJsonValue& st : students.toObject().value("stdSumList").toArray()) {
                const qint64 stdId = st.toObject().value("stdId").toInteger();
                // This call names the student, the term and the status but no user, unlike the two
                // above it.
                QVERIFY(check(call([&](auto& o) {
                                  RptTutor::tutorHistoryClassSignGetStdCourseSumWithStdId(
                                      stdId, 31, 9, CallOutcome::model<CounselorHisStuAllCourseList>(o), CallOutcome::failed(o));
                              }),
                              "stdCourseSumList"));
            }
        }
        // Empty lists pass check, so without a lower bound the test could succeed having compared
        // nothing. The message gives the number of rows reached.
        QVERIFY2(rows > 50, qPrintable(QString::number(rows)));
    }
};

SA_TEST_MAIN(TstCourseSignReportWorld)
#include "tst_coursesign_report_world.moc"
