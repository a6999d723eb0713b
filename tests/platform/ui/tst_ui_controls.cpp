// Grid, controls, labels, pictures and text fields.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIKit.h"
#include <QTemporaryDir>
#include <QtTest>

namespace {
class Tile : public UICollectionViewCell {
public:
    explicit Tile(const QString& id) : UICollectionViewCell(id) { label = new UILabel(contentView()); ++made; }
    void layoutSubviews() override { label->setGeometry(contentView()->rect()); }
    UILabel* label;
    static int made;
};
int Tile::made = 0;

class Grid : public QObject, public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    int items = 10000;
    QList<NSIndexPath> picked;
    int numberOfItemsInSection(UICollectionView*, int) override { return items; }
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override
    {
        auto* t = cv->dequeueReusableCell<Tile>("tile", ip);
        t->label->setText(QString("格%1").arg(ip.item()));
        return t;
    }
    void didSelectItemAtIndexPath(UICollectionView*, const NSIndexPath& ip) override { picked << ip; }
};
} // namespace

class TstUiControls : public QObject {
    Q_OBJECT
private slots:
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
        QCOMPARE(grid->contentSize().height(), 2500 * 94.0 - 1);
        const int perScreen = 4 * (667 / 94 + 2);
        QVERIFY(grid->visibleCells().size() <= perScreen);
        grid->setContentOffset(QPointF(0, 94 * 1000));
        QCOMPARE(grid->indexPathsForVisibleItems().first(), NSIndexPath::indexPathForItem(4000, 0));
        QVERIFY(grid->liveCellCount() <= 2 * perScreen);
        QVERIFY(Tile::made <= 2 * perScreen);
        ScreenDriver ui(&window);
        QVERIFY(ui.tapText("格4001"));
        QCOMPARE(source.picked, QList<NSIndexPath>{NSIndexPath::indexPathForItem(4001, 0)});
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
        sw->addTarget(&root, [&] { ++switched; });
        QVERIFY(ui.tap(sw));
        QVERIFY(sw->isOn());
        QCOMPARE(switched, 1);
        sw->setOn(false);   // by program: no action
        QCOMPARE(switched, 1);

        auto* seg = new UISegmentedControl({"待审批", "已审批"}, &root);
        seg->setGeometry(10, 60, 200, 29);
        seg->setSelectedSegmentIndex(0);
        QList<int> chosen;
        seg->addTarget(&root, [&] { chosen << seg->selectedSegmentIndex(); });
        ui.tap(seg, seg->segmentRect(1).center());
        ui.tap(seg, seg->segmentRect(1).center());   // already chosen: nothing
        QCOMPARE(chosen, QList<int>{1});

        auto* dots = new UIPageControl(&root);
        dots->setGeometry(10, 100, 100, 37);
        dots->setNumberOfPages(3);
        ui.tap(dots, QPoint(90, 18));
        QCOMPARE(dots->currentPage(), 1);
        dots->setCurrentPage(7);
        QCOMPARE(dots->currentPage(), 2);
    }

    void buttonTargetsAndStates()
    {
        QWidget root;
        root.resize(200, 100);
        root.show();
        auto* b = new UIButton("提交", &root);
        b->setGeometry(0, 0, 100, 40);
        b->setTitle("已提交", UIControlState::Selected);
        int plain = 0;
        UIButton* sender = nullptr;
        auto* owner = new QObject;
        b->addTarget(owner, [&] { ++plain; });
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
        b->setEnabled(false);
        QCOMPARE(b->currentTitle(), QString("提交"));   // no Disabled title: the Normal one
    }

    void labelsShowAttributedText()
    {
        UILabel l;
        NSAttributedString s("共 12 人");
        s.addColor(QColor("#ff0000"), 2, 2);
        l.setAttributedText(s);
        QCOMPARE(l.text(), QString("共 12 人"));
        QVERIFY(QLabel::staticMetaObject.cast(&l));
        const QString html = s.toHtml(l.font(), Qt::black);
        QVERIFY(html.contains("#ffff0000"));
        QVERIFY(html.contains(">12<"));
        l.setText("<b>不是标记</b>");
        QCOMPARE(l.textFormat(), Qt::PlainText);
    }

    void imageViewLoadsAsynchronouslyAndCaches()
    {
        QTemporaryDir dir;
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = dir.filePath("p.png");
        QVERIFY(img.save(path));
        const QUrl url = QUrl::fromLocalFile(path);
        UIImageView view;
        const QPixmap placeholder = UIImage::imageWithColor(Qt::blue, QSize(2, 2));
        bool ok = false;
        view.setImageWithURL(url, placeholder, [&](bool done) { ok = done; });
        QCOMPARE(view.image().size(), QSize(2, 2));   // placeholder first
        QTRY_VERIFY(ok);
        QCOMPARE(view.image().size(), QSize(4, 3));
        QVERIFY(!ImageLoader::shared().cachedImage(url).isNull());
        // A later picture wins over a fetch still running.
        UIImageView other;
        other.setImageWithURL(QUrl::fromLocalFile(dir.filePath("missing.png")), placeholder);
        other.setImage(UIImage::imageNamed("CheckMark"));
        QTest::qWait(100);
        QCOMPARE(other.image().cacheKey(), UIImage::imageNamed("CheckMark").cacheKey());
        QVERIFY(UIImage::imageNamed("no_such_picture").isNull());
        QCOMPARE(UIImage::image(placeholder, QSize(10, 1)).size(), QSize(10, 1));
    }

    void textFieldLimitsAndNotifies()
    {
        QWidget root;
        root.resize(375, 100);
        root.show();
        auto* f = new UITextField(&root);
        f->setGeometry(10, 10, 200, 30);
        f->setShouldChangeCharacters([](const QString&, const QString& next) { return next.size() <= 4; });
        int notified = 0;
        QObject owner;
        NotificationCenter::defaultCenter().addObserver(&owner, "UITextFieldTextDidChangeNotification",
                                                        [&](const Notification&) { ++notified; });
        ScreenDriver ui(&root);
        ui.typeInto(f, "学号123");
        QCOMPARE(f->text(), QString("学号12"));
        QCOMPARE(notified, 4);
        auto* digits = new UITextField(&root);
        digits->setKeyboardType(UIKeyboardType::NumberPad);
        ui.typeInto(digits, "1a2");
        QCOMPARE(digits->text(), QString("12"));
    }
};

SA_TEST_MAIN(TstUiControls)
#include "tst_ui_controls.moc"
