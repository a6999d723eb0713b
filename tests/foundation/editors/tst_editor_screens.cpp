// The editor screens and the picker screen driven as a user would: counters, limits while
// typing and composing, "取消" and "完成", the tap above the picker's sheet, "确定" with two
// pickers on one screen.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "foundation/ui/pickers/KWZ_PickerViewController.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIWindow.h"

#include <QInputMethodEvent>

namespace {

// One character but two UTF-16 code units in a QString, so it can straddle a limit that is counted
// in code units.
const QString kGrin = QString::fromUtf8("😀");

// Delivers text the way an input method does: the event has an empty preedit and a commit string,
// so it also ends any composition still open in the widget. It is sent synchronously, and
// processEvents() then lets queued work run before the caller checks the result.
void commit(QWidget* w, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
    QCoreApplication::processEvents();
}

// The calling screen: hears the editor's "完成" and the pickers.
class CallerScreen : public UIViewController,
                     public MultiTextEditViewDelegate,
                     public KWZ_PickerViewDataSource,
                     public KWZ_PickerViewDelegate {
public:
    // Grows in step with doneCacheObjs: entry i of both lists comes from the same doneEdit() call,
    // so a second call shows up as a second entry.
    QStringList doneTexts;
    QList<QVariant> doneCacheObjs;
    // Set by the test before it pushes the editor. It turns null when the editor is destroyed, and
    // doneEdit() then records an empty QVariant instead of reading a dead object.
    QPointer<MultiTextEditViewController> editor;
    QList<UIButton*> chosen;
    QList<QList<int>> selections;       // (picker index, row, component)
    QPointer<KWZ_PickerViewController> sexPicker;
    QPointer<KWZ_PickerViewController> datePicker;
    const QStringList sexes{QStringLiteral("男"), QStringLiteral("女")};
    // One list per wheel component: three years in component 0 and four months in component 1, so
    // the columns differ in length and a mixed-up component index would show.
    const QList<QStringList> dates{{QStringLiteral("2016"), QStringLiteral("2017"), QStringLiteral("2018")},
                                   {QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月"), QStringLiteral("4月")}};

    // Reads the editor's cacheObj during the call rather than later, so a test can tell that the
    // editor was still alive and still held its value when it reported.
    void doneEdit(const QString& text) override
    {
        doneTexts << text;
        doneCacheObjs << (editor ? editor->cacheObj() : QVariant());
    }

    // Tells the two pickers apart by their wheel pointer. Until datePicker is assigned, or when p
    // is another wheel, the answer is false and the wheel is served the one-column list of sexes,
    // so a test must assign datePicker before it relies on the dates.
    bool isDates(WheelPickerView* p) const { return datePicker && p == datePicker->kwz_pickerView(); }
    int kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* p) override { return isDates(p) ? 2 : 1; }
    // For the dates c must be 0 or 1, giving 3 and 4 rows. For the sexes c is ignored and the
    // count is 2.
    int kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* p, int c) override
    {
        return int(isDates(p) ? dates[c].size() : sexes.size());
    }
    QString kwz_pickerViewTitleForRow(WheelPickerView* p, int r, int c) override
    {
        return isDates(p) ? dates[c][r] : sexes[r];
    }
    // Offers no view of its own. The tests that look for "女" on the screen therefore depend on the
    // title text being drawn.
    QWidget* kwz_pickerViewViewForRow(WheelPickerView*, int, int, QWidget*) override { return nullptr; }
    double kwz_pickerViewRowHeightForComponent(WheelPickerView*, int) override { return 40; }
    // Logs index 1 for the date wheel and 0 for any other. A tap on "2月" is stored as {1, 1, 1}:
    // date picker, row 1, component 1.
    void kwz_pickerViewDidSelectRow(WheelPickerView* p, int r, int c) override
    {
        selections.append({isDates(p) ? 1 : 0, r, c});
    }
    void kwz_pickerViewChoseClicked(UIButton* button) override { chosen << button; }
};

// A delegate that answers only what it must.
class MinimalDelegate : public KWZ_PickerViewDataSource, public KWZ_PickerViewDelegate {
public:
    // This class overrides neither the selection callback nor the one for "确定", so both run as the
    // base class defines them. Its three rows are titled "0" to "2".
    int kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView*) override { return 1; }
    int kwz_pickerViewNumberOfRowsInComponent(WheelPickerView*, int) override { return 3; }
    QString kwz_pickerViewTitleForRow(WheelPickerView*, int r, int) override { return QString::number(r); }
    QWidget* kwz_pickerViewViewForRow(WheelPickerView*, int, int, QWidget*) override { return nullptr; }
    // A height of 0 gives the wheel no usable size, yet the test still expects to tap row 2, so
    // the wheel has to come up with a visible row height itself.
    double kwz_pickerViewRowHeightForComponent(WheelPickerView*, int) override { return 0; }
};

