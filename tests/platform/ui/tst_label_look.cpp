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
        }
        const QString found = faults();
        QVERIFY2(found.contains(named), qPrintable(found));
    }

    // What shows as it should passes: whole lines inside their rows, a long one-line text ended
    // with "…" (the platform's truncation), a row scrolled partly out of its list, a text
    // covered by a filled row above it.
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
        lookLabel(screen, QStringLiteral("一段很长的文字，").repeated(6), QRect(20, 200, 150, lh));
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
