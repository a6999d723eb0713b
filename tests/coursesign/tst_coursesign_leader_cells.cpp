// The statistics cells: lessons, rows, a state and the progress.
#include "CourseSignLeadersFixture.h"

// The cells are driven without a table: a case assigns the public fields, calls the cell's own
// fill method and reads the labels back. Layout and drawing are therefore called by hand where a
// check depends on them.
class TstCourseSignLeaderCells : public CourseSignLeadersFixture {
    Q_OBJECT

private slots:
    // Qt Test finds initTestCase, init and cleanup only as private slots of the test class, so the
    // fixture's protected functions are wrapped here.
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The lesson rows: the state by code, the two sign texts, the lesson text with and
    // without its date.
    void statsLessonCells_data()
    {
        // The state and the sign text have separate colour columns because they are judged
        // separately: the first by the code, the second by the sign time.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("stateColour");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QColor>("startColour");
        const QColor red("#eb4f38"), green("#00bb9c"), grey("#9b9b9b");
        QTest::newRow("not signed") << "0" << "" << "未签到" << red << "未签到" << red;
        // The time is cut to hours and minutes: 07:58:12 reads 07:58.
        QTest::newRow("signed") << "1" << "2026-03-02 07:58:12" << "已签到" << green << "07:58" << grey;
        QTest::newRow("late") << "2" << "2026-03-02 08:11:00" << "迟到" << grey << "08:11" << grey;
        QTest::newRow("early") << "3" << "2026-03-02 08:00:00" << "早退" << grey << "08:00" << grey;
        // A student on leave has a grey state, yet the missing sign time still gives the red text
        // beside it.
        QTest::newRow("leave") << "4" << "" << "请假" << grey << "未签到" << red;
        // A number without a meaning empties the state text and turns it grey. A code that is no
        // number reads as 0 instead, so "abc" below gives the same result as "not signed".
        QTest::newRow("unknown code") << "9" << "" << "" << grey << "未签到" << red;
        QTest::newRow("negative code") << "-1" << "" << "" << grey << "未签到" << red;
        QTest::newRow("not a number") << "abc" << "" << "未签到" << red << "未签到" << red;
        // A time that is present but lacks the date gives an empty text in grey, not the red text
        // of a missing time. Missing and unreadable are two different cases.
        QTest::newRow("time of another form") << "1" << "08:00" << "已签到" << green << "" << grey;
    }
    void statsLessonCells()
    {
        QFETCH(QString, code);
        QFETCH(QString, start);
        QFETCH(QString, state);
        QFETCH(QColor, stateColour);
        QFETCH(QString, startText);
        QFETCH(QColor, startColour);
        CounselorHisStuTheCoursetVCCell his;
        his.firstTime = QStringLiteral("2026-03-02 08:00:00");
        his.endTime = QStringLiteral("2026-03-02 09:40:00");
        his.shangSignTime = start;
        his.xiaSignTime = QStringLiteral("2026-03-02 09:41:30");
        his.theClassState = code;
        his.addressShangKe = QStringLiteral("A101");
        // The labels take their values from the fields at this call, so all fields have to be set
        // before it.
        his.getValueOutOfCounselorHisStuTheCoursetVCCell();
        his.layoutSubviews();
        QCOMPARE(his.classState->text(), state);
        QCOMPARE(his.classState->textColor(), stateColour);
        QCOMPARE(his.classBeginTimeState->text(), startText);
        QCOMPARE(his.classBeginTimeState->textColor(), startColour);
        // 09:41:30 is cut, not rounded up to 09:42.
        QCOMPARE(his.classEndTimeState->text(), QStringLiteral("09:41"));
        QCOMPARE(his.classTimeText->text(), QStringLiteral("2026年03月02日 08:00-09:40"));
        QCOMPARE(his.shangKeAddText->text(), QStringLiteral("A101"));
        QCOMPARE(his.shangKeAddText->textColor(), QColor("#9b9b9b"));
        QCOMPARE(his.contentView()->palette().color(QPalette::Window), QColor("#ebeced"));
        QCOMPARE(his.backView->palette().color(QPalette::Window), QColor(Qt::white));

        // The second lesson cell gets the same code and start time and must agree with the first
        // on state, text and colours. Its lesson text leaves out the date.
        CounselorAnStuTheClassRecCell today;
        today.firstTime = QStringLiteral("2026-03-02 08:00:00");
        today.endTime = QStringLiteral("2026-03-02 09:40:00");
        today.shangSignTime = start;
        today.theCurState = code;
        today.currentTitle = QStringLiteral("高等数学");
        today.teacherName = QStringLiteral("王芳");
        today.addressTheShouke = QStringLiteral("A101");
        today.getValueOutOfCounselorAnStuTheClassRecCell();
        today.layoutSubviews();
        QCOMPARE(today.theCellState->text(), state);
        QCOMPARE(today.theCellState->textColor(), stateColour);
        QCOMPARE(today.shangTitleL->text(), startText);
        QCOMPARE(today.shangTitleL->textColor(), startColour);
        // The case gives this cell no end sign time, so the end reads as not signed in each data
        // row.
        QCOMPARE(today.xiaTitleL->text(), QStringLiteral("未签到"));
        QCOMPARE(today.keshiText->text(), QStringLiteral("08:00-09:40"));
        QCOMPARE(today.kejLabel->text(), QStringLiteral("高等数学"));
        QCOMPARE(today.kejLabel->textColor(), QColor("#353535"));
        QCOMPARE(today.keteacherText->text(), QStringLiteral("王芳"));
        // The 1st of March 2026 is a Sunday and the 7th a Saturday. Qt numbers Sunday as 7, so
        // these two days would show a weekday table that is shifted or starts on the wrong day.
        QCOMPARE(today.getNowTime(QDate(2026, 3, 1)), QStringLiteral("星期日"));
        QCOMPARE(his.getNowTime(QDate(2026, 3, 7)), QStringLiteral("星期六"));
    }

