// Grid, controls, labels, pictures and text fields.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "support/TextLook.h"
#include "platform/net/PictureUrl.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QSignalSpy>
#include <cmath>
#include <limits>

namespace {
// A cell with one label that also counts how often it is built. The grid test uses the count to
// tell recycled cells from newly made ones.
class Tile : public UICollectionViewCell {
public:
    // The count goes up on every construction and is not lowered on destruction, so it measures
    // all tiles built so far, not those alive. A recycled tile does not raise it.
    explicit Tile(const QString& id) : UICollectionViewCell(id) { label = new UILabel(contentView()); ++made; }
    void layoutSubviews() override { label->setGeometry(contentView()->rect()); }
    UILabel* label;
    static int made;
};
int Tile::made = 0;

// Data source and delegate in one object: it hands out numbered tiles on demand and records the
// selections reported back.
class Grid : public QObject, public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    // At four tiles a row, 10,000 items make the 2,500 rows the grid test calculates with.
    int items = 10000;
    QList<NSIndexPath> picked;
    int numberOfItemsInSection(UICollectionView*, int) override { return items; }
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override
    {
        // The tile that comes back may have served another index path before, so its text has to
        // be set on each call and not only when it is built.
        auto* t = cv->dequeueReusableCell<Tile>("tile", ip);
        t->label->setText(QString("格%1").arg(ip.item()));
        return t;
    }
    // Picks are appended in order, so a selection reported twice would show up as a second entry.
    void didSelectItemAtIndexPath(UICollectionView*, const NSIndexPath& ip) override { picked << ip; }
};
// A white phone-wide panel for text fields, whose pixels the tests read.
struct FieldsRoot : QWidget {
    // The white Window colour gives the pixel tests a known background: they count grey, dark or
    // tinted pixels, or compare with a picture filled with white, and a desktop theme's own colour
    // would upset that.
    FieldsRoot()
    {
        resize(375, 100);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
    }
};
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the rows for the
// slot of the same name, which then runs once per row and reads its values with QFETCH. Q_OBJECT
// in a .cpp file is the reason the .moc file is included after the class.
class TstUiControls : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and every data row. A failed check returns from its test at once, so
    // a test that switched animation on may never reach its own line switching it off; this puts
    // it right for the next one.
    void init() { UIAnimation::setEnabled(false); }

    void gridCreatesOnlyVisibleTiles()
    {
        UIWindow window;
        window.show();
        UICollectionViewFlowLayout layout;
        layout.itemSize = QSizeF(93, 93);
        layout.minimumInteritemSpacing = 1;
        layout.minimumLineSpacing = 1;
        auto* grid = new UICollectionView(layout, &window);
        grid->setGeometry(0, 0, 375, 667);
        Grid source;
        grid->setDataSource(&source);
        grid->setDelegate(&source);
        // Four tiles a row (4 * 93 + 3 = 375), 2,500 rows.
        QCOMPARE(grid->frameForItemAtIndexPath({0, 5}), QRectF(94, 94, 93, 93));
        // 2,500 rows of 93 have 2,499 gaps of 1 between them, so the last row's gap is taken off
        // again: 2500 * 94 - 1 = 234999.
        QCOMPARE(grid->contentSize().height(), 2500 * 94.0 - 1);
        // The division is in whole numbers: 667 / 94 = 7 full rows, and 2 more for rows partly
        // shown at the top and the bottom, so 4 * 9 = 36 tiles.
        const int perScreen = 4 * (667 / 94 + 2);
        QVERIFY(grid->visibleCells().size() <= perScreen);
        // Jumps 1,000 rows down in one step. With four tiles a row, the first tile of row 1000 is
        // item 4000. Since no tile of the old screen is still visible, this is where a grid that
        // does not recycle would start to pile up cells.
        grid->setContentOffset(QPointF(0, 94 * 1000));
        QCOMPARE(grid->indexPathsForVisibleItems().first(), NSIndexPath::indexPathForItem(4000, 0));
        // Two screens' worth, 72 cells, is the most allowed, whether counted as cells the grid
        // holds or as tiles ever built.
        QVERIFY(grid->liveCellCount() <= 2 * perScreen);
        QVERIFY(Tile::made <= 2 * perScreen);
        ScreenDriver ui(&window);
        // The label text carries the item number, so finding the tile by its text and then
        // comparing the index path shows that the tile drawn and the item reported belong together
        // after the jump.
        QVERIFY(ui.tapText("格4001"));
        QCOMPARE(source.picked, QList<NSIndexPath>{NSIndexPath::indexPathForItem(4001, 0)});
        // The grid's own selection has to agree with what the delegate was told.
        QCOMPARE(grid->indexPathsForSelectedItems(), source.picked);
    }

    void controlsReportTaps()
    {
        QWidget root;
        root.resize(375, 200);
        root.show();
        ScreenDriver ui(&root);
        auto* sw = new UISwitch(&root);
        sw->move(10, 10);
        int switched = 0;
        // The action only counts, so the test can tell a change made by a tap from one made by
        // setOn.
        sw->addTarget(&root, [&] { ++switched; });
        QVERIFY(ui.tap(sw));
        QVERIFY(sw->isOn());
        QCOMPARE(switched, 1);
        sw->setOn(false);   // by program: no action
        QCOMPARE(switched, 1);

        auto* seg = new UISegmentedControl({"待审批", "已审批"}, &root);
        seg->setGeometry(10, 60, 200, 29);
        // Starting on segment 0 makes the first tap on segment 1 a real change. This comes before
        // the action is added, so it cannot add an entry to the list.
        seg->setSelectedSegmentIndex(0);
        QList<int> chosen;
        seg->addTarget(&root, [&] { chosen << seg->selectedSegmentIndex(); });
        ui.tap(seg, seg->segmentRect(1).center());
        ui.tap(seg, seg->segmentRect(1).center());   // already chosen: nothing
        // Two taps but one entry: the action runs when the choice changes, not on every tap.
        QCOMPARE(chosen, QList<int>{1});

        auto* dots = new UIPageControl(&root);
        dots->setGeometry(10, 100, 100, 37);
        dots->setNumberOfPages(3);
        // A tap at x = 90 of 100 goes one page on, from 0 to 1. It does not jump to the last page,
        // although the tap is near the right end.
        ui.tap(dots, QPoint(90, 18));
        QCOMPARE(dots->currentPage(), 1);
        // With three pages the last index is 2, so 7 is pinned to 2.
        dots->setCurrentPage(7);
        QCOMPARE(dots->currentPage(), 2);
    }

    // A tap on a picture or a label: press and release inside; a press dragged out is none;
    // quick taps each count; an action may delete the view it was tapped on.
    void tapRecognizerOnPicturesAndLabels()
    {
        QWidget root;
        root.resize(375, 200);
        root.show();
        ScreenDriver ui(&root);
        auto* label = new UILabel(QStringLiteral("标签"), &root);
        label->setGeometry(10, 10, 80, 22);
        QList<QWidget*> tapped;
        UITapGestureRecognizer::addTo(label, [&](QWidget* v) { tapped << v; });
        QVERIFY(ui.tap(label));
        QVERIFY(ui.tap(label));   // soon after: a double click to Qt, a second tap here
        QCOMPARE(tapped, (QList<QWidget*>{label, label}));
        // The press is in the middle of the label and the release 120 pixels lower, far below its
        // 22 pixels of height. The list therefore stays at two entries.
        ui.drag(label->mapTo(&root, QPoint(40, 11)), QPoint(0, 120));
        QCOMPARE(tapped.size(), 2);

        auto* picture = new UIImageView(&root);
        picture->setGeometry(10, 60, 18, 18);
        // A QPointer turns null when its object is deleted, so the test can ask whether the view
        // is gone without touching freed memory.
        QPointer<UIImageView> alive(picture);
        // The handler destroys the view while the tap is still being delivered, so nothing on that
        // path may use the view once the handler has returned.
        UITapGestureRecognizer::addTo(picture, [&](QWidget* v) { delete v; });
        QVERIFY(ui.tap(picture));
        QVERIFY(!alive);
    }

    void buttonTargetsAndStates()
    {
        QWidget root;
        root.resize(200, 100);
        root.show();
        auto* b = new UIButton("提交", &root);
        b->setGeometry(0, 0, 100, 40);
        // Titles are kept per state. This one stays out of sight until setSelected, so the first
        // tap can still find the button by its Normal title.
        b->setTitle("已提交", UIControlState::Selected);
        int plain = 0;
        UIButton* sender = nullptr;
        // On the heap, not on the stack, because the test deletes it halfway to see its action end
        // with it.
        auto* owner = new QObject;
        b->addTarget(owner, [&] { ++plain; });
        // With no owner the action is tied to no other object's life. This form of the handler
        // also receives the button that was tapped.
        b->addTarget(nullptr, [&](UIButton* s) { sender = s; });
        ScreenDriver ui(&root);
        QVERIFY(ui.tapText("提交"));
        QCOMPARE(plain, 1);
        QCOMPARE(sender, b);
        delete owner;   // its action no longer runs
        ui.tap(b);
        QCOMPARE(plain, 1);
        b->setSelected(true);
        QCOMPARE(b->currentTitle(), QString("已提交"));
        QVERIFY(ui.hasText("已提交"));
        // The button is still selected here, yet the Selected title gives way: once disabled, it
        // looks for a Disabled title and then falls back to Normal.
        b->setEnabled(false);
        QCOMPARE(b->currentTitle(), QString("提交"));   // no Disabled title: the Normal one
    }

    void labelsShowAttributedText()
    {
        UILabel l;
        NSAttributedString s("共 12 人");
        // The range is a start and a length: in "共 12 人" index 0 is 共 and index 1 the space, so 2,
        // 2 covers exactly the digits "12".
        s.addColor(QColor("#ff0000"), 2, 2);
        l.setAttributedText(s);
        QCOMPARE(l.text(), QString("共 12 人"));
        // Asks Qt's meta-object system, not the compiler, whether the label is a QLabel. The
        // result is null if the class chain known to Qt does not lead there.
        QVERIFY(QLabel::staticMetaObject.cast(&l));
        const QString html = s.toHtml(l.font(), Qt::black);
        // The colour is written with its alpha first, so opaque red #ff0000 becomes #ffff0000.
        QVERIFY(html.contains("#ffff0000"));
        // The digits must stand alone between two tags, with no neighbouring text drawn into the
        // coloured run.
        QVERIFY(html.contains(">12<"));
        // Text that looks like markup has to be shown letter by letter. A QLabel left on automatic
        // format would take this string for rich text and drop the tags. Coming after attributed
        // text, the call also has to leave that mode.
        l.setText("<b>不是标记</b>");
        QCOMPARE(l.textFormat(), Qt::PlainText);
    }

    // A one-line label as high as its font's line shows the marks that rise above the line
    // (the accent of "É"), whatever its alignment and size, and moves no other text.
    void lineLabelsShowMarksOverCapitals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("alignment");
        QTest::newRow("Émile, 15, centred") << "Émile" << 15 << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("Émile, 13, top") << "Émile" << 13 << int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("ÅÉÖ, 17, bottom right") << "ÅÉÖ" << 17 << int(Qt::AlignRight | Qt::AlignBottom);
        QTest::newRow("ÊÈ and Chinese, 16, centred") << "ÊÈ 李华" << 16 << int(Qt::AlignCenter);
        QTest::newRow("no marks") << "Emile 李华" << 15 << int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void lineLabelsShowMarksOverCapitals()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(int, alignment);
        FieldsRoot root;
        auto* label = new UILabel(text, &root);
        label->setFont(UIFont::systemFontOfSize(size));
        label->setTextColor(Qt::black);
        label->setTextAlignment(Qt::Alignment(alignment));
        // The size follows from the font and the text, so both are set before this. It gives the
        // height of just one line, where an accent over a capital has no room to spare.
        label->sizeToFit();
        label->move(20, 30);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The helper returns an empty string when all is well and otherwise a description, which
        // becomes the failure message.
        const QString look = TextLook::lineFault(label);
        QVERIFY2(look.isEmpty(), qPrintable(look));
        // Only the row without marks gets in here: "É" is a character of its own and does not
        // match a plain "E".
        if (text.startsWith(QLatin1Char('E'))) {
            // A text without marks is drawn where the plain drawing puts it.
            QImage plain(label->size(), QImage::Format_ARGB32);
            plain.fill(Qt::white);
            QPainter p(&plain);
            p.setFont(label->font());
            p.setPen(Qt::black);
            p.drawText(plain.rect(), alignment | Qt::TextSingleLine, text);
            p.end();
            // The label is grabbed through the panel, so that the panel's white lies behind it as
            // in the plain picture. Both are brought to one pixel format before they are compared.
            // The plain picture has one pixel per unit of the label's size, so the test counts on
            // a screen scale of 1.
            QCOMPARE(root.grab(label->geometry()).toImage().convertToFormat(QImage::Format_ARGB32), plain);
        }
    }

    // Digits and Latin text beside Chinese in the same font stand on the Chinese text's
    // baseline, whether the labels are sized to their text or given one height, one line or
    // wrapped: a line's ascent comes from the widest font of the line, the Chinese fallback
    // included. Labels sized to fit are as high as each other.
    void latinStandsOnTheChineseBaseline_data()
    {
        QTest::addColumn<QString>("latin");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("height");   // 0: sized to fit
        QTest::addColumn<int>("lines");
        const int top = int(Qt::AlignLeft | Qt::AlignTop);
        QTest::newRow("a number, fitted") << "12." << "忘记登录密码怎么办？" << 15 << top << 0 << 1;
        QTest::newRow("a Latin reason, fitted") << "fever, see doctor" << "请假理由:" << 14 << top << 0 << 1;
        QTest::newRow("top of 30") << "fever, see doctor" << "请假理由:" << 14 << top << 30 << 1;
        QTest::newRow("centred in 30") << "100.0%" << "签到率：" << 13 << int(Qt::AlignLeft | Qt::AlignVCenter) << 30 << 1;
        QTest::newRow("bottom of 24, right") << "2026/11/05" << "请假时间:" << 17 << int(Qt::AlignRight | Qt::AlignBottom) << 24 << 1;
        QTest::newRow("wrapped, top") << "fever, see doctor and rest at home for two days" << "请假理由:" << 14 << top << 0 << 0;
    }
    void latinStandsOnTheChineseBaseline()
    {
        QFETCH(QString, latin);
        QFETCH(QString, chinese);
        QFETCH(int, size);
        QFETCH(int, alignment);
        QFETCH(int, height);
        QFETCH(int, lines);
        FieldsRoot root;
        root.resize(420, 100);
        // Builds both labels in the same way, so that text, position and width are the only
        // differences between them.
        const auto make = [&](const QString& text, int x, int width) {
            auto* label = new UILabel(text, &root);
            label->setFont(UIFont::systemFontOfSize(size));
            label->setTextColor(QColor(0x9b, 0x9b, 0x9b));
            label->setTextAlignment(Qt::Alignment(alignment));
            label->setNumberOfLines(lines);
            // The width has to be there before sizeToFit, since a wrapping label needs it to know
            // where to break its lines. The height of 10 is only a start and is replaced.
            label->resize(width, 10);
            label->sizeToFit();
            // Applied after fitting, so the label keeps its fitted width and only the height is
            // forced. Text placed at the centre or the bottom then has spare room to be placed in.
            if (height > 0) label->resize(label->width(), height);
            label->move(x, 20);
            return label;
        };
        UILabel* chineseLabel = make(chinese, 10, 100);
        // QRect::right() is left + width - 1, so adding 11 leaves a gap of 10: a label 70 wide at
        // x = 10 has right() = 79, and the next one starts at 90.
        UILabel* latinLabel = make(latin, chineseLabel->geometry().right() + 11, 160);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // Makes sure that the wrapped row really wraps. If the text fitted on one line, the row
        // would only repeat the one-line case.
        if (lines != 1) QVERIFY(latinLabel->shownLines().size() > 1);
        // Holds for fitted one-line labels only: a given height makes them equal anyway, and a
        // wrapped label is as high as its number of lines.
        if (height == 0 && lines == 1) QCOMPARE(latinLabel->height(), chineseLabel->height());
        const QString fault = TextLook::baselineFault(latinLabel, chineseLabel);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY2(TextLook::edgeFault(&root, latinLabel->geometry()).isEmpty(), "Latin text cut at the label's edge");
    }

    // A label keeps the lines it laid out (and a one-line label its elided line); what it draws
    // next must follow every change since: the same lines, in the same places, and the same
    // pixels as a label made in the end state.
    void labelRedrawsAfterChanges_data()
    {
        // The name in this column picks the branches in apply, so a new row needs a branch there.
        // Names that start with "wrapped" also get the wrapped starting state.
        QTest::addColumn<QString>("change");
        QTest::newRow("longer text") << "text";
        QTest::newRow("narrower") << "narrow";
        QTest::newRow("wider") << "wide";
        QTest::newRow("font of the label") << "font";
        QTest::newRow("font of the widget") << "widgetFont";
        QTest::newRow("attributed, then plain") << "attributed";
        // What else places the lines: alignment, line count and margins, of one-line and
        // wrapped labels, and a wrapped label's text, width and font.
        QTest::newRow("alignment") << "align";
        QTest::newRow("alignment, wrapped") << "wrappedAlign";
        QTest::newRow("one line, then wrapped") << "wrap";
        QTest::newRow("wrapped, then one line") << "unwrap";
        QTest::newRow("wrapped, then two lines at most") << "twoLines";
        QTest::newRow("margins") << "margins";
        QTest::newRow("margins, wrapped") << "wrappedMargins";
        QTest::newRow("wrapped, longer text") << "wrappedText";
        QTest::newRow("wrapped, narrower") << "wrappedNarrow";
        QTest::newRow("wrapped, font") << "wrappedFont";
    }
    void labelRedrawsAfterChanges()
    {
        QFETCH(QString, change);
        const QString longText = QStringLiteral("第3条消息：明天上午九点在图书馆三楼集合");
        // The common start: a short text on one line, which is painted before anything changes.
        const auto setUp = [](UILabel& l) {
            l.setFont(UIFont::systemFontOfSize(13));
            l.setTextColor(QColor(0x9b, 0x9b, 0x9b));
            l.resize(120, 18);
            l.setText(QStringLiteral("明天见"));
        };
        // Takes a label from the painted start to the end state. Where a change needs another
        // starting point, that state is set and grabbed first, so that the label holds lines laid
        // out for it before the real change comes.
        const auto apply = [&](UILabel& l) {
            if (change == "text")
                l.setText(longText);
            if (change == "narrow" || change == "wide") {
                l.setText(longText);
                // "narrow" goes from 120 to 60 and "wide" from 90 to 300. The grab in between
                // makes the label lay out its line for the first width, which is then out of date.
                l.resize(change == "narrow" ? 120 : 90, 18);
                l.grab();
                l.resize(change == "narrow" ? 60 : 300, 18);
            }
            if (change == "font" || change == "widgetFont") {
                l.setText(longText);
                l.resize(200, 18);
                l.grab();
                // Two ways to the same font: the label's own setter, and a qualified call straight
                // to QWidget's, which passes by any setFont of UILabel. The label has to notice
                // the second one as well.
                if (change == "font")
                    l.setFont(UIFont::systemFontOfSize(16));
                else
                    l.QWidget::setFont(UIFont::systemFontOfSize(16));
            }
            // Attributed text is painted first, so nothing of it may be left when plain text
            // follows.
            if (change == "attributed") {
                l.setAttributedText(NSAttributedString(QStringLiteral("共 12 人")));
                l.grab();
                l.setText(longText);
            }
            if (change == "align")
                l.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (change == "margins")
                l.setContentsMargins(0, 10, 0, 0);   // the same width, the box lower
            // These are separate ifs, not a chain: this block prepares and paints the starting
            // state, and one of the branches below then makes the change. The order therefore
            // matters. "wrap", "unwrap" and "twoLines" are listed because they do not begin with
            // "wrapped".
            if (change.startsWith("wrapped") || change == "wrap" || change == "unwrap" || change == "twoLines") {
                // A label of three or more lines, painted once before the change.
                l.setText(longText);
                l.resize(120, 80);
                // A line count of 0 means no limit. Only "wrap" starts on one line, since going
                // from one line to many is what it tests.
                l.setNumberOfLines(change == "wrap" ? 1 : 0);
                l.grab();
            }
            if (change == "wrappedAlign")
                l.setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            if (change == "wrap")
                l.setNumberOfLines(0);
            if (change == "unwrap")
                l.setNumberOfLines(1);
            if (change == "twoLines")
                l.setNumberOfLines(2);
            if (change == "wrappedMargins")
                l.setContentsMargins(0, 20, 0, 0);
            if (change == "wrappedText")
                l.setText(longText + QStringLiteral("，带上学生证"));
            if (change == "wrappedNarrow")
                l.resize(70, 80);
            if (change == "wrappedFont")
                l.setFont(UIFont::systemFontOfSize(16));
        };
        // This label is painted, changed and painted again, so it carries whatever it kept from
        // earlier drawing.
        UILabel cached;
        setUp(cached);
        cached.grab();   // paints, keeping the elided line
        apply(cached);
        UILabel reference;   // made in the end state, never painted before
        // The end state is read from the changed label itself, so apply need not be written a
        // second time. Any property that apply starts to change has to be copied here too, or the
        // two labels will differ for the wrong reason.
        reference.setFont(cached.font());
        reference.setTextColor(cached.textColor());
        reference.resize(cached.size());
        reference.setText(cached.text());
        reference.setTextAlignment(cached.alignment());
        reference.setNumberOfLines(cached.numberOfLines());
        reference.setContentsMargins(cached.contentsMargins());
        // The checks go from coarse to fine: the text of the lines, then their places, then the
        // pixels. The first one to fail tells which step used something out of date.
        QCOMPARE(cached.shownLines(), reference.shownLines());
        const auto placed = [](const UILabel& l) {
            QStringList lines;
            for (const UILabel::DrawnLine& line : l.drawnLines()) {
                // Rounded outwards to whole pixels. Turning lines into strings makes a mismatch
                // readable in the test's output.
                const QRect box = line.box.toAlignedRect();
                lines << QStringLiteral("%1 @%2,%3 %4x%5").arg(line.text).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
            }
            return lines;
        };
        QCOMPARE(placed(cached), placed(reference));
        QCOMPARE(cached.grab().toImage(), reference.grab().toImage());
        // The comparisons above would also pass if both labels were wrong in the same way, so some
        // rows state the expected result itself. U+2026 is the ellipsis, and value(0) gives an
        // empty string, not a crash, if there are no lines.
        if (change == "narrow")
            QVERIFY(cached.shownLines().value(0).endsWith(QChar(0x2026)));
        // The ellipsis from the width of 90 must be gone and the whole text back on one line.
        if (change == "wide")
            QCOMPARE(cached.shownLines(), QStringList{longText});
        // The limit cuts the text at two lines, and the second has to show that something is
        // missing.
        if (change == "twoLines") {
            QCOMPARE(cached.shownLines().size(), 2);
            QVERIFY(cached.shownLines().last().endsWith(QChar(0x2026)));
        }
        // Makes sure these rows really ended up with several lines; "wrap" and the "wrapped" rows
        // all finish with no line limit.
        if (change == "wrap" || change.startsWith("wrapped"))
            QVERIFY(cached.shownLines().size() > 1);
    }

    void imageViewLoadsAsynchronouslyAndCaches()
    {
        QTemporaryDir dir;
        // The picture is 4 by 3 and the placeholder 2 by 2, so the size alone tells which one is
        // shown.
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = dir.filePath("p.png");
        QVERIFY(img.save(path));
        const QUrl url = QUrl::fromLocalFile(path);
        // File URLs are refused unless they lie in an allowed folder, so this has to come before
        // the picture is asked for.
        PictureUrl::allowLocalFolder(dir.path());   // a folder of the app's own pictures
        UIImageView view;
        const QPixmap placeholder = UIImage::imageWithColor(Qt::blue, QSize(2, 2));
        bool ok = false;
        view.setImageWithURL(url, placeholder, [&](bool done) { ok = done; });
        // No event loop has run since the request, so the fetch cannot have delivered yet.
        // QTRY_VERIFY below runs the loop until the callback reports success.
        QCOMPARE(view.image().size(), QSize(2, 2));   // placeholder first
        QTRY_VERIFY(ok);
        QCOMPARE(view.image().size(), QSize(4, 3));
        QVERIFY(!ImageLoader::shared().cachedImage(url).isNull());
        // A later picture wins over a fetch still running.
        UIImageView other;
        // The folder is allowed but the file does not exist, so this fetch gets past the URL rule
        // and then fails. Its late answer must not put the placeholder over the picture set next.
        other.setImageWithURL(QUrl::fromLocalFile(dir.filePath("missing.png")), placeholder);
        other.setImage(UIImage::imageNamed("CheckMark"));
        // Gives the abandoned fetch time to answer; checking at once would prove nothing.
        QTest::qWait(100);
        // Two pixmaps have equal cache keys only when they share the same contents, so this also
        // needs imageNamed to return the same picture on both calls.
        QCOMPARE(other.image().cacheKey(), UIImage::imageNamed("CheckMark").cacheKey());
        QVERIFY(UIImage::imageNamed("no_such_picture").isNull());
        // The picture is brought to exactly the size asked for, without keeping its proportions: 2
        // by 2 becomes 10 by 1.
        QCOMPARE(UIImage::image(placeholder, QSize(10, 1)).size(), QSize(10, 1));
    }

    // Server pictures come over http(s) only: a file: URL outside the app's own picture
    // folders, or any other scheme, is never read and shows the placeholder.
    void pictureUrlRule_data()
    {
        QTest::addColumn<QString>("url");
        // An empty string here means that the URL is refused.
        QTest::addColumn<QString>("fetched");
        QTest::newRow("http") << "http://pics.example/a.jpg" << "http://pics.example/a.jpg";
        // Schemes are compared without regard to case and come back in lower case.
        QTest::newRow("https") << "HTTPS://pics.example/a.jpg" << "https://pics.example/a.jpg";
        // The base ends in "/app/", and that last slash counts: a relative path is added after it.
        // With "/app" the last part would be replaced, giving "/static/leave/a.jpg". The rooted
        // row below drops "/app/" altogether.
        QTest::newRow("relative") << "static/leave/a.jpg" << "http://127.0.0.1:9/app/static/leave/a.jpg";
        QTest::newRow("rooted") << "/img/a.jpg" << "http://127.0.0.1:9/img/a.jpg";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("qrc") << "qrc:/images/a.png" << "";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << "";
        QTest::newRow("ftp") << "ftp://pics.example/a.jpg" << "";
        QTest::newRow("host-relative") << "//pics.example/a.jpg" << "";
        QTest::newRow("http without a host") << "http:a.jpg" << "";
        QTest::newRow("empty") << "" << "";
    }
    void pictureUrlRule()
    {
        QFETCH(QString, url);
        QFETCH(QString, fetched);
        // The base is shared by the whole process, so it is kept here and put back at the end for
        // the tests that follow.
        const QUrl before = PictureUrl::serverBaseUrl();
        PictureUrl::setServerBaseUrl(QUrl("http://127.0.0.1:9/app/"));
        // A file base must be ignored, leaving the http one in force. The relative and rooted rows
        // show this: they still resolve against 127.0.0.1.
        PictureUrl::setServerBaseUrl(QUrl("file:///tmp/"));   // no base of a file
        QCOMPARE(PictureUrl::resolve(QUrl(url)).toString(), fetched);
        PictureUrl::setServerBaseUrl(before);
    }

    void imageViewNeverReadsALocalFileItWasNotGiven()
    {
        // Unlike in the loading test, this folder is not allowed, although the file exists and can
        // be read.
        QTemporaryDir dir;
        const QString path = dir.filePath("secret.png");
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(path));
        const QPixmap placeholder = UIImage::imageWithColor(Qt::blue, QSize(2, 2));
        UIImageView view;
        int answers = 0;
        // Starts as true, so that the false checked below can only have come from the callback.
        bool ok = true;
        view.setImageWithURL(QUrl::fromLocalFile(path), placeholder, [&](bool done) { ok = done; ++answers; });
        // A refused URL still gets its answer, so a caller waiting for the callback is not left
        // hanging.
        QTRY_COMPARE(answers, 1);
        QVERIFY(!ok);
        QCOMPARE(view.image().size(), QSize(2, 2));   // the placeholder stays
        // A refused picture must not reach the cache either, where a later request could pick it
        // up.
        QVERIFY(ImageLoader::shared().cachedImage(QUrl::fromLocalFile(path)).isNull());
        // A path that climbs out of an allowed folder is refused too.
        QTemporaryDir allowed;
        PictureUrl::allowLocalFolder(allowed.path());
        // Both temporary folders lie side by side, so this path names the real secret.png. Its
        // text begins with the allowed folder's path, so a plain comparison of beginnings would
        // let it through; the ".." has to be worked out first.
        QVERIFY(!PictureUrl::isFetchable(QUrl::fromLocalFile(allowed.path() + "/../" + QDir(dir.path()).dirName() + "/secret.png")));
        QVERIFY(!PictureUrl::isFetchable(QUrl::fromLocalFile(path)));
    }

    void textFieldLimitsAndNotifies()
    {
        QWidget root;
        root.resize(375, 100);
        root.show();
        auto* f = new UITextField(&root);
        f->setGeometry(10, 10, 200, 30);
        // The rule sees the text as it would be after the edit and returns whether to accept it.
        f->setShouldChangeCharacters([](const QString&, const QString& next) { return next.size() <= 4; });
        int notified = 0;
        QObject owner;
        NotificationCenter::defaultCenter().addObserver(&owner, "UITextFieldTextDidChangeNotification",
                                                        [&](const Notification&) { ++notified; });
        ScreenDriver ui(&root);
        ui.typeInto(f, "学号123");
        // The first four characters each pass and notify once. The fifth would make the length 5,
        // so it is refused: the text stays as it was and no notification goes out, hence 4 and not
        // 5.
        QCOMPARE(f->text(), QString("学号12"));
        QCOMPARE(notified, 4);
        auto* digits = new UITextField(&root);
        digits->setKeyboardType(UIKeyboardType::NumberPad);
        // The number pad kind drops the letter even when it comes from a keyboard, and the digit
        // after it still goes in.
        ui.typeInto(digits, "1a2");
        QCOMPARE(digits->text(), QString("12"));
    }

    // A long press on a text asks for its edit menu, which opens where the finger is and stays
    // inside the phone window wherever the text sits, the window anywhere on the desktop.
    void editMenusStayInsideTheWindow_data()
    {
        // kind picks the widget built, frame is its place in the window, and the last column says
        // whether the menu has room to open right at the press.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("fitsWherePressed");
        QTest::newRow("field at the top left") << "field" << QRect(5, 70, 120, 30) << true;
        QTest::newRow("field at the right edge") << "field" << QRect(200, 300, 170, 30) << false;
        QTest::newRow("field at the bottom right") << "field" << QRect(200, 630, 170, 30) << false;
        QTest::newRow("secure field at the right edge") << "secure" << QRect(200, 300, 170, 30) << false;
        QTest::newRow("several lines at the bottom") << "lines" << QRect(5, 560, 365, 100) << false;
    }
    void editMenusStayInsideTheWindow()
    {
        QFETCH(QString, kind);
        QFETCH(QRect, frame);
        QFETCH(bool, fitsWherePressed);
        UIWindow window;
        // Away from the desktop's corner, window and desktop coordinates differ, so code that
        // mixes them up puts the menu visibly wrong.
        window.move(120, 40);
        window.setRootViewController(new UIViewController);
        window.makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* text = nullptr;
        if (kind == "lines") {
            auto* lines = new QPlainTextEdit(QStringLiteral("第一行\n第二行"), &window);
            lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // the press lands on the text
            lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text = lines;
        } else {
            auto* field = new UITextField(&window);
            field->setText(QStringLiteral("2023010101"));
            field->setSecureTextEntry(kind == "secure");
            text = field;
        }
        text->setGeometry(frame);
        text->show();
        ScreenDriver ui(&window);
        // Six pixels in from the lower right corner. For the field at the right edge that is x =
        // 200 + 170 - 6 = 364 in the window, too near the edge for a menu to open to the right.
        const QPoint pressed(text->width() - 6, text->height() - 6);
        QVERIFY(ui.pressAndHold(text, pressed));
        QMenu* menu = nullptr;
        QVERIFY(TestSupport::waitFor([&] {
            // The cast gives null if there is no popup or if it is not a menu, so the wait goes on
            // until a menu is really on screen.
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->isVisible();
        }));
        QVERIFY(!menu->actions().isEmpty());
        // A popup menu is a window of its own and its geometry is in desktop coordinates, so the
        // phone window's rectangle is converted to those as well.
        const QRect inside(window.mapToGlobal(QPoint(0, 0)), window.size());
        QVERIFY2(inside.contains(menu->geometry()),
                 qPrintable(QStringLiteral("menu %1,%2 %3x%4 in window %5,%6 %7x%8")
                                .arg(menu->x()).arg(menu->y()).arg(menu->width()).arg(menu->height())
                                .arg(inside.x()).arg(inside.y()).arg(inside.width()).arg(inside.height())));
        if (fitsWherePressed) QCOMPARE(menu->geometry().topLeft(), text->mapToGlobal(pressed));
        // Each row saves its own picture. Spaces in the row's name are replaced to get a plain
        // file name.
        ui.screenshot(QStringLiteral("edit_menu_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
        // An open popup would stay the active one and take the input meant for the next row.
        menu->close();
    }

    // The clear button shows as its mode says, only while there is text; a tap empties the
    // field as an edit of the user's and leaves it focused.
    void clearButtonFollowsMode_data()
    {
        // Passed as an int and cast back in the test, so the enum need not be made known to Qt's
        // type system.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shownFocused");
        QTest::addColumn<bool>("shownUnfocused");
        QTest::newRow("never") << int(UITextFieldViewMode::Never) << false << false;
        QTest::newRow("while editing") << int(UITextFieldViewMode::WhileEditing) << true << false;
        QTest::newRow("unless editing") << int(UITextFieldViewMode::UnlessEditing) << false << true;
        QTest::newRow("always") << int(UITextFieldViewMode::Always) << true << true;
    }
    void clearButtonFollowsMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, shownFocused);
        QFETCH(bool, shownUnfocused);
        FieldsRoot root;
        auto* field = new UITextField(&root);
        field->setGeometry(0, 10, 375, 44);
        field->setTextMargins(18, 0, 18, 0);
        field->setClearButtonMode(UITextFieldViewMode(mode));
        // The second field is there to take the focus away from the first, so that both states can
        // be read.
        auto* other = new UITextField(&root);
        other->setGeometry(0, 55, 375, 44);
        root.show();
        // A widget has keyboard focus only while its window is active, so the checks on focus
        // would fail before this.
        QVERIFY(QTest::qWaitForWindowActive(&root));
        ScreenDriver ui(&root);
        const QString tag = QString(QTest::currentDataTag()).replace(' ', '_');
        // The circle's grey, read from the rendered field's right end.
        auto clearShown = [&] {
            // The strip starts at 375 - 18 - 30 = 327 and is 30 wide, so it ends where the right
            // margin of 18 begins. It takes the field's full height of 44.
            const QImage shot = root.grab(QRect(375 - 18 - 30, 10, 30, 44)).toImage();
            int grey = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // Counts middle greys: red from 151 to 199, with blue less than 12 away. White
                    // (255) and black (0) both fall outside.
                    grey += c.red() < 200 && c.red() > 150 && qAbs(c.red() - c.blue()) < 12;
                }
            // More than 40 such pixels are asked for, so a few grey ones from smoothed edges do
            // not count as a button.
            return grey > 40;
        };
        // Text put in without focus, as a remembered value is.
        other->setFocus();
        field->setText("2023010101");
        QCOMPARE(clearShown(), shownUnfocused);
        // Typing moves the focus into the field, so this covers the change from unfocused to
        // focused with text already there.
        ui.typeInto(field, "9");
        QVERIFY(field->hasFocus());
        ui.screenshot("clear_button_" + tag + "_focused");
        QCOMPARE(clearShown(), shownFocused);
        // What the field says about its button has to agree with the pixels; the pointer is null
        // while the button is hidden.
        QCOMPARE(field->visibleClearButton() != nullptr, shownFocused);
        ui.typeInto(other, "x");
        ui.screenshot("clear_button_" + tag + "_unfocused");
        QCOMPARE(clearShown(), shownUnfocused);

        // In the mode "never" there is no button to tap.
        if (shownUnfocused || shownFocused) {
            int edits = 0;
            // Added only now, so the typing above is not counted and the one edit comes from the
            // tap.
            field->addTarget(nullptr, [&] { ++edits; });
            // This rule refuses an empty text, yet the tap below still empties the field: the
            // clear button does not ask it.
            field->setShouldChangeCharacters([](const QString&, const QString& next) { return !next.isEmpty(); });
            // In "while editing" the button exists only with focus. The other modes are tapped
            // while the second field has the focus, which shows that the tap brings it over.
            if (!shownUnfocused)
                field->setFocus();
            QVERIFY(ui.tap(field->visibleClearButton()));
            QCOMPARE(field->text(), QString());
            QCOMPARE(edits, 1);
            QVERIFY(field->hasFocus());
            QVERIFY(!clearShown());   // no text, no button
        }
    }

    // A field with a tint draws its text cursor in it; without one, in the text colour.
    void cursorTakesTint()
    {
        // The flash time belongs to the whole application, so the old value is kept and put back
        // at the end.
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);   // a steady cursor to read
        const QColor tint("#00bb9c");
        FieldsRoot root;
        auto* tinted = new UITextField(&root);
        tinted->setGeometry(0, 10, 375, 44);
        tinted->setTextColor(QColor("#9b9b9b"));
        tinted->setTintColor(tint);
        auto* plain = new UITextField(&root);
        plain->setGeometry(0, 55, 375, 44);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        ScreenDriver ui(&root);
        // Counts pixels of exactly the tint colour. Smoothed edges mix it with the background and
        // are left out.
        auto tintPixels = [&](UITextField* f) {
            const QImage shot = root.grab(f->geometry()).toImage();
            int n = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    n += shot.pixelColor(x, y) == tint;
            return n;
        };
        ui.typeInto(tinted, "abc");
        ui.screenshot("cursor_tint");
        const int lineHeight = tinted->fontMetrics().height();
        // A cursor one pixel wide and as high as a line gives at least that many tinted pixels.
        QVERIFY2(tintPixels(tinted) >= lineHeight, qPrintable(QString::number(tintPixels(tinted))));
        // The cursor stands right after the text, and Qt's own (drawn by inverting the white
        // under it) is gone: nothing darker than the grey text.
        const QRect cursor = tinted->caretRect();
        // The end of the text is an offset of 2 plus the drawn width of "abc". With a width of 25
        // that gives 27, and a cursor from 25 to 29 is accepted.
        const int textEnd = 2 + tinted->fontMetrics().horizontalAdvance("abc");
        QVERIFY2(qAbs(cursor.left() - textEnd) <= 2, qPrintable(QString("%1 %2").arg(cursor.left()).arg(textEnd)));
        // Lightness below 60 leaves out the tinted field's own text: #9b9b9b has a lightness of
        // 155, and its smoothed edges on white are lighter still.
        auto darkPixels = [&](UITextField* f) {
            const QImage shot = root.grab(f->geometry()).toImage();
            int n = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    n += shot.pixelColor(x, y).lightness() < 60;
            return n;
        };
        QCOMPARE(root.grab(tinted->geometry()).toImage().pixelColor(cursor.center()), tint);
        QCOMPARE(darkPixels(tinted), 0);
        // Typing here takes the focus away from the tinted field, so its cursor has to disappear.
        ui.typeInto(plain, "abc");
        QCOMPARE(tintPixels(tinted), 0);   // no focus, no cursor
        QCOMPARE(tintPixels(plain), 0);
        QVERIFY(darkPixels(plain) > 0);    // Qt's cursor where no tint is set
        QGuiApplication::styleHints()->setCursorFlashTime(flash);
    }

    // The progress bar pins what it is given to 0..1 (NaN reads 0), draws the bar over the
    // track in its tint to that fraction, and moves there over an animation when asked.
    void progressViewPinsAndDraws_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("progress");
        QTest::newRow("inside") << 0.75f << 0.75f;
        QTest::newRow("zero") << 0.f << 0.f;
        QTest::newRow("one") << 1.f << 1.f;
        QTest::newRow("above") << 1.5f << 1.f;
        QTest::newRow("below") << -0.25f << 0.f;
        // NaN compares false with every number, so a clamp made only of comparisons can let it
        // through. It needs care of its own.
        QTest::newRow("nan") << std::nanf("") << 0.f;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 1.f;
    }
    void progressViewPinsAndDraws()
    {
        QFETCH(float, value);
        QFETCH(float, progress);
        UIProgressView bar;
        bar.resize(200, 10);
        bar.setTrackTintColor(QColor("#ededed"));
        bar.setProgressTintColor(QColor("#00bb9c"));
        bar.setProgress(value);
        QCOMPARE(bar.progress(), progress);
        // Without an animation asked for, the drawn value follows the set value at once.
        QCOMPARE(bar.shownProgress(), progress);
        const QImage img = bar.grab().toImage();
        // The bar is 200 wide, so 0.75 fills 150 pixels and the last filled one is x = 149. At 0
        // there is no bar pixel to read and at 1 no track pixel, hence the two conditions. Row 5
        // is in the middle of the height of 10.
        const int filled = int(200 * progress);
        if (filled > 0) QCOMPARE(QColor(img.pixel(filled - 1, 5)), QColor("#00bb9c"));
        if (filled < 200) QCOMPARE(QColor(img.pixel(199, 5)), QColor("#ededed"));
    }
    void progressViewAnimates()
    {
        // init has switched animation off, so it is switched on for this test.
        UIAnimation::setEnabled(true);
        UIProgressView bar;
        bar.resize(200, 10);
        bar.setProgress(0.8f, true);
        QCOMPARE(bar.progress(), 0.8f);                  // the value set at once
        QVERIFY(bar.shownProgress() < 0.8f);              // the bar on its way
        // Compared exactly, not roughly: the last step of the animation has to land on the value
        // that was set, not just near it.
        QVERIFY(TestSupport::waitFor([&] { return bar.shownProgress() == 0.8f; }));
        // A new value while the bar moves wins; without animation it jumps.
        bar.setProgress(0.1f, true);
        // Set while the bar is still moving to 0.1, so the running animation has to be stopped and
        // not only overwritten once.
        bar.setProgress(0.3f);
        QCOMPARE(bar.shownProgress(), 0.3f);
        // Waits a little longer than a whole animation. One that was not stopped would by then
        // have pulled the bar to 0.1.
        QTest::qWait(UIProgressView::kAnimationMs + 50);
        QCOMPARE(bar.shownProgress(), 0.3f);
        UIAnimation::setEnabled(false);
        // Animation is asked for but switched off for the whole application, and the switch wins:
        // the bar jumps.
        bar.setProgress(0.6f, true);
        QCOMPARE(bar.shownProgress(), 0.6f);
    }
};

SA_TEST_MAIN(TstUiControls)
#include "tst_ui_controls.moc"
