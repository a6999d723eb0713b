// The wheel and the bottom sheet with "确定": turning the wheel by tap and drag, what the
// delegate hears, and the sheet's half-second slides with its shown flag.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"

#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QLabel>
#include <QSignalSpy>

namespace {
// Data source and delegate in one object. The wheel is answered straight from columns, so a test
// changes the data by assigning columns and then reloading the picker. The tests declare it before
// the picker, which makes it outlive the picker that points to it.
struct Wheel : WheelPickerDataSource, WheelPickerDelegate {
    QList<QStringList> columns;
    QList<QPair<int, int>> selections;   // (row, component)
    // Counts the labels created, not the rows served, so it stays low when the wheel hands old
    // labels back for reuse.
    int viewsMade = 0;
    bool customViews = false;
    int numberOfComponentsInPickerView(WheelPickerView*) override { return int(columns.size()); }
    int pickerViewNumberOfRowsInComponent(WheelPickerView*, int c) override { return int(columns[c].size()); }
    QString pickerViewTitleForRow(WheelPickerView*, int r, int c) override { return columns[c][r]; }
    // Returns null when custom views are off, which leaves the row to its title. Otherwise it
    // fills the label offered for reuse, or makes a new one if nothing fitting is offered.
    QWidget* pickerViewViewForRow(WheelPickerView* p, int r, int c, QWidget* reusing) override
    {
        if (!customViews) {
            return nullptr;
        }
        // The cast gives null both for a null pointer and for a widget that is not a QLabel, so a
        // new label is made in either case.
        auto* label = qobject_cast<QLabel*>(reusing);
        if (!label) {
            label = new QLabel;
            ++viewsMade;
        }
        // Set for reused labels too, since they still carry the text of the row they showed
        // before.
        label->setText(columns[c][r]);
        return label;
    }
    void pickerViewDidSelectRow(WheelPickerView*, int r, int c) override { selections.append({r, c}); }
};

// Gives "0" to n - 1, so a row's title equals its index and a wrong row can be seen from its text.
// For n = 0 the list is empty.
QStringList numbers(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        out << QString::number(i);
    }
    return out;
}

// Clicks the centre of a row that is in sight. QTest delivers the event to exactly the widget it
// is given, so the helper climbs from the deepest child to the picker's direct child, the column,
// and maps the point into it.
void tapRow(WheelPickerView& picker, int row, int component)
{
    const QRect r = picker.rectForRow(row, component);
    QVERIFY2(!r.isEmpty(), "row not in sight");
    QWidget* column = picker.childAt(r.center());
    while (column && column->parentWidget() != &picker) {
        column = column->parentWidget();
    }
    QVERIFY(column);
    QTest::mouseClick(column, Qt::LeftButton, {}, column->mapFrom(&picker, r.center()));
}

// Presses in the middle of the column, moves in ten even steps and releases. A negative dy drags
// upwards and brings later rows to the middle. Multiplying before dividing makes the last step
// land exactly on dy: for -125 the steps are -12, -25 and so on to -125.
void drag(QWidget* column, int dy)
{
    const QPoint start(column->width() / 2, column->height() / 2);
    QTest::mousePress(column, Qt::LeftButton, {}, start);
    for (int i = 1; i <= 10; ++i) {
        // A move during a drag names no button as its cause but reports the left one as held.
        // Sending it straight to the column means it arrives even when the position lies outside
        // the widget, as in the long drag past the end.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, dy * i / 10)),
                         column->mapToGlobal(QPointF(start + QPoint(0, dy * i / 10))), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(column, &move);
    }
    QTest::mouseRelease(column, Qt::LeftButton, {}, start + QPoint(0, dy));
}
} // namespace

class TstPickers : public QObject {
    Q_OBJECT
private slots:
    // Some tests below switch animations off, so the setting is put back before each test.
    void init() { UIAnimation::setEnabled(true); }

