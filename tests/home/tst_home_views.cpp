// The home set's grid header and menu tile, shown in a collection view as a grid of the home
// menu would show them, and read back as the user sees them.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "foundation/ui/ShellResources.h"
#include "home/HomeLunBoReusableView.h"
#include "home/HomeMainPageCollectionViewCell.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

const QStringList kTitles{QStringLiteral("课程签到"), QStringLiteral("请假申请"), QStringLiteral("宿舍查寝"),
                          QStringLiteral("校园新闻")};

// A grid of the menu: the header on top, three tiles a row with 2-point gaps.
class MenuGrid : public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    QSizeF screen;
    QPointer<HomeLunBoReusableView> header;
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override
    {
        auto* cell = cv->dequeueReusableCell<HomeMainPageCollectionViewCell>(QStringLiteral("tile"), ip);
        cell->setStrTitle(kTitles.value(ip.item()));
        cell->titleImgv()->setImage(UIImage::imageNamed(QStringLiteral("PlaceHolder")));
        return cell;
    }
    int numberOfItemsInSection(UICollectionView*, int) override { return int(kTitles.size()); }
    QWidget* viewForHeaderInSection(UICollectionView*, int) override
    {
        header = new HomeLunBoReusableView(screen);
        return header;
    }
};

QColor pixelAt(QWidget* w, QPoint p)
{
    return w->grab().toImage().pixelColor(p * w->grab().devicePixelRatio());
}

} // namespace

class TstHomeViews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ShellResources::ensureLoaded(); }

    // The header's three views by the main screen's size: the carousel's place is 81/256 of the
    // screen's height, the caption band 30 high under it.
    void headerGeometry_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<int>("bannerHeight");
        QTest::newRow("375 x 667") << QSizeF(375, 667) << 211;   // 667 * 81 / 256 = 211.04
        QTest::newRow("320 x 568") << QSizeF(320, 568) << 180;   // 179.72
        QTest::newRow("414 x 736") << QSizeF(414, 736) << 233;   // 232.88
    }
    void headerGeometry()
    {
        QFETCH(QSizeF, screen);
        QFETCH(int, bannerHeight);
        HomeLunBoReusableView header(screen);
        const int W = int(screen.width());
        QCOMPARE(header.lunBoBackView()->geometry(), QRect(0, 0, W, bannerHeight));
        QCOMPARE(header.titleBackView()->geometry(), QRect(0, bannerHeight, W, 30));
        QCOMPARE(header.titleViewLabel()->geometry(), QRect(15, 0, W - 100, 30));
        QCOMPARE(header.titleViewLabel()->text(), QStringLiteral("校园服务"));
        QCOMPARE(header.titleViewLabel()->font().pixelSize(), 15);
        QCOMPARE(header.height(), bannerHeight + 30);
        // The band's colour shows right of the caption.
        header.show();
        QCOMPARE(pixelAt(&header, QPoint(W - 20, bannerHeight + 15)), QColor(QStringLiteral("#f9f8f0")));
    }

    // The tile shows its title centred under its icon on a white back; the back turns white
    // again at the next layout whatever it was given.
    void tileShowsTitleOnWhite()
    {
        HomeMainPageCollectionViewCell cell(QStringLiteral("tile"));
        cell.resize(124, 93);
        cell.show();
        cell.setStrTitle(QStringLiteral("课程签到"));
        QCOMPARE(cell.strTitle(), QStringLiteral("课程签到"));
        QCOMPARE(cell.cellTitleLabel()->text(), QStringLiteral("课程签到"));
        const QRect label = cell.cellTitleLabel()->geometry();
        const QRect icon = cell.titleImgv()->geometry();
        QCOMPARE(icon.size(), QSize(20, 20));
        QVERIFY(qAbs(icon.center().x() - 62) <= 1);
        QVERIFY(qAbs(label.center().x() - 62) <= 1);
        QVERIFY(icon.bottom() < label.top());
        QCOMPARE(label.bottom() - icon.top() + 1, 48);   // the content band, centred
        QVERIFY(qAbs((icon.top() + label.bottom()) / 2 - 46) <= 1);

        QPalette red = cell.backView()->palette();
        red.setColor(QPalette::Window, Qt::red);
        cell.backView()->setPalette(red);
        QCOMPARE(pixelAt(&cell, QPoint(4, 4)), QColor(Qt::red));
        cell.resize(120, 90);   // a layout pass
        QCOMPARE(pixelAt(&cell, QPoint(4, 4)), QColor(Qt::white));
        cell.setStrTitle(QStringLiteral("请假"));
        QCOMPARE(cell.cellTitleLabel()->text(), QStringLiteral("请假"));
    }

    // Both in a grid: the header on top, the tiles by their titles under the caption band.
    void gridShowsHeaderAndTiles()
    {
        MenuGrid grid;
        grid.screen = QSizeF(375, 667);
        const double w = (375.0 - 4) / 3;
        UICollectionViewFlowLayout layout;
        layout.itemSize = QSizeF(w, 0.75 * w);
        layout.minimumInteritemSpacing = 2;
        layout.minimumLineSpacing = 2;
        layout.headerReferenceSize = QSizeF(375, 211 + 30);
        QWidget page;
        page.resize(375, 667);
        auto* cv = new UICollectionView(layout, &page);
        cv->setGeometry(page.rect());
        cv->setBackgroundColor(QColor(QStringLiteral("#f8f9fa")));   // the home page's grey, between the tiles
        cv->setDataSource(&grid);
        cv->setDelegate(&grid);
        cv->registerClass<HomeMainPageCollectionViewCell>(QStringLiteral("tile"));
        cv->reloadData();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        ScreenDriver ui(&page);
        QVERIFY(ui.waitForText(QStringLiteral("校园服务")));
        for (const QString& title : kTitles) {
            QVERIFY2(ui.hasText(title), qPrintable(title));
        }
        QVERIFY(grid.header);
        const int bandBottom = grid.header->mapTo(&page, grid.header->titleBackView()->geometry().bottomLeft()).y();
        for (UICollectionViewCell* c : cv->visibleCells()) {
            QVERIFY(c->mapTo(&page, QPoint(0, 0)).y() > bandBottom);
        }
        auto* first = qobject_cast<HomeMainPageCollectionViewCell*>(cv->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
        QVERIFY(first);
        QCOMPARE(first->strTitle(), kTitles.first());
        QVERIFY(!first->titleImgv()->image().isNull());
        ui.screenshot(QStringLiteral("home_grid_views"));
    }
};

SA_TEST_MAIN(TstHomeViews)
#include "tst_home_views.moc"
