// The tab strip, driven by a finger: the tab tapped takes the chosen colour, the mark slides under
// it and each signal comes once; a choice made by code moves the mark without a tap's signal; a
// new width mid-slide puts the mark under its tab at once; a tab the screen refuses leaves the
// strip as it was. Each look of the table is drawn as
// told: the row, the line and the mark in their colours and places.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UITabStrip.h"
#include <QAbstractAnimation>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(UITabStripLook)

namespace {

const QColor kRow("#ffffff"), kDim("#353535"), kChosen("#00bb9c"), kLine("#ebeced"), kMark("#ff0000");

UITabStripLook lookOf(int tabHeight, int lineHeight, int markHeight, double markWidth)
{
    UITabStripLook look;
    look.tabHeight = tabHeight;
    look.lineHeight = lineHeight;
    look.markHeight = markHeight;
    look.markWidth = markWidth;
    look.background = kRow;
    look.titleColor = kDim;
    look.selectedTitleColor = kChosen;
    look.markColor = kMark;
    look.lineColor = kLine;
    return look;
}

QStringList titlesOf(int count)
{
    const QStringList all{QStringLiteral("全部"), QStringLiteral("未处理"), QStringLiteral("已处理"), QStringLiteral("请假")};
    return all.mid(0, count);
}

bool sliding(QWidget* mark)
{
    for (QAbstractAnimation* a : mark->findChildren<QAbstractAnimation*>())
        if (a->state() == QAbstractAnimation::Running) return true;
    return false;
}

// A window holding one strip across its top.
struct Holder {
    QWidget window;
    UITabStrip* strip;
    Holder(const QStringList& titles, const UITabStripLook& look, int width)
    {
        window.resize(width, 200);
        strip = new UITabStrip(titles, look, &window);
        strip->setGeometry(0, 0, width, strip->barHeight());
        window.show();
    }
};

} // namespace

class TstUiTabStrip : public QObject {
    Q_OBJECT
private slots:
    void init() { UIAnimation::setEnabled(true); }
    void cleanup() { UIAnimation::setEnabled(false); }