    // Follows one wheel through a programmed selection, a tap, a short drag and a drag beyond the
    // last row. Animations are on, so the results of taps and drags are waited for with
    // QTRY_COMPARE.
    void wheelTurnsByTapAndDragAndTellsDelegate()
    {
        Wheel data;
        data.columns = {numbers(20), {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}};
        WheelPickerView picker;
        picker.resize(375, WheelPickerView::kDefaultHeight);
        picker.setDataSource(&data);
        picker.setDelegate(&data);
        picker.show();
        QCOMPARE(picker.numberOfComponents(), 2);
        QCOMPARE(picker.selectedRowInComponent(0), 0);
        QCOMPARE(picker.selectedRowInComponent(1), 0);

        // Set by the program: no report.
        picker.selectRow(5, 0, false);
        QCOMPARE(picker.selectedRowInComponent(0), 5);
        QVERIFY(data.selections.isEmpty());

        // A tap on a row below the middle turns it into the middle, then reports it once.
        tapRow(picker, 2, 1);
        QTRY_COMPARE(picker.selectedRowInComponent(1), 2);
        // A single entry shows two things: the tap was reported once, and selectRow() above left
        // nothing in the log.
        QCOMPARE(data.selections, (QList<QPair<int, int>>{{2, 1}}));

        // Dragging up by three rows and letting go settles on the row now in the middle.
        QWidget* column0 = picker.childAt(picker.rectForRow(5, 0).center());
        while (column0->parentWidget() != &picker) {
            column0 = column0->parentWidget();
        }
        drag(column0, -3 * WheelPickerView::kDefaultRowHeight);
        // Row 5 was in the middle, and dragging up by three row heights brings row 8 there.
        QTRY_COMPARE(picker.selectedRowInComponent(0), 8);
        QCOMPARE(data.selections.last(), (QPair<int, int>{8, 0}));
        // One entry from the tap and one from the drag: rows 6 and 7, which passed through the
        // middle on the way, were not reported.
        QCOMPARE(data.selections.size(), 2);

        // Dragging past the end stops at the last row.
        drag(column0, -40 * WheelPickerView::kDefaultRowHeight);
        // 40 rows further than row 8 would be row 48, but the wheel has 20 rows and stops at 19.
        QTRY_COMPARE(picker.selectedRowInComponent(0), 19);
    }

