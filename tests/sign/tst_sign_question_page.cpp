// The sign kit's question page driven as a student would, headless: a table of tap sequences
// against the answer text and the marks shown, the header's height and a question without
// options, and the option row of the older answering screens. Then the verdict of an answer
// reply whose "isCorrect" decides it (dormitory and activity sign-in).
#include "support/TextLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "sign/AnswerQuestionView.h"
#include "sign/SignQuestionCells.h"
#include "sign/StdQuestionModels.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Builds a question whose options keep the order of `optionIds`, one for each entry. An empty
// entry still gives an option with its text, just without an id, so a test can tap a row that has
// nothing to send.
StdQuestionTopicList question(qint64 id, qint64 type, const QList<std::optional<qint64>>& optionIds)
{
    StdQuestionTopicList q;
    q.questionId = id;
    // Type 0 in the tables means no type at all: the field is left as constructed rather than set
    // to 0.
    if (type) q.questionType = type;
    q.questionTitle = QStringLiteral("第%1道题的题干").arg(id);
    QList<StdQuestionXuanXiangDetail> options;
    for (int i = 0; i < optionIds.size(); ++i) {
        StdQuestionXuanXiangDetail o;
        o.optionId = optionIds.at(i);
        // The letter follows the row, so row 0 reads 选项A and row 2 选项C. quizPageTaps() finds its
        // rows by this text and has to build it the same way.
        o.optionContent = QStringLiteral("选项%1").arg(QChar('A' + i));
        options << o;
    }
    q.optionList = options;
    return q;
}

} // namespace