// Clicks the middle of a row as a user would. The row must be in sight already, since the helper
// does not scroll. A failing QVERIFY here leaves just this helper: the failure is recorded, but
// the calling test runs on to its next line.
void tapWheelRow(WheelPickerView* wheel, int row, int component)
{
    const QRect r = wheel->rectForRow(row, component);
    QVERIFY2(!r.isEmpty(), "row not in sight");
    QWidget* column = wheel->childAt(r.center());
    // childAt() returns the deepest widget under the point, which may be something inside the
    // column. Climbing until the parent is the wheel finds the column itself, and ends with null
    // if the wheel is not an ancestor.
    while (column && column->parentWidget() != wheel) {
        column = column->parentWidget();
    }
    QVERIFY(column);
    // The row's rectangle is in wheel coordinates while mouseClick() expects those of the widget
    // it is given, hence the mapping. For a column starting at x 100, wheel x 150 becomes 50.
    QTest::mouseClick(column, Qt::LeftButton, {}, column->mapFrom(wheel, r.center()));
}

} // namespace

// Every test starts from a fresh window whose navigation controller has the caller screen at the
// bottom. Editors are pushed on the navigation controller, pickers are presented by the caller,
// and a test sees that a screen has closed by the stack being back to one controller or by the
// caller presenting nothing.
class TstEditorScreens : public QObject {
    Q_OBJECT
private:
    // The one owning pointer of the fixture. The two below are QPointers, which turn null if their
    // object is destroyed, so they do not keep anything alive.
    std::unique_ptr<UIWindow> m_window;
    QPointer<UINavigationController> m_nav;
    QPointer<CallerScreen> m_caller;