    // Looks of the screens that use the strip, and a narrow mark: where the tabs and the mark
    // lie, and which colours the row, the line and the mark show.
    void looks_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("width");
        QTest::addColumn<UITabStripLook>("look");
        QTest::addColumn<int>("tap");
        QTest::addColumn<QRect>("mark");   // under the tapped tab
        // Three tabs over a one-point line: the two-point mark reaches up into the row.
        QTest::newRow("three, mark into the row") << 3 << 375 << lookOf(32, 1, 2, 1.0) << 1 << QRect(125, 31, 125, 2);
        QTest::newRow("two over a strip") << 2 << 375 << lookOf(42, 3, 2, 1.0) << 1 << QRect(188, 43, 187, 2);
        QTest::newRow("two on a line") << 2 << 375 << lookOf(44, 2, 2, 1.0) << 1 << QRect(188, 44, 187, 2);
        QTest::newRow("four, last") << 4 << 375 << lookOf(42, 2, 2, 1.0) << 3 << QRect(282, 42, 93, 2);
        QTest::newRow("half-width mark") << 2 << 320 << lookOf(40, 2, 3, 0.5) << 1 << QRect(200, 39, 80, 3);
    }
    void looks()
    {
        QFETCH(int, tabs);
        QFETCH(int, width);
        QFETCH(UITabStripLook, look);
        QFETCH(int, tap);
        QFETCH(QRect, mark);
        Holder h(titlesOf(tabs), look, width);
        UITabStrip* strip = h.strip;
        QCOMPARE(strip->height(), look.tabHeight + look.lineHeight);
        // The tabs share the row without gap or overlap.
        int x = 0;
        for (int i = 0; i < tabs; ++i) {
            const QRect r = strip->button(i)->geometry();
            QCOMPARE(r.left(), x);
            QCOMPARE(r.height(), look.tabHeight);
            x = r.right() + 1;
        }
        QCOMPARE(x, width);
        QCOMPARE(strip->mark()->geometry(), strip->markRect(0));

        ScreenDriver ui(&h.window);
        QVERIFY(ui.tap(strip->button(tap)));
        QVERIFY(TestSupport::waitFor([&] { return !sliding(strip->mark()); }));
        QCOMPARE(strip->mark()->geometry(), mark);

        const QImage drawn = strip->grab().toImage();
        QCOMPARE(drawn.pixelColor(mark.center()), kMark);
        QCOMPARE(drawn.pixelColor(mark.left() - 1, strip->height() - 1), kLine);     // the line beside it
        QCOMPARE(drawn.pixelColor(strip->button(0)->geometry().left() + 2, 2), kRow);  // the row
        // The mark under the tab: its centre within a point of the tab's centre.
        QVERIFY(qAbs(mark.center().x() - strip->button(tap)->geometry().center().x()) <= 1);
    }

    // A tap chooses its tab and says so once; a tap on the chosen tab only says it was tapped.
    void tapChoosesOnce()
    {
        Holder h(titlesOf(3), lookOf(32, 1, 2, 1.0), 375);
        UITabStrip* strip = h.strip;
        QSignalSpy changed(strip, &UITabStrip::selectedIndexChanged);
        QSignalSpy tapped(strip, &UITabStrip::tabTapped);
        ScreenDriver ui(&h.window);

        QVERIFY(ui.tap(strip->button(2)));
        QCOMPARE(strip->selectedIndex(), 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped.at(0).at(0).toInt(), 2);
        // The mark comes to rest under the tab.
        QVERIFY(TestSupport::waitFor([&] { return !sliding(strip->mark()); }));
        QCOMPARE(strip->mark()->geometry(), strip->markRect(2));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(strip->button(i)->titleColorForState(), i == 2 ? kChosen : kDim);

        QVERIFY(ui.tap(strip->button(2)));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(tapped.size(), 2);
        QVERIFY(!sliding(strip->mark()));
    }

    // The screen is asked before the strip moves: a refused tab keeps the old choice, its
    // colours and its mark, says nothing and does not slide; an accepted one moves as any tap.
    // The screen sees the old choice while it is asked.
    void refusedTapKeepsChoice_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("expected");
        QTest::newRow("refused") << false << 0;
        QTest::newRow("accepted") << true << 2;
    }
    void refusedTapKeepsChoice()
    {
        QFETCH(bool, accept);
        QFETCH(int, expected);
        Holder h(titlesOf(3), lookOf(32, 1, 2, 1.0), 375);
        UITabStrip* strip = h.strip;
        QList<int> asked, chosenWhenAsked;
        strip->setShouldSelect([&](int index) {
            asked << index;
            chosenWhenAsked << strip->selectedIndex();
            return accept;
        });
        QSignalSpy changed(strip, &UITabStrip::selectedIndexChanged);
        QSignalSpy tapped(strip, &UITabStrip::tabTapped);
        ScreenDriver ui(&h.window);

        QVERIFY(ui.tap(strip->button(2)));
        QCOMPARE(asked, QList<int>{2});
        QCOMPARE(chosenWhenAsked, QList<int>{0});
        QCOMPARE(strip->selectedIndex(), expected);
        QCOMPARE(changed.size(), accept ? 1 : 0);
        QCOMPARE(tapped.size(), accept ? 1 : 0);
        if (!accept) QVERIFY(!sliding(strip->mark()));
        QVERIFY(TestSupport::waitFor([&] { return !sliding(strip->mark()); }));
        QCOMPARE(strip->mark()->geometry(), strip->markRect(expected));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(strip->button(i)->titleColorForState(), i == expected ? kChosen : kDim);
    }

    // A choice by code: the mark moves (at once when not animated), the change is told once, no
    // tap is told; an index out of range changes nothing.
    void choiceByCode_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("changes");
        QTest::newRow("another tab") << 3 << 3 << 1;
        QTest::newRow("the chosen tab") << 0 << 0 << 0;
        QTest::newRow("past the end") << 4 << 0 << 0;
        QTest::newRow("negative") << -1 << 0 << 0;
    }
    void choiceByCode()
    {
        QFETCH(int, index);
        QFETCH(int, expected);
        QFETCH(int, changes);
        Holder h(titlesOf(4), lookOf(42, 2, 2, 1.0), 375);
        UITabStrip* strip = h.strip;
        QSignalSpy changed(strip, &UITabStrip::selectedIndexChanged);
        QSignalSpy tapped(strip, &UITabStrip::tabTapped);
        strip->setSelectedIndex(index);
        QCOMPARE(strip->selectedIndex(), expected);
        QCOMPARE(changed.size(), changes);
        QCOMPARE(tapped.size(), 0);
        QVERIFY(!sliding(strip->mark()));
        QCOMPARE(strip->mark()->geometry(), strip->markRect(expected));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(strip->button(i)->titleColorForState(), i == expected ? kChosen : kDim);
    }

    // A new width while the mark slides: the mark is under its tab at the new width at once, and
    // no slide carries it back to the old place.
    void resizeMidSlide()
    {
        Holder h(titlesOf(2), lookOf(44, 2, 2, 1.0), 375);
        UITabStrip* strip = h.strip;
        strip->setSelectedIndex(1, true);
        QVERIFY(sliding(strip->mark()));
        strip->setGeometry(0, 0, 300, strip->barHeight());
        QCOMPARE(strip->mark()->geometry(), QRect(150, 44, 150, 2));
        QVERIFY(!sliding(strip->mark()));
        QCOMPARE(strip->button(1)->geometry(), QRect(150, 0, 150, 44));
    }

    // No titles: no tab, nothing chosen, no mark shown; a choice changes nothing.
    void empty()
    {
        Holder h({}, lookOf(44, 2, 2, 1.0), 375);
        QCOMPARE(h.strip->count(), 0);
        QCOMPARE(h.strip->selectedIndex(), -1);
        QVERIFY(!h.strip->mark()->isVisible());
        h.strip->setSelectedIndex(0);
        QCOMPARE(h.strip->selectedIndex(), -1);
        QVERIFY(!h.strip->markRect(0).isValid());
    }
};

SA_TEST_MAIN(TstUiTabStrip)
#include "tst_ui_tab_strip.moc"
