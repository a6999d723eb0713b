// The paged view (pages made when shown, in order; scrolling to a page; user scrolling off;
// reuse for the picture viewer; reloads that shrink) and zooming in the scroll view.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPagedView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include <QSignalSpy>
#include <QTest>
#include <QSignalSpy>

namespace {

// Keeps its own pages, as the quiz does, and records what it was asked.
class KeepingSource : public UIPagedViewDataSource {
public:
    // Tests lower this between reloads to shrink the data under a view that is already showing
    // pages.
    int count = 5;
    QList<int> asked;
    // Pages are children of the paged view's content view, so this map only remembers them and
    // never deletes them.
    QMap<int, QWidget*> made;
    int numberOfPagesInPagedView(UIPagedView*) override { return count; }
    QWidget* pagedViewPageAtIndex(UIPagedView* pv, int index, QWidget*) override
    {
        // Recorded before the lookup, so a repeated request for a kept page shows up here too; the
        // list counts requests, not labels made.
        asked << index;
        if (!made.contains(index)) {
            auto* label = new UILabel(QStringLiteral("第%1页").arg(index + 1), pv->contentView());
            label->setAlignment(Qt::AlignCenter);
            made.insert(index, label);
        }
        return made.value(index);
    }
};

// Reuses views, as the picture viewer does.
class ReusingSource : public UIPagedViewDataSource {
public:
    int count = 20;
    int created = 0;
    int numberOfPagesInPagedView(UIPagedView*) override { return count; }
    QWidget* pagedViewPageAtIndex(UIPagedView* pv, int index, QWidget* reusable) override
    {
        // The cast gives null both when no view is offered and when the offered one is not a
        // UILabel, so either case falls through to making a new label.
        auto* label = qobject_cast<UILabel*>(reusable);
        if (!label) {
            label = new UILabel(pv->contentView());
            ++created;
        }
        // Set on every request, because a reused label still carries the text of the page it
        // showed before.
        label->setText(QStringLiteral("图%1").arg(index + 1));
        return label;
    }
};

// The picture, the content size and the scroll view's frame are all 375 by 600 at scale 1, so the
// zoom scale can be read straight off the picture's width. The screen is its own scroll delegate
// and counts the zoom calls it gets.
class ZoomScreen : public UIViewController, public UIScrollViewDelegate {
public:
    UIScrollView* scroll = nullptr;
    UIImageView* picture = nullptr;
    int didZoom = 0;
    // The scroll view and picture stay null until this has run, so a test must have the view
    // loaded before it reads them.
    void viewDidLoad() override
    {
        scroll = new UIScrollView(view());
        scroll->setGeometry(0, 0, 375, 600);
        QPixmap p(375, 600);
        p.fill(Qt::darkCyan);
        picture = new UIImageView(p, scroll->contentView());
        picture->setGeometry(0, 0, 375, 600);
        scroll->setContentSize(QSizeF(375, 600));
        scroll->setDelegate(this);
    }
    QWidget* viewForZoomingInScrollView(UIScrollView*) override { return picture; }
    void scrollViewDidZoom(UIScrollView*) override { ++didZoom; }
};

} // namespace

class TstPagedView : public QObject {
    Q_OBJECT

private slots:
    // The animation switch is shared by all tests in the program. Resetting it before each one
    // keeps the animated test from changing how the later ones run.
    void init() { UIAnimation::setEnabled(false); }

    void pagesAreMadeWhenShownInOrder()
    {
        UIPagedView pv;
        pv.resize(375, 500);
        KeepingSource source;
        pv.setDataSource(&source);
        pv.reloadData();
        QCOMPARE(pv.numberOfPages(), 5);
        QCOMPARE(source.asked, QList<int>({0}));   // only the page in view
        QSignalSpy changed(&pv, &UIPagedView::currentPageChanged);
        for (int i = 1; i < 5; ++i) {
            // With animations off the scroll is finished when the call returns, despite the 0.3
            // duration, so the checks after the loop need no waiting.
            pv.scrollToPage(i, 0.3);
        }
        QCOMPARE(source.asked, QList<int>({0, 1, 2, 3, 4}));
        QCOMPARE(pv.currentPage(), 4);
        // Four changes for five pages: page 0 was already current when the spy was attached.
        QCOMPARE(changed.size(), 4);
        QCOMPARE(changed.last().first().toInt(), 4);
        // Pages are as large as the view and side by side.
        QCOMPARE(source.made.value(4)->geometry(), QRect(4 * 375, 0, 375, 500));
        QCOMPARE(pv.contentOffset(), QPointF(4 * 375, 0));
        // Beyond the last page: stays on it.
        pv.scrollToPage(9, 0.3);
        // Index 9 is held to the last page, 4, and the unchanged count of requests shows that no
        // page was asked for on the way.
        QCOMPARE(pv.currentPage(), 4);
        QCOMPARE(source.asked.size(), 5);
    }

    void animatedScrollEndsOnThePageWithItsSignal()
    {
        UIAnimation::setEnabled(true);
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        auto* pv = new UIPagedView(screen->view());
        pv->setGeometry(0, 0, 375, 500);
        KeepingSource source;
        pv->setDataSource(&source);
        pv->reloadData();
        QSignalSpy changed(pv, &UIPagedView::currentPageChanged);
        pv->scrollToPage(1, 0.3);
        // The current page changes only as the scroll proceeds, not when it is requested, so this
        // must be read before the event loop runs.
        QCOMPARE(pv->currentPage(), 0);   // under way
        // Runs the event loop, which the animation needs to advance, until the signal comes or two
        // seconds pass.
        QVERIFY(changed.wait(2000));
        QCOMPARE(changed.first().first().toInt(), 1);
        // Polled, since the signal may come before the offset has settled on 375.
        QTRY_COMPARE(pv->contentOffset(), QPointF(375, 0));
    }

