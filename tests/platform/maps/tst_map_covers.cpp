// What redraws the map among the widgets around it: a view that comes over the map, moves on it
// or leaves it places the names again; the moves of everything else around the map's screen
// (a list beside the map, the tab bar, a screen pushed over it, a widget raised away from the
// map) leave the map as it was drawn.
#include "support/TestSupport.h"

#include "platform/maps/MapView.h"

#include <QPaintEvent>
#include <QPushButton>
#include <QTest>

namespace {
// Counts the map's whole redraws: the map asking for itself again, not the parts the window
// paints under a neighbour that moved.
class CountingMap : public MapView {
public:
    using MapView::MapView;
    int whole = 0;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        if (e->region().contains(rect())) ++whole;
        MapView::paintEvent(e);
    }
};
} // namespace

class TstMapCovers : public QObject {
    Q_OBJECT

    // A window like the app's: a screen with the map at its top and a list under it, a tab bar
    // along the window's bottom, and a next screen waiting to be pushed in from the right.
    struct Frame {
        QWidget window;
        QWidget* screen = new QWidget(&window);
        QWidget* list = nullptr;
        QPushButton* button = nullptr;
        CountingMap* map = nullptr;
        QWidget* tabBar = new QWidget(&window);
        QWidget* next = new QWidget(&window);
        Frame()
        {
            window.resize(375, 667);
            screen->setGeometry(0, 0, 375, 618);
            button = new QPushButton(QStringLiteral("定位"), screen);   // made before the map: below it
            button->setGeometry(300, 560, 60, 30);
            map = new CountingMap(screen);
            map->setGeometry(0, 0, 375, 240);
            map->setShowsScale(false);
            map->setShowsCompass(false);
            list = new QWidget(screen);
            list->setGeometry(0, 248, 375, 300);
            tabBar->setGeometry(0, 618, 375, 49);
            next->setGeometry(375, 0, 375, 618);
            next->setAutoFillBackground(true);
            window.show();
        }
    };

    static bool drawn(Frame& f)
    {
        return QTest::qWaitForWindowExposed(&f.window) && TestSupport::settle();
    }

private slots:
    void movesAwayFromTheMapLeaveItAlone_data()
    {
        QTest::addColumn<QString>("move");
        QTest::newRow("the list under the map scrolls and grows") << "list";
        QTest::newRow("the tab bar slides away and back") << "tab bar";
        QTest::newRow("a screen is pushed in over it") << "push";
        QTest::newRow("a widget below the map is raised away from it") << "raise";
    }
    void movesAwayFromTheMapLeaveItAlone()
    {
        QFETCH(QString, move);
        Frame f;
        QVERIFY(drawn(f));
        f.map->whole = 0;
        if (move == "list") {
            for (int y = 248; y < 400; y += 30) f.list->move(0, y);
            f.list->resize(375, 200);
            f.list->hide();
            f.list->show();
        } else if (move == "tab bar") {
            for (int y = 618; y <= 667; y += 7) f.tabBar->move(0, y);
            f.tabBar->hide();
            f.tabBar->show();
            f.tabBar->move(0, 618);
        } else if (move == "push") {
            f.next->raise();
            for (int x = 375; x >= 0; x -= 25) {
                f.next->move(x, 0);
                QCoreApplication::processEvents();
            }
        } else {
            f.button->raise();
            f.button->move(280, 580);
        }
        QVERIFY(TestSupport::settle());
        QCOMPARE(f.map->whole, 0);
    }

    // A view that comes over the map redraws it, and the names keep off it.
    void aViewThatComesOverTheMapRedrawsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("moved onto the map") << "move";
        QTest::newRow("raised over the map") << "raise";
        QTest::newRow("shown on the map") << "show";
    }
    void aViewThatComesOverTheMapRedrawsIt()
    {
        QFETCH(QString, how);
        Frame f;
        QVERIFY(drawn(f));
        const QRect onTheMap(20, 100, 80, 30);
        if (how == "raise") {
            f.button->setGeometry(onTheMap);   // under the map: it covers nothing yet
        } else if (how == "show") {
            f.button->hide();
            f.button->raise();
            f.button->setGeometry(onTheMap);
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(!f.map->coveredRects().contains(QRectF(onTheMap)));
        f.map->whole = 0;
        if (how == "move") {
            f.button->raise();
            QVERIFY(TestSupport::settle());
            f.map->whole = 0;
            f.button->setGeometry(onTheMap);
        } else if (how == "raise") {
            f.button->raise();
        } else {
            f.button->show();
        }
        QVERIFY(TestSupport::waitFor([&] { return f.map->whole > 0; }));
        QVERIFY(f.map->coveredRects().contains(QRectF(onTheMap)));
        // And it leaves again.
        f.map->whole = 0;
        f.button->move(300, 560);
        QVERIFY(TestSupport::waitFor([&] { return f.map->whole > 0; }));
        QVERIFY(!f.map->coveredRects().contains(QRectF(onTheMap)));
    }
};

SA_TEST_MAIN(TstMapCovers)
#include "tst_map_covers.moc"
