// The evaluation results as the models read them, and the rules the screens share: the star
// rule, the average and spread of a lesson's evaluations, the form's tag grid, the pairing of
// the chosen tags' ids and names and the order of the form's checks.
#include "support/TestSupport.h"
#include "evaluation/EvaluationModels.h"
#include "evaluation/EvaluationRules.h"

#include <cmath>
#include <limits>

using namespace EvaluationRules;
using Level = std::optional<double>;
// Registers the optional level with Qt's metatype system, so that a data column can hold it in a
// QVariant and a missing level stays distinct from 0.
Q_DECLARE_METATYPE(Level)

namespace {
// Sets the level and leaves the other fields at their defaults, so the spread cases rest on the
// level alone.
EvaluateDetail detailWith(Level level)
{
    EvaluateDetail d;
    d.evaluateLevel = level;
    return d;
}
} // namespace

class TstEvaluationModels : public QObject {
    Q_OBJECT
private slots:
    // ---- models

    void listReplies()
    {
        ModelError err;
        // Without its list the reply still builds: the screen shows its empty state.
        auto empty = EvaluateList::fromJson(QStringLiteral("{}"), &err);
        QVERIFY(empty);
        // The absent key leaves the optional unset instead of holding an empty list, so a reader
        // has to test it before dereferencing.
        QVERIFY(!empty->evaluateList);

        // The first row carries a key the model does not know, with an array as its value, and the
        // second a null flag; neither may fail the reading of the whole list.
        auto list = EvaluateList::fromJson(QString::fromUtf8(R"({"evaluateList":[
            {"stdPlanId":9001,"tchPlanId":7001,"courseName":"高等数学","staffName":"王芳","isEvaluate":1,
             "beginTime":"2018-12-03 08:00:00","unknownKey":[1,2]},
            {"stdPlanId":9002,"isEvaluate":null}]})"), &err);
        QVERIFY2(list, qPrintable(err.message));
        QCOMPARE(list->evaluateList->size(), 2);
        const EvaluateDTO& first = list->evaluateList->at(0);
        QCOMPARE(first.courseName.value(), QStringLiteral("高等数学"));
        QCOMPARE(first.isEvaluate.value(), 1);
        QCOMPARE(first.beginTime.value(), QStringLiteral("2018-12-03 08:00:00"));
        // A null value (isEvaluate) and an absent key (courseName) both read as unset, so an
        // unknown flag is not mistaken for 0.
        QVERIFY(!list->evaluateList->at(1).isEvaluate);
        QVERIFY(!list->evaluateList->at(1).courseName);
    }

    void levelsKeepTheirFraction()
    {
        ModelError err;
        auto rank = LeaderEvaRankList::fromJson(
            QStringLiteral(R"({"top10":[{"courseName":"高等数学","evaluateLevel":4.5},{"courseName":"线性代数"}]})"), &err);
        QVERIFY(rank);
        QCOMPARE(rank->top10->at(0).evaluateLevel.value(), 4.5);
        QVERIFY(!rank->top10->at(1).evaluateLevel);
        // The two rankings are read independently: top10 is there while bottom10 stays unset,
        // without an error.
        QVERIFY(!rank->bottom10);
    }

    // Who evaluated is never held: the student's fields of a reply are dropped on reading.
    void evaluationsAreAnonymous()
    {
        ModelError err;
        auto page = LeaderCheckStdEvaluateList::fromJson(QString::fromUtf8(R"({"rows":[
            {"tchPlanId":7001,"stdId":502,"stdCd":"2023010102","stdName":"张晓雨","className":"软件2301",
             "evaluateLevel":5,"evaluateTagNames":"讲解清晰,重点突出"}]})"), &err);
        QVERIFY(page);
        // Writing the row back to JSON exposes whatever the model kept, so a student field that
        // had been held would turn up among the keys.
        const QJsonObject written = page->rows->at(0).toJsonObject();
        for (const char* key : {"stdId", "stdCd", "stdName", "className"}) QVERIFY2(!written.contains(key), key);
        // The fields that are kept are checked too; otherwise a row written out empty would pass
        // the test above.
        QCOMPARE(written.value("evaluateTagNames").toString(), QStringLiteral("讲解清晰,重点突出"));
        QCOMPARE(written.value("evaluateLevel").toDouble(), 5.0);
    }

    // ---- the star rule

    void stars_data()
    {
        QTest::addColumn<Level>("level");
        QTest::addColumn<int>("filled");
        QTest::newRow("missing") << Level() << 0;
        QTest::newRow("negative") << Level(-3.0) << 0;
        QTest::newRow("zero") << Level(0.0) << 0;
        QTest::newRow("just below 1") << Level(0.99) << 0;
        QTest::newRow("1") << Level(1.0) << 1;
        QTest::newRow("1.9 fills one") << Level(1.9) << 1;
        QTest::newRow("4.5 fills four") << Level(4.5) << 4;
        // Read in single precision, a hair under 5 is 5.
        QTest::newRow("4.99999999 as a float") << Level(4.99999999) << 5;
        // Floats just below 5 lie about 0.0000005 apart, so 4.99999999 rounds to 5 while 4.99
        // stays below it and is cut down to 4.
        QTest::newRow("4.99 stays four") << Level(4.99) << 4;
        QTest::newRow("5") << Level(5.0) << 5;
        QTest::newRow("above 5") << Level(7.0) << 5;
        // The value is beyond the range of both float and int; the cap at 5 has to hold there as
        // well.
        QTest::newRow("huge") << Level(1e300) << 5;
        // NaN compares false with every number, so a plain lower and upper bound does not catch
        // it; it must count as no star, like a missing level.
        QTest::newRow("not a number") << Level(std::numeric_limits<double>::quiet_NaN()) << 0;
    }
    void stars()
    {
        QFETCH(Level, level);
        QFETCH(int, filled);
        QCOMPARE(filledStars(level), filled);
    }

    // ---- average and spread

    void spread_data()
    {
        QTest::addColumn<QList<Level>>("levels");
        QTest::addColumn<int>("average");
        QTest::addColumn<QList<double>>("shares");   // levels 5 .. 1
        // The sum 13 over 3 rows is 4.33, cut to 4. One row of three has level 5 and two have
        // level 4, hence 1/3 and 2/3.
        QTest::newRow("5, 4, 4") << QList<Level>{5.0, 4.0, 4.0} << 4 << QList<double>{1.0 / 3, 2.0 / 3, 0, 0, 0};
        // A share counts the rows whose level is exactly that whole number. 4.5 matches none, so
        // the shares need not add up to 1.
        QTest::newRow("one 4.5: integer part, no bar") << QList<Level>{4.5} << 4 << QList<double>{0, 0, 0, 0, 0};
        // The divisor is the number of rows, not of usable levels: 5 / 3 = 1.67 gives 1, and level
        // 5 has a share of 1/3 rather than 1.
        QTest::newRow("missing and 0 count as rows") << QList<Level>{Level(), 0.0, 5.0} << 1
                                                     << QList<double>{1.0 / 3, 0, 0, 0, 0};
        // 9 / 2 = 4.5 becomes 4: the average is truncated, not rounded to the nearest.
        QTest::newRow("rounded down") << QList<Level>{5.0, 4.0} << 4 << QList<double>{0.5, 0.5, 0, 0, 0};
        QTest::newRow("every level once") << QList<Level>{1.0, 2.0, 3.0, 4.0, 5.0} << 3
                                          << QList<double>{0.2, 0.2, 0.2, 0.2, 0.2};
        // With no rows there is nothing to divide by; average and shares must come out as 0, not
        // as NaN.
        QTest::newRow("no rows: nothing filled") << QList<Level>{} << 0 << QList<double>{0, 0, 0, 0, 0};
    }
    void spread()
    {
        QFETCH(QList<Level>, levels);
        QFETCH(int, average);
        QFETCH(QList<double>, shares);
        QList<EvaluateDetail> rows;
        for (const Level& l : levels) rows << detailWith(l);
        const Spread s = spreadOf(rows);
        QCOMPARE(s.average, average);
        QCOMPARE(s.count, int(levels.size()));
        // Index 0 is level 5 and index 4 is level 1. The tolerance is there because thirds have no
        // exact binary form.
        for (int k = 0; k < 5; ++k) QVERIFY2(std::fabs(s.shares[k] - shares[k]) < 1e-9, qPrintable(QString::number(k)));
    }

    // ---- the tag grid

    void grid_data()
    {
        QTest::addColumn<double>("screen");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPointF>("origin");
        // Margins of 18 on both sides and four gaps of 8 leave 320 - 36 - 32 = 252, or 50.4 for
        // each of five tags. The fifth starts at 251.6 and ends at 302, exactly at the right
        // margin.
        QTest::newRow("320: five, the fifth ends the row") << 320.0 << 5 << 50.4 << 4 << QPointF(18 + 4 * 58.4, 8);
        // A row is 22 high with a gap of 8 below it, so the second row starts at 8 + 30 = 38.
        QTest::newRow("320: the sixth starts row two") << 320.0 << 5 << 50.4 << 5 << QPointF(18, 38);
        QTest::newRow("375: six") << 375.0 << 6 << (375.0 - 36 - 40) / 6 << 6 << QPointF(18, 38);
        // Index 9 in six columns is row 1, column 3, both counted from 0.
        QTest::newRow("375: tenth tag") << 375.0 << 6 << (375.0 - 36 - 40) / 6 << 9
                                        << QPointF(18 + 3 * ((375.0 - 76) / 6 + 8), 38);
        // Index 14 comes after two full rows of seven, so y is 8 + 2 * 30 = 68.
        QTest::newRow("414: seven") << 414.0 << 7 << (414.0 - 36 - 48) / 7 << 14 << QPointF(18, 68);
    }
    void grid()
    {
        QFETCH(double, screen);
        QFETCH(int, columns);
        QFETCH(double, width);
        QFETCH(int, index);
        QFETCH(QPointF, origin);
        QCOMPARE(tagColumns(screen), columns);
        QVERIFY(std::fabs(tagWidth(screen) - width) < 1e-9);
        const QRectF f = tagFrame(index, screen);
        QVERIFY2(std::fabs(f.x() - origin.x()) < 1e-9 && std::fabs(f.y() - origin.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(f.x()).arg(f.y())));
        QCOMPARE(f.height(), 22.0);
    }

    // ---- the chosen tags on the wire

    void tagTexts_data()
    {
        QTest::addColumn<QList<StdEvaTagDetail>>("chosen");
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("names");
        // Both halves are optional, so a row can leave out the id or the name.
        auto tag = [](std::optional<qint64> id, std::optional<QString> name) {
            StdEvaTagDetail t;
            t.evaTagId = id;
            t.evaTagName = name;
            return t;
        };
        QTest::newRow("two in order") << QList<StdEvaTagDetail>{tag(12, "讲解清晰"), tag(15, "幽默风趣")}
                                      << "12,15" << "讲解清晰,幽默风趣";
        QTest::newRow("order kept") << QList<StdEvaTagDetail>{tag(15, "幽默风趣"), tag(12, "讲解清晰")}
                                    << "15,12" << "幽默风趣,讲解清晰";
        QTest::newRow("one") << QList<StdEvaTagDetail>{tag(3, "互动性强")} << "3" << "互动性强";
        // Each incomplete tag goes as a whole. Dropping just the missing half would give "1,3,4"
        // beside "a,b,d" and pair id 3 with the name b.
        QTest::newRow("unusable tags left out on both sides")
            << QList<StdEvaTagDetail>{tag(1, "a"), tag(std::nullopt, "b"), tag(3, std::nullopt), tag(4, "d")} << "1,4"
            << "a,d";
        QTest::newRow("none") << QList<StdEvaTagDetail>{} << "" << "";
    }
    void tagTexts()
    {
        QFETCH(QList<StdEvaTagDetail>, chosen);
        QFETCH(QString, ids);
        QFETCH(QString, names);
        const TagTexts t = joinTags(chosen);
        QCOMPARE(t.ids, ids);
        QCOMPARE(t.names, names);
        // Position is the only link between the two strings, so they must hold the same number of
        // parts; for no tags both counts are 0.
        QCOMPARE(t.ids.split(',', Qt::SkipEmptyParts).size(), t.names.split(',', Qt::SkipEmptyParts).size());
    }

    // ---- the form's checks, in their order

    void formChecks_data()
    {
        QTest::addColumn<std::optional<int>>("star");
        QTest::addColumn<int>("tags");
        QTest::addColumn<qint64>("plan");
        QTest::addColumn<int>("result");
        // Results travel as int, so the FormCheck enum needs no registration of its own as a
        // column type.
        QTest::newRow("nothing chosen: the star first") << std::optional<int>() << 0 << qint64(9001) << int(FormCheck::NoStar);
        QTest::newRow("tags, no star") << std::optional<int>() << 2 << qint64(9001) << int(FormCheck::NoStar);
        // A star of 0 still passes the star check: what counts is that the optional is set, not
        // its value.
        QTest::newRow("a star, no tag") << std::optional<int>(0) << 0 << qint64(9001) << int(FormCheck::NoTag);
        // A plan id of 0 means no lesson. It is reported only once a star and a tag are there.
        QTest::newRow("no plan: checked last") << std::optional<int>(4) << 1 << qint64(0) << int(FormCheck::NoPlan);
        QTest::newRow("all there") << std::optional<int>(4) << 1 << qint64(9001) << int(FormCheck::Ok);
    }
    void formChecks()
    {
        QFETCH(std::optional<int>, star);
        QFETCH(int, tags);
        QFETCH(qint64, plan);
        QFETCH(int, result);
        QCOMPARE(int(checkForm(star, tags, plan)), result);
    }
};

QTEST_MAIN(TstEvaluationModels)
#include "tst_evaluation_models.moc"
