// The room plan and the student's berth choice, without widgets: where each room type puts its
// berths and marks in a fixed frame and what the berths are called, and how taps, a taken or
// refused berth and a given-back berth change the berths, the action button and the prompt.
#include "support/TestSupport.h"

#include "dorm/allocation/BerthChoiceModel.h"
#include "dorm/allocation/BerthPlan.h"
#include "foundation/ui/Palette.h"

#include <QTest>

namespace berthplan {
using Fixture = BerthPlan::Fixture;
using State = BerthChoiceModel::State;

// A frame of 339 × 400: columns (339 - 90) / 2 = 124.5 wide on each side of the strip.
const QSizeF kFrame(339, 400);
// 124.5 has an exact binary value, and so have kCol + 90 = 214.5 and kCol / 2 = 62.25, so the
// expected x positions carry no rounding of their own.
constexpr double kCol = 124.5;

// stdId decides how the berth shows: the models here are made for student 60001, so an entry with
// that id reads as the own berth and one with another id as taken.
DormitoryBedInfo entry(qint64 bedId, qint64 stdId, const QString& name)
{
    DormitoryBedInfo e;
    e.bedId = bedId;
    e.stdId = stdId;
    e.stdName = name;
    return e;
}

// assignId is kept 2000 below dormitoryId, so 9001 goes with 7001. The count stays 8 for all
// types, also where the type draws six berths or none.
DormitoryRoom room(qint64 dormitoryId, qint64 type)
{
    DormitoryRoom r;
    r.dormitoryId = dormitoryId;
    r.assignId = dormitoryId - 2000;
    r.room = 101;
    r.type = type;
    r.dormitoryNum = 8;
    return r;
}

// The own-room record of student 60001, the id the models are made with. Both room ids move
// together: mine(9001, …) matches room(9001, …) in both, while mine(9036, …) differs in both.
MyDormitoryRoom mine(qint64 dormitoryId, qint64 bedId)
{
    MyDormitoryRoom m;
    m.dormitoryId = dormitoryId;
    m.assignId = dormitoryId - 2000;
    m.bedId = bedId;
    m.stdId = 60001;
    m.stdName = QStringLiteral("林新生");
    return m;
}

// One letter per berth: f free, t taken, c chosen, o own; upper case when it takes taps.
QString looks(const BerthChoiceModel& m)
{
    QString s;
    for (const BerthChoiceModel::Berth& b : m.berths()) {
        // The look's number is the index into "ftco", so the letters depend on the enum's order
        // free, taken, chosen, own. Reordering the enum would change the letters without a compile
        // error.
        QChar c = QLatin1Char("ftco"[int(b.look)]);
        // Case is separate from the look: "F" is a free berth that can be tapped, "f" a free one
        // that cannot, as when the student already holds a berth.
        s += b.enabled ? c.toUpper() : c;
    }
    return s;
}
} // namespace berthplan
using namespace berthplan;


// Qt Test runs a slot once for each row added by its _data partner. Values streamed into a row
// must follow the order of the addColumn calls, while QFETCH finds them by column name.
class TstBerthPlan : public QObject {
    Q_OBJECT
private slots:
    // ---- the plan

