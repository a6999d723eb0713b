// Length limits of the editors: counters, cuts on grapheme boundaries, and no cut while an
// input method is composing.
#include "support/TextLook.h"
#include "support/TestSupport.h"
#include "foundation/ui/editors/EditorTextLimiter.h"
#include "foundation/ui/editors/MyContentTextView.h"
#include "foundation/ui/editors/TextLengthLimit.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QString kLimitGrin = QString::fromUtf8("😀");                  // 2 code units
const QString kFlag = QString::fromUtf8("🇨🇳");                 // 4 code units, one character
// Three emoji of 2 code units each, held together by two joiners of 1: 2 + 1 + 2 + 1 + 2 = 8.
const QString kFamily = QString::fromUtf8("👨‍👩‍👧");             // ZWJ sequence, 8 code units
// Two code units that form one character on the screen. QString does not merge them by itself, so
// a limit can fall between the letter and its accent.
const QString kEAcute = QStringLiteral("e\u0301");             // e + combining acute

// Opens or changes a composition without committing anything: the preedit is displayed in the
// widget but does not become part of its text.
void compose(QWidget* w, const QString& preedit)
{
    QInputMethodEvent e(preedit, {});
    QApplication::sendEvent(w, &e);
}

// Commits text with an empty preedit, which ends the composition, and lets queued events run, so
// that a cut made after the event is done before the caller checks.
void commitLimited(QWidget* w, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
    QCoreApplication::processEvents();
}
} // namespace