    void dragsAreIgnoredWithUserScrollingOff()
    {
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        auto* pv = new UIPagedView(screen->view());
        pv->setGeometry(0, 0, 375, 500);
        KeepingSource source;
        pv->setDataSource(&source);
        pv->reloadData();
        ScreenDriver ui(&window);
        pv->setUserScrollingEnabled(false);
        ui.swipeLeft(pv);
        QWheelEvent wheel(QPointF(100, 100), pv->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(-240, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Delivered synchronously, so the offset can be checked right after it.
        QApplication::sendEvent(pv, &wheel);
        QCOMPARE(pv->contentOffset(), QPointF(0, 0));
        QCOMPARE(source.asked, QList<int>({0}));
        // With scrolling on, the same swipe turns the page.
        pv->setUserScrollingEnabled(true);
        ui.swipeLeft(pv);
        QTRY_COMPARE(pv->currentPage(), 1);
        QCOMPARE(source.asked, QList<int>({0, 1}));
    }

    void viewerPagesAreReused()
    {
        UIPagedView pv;
        pv.resize(375, 500);
        ReusingSource source;
        pv.setDataSource(&source);
        pv.reloadData();
        for (int i = 1; i < 20; ++i) {
            pv.scrollToPage(i, 0);
        }
        // Twenty pages are shown one after another, yet two labels are enough: one for the page
        // being left and one for the page coming in.
        QVERIFY2(source.created <= 2, qPrintable(QString::number(source.created)));
        const QMap<int, QWidget*> shown = pv.visiblePages();
        QCOMPARE(shown.keys(), QList<int>({19}));
        QCOMPARE(qobject_cast<UILabel*>(shown.value(19))->text(), QStringLiteral("图20"));
        QVERIFY(shown.value(19)->isVisibleTo(&pv));
    }

    void reloadNeverMakesAPageBeyondTheCount()
    {
        UIPagedView pv;
        pv.resize(375, 500);
        KeepingSource source;
        pv.setDataSource(&source);
        pv.reloadData();
        pv.scrollToPage(4, 0);
        // Forgets the requests made so far, so that the loop below judges only those made by the
        // shrinking reload.
        source.asked.clear();
        source.count = 2;
        pv.reloadData();
        QCOMPARE(pv.numberOfPages(), 2);
        // Page 4 no longer exists with a count of 2, so the view falls back to the last page left,
        // index 1.
        QCOMPARE(pv.currentPage(), 1);
        for (int index : source.asked) {
            QVERIFY(index < 2);
        }
        source.count = 0;
        source.asked.clear();
        pv.reloadData();
        QCOMPARE(pv.numberOfPages(), 0);
        QVERIFY(source.asked.isEmpty());
        QVERIFY(pv.visiblePages().isEmpty());
        pv.scrollToPage(1, 0);   // nothing to go to
        QVERIFY(source.asked.isEmpty());
    }

    void zoomStaysWithinItsLimitsAndTellsTheDelegate()
    {
        UIWindow window;
        auto* screen = new ZoomScreen;
        window.setRootViewController(screen);
        window.show();
        UIScrollView* sv = screen->scroll;
        sv->setMinimumZoomScale(1);
        sv->setMaximumZoomScale(3);
        // Without this the scale could pass the maximum for a moment, and the check after each
        // wheel event below relies on it never doing so.
        sv->setBouncesZoom(false);
        // Ctrl and the wheel zoom in around the pointer.
        QWheelEvent in(QPointF(100, 100), sv->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 240), Qt::NoButton,
                       Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sv, &in);
        QVERIFY(sv->zoomScale() > 1.0);
        QVERIFY(screen->didZoom >= 1);
        // The width is rounded to the nearest whole point, so the expected value is rounded the
        // same way.
        QCOMPARE(screen->picture->width(), int(std::lround(375 * sv->zoomScale())));
        // Far beyond the maximum: held at 3, never past it (no bounce).
        for (int i = 0; i < 20; ++i) {
            // The event lives on the stack and sendEvent does not take it over, so the same one
            // can be sent again and again.
            QApplication::sendEvent(sv, &in);
            QVERIFY(sv->zoomScale() <= 3.0);
        }
        QCOMPARE(sv->zoomScale(), 3.0);
        // The content size grows with the picture: 1125 by 1800 at scale 3.
        QCOMPARE(sv->contentSize(), QSizeF(375 * 3, 600 * 3));
        // The zoomed content scrolls; zooming out ends at the minimum.
        QVERIFY(sv->maxContentOffset().x() > 0);
        // A scale set by code is held to the limits as well: 0.2 becomes the minimum of 1.
        sv->setZoomScale(0.2);
        QCOMPARE(sv->zoomScale(), 1.0);
        QCOMPARE(screen->picture->size(), QSize(375, 600));
        // A wheel without Ctrl does not zoom.
        const int zooms = screen->didZoom;
        // Differs from the first wheel event only in the missing Ctrl, so an unchanged scale and
        // call count can be put down to the modifier alone.
        QWheelEvent plain(QPointF(100, 100), sv->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(sv, &plain);
        QCOMPARE(sv->zoomScale(), 1.0);
        QCOMPARE(screen->didZoom, zooms);
        ScreenDriver(&window).screenshot("paged_zoom");
    }
};

SA_TEST_MAIN(TstPagedView)
#include "tst_paged_view.moc"