    // Shows that the number of labels depends on the rows in sight and not on the 500 rows of
    // data, both for labels alive at one time and for labels made in total.
    void wheelReusesRowViews()
    {
        Wheel data;
        data.customViews = true;
        data.columns = {numbers(500)};
        WheelPickerView picker;
        picker.resize(200, WheelPickerView::kDefaultHeight);
        picker.setDataSource(&data);
        picker.setDelegate(&data);
        picker.show();
        const auto liveViews = [&] { return picker.findChildren<QLabel*>().size(); };
        QVERIFY(liveViews() > 0 && liveViews() < 12);
        // Selects rows 0, 7, 14 up to 497, 72 in all. With one new label per row the limit of 24
        // below would soon be passed.
        for (int row = 0; row < 500; row += 7) {
            picker.selectRow(row, 0, false);
            QCoreApplication::processEvents();
        }
        QVERIFY2(data.viewsMade < 24, qPrintable(QString::number(data.viewsMade)));
        QVERIFY(liveViews() < 24);
        // Row 123 is not among the rows selected in the loop, so its text shows that a label was
        // filled for this very row.
        picker.selectRow(123, 0, false);
        auto* shown = qobject_cast<QLabel*>(picker.viewForRow(123, 0));
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("123"));
    }

    // -1 stands for no selection. It is returned for a component without rows, where selectRow()
    // changes nothing, and for a component that does not exist.
    void wheelSurvivesEmptyAndShrinkingData()
    {
        Wheel data;
        data.columns = {QStringList()};
        WheelPickerView picker;
        picker.setDataSource(&data);
        picker.setDelegate(&data);
        QCOMPARE(picker.numberOfRowsInComponent(0), 0);
        QCOMPARE(picker.selectedRowInComponent(0), -1);
        picker.selectRow(3, 0, true);
        QCOMPARE(picker.selectedRowInComponent(0), -1);

        data.columns = {numbers(10)};
        picker.reloadAllComponents();
        picker.selectRow(9, 0, false);
        data.columns = {numbers(4)};
        picker.reloadAllComponents();
        // Row 9 was selected among ten. After the reload only rows 0 to 3 exist, so the selection
        // moves to the last one.
        QCOMPARE(picker.selectedRowInComponent(0), 3);
        QCOMPARE(picker.selectedRowInComponent(7), -1);
    }

    // isPickerViewShow() changes only when a slide has ended, while isAnimFinished() is already
    // false from its start. Each slide is stopped halfway to check that state, then resumed and
    // followed to its end signal.
    void sheetSlidesAndFlagFollowsAnimationEnd()
    {
        QWidget parent;
        parent.resize(375, 603);
        auto* sheet = new PickerWithBar(&parent);
        sheet->setDataSource({{QStringLiteral("男"), QStringLiteral("女")}});
        sheet->setParentView(&parent);
        // Puts the sheet just below the visible area: its top is at y 603, the height of the
        // parent.
        sheet->setGeometry(0, parent.height(), parent.width(), PickerWithBar::kHeight);
        parent.show();
        QVERIFY(!sheet->isPickerViewShow());
        QVERIFY(sheet->isAnimFinished());

        QSignalSpy stopped(sheet, &PickerWithBar::animationDidStop);
        sheet->showPickerView();
        QVERIFY(!sheet->isAnimFinished());
        // Halfway through the half-second slide, stepped on the animation's own clock.
        QVERIFY(pauseHalfway(sheet));
        QCOMPARE(slideOf(sheet)->duration(), 500);
        // Halfway up the sheet is partly visible but does not count as shown yet. Its top must lie
        // strictly between the start and end positions.
        QVERIFY(!sheet->isPickerViewShow());
        QVERIFY(!sheet->isAnimFinished());
        QVERIFY(sheet->y() < parent.height());                 // on its way up
        QVERIFY(sheet->y() > parent.height() - sheet->height());
        QCOMPARE(stopped.count(), 0);
        resume(sheet);
        QVERIFY(stopped.wait(5000));
        QCOMPARE(stopped.first().first().toString(), QStringLiteral("showPickerView"));
        QVERIFY(sheet->isPickerViewShow());
        QVERIFY(sheet->isAnimFinished());
        // QRect::bottom() is the last row inside the rectangle, one less than y plus height, so 1
        // is added to compare it with the parent's height.
        QCOMPARE(sheet->geometry().bottom() + 1, parent.height());
        QCOMPARE(sheet->x(), 0);

        // Empties the spy, so that the count and first() below refer to the dismissal and not to
        // the earlier show.
        stopped.clear();
        sheet->dismissPickerView();
        QVERIFY(pauseHalfway(sheet));
        QVERIFY(sheet->isPickerViewShow());                    // still up until the slide ends
        QVERIFY(sheet->y() > parent.height() - sheet->height());   // on its way down
        QVERIFY(sheet->y() < parent.height());
        QCOMPARE(stopped.count(), 0);
        resume(sheet);
        QVERIFY(stopped.wait(5000));
        QCOMPARE(stopped.first().first().toString(), QStringLiteral("dimissPickerView"));
        QVERIFY(!sheet->isPickerViewShow());
        QCOMPARE(sheet->y(), parent.height());
    }

    // With animations off, showing, turning and dismissing are complete when each call returns, so
    // the checks follow without waiting.
    void sheetDoneReadsTheTurnedRow()
    {
        UIAnimation::setEnabled(false);
        QWidget parent;
        parent.resize(375, 603);
        auto* sheet = new PickerWithBar(&parent);
        sheet->setParentView(&parent);
        sheet->setGeometry(0, parent.height(), parent.width(), PickerWithBar::kHeight);
        // The wheel reports -1 when nothing is selected, so -2 can only mean that the handler did
        // not run.
        int chosen = -2;
        // Reads the selected row before it dismisses the sheet. The tap on row 2 turns the wheel
        // to "女", and "确定" then stores 2.
        sheet->doneButton()->addTarget(&parent, [&] {
            chosen = sheet->pickerView()->selectedRowInComponent(0);
            sheet->dismissPickerView();
        });
        sheet->setDataSource({{QStringLiteral("全部"), QStringLiteral("男"), QStringLiteral("女")}});
        parent.show();
        sheet->showPickerView();
        QVERIFY(sheet->isPickerViewShow());
        QCOMPARE(sheet->doneButton()->currentTitle(), QStringLiteral("确定"));

        tapRow(*sheet->pickerView(), 2, 0);
        QCOMPARE(sheet->pickerView()->selectedRowInComponent(0), 2);
        ScreenDriver(&parent).screenshot(QStringLiteral("picker_with_bar"));
        QTest::mouseClick(sheet->doneButton(), Qt::LeftButton);
        QCOMPARE(chosen, 2);
        QVERIFY(!sheet->isPickerViewShow());
    }

    // The data has one column without any rows, so the sheet opens with a wheel that has no
    // selection and no view for row 0.
    void sheetWithEmptyListShowsEmptyWheel()
    {
        UIAnimation::setEnabled(false);
        QWidget parent;
        parent.resize(375, 603);
        auto* sheet = new PickerWithBar(&parent);
        sheet->setParentView(&parent);
        sheet->setDataSource({QStringList()});
        parent.show();
        sheet->showPickerView();
        QCOMPARE(sheet->pickerView()->numberOfRowsInComponent(0), 0);
        QCOMPARE(sheet->pickerView()->selectedRowInComponent(0), -1);
        QVERIFY(sheet->pickerView()->viewForRow(0, 0) == nullptr);
    }

private:
    // The sheet's running slide: its position animation.
    static QPropertyAnimation* slideOf(QWidget* sheet)
    {
        // Goes through the animations parented to the sheet and takes the one that moves the
        // sheet's own "pos". Animations of other targets or properties are passed over, and null
        // is returned if none fits.
        for (auto* a : sheet->findChildren<QPropertyAnimation*>())
            if (a->targetObject() == sheet && a->propertyName() == "pos")
                return a;
        return nullptr;
    }
    // Makes the halfway checks independent of the machine's speed. The slide is paused first, so
    // its clock stands still, and then set to half its duration, 250 of 500 ms. Returns false if
    // no slide is running.
    static bool pauseHalfway(QWidget* sheet)
    {
        QPropertyAnimation* slide = slideOf(sheet);
        if (!slide || slide->state() != QAbstractAnimation::Running)
            return false;
        slide->pause();
        slide->setCurrentTime(slide->duration() / 2);
        return slide->currentTime() == slide->duration() / 2;
    }
    // Uses the slide without a null check, so it belongs after a successful pauseHalfway().
    static void resume(QWidget* sheet) { slideOf(sheet)->resume(); }
};

SA_TEST_MAIN(TstPickers)
#include "tst_pickers.moc"