// Works from the inside out: first the plain functions for counter and cuts, then the limiter
// attached to ordinary Qt widgets, and last the text view with a limit and placeholder of its own.
class TstTextLimit : public QObject {
    Q_OBJECT
private slots:
    // The counter is the limit minus the length in UTF-16 code units, not below 0: 10 - 2 = 8 for
    // two Chinese characters and also for one emoji.
    void counter_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::newRow("nickname of 2 under 10") << 10 << "小明" << "8";
        QTest::newRow("empty") << 30 << "" << "30";
        QTest::newRow("exactly full") << 3 << "abc" << "0";
        QTest::newRow("over: never negative") << 30 << QString(40, QLatin1Char('x')) << "0";
        QTest::newRow("emoji counts 2") << 10 << kLimitGrin << "8";
    }
    void counter()
    {
        QFETCH(int, max);
        QFETCH(QString, text);
        QFETCH(QString, counter);
        QCOMPARE(TextLengthLimit::counterText(max, text), counter);
    }

    // Two ways to treat a character that lies across the limit: "kept" retains it whole, "within"
    // drops it whole. For "ab", emoji, "c" with limit 3, the first gives 4 code units and the
    // second 2.
    void cutKeepsCharacterAcrossLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("within");
        QTest::newRow("under") << "abc" << 5 << "abc" << "abc";
        QTest::newRow("plain over") << "abcdef" << 4 << "abcd" << "abcd";
        QTest::newRow("chinese over") << "一二三四五六" << 5 << "一二三四五" << "一二三四五";
        QTest::newRow("emoji across limit") << ("ab" + kLimitGrin + "c") << 3 << ("ab" + kLimitGrin) << "ab";
        QTest::newRow("emoji ends at limit") << ("ab" + kLimitGrin + "c") << 4 << ("ab" + kLimitGrin) << ("ab" + kLimitGrin);
        QTest::newRow("flag across limit") << ("a" + kFlag + "b") << 2 << ("a" + kFlag) << "a";
        // The limit of 4 falls inside the 8-unit family. One result has 9 code units, more than
        // twice the limit, and the other has just the "x".
        QTest::newRow("zwj family across limit") << ("x" + kFamily) << 4 << ("x" + kFamily) << "x";
        QTest::newRow("combining mark across limit") << ("ab" + kEAcute + "z") << 3 << ("ab" + kEAcute) << "ab";
        QTest::newRow("limit 0") << "abc" << 0 << "" << "";
        // With limit 0 the emoji begins at the limit instead of lying across it, so both ways give
        // an empty text.
        QTest::newRow("limit 0 emoji") << kLimitGrin << 0 << "" << "";
    }
    void cutKeepsCharacterAcrossLimit()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, kept);
        QFETCH(QString, within);
        QCOMPARE(TextLengthLimit::cutKeepingLastCharacter(text, max), kept);
        QCOMPARE(TextLengthLimit::cutWithinLimit(text, max), within);
    }

    void typingPastLimitIsCut()
    {
        QLineEdit field;
        QString counter;
        // The limiter passes each new counter text to this callback, which writes to a local by
        // reference. The local is declared before the limiter and so outlives it.
        EditorTextLimiter limiter(&field, 5, [&](const QString& c) { counter = c; });
        field.setFocus();
        QTest::keyClicks(&field, QStringLiteral("abcdefg"));
        QCOMPARE(field.text(), QStringLiteral("abcde"));
        QCOMPARE(counter, QStringLiteral("0"));
        field.setText(QStringLiteral("ab"));
        // The counter also follows a text set by the program, not just typing: 5 - 2 = 3.
        QCOMPARE(counter, QStringLiteral("3"));
    }

    // Pinyin beyond the limit is left alone while composing and cut once committed.
    void cutWaitsForComposition_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("line edit") << false;
        QTest::newRow("text view") << true;
    }
    // Runs the same steps on a line edit and on a text view. Both widgets are created, but only
    // the chosen one gets a limiter, a window and the key strokes.
    void cutWaitsForComposition()
    {
        QFETCH(bool, multiLine);
        QLineEdit field;
        QPlainTextEdit view;
        QWidget* widget = multiLine ? static_cast<QWidget*>(&view) : &field;
        QString counter;
        auto sink = [&](const QString& c) { counter = c; };
        // Declared after the widgets, so the limiter is destroyed before the one it is attached
        // to.
        std::unique_ptr<EditorTextLimiter> limiter(multiLine ? new EditorTextLimiter(&view, 5, sink)
                                                             : new EditorTextLimiter(&field, 5, sink));
        widget->show();
        widget->activateWindow();
        widget->setFocus();
        QTest::keyClicks(widget, QStringLiteral("abcd"));
        QCOMPARE(limiter->text(), QStringLiteral("abcd"));

        // Only one character is left, yet eight letters of pinyin may stand in the widget, because
        // preedit is not text.
        compose(widget, QStringLiteral("zhongguo"));
        QVERIFY(limiter->isComposing());
        // The input method commits two characters and goes on composing the next word: the
        // text is over the limit but stays whole while the pinyin is open.
        QInputMethodEvent goOn(QStringLiteral("ren"), {});
        goOn.setCommitString(QStringLiteral("中国"));
        QApplication::sendEvent(widget, &goOn);
        QCoreApplication::processEvents();
        QVERIFY(limiter->isComposing());
        // 6 characters against a limit of 5, while the counter stays at 0 instead of going to -1.
        QCOMPARE(limiter->text(), QStringLiteral("abcd中国"));
        QCOMPARE(counter, QStringLiteral("0"));

        // Without a new preedit the composition is over and the postponed cut takes place:
        // "abcd中国人" has 7 characters and is cut to 5. This also removes "国", which had been
        // committed earlier.
        commitLimited(widget, QStringLiteral("人"));
        QVERIFY(!limiter->isComposing());
        QCOMPARE(limiter->text(), QStringLiteral("abcd中"));
        QCOMPARE(counter, QStringLiteral("0"));
    }

    // The limiter, created here with an empty counter callback, lets the text grow to 4 code units
    // so that the emoji stays whole. Each later cut gives the same text again, so the typed "z"
    // disappears and the emoji remains.
    void emojiAcrossLimitStaysWhileTyping()
    {
        QLineEdit field;
        EditorTextLimiter limiter(&field, 3, {});
        field.setFocus();
        QTest::keyClicks(&field, QStringLiteral("ab"));
        commitLimited(&field, kLimitGrin);
        QCOMPARE(field.text(), QString("ab" + kLimitGrin));
        QTest::keyClicks(&field, QStringLiteral("z"));
        QCOMPARE(field.text(), QString("ab" + kLimitGrin));
    }

    void contentTextViewLimit_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Here 0 is a real limit. It does not fall back to a default as it does in the editor
        // screens.
        QTest::newRow("0 accepts nothing") << 0 << "abc" << "";
        QTest::newRow("cut at limit") << 3 << "abcdef" << "abc";
        QTest::newRow("under limit") << 10 << "abc" << "abc";
    }
    void contentTextViewLimit()
    {
        QFETCH(int, num);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        MyContentTextView view;
        view.setNumOfText(num);
        view.setFocus();
        QTest::keyClicks(&view, typed);
        QCOMPARE(view.text(), kept);
    }

    // This view drops the character across its limit instead of keeping it: "ab" and the emoji are
    // 4 code units against 3, so "ab" is left.
    void contentTextViewNeverSplitsCharacters()
    {
        MyContentTextView view;
        view.setNumOfText(3);
        view.setText("ab" + kLimitGrin);
        QCOMPARE(view.text(), QStringLiteral("ab"));
        QPlainTextEdit other;
        other.setPlainText("x" + kFlag);
        // Applies this view's limit of 3 to a different text widget. "x" and the flag make 5 code
        // units, and the flag goes as a whole.
        view.checkText(&other);
        QCOMPARE(other.toPlainText(), QStringLiteral("x"));
    }

    // The placeholder is shown only while three things hold together: it is not empty, the view
    // has no text, and its colour is valid. The test takes away one at a time.
    void contentTextViewPlaceholder()
    {
        MyContentTextView view;
        view.setNumOfText(20);
        view.resize(200, 100);
        QVERIFY(!view.isPlaceholderShown());
        view.setPlaceholder(QStringLiteral("请输入内容"));
        QVERIFY(view.isPlaceholderShown());
        view.setText(QStringLiteral("有字"));
        QVERIFY(!view.isPlaceholderShown());
        view.setText(QString());
        QVERIFY(view.isPlaceholderShown());
        // A default-constructed QColor is invalid, which hides the placeholder although the text
        // is empty.
        view.setPlaceholderTextColor(QColor());
        QVERIFY(!view.isPlaceholderShown());
        view.setPlaceholderTextColor(Qt::gray);

        // Setting the same placeholder again does not redraw; a new one does.
        view.show();
        // The first paints after show() must be over before counting starts, or they would be
        // taken for redraws caused by the placeholder.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(50);
        int paints = 0;
        struct Counter : QObject {
            int* n;
            explicit Counter(int* c) : n(c) {}
            // Counts paint events and returns false, so the view still receives them and draws
            // normally.
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint) {
                    ++*n;
                }
                return false;
            }
        } counterFilter(&paints);
        // The filter goes on the viewport because a scroll area draws its content there, not on
        // the view itself.
        view.viewport()->installEventFilter(&counterFilter);
        view.setPlaceholder(QStringLiteral("请输入内容"));
        QTest::qWait(50);
        QCOMPARE(paints, 0);
        view.setPlaceholder(QStringLiteral("另一个提示"));
        // A repaint is scheduled through the event loop, so it is waited for instead of being
        // expected at once.
        QTRY_VERIFY(paints > 0);
    }

    // The look check reads the placeholder as drawn: whole in a view high enough for its lines,
    // cut at the bottom in one too low for them.
    void contentTextViewPlaceholderLook_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("fault");
        QTest::newRow("room for its lines") << 80 << QString();
        QTest::newRow("too low for its lines") << 40 << QStringLiteral("\"请详细描述你遇到的问题，我们会尽快处理并回复你\" in QWidget cut at the bottom");
    }
    // Both heights fit on the 200 point high screen, since the view starts at y 20. Any cut
    // therefore comes from the view being too low for the wrapped lines.
    void contentTextViewPlaceholderLook()
    {
        QFETCH(int, height);
        QFETCH(QString, fault);
        QWidget screen;
        screen.resize(375, 200);
        auto* view = new MyContentTextView(&screen);
        view->setPlaceholder(QStringLiteral("请详细描述你遇到的问题，我们会尽快处理并回复你"));
        view->setGeometry(20, 20, 200, height);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QVERIFY(view->isPlaceholderShown());
        const QString found = TextLook::screenFaults(&screen).join(QLatin1Char('\n'));
        // With no fault expected the report must be completely empty. Otherwise it only has to
        // contain the expected one, so other findings do not matter.
        if (fault.isEmpty())
            QCOMPARE(found, QString());
        else
            QVERIFY2(found.contains(fault), qPrintable(found));
    }
};

SA_TEST_MAIN(TstTextLimit)
#include "tst_text_limit.moc"
