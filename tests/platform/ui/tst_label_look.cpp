// The look check every screenshot runs (LabelLook::screenFaults): labels cut, overlapping, cut
// short or off the Chinese baseline are found, and labels shown as they should pass.
#include "support/LabelLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UIKit.h"
#include <QTest>

namespace {
UILabel* lookLabel(QWidget* parent, const QString& text, QRect frame, int lines = 1)
{
    auto* label = new UILabel(text, parent);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setNumberOfLines(lines);
    label->setGeometry(frame);
    label->show();
    return label;
}

// A plain widget filled with `color`, as the screens' panels are.
QWidget* filledPanel(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
    return view;
}

int lookLineHeight() { return UILabel::sizeOfText(QStringLiteral("处理人"), UIFont::systemFontOfSize(15), 0, 1).height(); }
} // namespace

class TestLabelLook : public QObject {
    Q_OBJECT

    QWidget* screen = nullptr;

    QString faults() { return LabelLook::screenFaults(screen).join(QLatin1Char('\n')); }

private slots:
    void init()
    {
        screen = new QWidget;
        screen->setAutoFillBackground(true);
        screen->resize(375, 667);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
    }
    void cleanup()
    {
        delete screen;
        screen = nullptr;
    }

    // Each kind of fault, made on purpose, is found and named with its text and its cut.
    void findsWhatIsWrong_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("line cut by its own box") << 0 << QStringLiteral("\"处理人 王老师\" in QWidget cut at the ");
        QTest::newRow("line cut at the bottom of its row") << 1 << QStringLiteral("\"处理人 王老师\" cut at the bottom (");
        QTest::newRow("two texts on one place") << 2 << QStringLiteral("\"第一行\" and \"第二行\" overlap");
        QTest::newRow("rich text cut without an end") << 4 << QStringLiteral("cut at its right");
        QTest::newRow("digits below the Chinese baseline") << 5 << QStringLiteral("baseline: \"12\"");
        QTest::newRow("one line cut with … its screen does not elide") << 6
            << QStringLiteral("where its screen does not elide it: shows \"一段很长的文字");
        QTest::newRow("wrapped label losing its last line") << 7 << QStringLiteral("loses its last lines");
        QTest::newRow("wrapped label losing its last line, marked as eliding") << 8 << QStringLiteral("loses its last lines");
        QTest::newRow("wrapped label cut at its lines with … not its design") << 9
            << QStringLiteral("where its screen does not elide it");
        QTest::newRow("row cut by a list that holds all its rows") << 10 << QStringLiteral("\"处理人 王老师\" cut at the bottom (");
        QTest::newRow("row cut by a list that cannot scroll") << 11 << QStringLiteral("\"处理人 王老师\" cut at the bottom (");
        QTest::newRow("text under an icon") << 13 << QStringLiteral("\"处理人 王老师\" in QWidget under UIImageView");
        QTest::newRow("text under a button") << 14 << QStringLiteral("\"处理人 王老师\" in QWidget under UIButton");
        QTest::newRow("label with its centre covered, cut by its box") << 15 << QStringLiteral("\"处理人 王老师\" in QWidget cut at the ");
        QTest::newRow("label with its centre covered by a panel") << 16 << QStringLiteral("\"处理人 王老师\" in QWidget under QWidget");
        QTest::newRow("digits above the Chinese baseline, boxes of other tops") << 17 << QStringLiteral("baseline: \"12\"");
        QTest::newRow("digits below the Chinese baseline, boxes of other heights") << 18 << QStringLiteral("baseline: \"2026\"");
    }
    void findsWhatIsWrong()
    {
        QFETCH(int, kind);
        QFETCH(QString, named);
        const int lh = lookLineHeight();
        switch (kind) {
        case 0:
            lookLabel(screen, QStringLiteral("处理人 王老师"), QRect(20, 20, 200, lh - 8));
            break;
        case 1: {
            auto* row = new QWidget(screen);
            row->setGeometry(0, 100, 375, 78);
            row->show();
            lookLabel(row, QStringLiteral("处理人 王老师"), QRect(80, 78 - lh + 6, 200, lh));
            break;
        }
        case 2:
            lookLabel(screen, QStringLiteral("第一行"), QRect(20, 20, 200, lh));
            lookLabel(screen, QStringLiteral("第二行"), QRect(30, 20 + lh / 3, 200, lh));
            break;
        case 4: {
            auto* label = lookLabel(screen, QString(), QRect(20, 20, 60, lh));
            NSAttributedString rich(QStringLiteral("共 12 人已签到，3 人未签到"));
            rich.addColor(Qt::red, 2, 2);
            label->setAttributedText(rich);
            break;
        }
        case 5: {
            lookLabel(screen, QStringLiteral("问题"), QRect(60, 20, 100, lh + 8));
            // Digits in a label of the same row and font whose text stands 3 px lower.
            UILabel* number = lookLabel(screen, QStringLiteral("12"), QRect(20, 20, 40, lh + 8));
            number->setContentsMargins(0, 6, 0, 0);
            break;
        }
        case 6:
            lookLabel(screen, QStringLiteral("一段很长的文字，").repeated(6), QRect(20, 200, 150, lh));
            break;
        case 7:
        case 8: {
            // A cell whose row keeps two lines of a text that wraps into more.
            auto* cell = new QWidget(screen);
            cell->setGeometry(0, 100, 375, 2 * lh + 20);
            cell->show();
            UILabel* text = lookLabel(cell, QStringLiteral("请假的理由写得很长，").repeated(6), QRect(20, 10, 200, 2 * lh), 0);
            LabelElision::allow(text, kind == 8);
            break;
        }
        case 9:
            lookLabel(screen, QStringLiteral("请假的理由写得很长，").repeated(6), QRect(20, 100, 200, 3 * lh), 2);
            break;
        case 10:
        case 11: {
            // A table inside a card: the row's second line ends below the list's edge.
            auto* list = new UIScrollView(screen);
            list->setGeometry(0, 100, 375, 60);
            list->setContentSize(QSizeF(375, kind == 10 ? 60 : 120));
            list->setScrollEnabled(kind != 11);
            list->show();
            auto* row = new QWidget(list->contentView());
            row->setGeometry(0, 0, 375, 120);
            row->show();
            lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 60 - lh / 2, 200, lh));
            break;
        }
        case 13:
        case 14: {
            auto* row = new QWidget(screen);
            row->setGeometry(0, 100, 375, 60);
            row->show();
            UILabel* text = lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 10, 200, lh));
            // Set over the text's end, as an icon placed by the row's right edge that moved left.
            const int textWidth = QFontMetrics(text->font()).horizontalAdvance(text->text());
            const QRect over(20 + textWidth - 20, 5, 30, 30);
            if (kind == 13) {
                QPixmap icon(30, 30);
                icon.fill(Qt::darkGreen);
                auto* image = new UIImageView(icon, row);
                image->setGeometry(over);
                image->show();
            } else {
                auto* button = new UIButton(QStringLiteral("+"), row);
                button->setBackgroundColor(Qt::darkGreen);
                button->setGeometry(over);
                button->show();
            }
            break;
        }
        case 15:
        case 16: {
            auto* row = new QWidget(screen);
            row->setGeometry(0, 100, 375, 60);
            row->show();
            UILabel* text = lookLabel(row, QStringLiteral("处理人 王老师"), QRect(20, 10, 200, kind == 15 ? lh - 8 : lh));
            // A small filled panel over the middle of the label (a badge, a stray view).
            const QRect centre(text->geometry().center() - QPoint(10, 10), QSize(20, 20));
            QWidget* badge = filledPanel(row, Qt::red);
            badge->setGeometry(centre);
            badge->show();
            break;
        }
        case 17:
            // The digits' box starts 2 px higher than the Chinese one's: their text stands 2 px higher.
            lookLabel(screen, QStringLiteral("问题"), QRect(60, 20, 100, lh));
            lookLabel(screen, QStringLiteral("12"), QRect(20, 18, 40, lh));
            break;
        case 18: {
            // A value in a taller box, its text laid at the box's bottom: 3 px below the title's.
            lookLabel(screen, QStringLiteral("出生日期"), QRect(20, 20, 100, lh));
            UILabel* value = lookLabel(screen, QStringLiteral("2026"), QRect(140, 20, 100, lh + 6));
            value->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
            value->setContentsMargins(0, 0, 0, 3);
            break;
        }
        }
        const QString found = faults();
        QVERIFY2(found.contains(named), qPrintable(found));
    }

    // What shows as it should passes: whole lines inside their rows, long texts ended with "…"
    // where the screen marks them as eliding, a row scrolled partly out of its list, a text
    // covered whole by a filled row above it, a clear tap target over a row, an icon beside a
    // text and a text on a picture.
    void passesWhatShowsWell()
    {
        const int lh = lookLineHeight();
        auto* row = new QWidget(screen);
        row->setGeometry(0, 0, 375, 7 + 3 * lh + 10 + 7);
        row->show();
        int y = 7;
        for (const QString& text : {QStringLiteral("张三"), QStringLiteral("申请加入 软件工程1班"), QStringLiteral("处理人 王老师")}) {
            lookLabel(row, text, QRect(80, y, 200, lh));
            y += lh + 5;
        }
        // Texts the screen's design ends with "…": one line, and a wrapped one at its two lines.
        LabelElision::allow(lookLabel(screen, QStringLiteral("一段很长的文字，").repeated(6), QRect(20, 200, 150, lh)));
        LabelElision::allow(lookLabel(screen, QStringLiteral("一段很长的文字，").repeated(6), QRect(180, 170, 150, 2 * lh), 2));
        lookLabel(screen, QStringLiteral("12"), QRect(20, 240, 40, lh));
        lookLabel(screen, QStringLiteral("问题 Room 305"), QRect(60, 240, 200, lh));

        auto* list = new UIScrollView(screen);
        list->setGeometry(0, 300, 375, 100);
        list->setContentSize(QSizeF(375, 400));
        list->show();
        auto* partly = new QWidget(list->contentView());
        partly->setGeometry(0, 90, 375, 44);
        partly->show();
        lookLabel(partly, QStringLiteral("只露出一半的行"), QRect(20, 0, 200, 44));

        lookLabel(screen, QStringLiteral("被盖住的文字"), QRect(20, 450, 200, lh));
        auto* cover = new QWidget(screen);
        cover->setAutoFillBackground(true);
        cover->setGeometry(0, 440, 375, 60);
        cover->show();
        lookLabel(cover, QStringLiteral("上面的文字"), QRect(30, 10, 200, lh));

        // A clear button over a whole row (a tap target), an icon beside a text, a text set
        // on a picture.
        auto* tapRow = new QWidget(screen);
        tapRow->setGeometry(0, 520, 375, 44);
        tapRow->show();
        lookLabel(tapRow, QStringLiteral("整行都能点"), QRect(20, 0, 200, 44));
        QPixmap icon(20, 20);
        icon.fill(Qt::darkGreen);
        auto* beside = new UIImageView(icon, tapRow);
        beside->setGeometry(330, 12, 20, 20);
        beside->show();
        auto* tap = new UIButton(tapRow);
        tap->setGeometry(tapRow->rect());
        tap->show();
        QPixmap banner(375, 60);
        banner.fill(Qt::lightGray);
        auto* picture = new UIImageView(banner, screen);
        picture->setGeometry(0, 580, 375, 60);
        picture->show();
        lookLabel(screen, QStringLiteral("图片上的标题"), QRect(20, 590, 200, lh));

        QCOMPARE(faults(), QString());
    }

    // A screenshot of a screen with a cut line fails the test that took it, set SCREENSHOT_DIR
    // or not.
    void screenshotFailsItsTest()
    {
        auto* row = new QWidget(screen);
        row->setGeometry(0, 100, 375, 40);
        row->show();
        lookLabel(row, QStringLiteral("处理人 王老师"), QRect(80, 30, 200, lookLineHeight()));
        ScreenDriver ui(screen);
        qunsetenv("SCREENSHOT_DIR");
        QEXPECT_FAIL("", "the cut line fails the screenshot", Continue);
        ui.screenshot(QStringLiteral("look_cut_row"));
    }
};

SA_TEST_MAIN(TestLabelLook)
#include "tst_label_look.moc"