    // Pushes without animation and hands the editor back with its own type. Limit, content and
    // delegate are set before this call in the tests that use them.
    template <class Editor>
    Editor* push(Editor* editor)
    {
        m_nav->pushViewController(editor, false);
        return editor;
    }
    // The cast is unchecked, so the widget passed must really be a UILabel, as the editors' prompt
    // labels are taken to be.
    static QString counterOf(QWidget* label) { return static_cast<UILabel*>(label)->text(); }

private slots:
    // Runs before every test and every data row. Animations go off before the window is built, so
    // tests do not have to sit through slides. Waiting for the window to become active matters
    // because a widget has keyboard focus only in an active window, and one test checks hasFocus()
    // right after the push.
    void init()
    {
        UIAnimation::setEnabled(false);
        m_window = std::make_unique<UIWindow>();
        m_caller = new CallerScreen;
        m_nav = new UINavigationController(m_caller);
        m_window->setRootViewController(m_nav);
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    // Tears the window down while animations are still off, lets the events this leaves behind
    // run, and then switches animations on again, because the setting is shared and would
    // otherwise carry over.
    void cleanup()
    {
        m_window.reset();
        QCoreApplication::processEvents();
        UIAnimation::setEnabled(true);
    }

    // "limit" is what the caller sets and "effectiveLimit" what the editor then reports. Zero and
    // negative values fall back to the default, 10 for one line and 30 for several. The counter is
    // what is left: 10 - 3 = 7 for "abc" with limit -5.
    void countersAndDefaultLimits_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("effectiveLimit");
        QTest::addColumn<QString>("counter");
        QTest::newRow("one line, limit not set") << false << 0 << "" << 10 << "10";
        QTest::newRow("one line, nickname of 2 under 10") << false << 10 << "小明" << 10 << "8";
        QTest::newRow("one line, negative limit") << false << -5 << "abc" << 10 << "7";
        QTest::newRow("several lines, limit not set") << true << 0 << "" << 30 << "30";
        // 30 - 40 would be -10, but the counter stops at 0.
        QTest::newRow("several lines, 40 characters over 30") << true << 30 << QString(40, QLatin1Char('x')) << 30 << "0";
    }
    // Opens each kind of editor with limit and content set beforehand, then checks the limit in
    // force, the untouched content and the counter. The counter is read from the label and also
    // looked up on the screen, so a label that is filled but not displayed fails too.
    void countersAndDefaultLimits()
    {
        QFETCH(bool, multiLine);
        QFETCH(int, limit);
        QFETCH(QString, content);
        QFETCH(int, effectiveLimit);
        QFETCH(QString, counter);
        ScreenDriver ui(m_window.get());
        QWidget* prompt = nullptr;
        if (multiLine) {
            auto* editor = new MultiTextEditViewController;
            editor->setInputMaxLength(limit);
            editor->setContent(content);
            push(editor);
            QCOMPARE(editor->inputMaxLength(), effectiveLimit);
            QCOMPARE(editor->editTextView()->toPlainText(), content);   // opening does not cut
            prompt = editor->promptLabel();
        } else {
            auto* editor = new TextEditViewController;
            editor->setInputMaxLength(limit);
            editor->setContentString(content);
            push(editor);
            QCOMPARE(editor->inputMaxLength(), effectiveLimit);
            QCOMPARE(editor->editTextField()->text(), content);
            prompt = editor->promptLabel();
        }
        QCOMPARE(counterOf(prompt), counter);
        QVERIFY(ui.hasText(counter));
        // The row's name becomes the file name, with blanks replaced: "one line, limit not set"
        // gives "editor_one_line,_limit_not_set".
        ui.screenshot(QStringLiteral("editor_") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QVERIFY(ui.hasText(QStringLiteral("取消")));
    }

    // Content that was too long on opening is cut at the first edit, not before. The 40 x's plus
    // the typed "y" make 41 characters, of which the first 30 stay, so the "y" is lost along with
    // ten x's.
    void firstChangeCutsOverlongContent()
    {
        auto* editor = new MultiTextEditViewController;
        editor->setInputMaxLength(30);
        editor->setContent(QString(40, QLatin1Char('x')));
        push(editor);
        ScreenDriver ui(m_window.get());
        // The cut removes the end of the text, so the "y" has to be typed there. Typed at the
        // start it would be among the 30 characters kept.
        editor->editTextView()->moveCursor(QTextCursor::End);
        ui.typeInto(editor->editTextView(), QStringLiteral("y"));
        QCOMPARE(editor->editTextView()->toPlainText(), QString(30, QLatin1Char('x')));
        QCOMPARE(counterOf(editor->promptLabel()), QStringLiteral("0"));
    }

    // Walks one field through plain typing, an open composition, its commit and typing when full.
    // With limit 5, "abc" leaves 2, the two committed characters fill the field, and everything
    // after that is dropped.
    void typingIsCutAtLimitButNotWhileComposing()
    {
        auto* editor = new TextEditViewController;
        editor->setInputMaxLength(5);
        push(editor);
        ScreenDriver ui(m_window.get());
        UITextField* field = editor->editTextField();
        QVERIFY(field->hasFocus());   // takes the keyboard at once
        ui.typeInto(field, QStringLiteral("abc"));
        QCOMPARE(counterOf(editor->promptLabel()), QStringLiteral("2"));

        // Preedit text is shown in the field but is not part of text(), so these eight letters do
        // not count as content although they exceed the 2 characters left.
        QInputMethodEvent pinyin(QStringLiteral("zhongguo"), {});
        QApplication::sendEvent(field, &pinyin);
        // One event both commits "中国" and opens a new preedit, as when a user picks a word and
        // types on. The field therefore holds 5 characters and is still composing when it is
        // checked.
        QInputMethodEvent more(QStringLiteral("ren"), {});
        more.setCommitString(QStringLiteral("中国"));
        QApplication::sendEvent(field, &more);
        QCoreApplication::processEvents();
        QCOMPARE(field->text(), QStringLiteral("abc中国"));       // at the limit, still composing
        // This commit carries no new preedit, so the composition ends and the limit applies:
        // "abc中国人" has 6 characters and loses the last.
        commit(field, QStringLiteral("人"));
        QCOMPARE(field->text(), QStringLiteral("abc中国"));
        QCOMPARE(counterOf(editor->promptLabel()), QStringLiteral("0"));
        ui.typeInto(field, QStringLiteral("z"));
        QCOMPARE(field->text(), QStringLiteral("abc中国"));
    }

    // "ab" and the emoji make 4 code units against a limit of 3. The boundary falls inside the
    // emoji, which is kept whole rather than cut to half a surrogate pair. The counter shows 0 and
    // not -1.
    void emojiAcrossLimitStaysWhole()
    {
        auto* editor = new MultiTextEditViewController;
        editor->setInputMaxLength(3);
        editor->setContent(QStringLiteral("ab"));
        push(editor);
        editor->editTextView()->setFocus();
        editor->editTextView()->moveCursor(QTextCursor::End);
        commit(editor->editTextView(), kGrin);
        QCOMPARE(editor->editTextView()->toPlainText(), QString("ab" + kGrin));
        QCOMPARE(counterOf(editor->promptLabel()), QStringLiteral("0"));
    }

    void cancelHandsBackNothing_data()
    {
        QTest::addColumn<bool>("multiLine");
        QTest::newRow("one line") << false;
        QTest::newRow("several lines") << true;
    }
    // Text is typed first so that there is something to hand back. The several-line editor would
    // report through the delegate and the one-line editor through the caller's "保存" item. Both
    // traces are checked in both rows.
    void cancelHandsBackNothing()
    {
        QFETCH(bool, multiLine);
        bool saved = false;
        if (multiLine) {
            auto* editor = new MultiTextEditViewController;
            editor->setDelegate(m_caller);
            m_caller->editor = editor;
            push(editor);
            ScreenDriver(m_window.get()).typeInto(editor->editTextView(), QStringLiteral("新的签名"));
        } else {
            auto* editor = new TextEditViewController;
            // The handler writes to a local by reference, so it may run only while this test
            // function is active.
            editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("保存"), [&] { saved = true; }));
            push(editor);
            ScreenDriver(m_window.get()).typeInto(editor->editTextField(), QStringLiteral("新昵称"));
        }
        ScreenDriver ui(m_window.get());
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        // "取消" has closed the editor once the caller screen is the only controller left on the
        // stack.
        QVERIFY(TestSupport::waitFor([&] { return m_nav->viewControllers().size() == 1; }, 3000));
        QVERIFY(m_caller->doneTexts.isEmpty());
        QVERIFY(!saved);
    }

    // Types "的介绍" after "旧", taps "完成" twice and expects one report. Comparing whole lists catches
    // a missing report as well as a duplicate one.
    void doneHandsBackOnceAndCloses()
    {
        UIAnimation::setEnabled(true);   // the editor slides away while "完成" can be tapped again
        auto* editor = new MultiTextEditViewController;
        editor->setDelegate(m_caller);
        editor->setCacheObj(2);
        editor->setContent(QStringLiteral("旧"));
        m_caller->editor = editor;
        m_nav->pushViewController(editor, false);
        ScreenDriver ui(m_window.get());
        editor->editTextView()->moveCursor(QTextCursor::End);
        ui.typeInto(editor->editTextView(), QStringLiteral("的介绍"));
        // A quick double tap: both taps reach the button before the editor has gone.
        QPointer<QAbstractButton> done = ui.findButton(QStringLiteral("完成"));
        QVERIFY(done);
        QTest::mouseClick(done, Qt::LeftButton);
        // The first click may already have destroyed the button. The QPointer is then null and
        // there is nothing left to click a second time.
        if (done) {
            QTest::mouseClick(done, Qt::LeftButton);
        }
        QVERIFY(TestSupport::waitFor([&] { return m_nav->viewControllers().size() == 1; }, 3000));
        // A late second report could still arrive after the editor has left the stack, so the
        // lists are compared only after another 100 ms.
        QTest::qWait(100);
        QCOMPARE(m_caller->doneTexts, QStringList{QStringLiteral("旧的介绍")});
        // The value is fetched through the editor pointer inside doneEdit(), so getting 2 also
        // shows that the editor still existed when it called its delegate.
        QCOMPARE(m_caller->doneCacheObjs, QList<QVariant>{QVariant(2)});
    }

    // The one-line editor's text starts 8 points in from the field's left edge (its blank left
    // margin), not further: the first ink of "H" stands where the font puts it after 8 points.
    void oneLineTextStartsAfterItsMargin()
    {
        auto* editor = new TextEditViewController;
        editor->setContentString(QStringLiteral("HHH"));
        push(editor);
        // The field is grabbed as an image below, so it has to be in its final place first.
        QVERIFY(TestSupport::waitFor([&] { return !m_nav->isInTransition(); }));
        UITextField* field = editor->editTextField();
        QVERIFY(field && field->isVisible());
        // With the field itself at x 0, any inset of the text comes from the margin inside the
        // field and not from the field's position.
        QCOMPARE(field->x(), 0);
        ScreenDriver(m_window.get()).screenshot(QStringLiteral("editor_one_line"));
        const QImage shot = field->grab().toImage();
        int firstInk = -1;
        // Scans columns from the left, each from top to bottom, for the first pixel darker than
        // 160. The inner break leaves the column, and the loop condition then ends the search. If
        // 60 columns hold no ink, firstInk stays -1 and fails the range check below.
        for (int x = 0; x < 60 && firstInk < 0; ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (qGray(shot.pixel(x, y)) < 160) {
                    firstInk = x;
                    break;
                }
        // The left bearing is the blank the font itself puts before "H"; a negative one counts as
        // 0. With a bearing of 1 the ink may start at x 8, 9 or 10, the last allowing for an edge
        // pixel too pale for the threshold.
        const int bearing = qMax(0, QFontMetrics(field->font()).leftBearing(QLatin1Char('H')));
        QVERIFY2(firstInk >= 8 && firstInk <= 8 + bearing + 1,
                 qPrintable(QString("the text's first ink at x %1 (bearing %2)").arg(firstInk).arg(bearing)));
    }

    void callersOwnRightItemReadsText()
    {
        // One line: the caller's "保存" reads the field of the editor on top and closes it.
        auto* editor = new TextEditViewController;
        editor->setTitle(QStringLiteral("修改昵称"));
        editor->setTextPlaceHolder(QStringLiteral("请输入昵称"));
        editor->setKeyboardType(UIKeyboardType::NumberPad);
        QString saved;
        QPointer<TextEditViewController> guard(editor);
        // guard is captured by value, so the handler has its own tracking pointer to the editor.
        // The text is read before the pop, while the editor is certainly still there.
        editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("保存"), [&, guard] {
            saved = guard->editTextField()->text();
            m_nav->popViewControllerAnimated(true);
        }));
        push(editor);
        ScreenDriver ui(m_window.get());
        QCOMPARE(m_nav->navigationBar()->titleText(), QStringLiteral("修改昵称"));
        QCOMPARE(editor->editTextField()->placeholder(), QStringLiteral("请输入昵称"));
        QCOMPARE(editor->editTextField()->keyboardType(), UIKeyboardType::NumberPad);
        ui.typeInto(editor->editTextField(), QStringLiteral("138"));
        QVERIFY(ui.tapText(QStringLiteral("保存")));
        // No waiting is needed here: the tap runs the handler before tapText() returns. Only the
        // closing of the editor is waited for.
        QCOMPARE(saved, QStringLiteral("138"));
        QVERIFY(TestSupport::waitFor([&] { return m_nav->viewControllers().size() == 1; }, 3000));

        // Several lines with the caller's own right item: no "完成", the delegate is not used.
        auto* multi = new MultiTextEditViewController;
        multi->setDelegate(m_caller);
        // The item is set before the push and its action does nothing, because the test looks only
        // at which button the bar shows.
        multi->navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("提交"), [] {}));
        push(multi);
        QVERIFY(ui.hasText(QStringLiteral("提交")));
        QVERIFY(!ui.hasText(QStringLiteral("完成")));
    }

    // Selects a row, closes the picker by a tap outside the sheet and presents it again. The wheel
    // does report the row when tapped, but closing this way must not add a button to chosen.
    void tapAboveSheetClosesWithoutTellingDelegate()
    {
        auto* picker = new KWZ_PickerViewController(m_caller);
        picker->setDelegate(m_caller);
        picker->setDataSource(m_caller);
        m_caller->sexPicker = picker;
        m_caller->presentViewController(picker, true);
        QCOMPARE(m_caller->presentedViewController(), picker);
        ScreenDriver ui(m_window.get());
        QVERIFY(ui.hasText(QStringLiteral("确定")));
        QVERIFY(ui.hasText(QStringLiteral("女")));
        ui.screenshot(QStringLiteral("kwz_picker"));

        tapWheelRow(picker->kwz_pickerView(), 1, 0);
        // Picker 0, row 1, component 0: the tap on "女" was reported once.
        QCOMPARE(m_caller->selections, (QList<QList<int>>{{0, 1, 0}}));

        // The area above the sheet: the upper part of the window.
        QVERIFY(ui.tapAt(QPoint(187, 100)));
        QVERIFY(TestSupport::waitFor([&] { return !m_caller->presentedViewController(); }, 3000));
        QVERIFY(m_caller->chosen.isEmpty());
        QVERIFY(!ui.hasText(QStringLiteral("确定")));
        // The caller keeps its picker, which shows its last selection next time.
        QTest::qWait(50);
        // If the picker had been deleted after closing, sexPicker would be null by now and this
        // comparison would stop the test before the raw pointer is used again.
        QVERIFY(picker == m_caller->sexPicker.data());
        m_caller->presentViewController(picker, false);
        // Presenting the same picker again must not send the wheel back to row 0.
        QCOMPARE(picker->kwz_pickerView()->selectedRowInComponent(0), 1);
    }

    // Confirms two pickers one after the other on the same screen. The delegate is given the
    // button that was tapped, and comparing it with each picker's selectBtn() is how a caller can
    // tell which one was confirmed.
    void confirmPassesThatPickersOwnButton()
    {
        auto* sex = new KWZ_PickerViewController(m_caller);
        auto* date = new KWZ_PickerViewController(m_caller);
        for (auto* p : {sex, date}) {
            p->setDelegate(m_caller);
            p->setDataSource(m_caller);
        }
        m_caller->sexPicker = sex;
        // Needed before the date wheel is used: isDates() goes by this pointer, and without it the
        // date picker would be served the list of sexes.
        m_caller->datePicker = date;
        ScreenDriver ui(m_window.get());

        m_caller->presentViewController(sex, true);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !m_caller->presentedViewController(); }, 3000));

        // The completion handler moves component 0 to row 2, "2018", and the tap below moves
        // component 1 to row 1, "2月". One column is thus set by the program and the other by the
        // user.
        m_caller->presentViewController(date, true, [&] { date->kwz_pickerView()->selectRow(2, 0, false); });
        tapWheelRow(date->kwz_pickerView(), 1, 1);
        QCOMPARE(m_caller->selections.last(), (QList<int>{1, 1, 1}));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !m_caller->presentedViewController(); }, 3000));

        QCOMPARE(m_caller->chosen.size(), 2);
        QVERIFY(m_caller->chosen[0] == sex->selectBtn());
        QVERIFY(m_caller->chosen[1] == date->selectBtn());
        // The two checks above would also pass if both pickers shared one button, so this one
        // makes sure the buttons differ.
        QVERIFY(m_caller->chosen[1] != sex->selectBtn());
        // The confirmed picker is still there to be read.
        QTest::qWait(50);
        // A picker deleted after closing would have turned this pointer null during the wait, and
        // the test would stop before reading the wheel through date.
        QVERIFY(m_caller->datePicker);
        QCOMPARE(date->kwz_pickerView()->selectedRowInComponent(0), 2);
        QCOMPARE(date->kwz_pickerView()->selectedRowInComponent(1), 1);
    }

    void confirmClosesWithoutOptionalDelegateAnswers_data()
    {
        QTest::addColumn<bool>("withDelegate");
        QTest::newRow("delegate without the optional answers") << true;
        QTest::newRow("no delegate") << false;
    }
    // Taps "确定" with a delegate that leaves the callback at its default, and with no delegate at
    // all. The data source is set in both rows, so the wheel has its three rows and can still be
    // turned.
    void confirmClosesWithoutOptionalDelegateAnswers()
    {
        QFETCH(bool, withDelegate);
        MinimalDelegate minimal;
        auto* picker = new KWZ_PickerViewController(m_caller);
        picker->setDataSource(&minimal);
        if (withDelegate) {
            picker->setDelegate(&minimal);
        }
        m_caller->presentViewController(picker, false);
        QCOMPARE(picker->kwz_pickerView()->numberOfRowsInComponent(0), 3);
        tapWheelRow(picker->kwz_pickerView(), 2, 0);
        QCOMPARE(picker->kwz_pickerView()->selectedRowInComponent(0), 2);
        ScreenDriver ui(m_window.get());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // Checked at once, without waiting, because the picker closes within the tap while
        // animations are off.
        QVERIFY(!m_caller->presentedViewController());
        // minimal ends with this function, before cleanup() destroys the window, so the picker
        // must not keep it as its data source.
        picker->setDataSource(nullptr);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file generated from it has to be
// included after the class.
SA_TEST_MAIN(TstEditorScreens)
#include "tst_editor_screens.moc"