    void plansPerType_data()
    {
        QTest::addColumn<qint64>("type");
        // The lists run in parallel: index i of berths and of titles both describe berth number i
        // + 1.
        QTest::addColumn<QList<QRectF>>("berths");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<Fixture>>("marks");
        QTest::addColumn<QRectF>("left");
        QTest::addColumn<QRectF>("right");
        // 124.5 + 90 = 214.5, and the right column then ends at 339, the frame's edge.
        const double r = kCol + 90;   // the right column's left edge
        const double hc = kCol / 2;
        // Numbers run row by row down the left column before the right one starts: berth 3 opens
        // the second row at y = 200, berth 5 the right column at x = 214.5. Odd numbers are upper
        // bunks, even ones lower.
        QTest::newRow("1: eight bunks, two by two")
            << qint64(1)
            << QList<QRectF>{{0, 0, hc, 200}, {hc, 0, hc, 200}, {0, 200, hc, 200}, {hc, 200, hc, 200},
                             {r, 0, hc, 200}, {r + hc, 0, hc, 200}, {r, 200, hc, 200}, {r + hc, 200, hc, 200}}
            << QStringList{"上铺\n(1号)", "下铺\n(2号)", "上铺\n(3号)", "下铺\n(4号)",
                           "上铺\n(5号)", "下铺\n(6号)", "上铺\n(7号)", "下铺\n(8号)"}
            << QList<Fixture>{Fixture::Window, Fixture::Door} << QRectF(0, 0, kCol, 400) << QRectF(r, 0, kCol, 400);
        // 400 × 0.666 = 266.4, so each bunk row is 133.2 high and 133.6 remain below the columns
        // for the two extra marks.
        const double h2 = 400 * 0.666;
        // The right column holds one row of bunks, yet its rectangle is as high as the left one;
        // the column's size does not follow the number of berths in it.
        QTest::newRow("2: six bunks, wash room and toilet")
            << qint64(2)
            << QList<QRectF>{{0, 0, hc, h2 / 2}, {hc, 0, hc, h2 / 2}, {0, h2 / 2, hc, h2 / 2}, {hc, h2 / 2, hc, h2 / 2},
                             {r, 0, hc, h2 / 2}, {r + hc, 0, hc, h2 / 2}}
            << QStringList{"上铺\n(1号)", "下铺\n(2号)", "上铺\n(3号)", "下铺\n(4号)", "上铺\n(5号)", "下铺\n(6号)"}
            << QList<Fixture>{Fixture::Window, Fixture::Door, Fixture::WashRoom, Fixture::Toilet}
            << QRectF(0, 0, kCol, h2) << QRectF(r, 0, kCol, h2);
        // The third is a float widened to double, about 0.33333334, which gives roughly 133.333337
        // instead of 133.333333. The fuzzy comparison below is fine enough to tell the two apart,
        // so 400 / 3.0 would not match.
        const double third = 400 * double(1.0f / 3.0f);
        // Single beds take the whole column width, and their titles are one line with no upper or
        // lower bunk.
        QTest::newRow("3: six single beds, three per column")
            << qint64(3)
            << QList<QRectF>{{0, 0, kCol, third}, {0, third, kCol, third}, {0, 2 * third, kCol, third},
                             {r, 0, kCol, third}, {r, third, kCol, third}, {r, 2 * third, kCol, third}}
            << QStringList{"1号", "2号", "3号", "4号", "5号", "6号"} << QList<Fixture>{Fixture::Window, Fixture::Door}
            << QRectF(0, 0, kCol, 400) << QRectF(r, 0, kCol, 400);
        // A type without berths still gets its window and door. The empty rectangles stand for
        // columns that are absent, as the test reads them with value_or(QRectF()).
        QTest::newRow("4: no berths") << qint64(4) << QList<QRectF>{} << QStringList{}
                                      << QList<Fixture>{Fixture::Window, Fixture::Door} << QRectF() << QRectF();
        QTest::newRow("0: no berths") << qint64(0) << QList<QRectF>{} << QStringList{}
                                      << QList<Fixture>{Fixture::Window, Fixture::Door} << QRectF() << QRectF();
    }
    void plansPerType()
    {
        QFETCH(qint64, type);
        QFETCH(QList<QRectF>, berths);
        QFETCH(QStringList, titles);
        QFETCH(QList<Fixture>, marks);
        QFETCH(QRectF, left);
        QFETCH(QRectF, right);
        const BerthPlan plan = BerthPlan::make(type, kFrame);
        // Checked before the loop because a failed QCOMPARE leaves the function, which keeps
        // plan.berths.at(i) within bounds.
        QCOMPARE(plan.berths.size(), berths.size());
        QCOMPARE(BerthPlan::berthCount(type), int(berths.size()));
        for (int i = 0; i < berths.size(); ++i) {
            const BerthPlan::Berth& b = plan.berths.at(i);
            // Berth numbers start at 1 but berthTitle takes an index from 0: berthTitle(1, 2) is
            // the title of berth 3.
            QCOMPARE(b.number, i + 1);
            // qFuzzyCompare is relative and does not work against 0, so 1 is added to x and y,
            // which are 0 for berth 1. Widths and heights here are never 0 and need no shift.
            QVERIFY2(qFuzzyCompare(b.rect.x() + 1, berths.at(i).x() + 1) && qFuzzyCompare(b.rect.y() + 1, berths.at(i).y() + 1) &&
                         qFuzzyCompare(b.rect.width(), berths.at(i).width()) &&
                         qFuzzyCompare(b.rect.height(), berths.at(i).height()),
                     qPrintable(QStringLiteral("berth %1").arg(i + 1)));
            QCOMPARE(b.title, titles.at(i));
            QCOMPARE(BerthPlan::berthTitle(type, i), titles.at(i));
        }
        QCOMPARE(plan.leftColumn.value_or(QRectF()), left);
        QCOMPARE(plan.rightColumn.value_or(QRectF()), right);
        QList<Fixture> shown;
        for (const BerthPlan::Mark& m : plan.marks) shown << m.kind;
        // The order counts as well as the kinds: the checks below pick the window as mark 0 and
        // the door as mark 1.
        QCOMPARE(shown, marks);
        // Window on the top and door on the bottom of the 90-point strip, 24 high.
        QCOMPARE(plan.marks.at(0).rect, QRectF(kCol, 0, 90, 24));
        QCOMPARE(plan.marks.at(0).text, QStringLiteral("窗户"));
        // 400 - 24 = 376, so the door ends exactly at the frame's bottom edge.
        QCOMPARE(plan.marks.at(1).rect, QRectF(kCol, 376, 90, 24));
        QCOMPARE(plan.marks.at(1).text, QStringLiteral("门"));
        // Type 2 alone has marks 2 and 3; at(2) on the other plans would be out of range.
        if (type == 2) {
            QCOMPARE(plan.marks.at(2).text, QStringLiteral("洗漱间"));
            QCOMPARE(plan.marks.at(2).rect, QRectF(0, 400 * 0.666, kCol, 400 - 400 * 0.666));
            QCOMPARE(plan.marks.at(3).text, QStringLiteral("卫生间"));
            QCOMPARE(plan.marks.at(3).rect, QRectF(kCol + 90, 400 * 0.666, kCol, 400 - 400 * 0.666));
        }
        // Whole-point rectangles keep neighbours touching.
        for (int i = 1; i < plan.berths.size(); ++i) {
            // Neighbours such as berths 1 and 2 meet at x = 62.25, which must become the same
            // whole number on both sides, or a gap or an overlap would show.
            const QRect a = BerthPlan::snapped(plan.berths.at(i - 1).rect), b = BerthPlan::snapped(plan.berths.at(i).rect);
            // Compares just the pairs that share an edge in one row, such as 1 and 2. Berths 2 and
            // 3 lie in different rows, and 4 and 5 have the strip between them. The edge is x() +
            // width() because QRect::right() is one less.
            if (qFuzzyCompare(plan.berths.at(i - 1).rect.right(), plan.berths.at(i).rect.left()) &&
                plan.berths.at(i - 1).rect.top() == plan.berths.at(i).rect.top())
                QCOMPARE(a.x() + a.width(), b.x());
        }
    }