// Each slot ending in `_data` fills a table, and Qt Test runs the slot of the same name once for
// each of its rows. No state is shared between slots: each builds its widgets on the stack, and a
// page created with `new` belongs to its host and goes with it.
class TstSignQuestionPage : public QObject {
    Q_OBJECT

private slots:
    // A table of tap sequences: the answer text and the marks shown.
    void quizPageTaps_data()
    {
        // `taps` and `marked` hold row numbers from 0, while `answer` holds option ids. The page
        // is built with the ids 12, 9 and 15 in rows 0 to 2 and no id in row 3.
        QTest::addColumn<int>("type");             // 0: none given
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QString>("answer");      // empty: no answer
        QTest::addColumn<QList<int>>("marked");
        QTest::newRow("single: one tap") << 1 << QList<int>{1} << "9" << QList<int>{1};
        // The second tap replaces the first choice: 12 gives way to 15, and row 0 loses its mark.
        QTest::newRow("single: moves") << 1 << QList<int>{0, 2} << "15" << QList<int>{2};
        QTest::newRow("single: tap again clears") << 1 << QList<int>{2, 2} << "" << QList<int>{};
        QTest::newRow("multi: in the order chosen") << 2 << QList<int>{0, 1, 2} << "12,9,15" << QList<int>{0, 1, 2};
        QTest::newRow("multi: third then first") << 2 << QList<int>{2, 0} << "15,12" << QList<int>{0, 2};
        // Row 0 is chosen, undone and chosen again, so the answer goes 12, then 12,9, then 9, then
        // 9,12.
        QTest::newRow("multi: chosen again goes last") << 2 << QList<int>{0, 1, 0, 0} << "9,12" << QList<int>{0, 1};
        QTest::newRow("multi: all undone") << 2 << QList<int>{1, 1} << "" << QList<int>{};
        QTest::newRow("no type: multiple choice") << 0 << QList<int>{2, 1} << "15,9" << QList<int>{1, 2};
        QTest::newRow("other type: multiple choice") << 7 << QList<int>{1, 0} << "9,12" << QList<int>{0, 1};
        // Row 3 shows its mark but adds nothing to the text, not even a comma: the answer is 12
        // alone.
        QTest::newRow("option without id left out") << 2 << QList<int>{3, 0} << "12" << QList<int>{0, 3};
    }
    void quizPageTaps()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, taps);
        QFETCH(QString, answer);
        QFETCH(QList<int>, marked);
        QWidget host;
        host.resize(375, 600);
        auto* page = new AnswerQuestionView(&host);
        // The ids are deliberately not ascending. Taps on rows 0, 1, 2 must give 12,9,15, which an
        // answer sorted by id would fail.
        page->setQuestion(question(88, type, {12, 9, 15, std::nullopt}));
        page->resize(host.size());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ScreenDriver ui(&host);
        // Type 1 alone has the single choice heading; the table's other types, 0, 2 and 7, share
        // the second one.
        QVERIFY(ui.hasText(type == 1 ? QStringLiteral("单选") : QStringLiteral("不定项选择")));
        QCOMPARE(page->answer().has_value(), false);
        for (int row : taps) {
            QVERIFY(ui.tapText(QStringLiteral("选项%1").arg(QChar('A' + row))));
        }
        const std::optional<AnswerBO> got = page->answer();
        // No answer is compared as an empty text. When there is one, its `answer` field is read
        // without a check, so the page must fill it.
        QCOMPARE(got ? *got->answer : QString(), answer);
        if (got) QCOMPARE(*got->questionId, qint64(88));
        QCOMPARE(page->quizAnswer().value_or(QString()), answer);
        for (int row = 0; row < 4; ++row) {
            // Looked up as the common base class, because which kind of cell the row holds is
            // itself checked below.
            auto* cell = qobject_cast<SignQuestionOptionCell*>(page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(cell);
            bool shown = false;
            // The two kinds of cell keep their mark in different views, so the cast that succeeds
            // picks the view to read.
            if (auto* single = qobject_cast<SingleChoiceQuestionCell*>(cell)) shown = single->ratioView->isSelected();
            if (auto* multi = qobject_cast<MultiChoiceQuestionCell*>(cell)) shown = multi->checkBoxView->isSelected();
            QCOMPARE(shown, marked.contains(row));
            QCOMPARE(bool(qobject_cast<SingleChoiceQuestionCell*>(cell)), type == 1);
        }
        // The tag is a plain char pointer; wrapping the other side in QLatin1String compares the
        // text, not the addresses.
        if (QTest::currentDataTag() == QLatin1String("single: moves")) ui.screenshot("coursesign_quiz_single");
        if (QTest::currentDataTag() == QLatin1String("multi: in the order chosen")) ui.screenshot("coursesign_quiz_multiple");
    }

    // The header grows with a long title; a question without options shows its header alone.
    void quizPageHeaderAndNoOptions()
    {
        // Five characters repeated 20 times make a title of 100, too long for one line at this
        // width.
        const QString longTitle = QString(QStringLiteral("很长的题目")).repeated(20);
        QVERIFY(AnswerQuestionView::headerHeightForTitle(longTitle) > AnswerQuestionView::headerHeightForTitle(QStringLiteral("短")) + 30);
        QWidget host;
        host.resize(375, 500);
        auto* page = new AnswerQuestionView(&host);
        // Neither a type nor an option list is set, which is why the multiple choice heading is
        // expected at the end.
        StdQuestionTopicList q;
        q.questionId = 5;
        q.questionTitle = longTitle;
        page->setQuestion(q);
        page->resize(host.size());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(page->tableView()->numberOfRowsInSection(0), 0);
        // The header in the table must have the height the static function computes for the same
        // title, so the two cannot drift apart.
        QCOMPARE(page->tableView()->tableHeaderView()->height(), AnswerQuestionView::headerHeightForTitle(longTitle));
        QVERIFY(!page->answer());
        QVERIFY(ScreenDriver(&host).hasText(QStringLiteral("不定项选择")));
    }

    // A long title and a long option show every line, in the quiz page and in the plain option
    // row, whatever script they are written in: the header and the rows are as high as their
    // labels lay the text out.
    void longTextsShowEveryLine_data() { TextLook::addWrappedTextRows(); }
    void longTextsShowEveryLine()
    {
        QFETCH(QString, text);
        QWidget host;
        host.resize(375, 667);
        auto* page = new AnswerQuestionView(&host);
        // Two options, of which the first takes the long text and the second stays short, so a
        // tall and a plain row are measured in one table.
        StdQuestionTopicList q = question(9, 1, {1, 2});
        q.questionTitle = text;
        (*q.optionList)[0].optionContent = text;
        page->setQuestion(q);
        page->resize(host.size());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY(page->tableView() && page->tableView()->tableHeaderView());
        QWidget* header = page->tableView()->tableHeaderView();
        UILabel* title = nullptr;
        // The header may hold other labels, so the title is found by its exact text.
        for (UILabel* label : header->findChildren<UILabel*>())
            if (label->text() == text) title = label;
        QVERIFY(title);
        // An empty result means no fault, so a failure prints what is wrong. The check is retried
        // until it passes or times out, which gives the layout time to settle.
        QTRY_COMPARE(TextLook::allLinesFault(title, header), QString());
        for (int row = 0; row < 2; ++row) {
            auto* cell = qobject_cast<SignQuestionOptionCell*>(
                page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(cell);
            QTRY_COMPARE(TextLook::allLinesFault(cell->optionContentLabel, cell), QString());
        }
        // The row's name goes into the file name with underscores for spaces, so each row of the
        // table gets its own picture.
        ScreenDriver(&host).screenshot(QStringLiteral("quiz_long_texts_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));

        StuSignAboutAnswerVCCell plain;
        plain.theQuestionText->setText(text);
        // The height is asked for after the text is set and for the same width of 375; asked
        // earlier, it would be measured without the text.
        plain.resize(375, plain.heightForWidth(375));
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QTRY_COMPARE(TextLook::allLinesFault(plain.theQuestionText, &plain), QString());
    }

    // The option row of the older answering screens: grey row, white card, "NO" until chosen.
    void nibRowLooks()
    {
        StuSignAboutAnswerVCCell cell;
        QCOMPARE(cell.reuseIdentifier(), QStringLiteral("StuSignAboutAnswerVCCell"));
        QCOMPARE(cell.backgroundColor(), QColor("#ebeced"));
        QCOMPARE(cell.backView->palette().color(QPalette::Window), QColor(Qt::white));
        // The state is kept as text, not as a bool, so it is compared with the word itself.
        QCOMPARE(cell.clickState, QStringLiteral("NO"));
        QVERIFY(!cell.optionId);
        cell.theQuestionText->setText(QStringLiteral("按时到课"));
        cell.resize(375, cell.heightForWidth(375));
        cell.show();
        QVERIFY(ScreenDriver(&cell).hasText(QStringLiteral("按时到课")));
        // The row has a picture even before it is chosen.
        QVERIFY(!cell.answerImgv->image().isNull());
    }

    // Only 1 and 0 are verdicts: a sign is never read from any other value (the activity screen
    // once took "2" or 0.5 for a sign, the dormitory screen did not).
    void answerVerdict_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("expected");   // 1 signed, 0 wrong, -1 no verdict
        QTest::newRow("text 0") << R"({"isCorrect":"0"})" << 0;
        QTest::newRow("number 0") << R"({"isCorrect":0})" << 0;
        QTest::newRow("text 1") << R"({"isCorrect":"1"})" << 1;
        QTest::newRow("number 1") << R"({"isCorrect":1})" << 1;
        // Spaces around the digit are ignored.
        QTest::newRow("text 1 with spaces") << R"({"isCorrect":" 1 "})" << 1;
        QTest::newRow("text 2") << R"({"isCorrect":"2"})" << -1;
        QTest::newRow("number 2") << R"({"isCorrect":2})" << -1;
        QTest::newRow("a fraction") << R"({"isCorrect":0.5})" << -1;
        // Text must be the digit itself: "1.0" gives no verdict although its value equals 1.
        QTest::newRow("text of a fraction") << R"({"isCorrect":"1.0"})" << -1;
        QTest::newRow("true") << R"({"isCorrect":true})" << -1;
        // Another field holding 1 does not stand in for the missing one.
        QTest::newRow("missing") << R"({"signStatus":1})" << -1;
        QTest::newRow("null") << R"({"isCorrect":null})" << -1;
        QTest::newRow("not a number") << R"({"isCorrect":"yes"})" << -1;
        QTest::newRow("empty text") << R"({"isCorrect":""})" << -1;
        QTest::newRow("an array") << R"([1])" << -1;
    }
    void answerVerdict()
    {
        QFETCH(QString, data);
        QFETCH(int, expected);
        const QJsonDocument doc = QJsonDocument::fromJson(data.toUtf8());
        // A document holds either an object or an array. The last row of the table needs the
        // second case, to hand over a reply that has no fields.
        const QJsonValue reply = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        const std::optional<bool> v = answerVerdictOf(reply);
        // Folds the optional into one number, so that a wrong answer (0) stays apart from no
        // verdict (-1).
        QCOMPARE(v ? int(*v) : -1, expected);
        // Independent of the table row: an undefined reply, and a bare "1" outside an object, give
        // no verdict either.
        QVERIFY(!answerVerdictOf(QJsonValue(QJsonValue::Undefined)));
        QVERIFY(!answerVerdictOf(QJsonValue(QStringLiteral("1"))));
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code compiled in the same file.
SA_TEST_MAIN(TstSignQuestionPage)
#include "tst_sign_question_page.moc"