    // The count rows, the history rows, the state row and the progress row.
    void statsRowCells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("person counts") << 0;
        QTest::newRow("class counts") << 1;
        QTest::newRow("home counts") << 2;
        QTest::newRow("history student") << 3;
        QTest::newRow("history state") << 4;
        QTest::newRow("history class") << 5;
    }
    void statsRowCells()
    {
        QFETCH(int, kind);
        const QColor dark("#353535"), light("#9b9b9b"), red("#eb4f38");
        // Works on the common base class, so the three count cells share it. The numbers add up:
        // 30 present, 2 on leave, 3 late and 5 not signed make 40.
        auto counts = [&](CourseSignCountRowCell& c) {
            c.totalPersonText = "应到：40";
            c.nowPersonText = "实到：30";
            c.qingJiaPersonText = "请假：2";
            c.latePersonText = "迟到：3";
            c.notSignPersonText = "未签到：5";
        };
        // A failed QCOMPARE in here returns from the lambda only; the case is marked as failed but
        // goes on after the call.
        auto checkCounts = [&](CourseSignCountRowCell& c) {
            c.layoutSubviews();
            QCOMPARE(c.totalPerson->text(), QStringLiteral("应到：40"));
            QCOMPARE(c.nowPerson->text(), QStringLiteral("实到：30"));
            QCOMPARE(c.notSignPerson->text(), QStringLiteral("未签到：5"));
            // The count of those not signed is red while the late count stays light, so a colour
            // set for the whole row would fail here.
            QCOMPARE(c.notSignPerson->textColor(), red);
            QCOMPARE(c.latePerson->textColor(), light);
            QCOMPARE(c.shuErLine->textColor(), light);
            QCOMPARE(c.contentView()->palette().color(QPalette::Window), QColor("#ebeced"));
        };
        switch (kind) {
        case 0: {
            CounselorTheClassRecCell c;
            counts(c);
            c.currentPersonName = "张晓雨";
            c.getValueOutOfCell();
            checkCounts(c);
            QCOMPARE(c.personName->text(), QStringLiteral("张晓雨"));
            QCOMPARE(c.personName->textColor(), dark);
            break;
        }
        case 1: {
            CounselorClassSignCell c;
            counts(c);
            c.currentName = "软件2301";
            c.getValueOutOfCell();
            checkCounts(c);
            QCOMPARE(c.currentClass->text(), QStringLiteral("软件2301"));
            QCOMPARE(c.currentClass->textColor(), dark);
            break;
        }
        case 2: {
            HomeCourseStateShowTableViewCell c;
            counts(c);
            // This cell has no title of its own, and its fill method has another name than that of
            // the two cells above.
            c.getValueOutOfHomeCourseStateShowTableViewCell();
            checkCounts(c);
            break;
        }
        case 3: {
            CounselorHistoryClassStuCell c;
            c.cellTitle = "张晓雨";
            c.perBaiFenText = "92.5%";
            c.getValueOutOfCounselorHistoryClassStuCell();
            c.layoutSubviews();
            QCOMPARE(c.signStuText->text(), QStringLiteral("张晓雨"));
            QCOMPARE(c.signStuText->textColor(), dark);
            QCOMPARE(c.signStuText->font(), Palette::font(Palette::kFontBody));
            QCOMPARE(c.theStatePerson->text(), QStringLiteral("92.5%"));
            QCOMPARE(c.theStatePerson->textColor(), light);
            break;
        }
        case 4: {
            CounselorHistoryClassStateCell c;
            // No fill method is called in this branch: the colours have to come from drawing
            // alone.
            c.theState = "2";
            c.grab();   // the colour pass runs while drawing
            QCOMPARE(c.signStateText->textColor(), dark);
            QCOMPARE(c.theStatePerson->textColor(), light);
            QCOMPARE(c.cellBackView->palette().color(QPalette::Window), QColor(Qt::white));
            break;
        }
        default: {
            CounselorHistoryClassListCell c;
            // grab renders the cell into a pixmap, which runs its drawing code without a window on
            // the screen.
            c.grab();
            QCOMPARE(c.classNameL->textColor(), dark);
            QCOMPARE(c.theSignPerStu->textColor(), light);
            QCOMPARE(c.backView->palette().color(QPalette::Window), QColor(Qt::white));
            break;
        }
        }
    }

    void statsStateCell_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("colour");   // the label starts blue
        QTest::newRow("0") << "0" << QColor("#eb4f38");
        QTest::newRow("1") << "1" << QColor("#00bb9c");
        QTest::newRow("4") << "4" << QColor("#9b9b9b");
        // A number that has no colour leaves the label as it was, whereas a text that is no number
        // is read as 0 and turns red.
        QTest::newRow("5 keeps") << "5" << QColor(Qt::blue);
        QTest::newRow("negative keeps") << "-2" << QColor(Qt::blue);
        QTest::newRow("text reads 0") << "x" << QColor("#eb4f38");
    }
    void statsStateCell()
    {
        QFETCH(QString, code);
        QFETCH(QColor, colour);
        CounselorAnStuTheClassStateCell c;
        // Blue is none of the colours the cell sets in these rows, so a label that is still blue
        // shows that the code was passed over.
        c.stateLabel->setTextColor(Qt::blue);
        c.theStateNum = code;
        c.stateLabelText = "已签到 30人";
        c.getValueTheCellWithOutOfCounselorAnStuTheClassStateCell();
        QCOMPARE(c.stateLabel->textColor(), colour);
        // The text is taken over as given, even for a code that leaves the colour alone.
        QCOMPARE(c.stateLabel->text(), QStringLiteral("已签到 30人"));
    }

    void statsProgressCell()
    {
        SchoolLeaderProgressTableViewCell c;
        // No table sizes the cell, so it gets a row's size before layout and drawing.
        c.resize(375, 44);
        c.layoutSubviews();
        c.grab();
        QCOMPARE(c.progressView->progressTintColor(), QColor("#00bb9c"));
        QCOMPARE(c.progressView->trackTintColor(), QColor(Qt::white));
        QCOMPARE(c.progressView->backgroundColor(), QColor("#ebeced"));
        QCOMPARE(c.signStateText->textColor(), QColor("#353535"));
        c.numPerTrans = 0.42;
        c.setTheProgressValue();
        // The field takes 0.42 as a double and the view returns a float, and QCOMPARE wants both
        // sides of one type, hence the f.
        QCOMPARE(c.progressView->progress(), 0.42f);
        // A share above 1 is capped: 3.0 fills the bar and no more.
        c.numPerTrans = 3.0;
        c.setTheProgressValue();
        QCOMPARE(c.progressView->progress(), 1.f);
    }
};

// The test class is declared in a source file, so its moc output has to be included after it.
SA_TEST_MAIN(TstCourseSignLeaderCells)
#include "tst_coursesign_leader_cells.moc"