    // The room record's count of berths never changes how many are drawn; only the type does.
    void countFollowsTheTypeAlone()
    {
        // The two models differ in dormitoryNum alone, 8 against 6, so equal berth counts show
        // that this field plays no part.
        BerthChoiceModel m(room(9001, 1), 60001);
        DormitoryRoom six = room(9001, 1);
        six.dormitoryNum = 6;
        BerthChoiceModel m6(six, 60001);
        m.load(std::nullopt, {});
        m6.load(std::nullopt, {});
        QCOMPARE(m.berths().size(), 8);
        QCOMPARE(m6.berths().size(), 8);
        // isDrawn takes a bed id counted from 1, so 0 is outside the plan and the last valid id is
        // the type's berth count: 8 for type 1, 6 for types 2 and 3, none for type 4.
        QVERIFY(!BerthPlan::isDrawn(1, 0));
        QVERIFY(BerthPlan::isDrawn(1, 8));
        QVERIFY(!BerthPlan::isDrawn(1, 9));
        QVERIFY(!BerthPlan::isDrawn(2, 7));
        QVERIFY(!BerthPlan::isDrawn(3, 7));
        QVERIFY(!BerthPlan::isDrawn(4, 1));
        // 375 - 2 × 18 = 339, the width of kFrame. In height, 112 + 471 = 583 leaves 20 below the
        // frame.
        QCOMPARE(BerthPlan::frameRect(QSize(375, 603)), QRect(18, 112, 339, 471));
    }

    // ---- the student's choice

    // The data step: taken, own, skipped and the state the own room gives.
    void dataStep_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<std::optional<MyDormitoryRoom>>("my");
        QTest::addColumn<QList<DormitoryBedInfo>>("taken");
        QTest::addColumn<QString>("berths");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("selected");
        // Neither holder is student 60001, so berths 1 and 4 show as taken in the rows that use
        // this list.
        const QList<DormitoryBedInfo> two{entry(1, 60003, "甲"), entry(4, 60005, "乙")};
        QTest::newRow("no berth, two taken") << qint64(1) << std::optional<MyDormitoryRoom>() << two << "tFFtFFFF"
                                             << int(State::Unchosen) << "确定铺位" << false << "尚未选择铺位" << 0;
        QTest::newRow("no berth, all taken")
            << qint64(3) << std::optional<MyDormitoryRoom>()
            << QList<DormitoryBedInfo>{entry(1, 1, "a"), entry(2, 2, "b"), entry(3, 3, "c"), entry(4, 4, "d"),
                                       entry(5, 5, "e"), entry(6, 6, "f")}
            << "tttttt" << int(State::Unchosen) << "确定铺位" << false << "尚未选择铺位" << 0;
        // With an own berth in this room the free berths turn to lower case: the student has to
        // give the berth back before choosing another.
        QTest::newRow("own here") << qint64(1) << std::optional<MyDormitoryRoom>(mine(9001, 3))
                                  << (two + QList<DormitoryBedInfo>{entry(3, 60001, "林新生")}) << "tfotffff"
                                  << int(State::OwnHere) << "取消铺位" << true << "已选择3号" << 3;
        // The own bed id 2 belongs to the other room and must not mark berth 2 here: the second
        // letter stays "f" and the selected index 0.
        QTest::newRow("own elsewhere") << qint64(1) << std::optional<MyDormitoryRoom>(mine(9036, 2)) << two << "tfftffff"
                                       << int(State::OwnElsewhere) << "确定铺位" << false << "" << 0;
        // Type 2 draws berths 1 to 6, so ids 0, 7 and 8 are dropped without moving anything, and
        // id 6 lands on the last berth.
        QTest::newRow("out of range skipped")
            << qint64(2) << std::optional<MyDormitoryRoom>()
            << QList<DormitoryBedInfo>{entry(0, 1, "零"), entry(7, 2, "七"), entry(8, 3, "八"), entry(6, 4, "六")}
            << "FFFFFt" << int(State::Unchosen) << "确定铺位" << false << "尚未选择铺位" << 0;
        QTest::newRow("other type draws nothing") << qint64(4) << std::optional<MyDormitoryRoom>() << two << ""
                                                  << int(State::Unchosen) << "确定铺位" << false << "尚未选择铺位" << 0;
        // The own entry while the own-room reply names none: shown, never a choice.
        QTest::newRow("own entry without own room") << qint64(1) << std::optional<MyDormitoryRoom>()
                                                    << QList<DormitoryBedInfo>{entry(2, 60001, "林新生")} << "FoFFFFFF"
                                                    << int(State::Unchosen) << "确定铺位" << false << "尚未选择铺位" << 0;
    }
    void dataStep()
    {
        QFETCH(qint64, type);
        QFETCH(std::optional<MyDormitoryRoom>, my);
        QFETCH(QList<DormitoryBedInfo>, taken);
        QFETCH(QString, berths);
        QFETCH(int, state);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(QString, prompt);
        QFETCH(int, selected);
        BerthChoiceModel m(room(9001, type), 60001);
        m.load(my, taken);
        QCOMPARE(looks(m), berths);
        QCOMPARE(int(m.state()), state);
        QCOMPARE(m.buttonTitle(), button);
        QCOMPARE(m.buttonEnabled(), enabled);
        // The table has no column for hiding; the expected value follows from the state, as it
        // does for hasGrabbedBed below.
        QCOMPARE(m.buttonHidden(), state == int(State::OwnElsewhere));
        QCOMPARE(m.prompt(), prompt);
        QCOMPARE(m.selectedBedIndex(), selected);
        QCOMPARE(m.hasGrabbedBed(), state == int(State::OwnHere));
    }

    void takenAndOwnTitles()
    {
        BerthChoiceModel bunk(room(9001, 1), 60001);
        // The holder's name is added as one more line under the plain title, for the own berth as
        // for a taken one: three lines for a bunk, two for a single bed.
        bunk.load(mine(9001, 3), {entry(1, 60003, "甲"), entry(3, 60001, "林新生")});
        QCOMPARE(bunk.berths().at(0).title, QStringLiteral("上铺\n(1号)\n甲"));
        QCOMPARE(bunk.berths().at(1).title, QStringLiteral("下铺\n(2号)"));
        QCOMPARE(bunk.berths().at(2).title, QStringLiteral("上铺\n(3号)\n林新生"));
        BerthChoiceModel single(room(9023, 3), 60001);
        single.load(std::nullopt, {entry(2, 60004, "丙")});
        QCOMPARE(single.berths().at(1).title, QStringLiteral("2号\n丙"));
        QCOMPARE(single.berths().at(0).title, QStringLiteral("1号"));
    }

    // Taps and the outcomes of the action, from a room with berth 1 taken and no own berth.
    void choiceSteps_data()
    {
        // A step "own N" is also understood: it loads the room again with berth N held by the
        // student.
        QTest::addColumn<QStringList>("steps");   // "tap N", "grab NAME", "cancel"
        QTest::addColumn<QString>("berths");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("selected");
        // A choice enables and colours the button, but the prompt keeps its no-berth text until
        // the berth is really taken.
        QTest::newRow("choose") << QStringList{"tap 3"} << "tFCFFFFF" << int(State::Chosen) << "确定铺位" << Palette::theme()
                                << "尚未选择铺位" << 3;
        // A second tap moves the choice: berth 3 turns free again, so no more than one berth is
        // chosen at a time.
        QTest::newRow("choose another") << QStringList{"tap 3", "tap 5"} << "tFFFCFFF" << int(State::Chosen) << "确定铺位"
                                        << Palette::theme() << "尚未选择铺位" << 5;
        QTest::newRow("choose again clears") << QStringList{"tap 3", "tap 3"} << "tFFFFFFF" << int(State::Unchosen)
                                             << "确定铺位" << Palette::textMedium() << "尚未选择铺位" << 0;
        QTest::newRow("taken takes no tap") << QStringList{"tap 1"} << "tFFFFFFF" << int(State::Unchosen) << "确定铺位"
                                            << Palette::textMedium() << "尚未选择铺位" << 0;
        // The grab step passes a name and no number; the berth it takes is the one chosen by the
        // tap before it, here 4.
        QTest::newRow("grab") << QStringList{"tap 4", "grab 林新生"} << "tffoffff" << int(State::OwnHere) << "取消铺位"
                              << Palette::alarm() << "已选择4号" << 4;
        QTest::newRow("taps after a grab change nothing") << QStringList{"tap 4", "grab 林新生", "tap 5"} << "tffoffff"
                                                          << int(State::OwnHere) << "取消铺位" << Palette::alarm()
                                                          << "已选择4号" << 4;
        // Given back: at once the no-berth state, before (and whatever) the reloads bring.
        QTest::newRow("cancel after a grab") << QStringList{"tap 4", "grab 林新生", "cancel"} << "tFFFFFFF"
                                             << int(State::Unchosen) << "确定铺位" << Palette::textMedium() << "尚未选择铺位" << 0;
        // The load before the cancel listed berth 6 under 60001. Giving it back must clear that
        // berth too, while berth 1 stays taken by its other holder.
        QTest::newRow("cancel after a load") << QStringList{"own 6", "cancel"} << "tFFFFFFF" << int(State::Unchosen)
                                             << "确定铺位" << Palette::textMedium() << "尚未选择铺位" << 0;
        // The berth just given back can be chosen again without a reload.
        QTest::newRow("choose after a cancel") << QStringList{"own 6", "cancel", "tap 6"} << "tFFFFCFF" << int(State::Chosen)
                                               << "确定铺位" << Palette::theme() << "尚未选择铺位" << 6;
    }
    void choiceSteps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, berths);
        QFETCH(int, state);
        QFETCH(QString, button);
        QFETCH(QColor, colour);
        QFETCH(QString, prompt);
        QFETCH(int, selected);
        BerthChoiceModel m(room(9001, 1), 60001);
        m.load(std::nullopt, {entry(1, 60003, "甲")});
        for (const QString& step : steps) {
            // Everything after the first space: "tap 3" gives "3", and "cancel" gives an empty
            // string.
            const QString arg = step.section(QLatin1Char(' '), 1);
            if (step.startsWith("tap")) m.tap(arg.toInt());
            else if (step.startsWith("grab")) m.grabbed(arg);
            else if (step == "cancel") m.cancelled();
            else if (step.startsWith("own"))
                m.load(mine(9001, arg.toInt()), {entry(1, 60003, "甲"), entry(arg.toInt(), 60001, "林新生")});
            else QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
        }
        QCOMPARE(looks(m), berths);
        QCOMPARE(int(m.state()), state);
        QCOMPARE(m.buttonTitle(), button);
        QCOMPARE(m.buttonColor(), colour);
        // No step here leads to OwnElsewhere, so the states left besides Unchosen are Chosen and
        // OwnHere, both with a working button.
        QCOMPARE(m.buttonEnabled(), state != int(State::Unchosen));
        QCOMPARE(m.prompt(), prompt);
        QCOMPARE(m.selectedBedIndex(), selected);
        QCOMPARE(m.hasGrabbedBed(), state == int(State::OwnHere));
        // Giving a berth back has to drop the own-room record as well as the berth's look.
        if (state == int(State::Unchosen)) QVERIFY(!m.myRoom());
        // The own berth after a grab carries the name; a given-back berth its plain title.
        if (steps.contains("grab 林新生") && !steps.contains("cancel"))
            QCOMPARE(m.berths().at(3).title, QStringLiteral("下铺\n(4号)\n林新生"));
        if (steps.contains("cancel")) {
            // Starts at index 1 because berth 1 is still taken and carries its holder's name; the
            // others must be back to the plain titles of type 1.
            for (int i = 1; i < m.berths().size(); ++i) QCOMPARE(m.berths().at(i).title, BerthPlan::berthTitle(1, i));
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
SA_TEST_MAIN(TstBerthPlan)
#include "tst_berth_plan.moc"
