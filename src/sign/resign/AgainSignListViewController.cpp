/*
 * Shows a paged list of re-sign requests with a sort chooser, a quick agree on the rows and ways
 * into the detail and history screens. Appearances, pulls and a new sort order all go through
 * load() to the pager, and a page that was shown comes back to pageEnded(), which sets the empty
 * state. This object serves both the list and the two-row chooser, so the table callbacks tell
 * them apart by pointer. The empty state decides whether the sort bar is there, and the layout
 * reads that from the bar itself.
 */
#include "sign/resign/AgainSignListViewController.h"

#include "foundation/net/AFNHttpTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "sign/SignPictures.h"

namespace {
const QString kAsEarliest = QStringLiteral("时间最早");
const QString kAsLatest = QStringLiteral("时间最晚");
constexpr double kAsSortFont = 13;
constexpr QSize kAsArrowSize(12, 8);

QPixmap asArrow(bool open)
{
    return UIImage::imageNamed(open ? QStringLiteral("dormitory_up_jiantou") : QStringLiteral("dormitory_down_jiantou"),
                               kAsArrowSize);
}
} // namespace

AgainSignListViewController::AgainSignListViewController(const Look& look, QObject* parent)
    : BaseViewController(parent), m_look(look)
{
}

void AgainSignListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    SignPictures::ensureLoaded();
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(false);
    ViewUtil::setBackgroundColor(view(), Palette::panel());

    m_myTableView = new UITableView(UITableViewStyle::Plain, view());
    m_myTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_myTableView->setSeparatorColor(Palette::separator());
    // The cell classes are registered before the data source is set, so the table cannot ask for a
    // row whose class it does not know.
    registerRowCells(m_myTableView);
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    QPointer<AgainSignListViewController> self(this);
    m_myTableView->setRefreshHeader([self] {
        if (self) self->makeTheTabDown();
    });
    m_myTableView->setLoadMoreFooter([self] {
        if (self) self->makeTheTabUp();
    });
    // Ties the pager to this table; the settings from pagerLook() are read once, here. The outcome
    // goes through `self`, so a page that ends after the screen has gone is dropped.
    new PagerControls(&pager(), this, m_myTableView, pagerLook(), [self](const PagerCore::Outcome& o) {
        if (self) self->pageEnded(o);
    });

    m_warnLabel = new UILabel(QStringLiteral("您当前无数据可供查看"), view());
    m_warnLabel->setFont(Palette::font(Palette::kFontBody));
    m_warnLabel->setTextColor(Palette::textDark());
    m_warnLabel->setTextAlignment(Qt::AlignCenter);

    m_btnBackView = ViewUtil::panel(view(), Palette::panelSeparator());
    m_chooseBtn = new UIButton(kAsEarliest, m_btnBackView);
    m_chooseBtn->setTitleFont(Palette::font(kAsSortFont));
    m_chooseBtn->setTitleColor(Palette::textDark());
    m_chooseBtn->setBackgroundColor(Palette::panel());
    m_chooseBtn->setImage(asArrow(false));
    m_chooseBtn->setImageSize(kAsArrowSize);
    m_chooseBtn->addTarget(this, [this] { clickeChoosePaiXueWithTime(); });

    // The chooser is a sibling of the list and lies over it when open. It needs no scrolling
    // because the layout gives it the height of exactly two rows.
    m_chooseTabView = new UITableView(UITableViewStyle::Plain, view());
    m_chooseTabView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_chooseTabView->setScrollEnabled(false);
    m_chooseTabView->registerClass<CounselorChooseTimeBtnTableViewCell>(CounselorChooseTimeBtnTableViewCell::kReuseIdentifier);
    m_chooseTabView->setDataSource(this);
    m_chooseTabView->setDelegate(this);
    m_chooseTabView->hide();

    setTitle(m_look.title);
    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
            if (self) self->backButtonAboutSelfBar();
        }));
    if (m_look.historyItem) {
        navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("历史记录"), [self] {
            if (self) self->clickRightButSetBegin();
        }, this));
    }
    // Comes after all widgets are made, because it touches the label, the bar and the button, and
    // through setChooserOpen() the chooser too.
    updateEmptyState();
    viewWillLayoutSubviews();
}

void AgainSignListViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Coming back from a pushed screen also loads the first page again, so a request decided there
    // does not stay here with its old state.
    loadFirstPage();
}

void AgainSignListViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // The table is null until viewDidLoad has made it, so an earlier layout pass ends here.
    if (!m_myTableView) return;
    const int w = view()->width();
    const int h = view()->height();
    m_btnBackView->setGeometry(0, 0, w, kSortBarHeight);
    m_chooseBtn->setGeometry(0, 0, w, kSortBarHeight - 1);
    // The arrow stands right of the title: moved in by half the width less 40 points.
    const int inset = qMax(0, w / 2 - 40);
    // Equal and opposite margins move the arrow without changing its room. At w = 375 the inset is
    // 187 - 40 = 147; below 80 points of width it stays 0 and does not turn negative.
    m_chooseBtn->setImageEdgeInsets(QMargins(inset, 0, -inset, 0));
    // Moves the title left by the arrow's width of 12, over the room the arrow would take before
    // it.
    m_chooseBtn->setTitleEdgeInsets(QMargins(-kAsArrowSize.width(), 0, kAsArrowSize.width(), 0));
    // Without rows the list takes the whole screen under the warning.
    const int top = m_btnBackView->isHidden() ? 0 : kSortBarHeight;
    // `top` goes by isHidden(), which tells the bar's own state; isVisible() would also be false
    // while a parent is off screen and would put the list under the bar.
    m_myTableView->setGeometry(0, top, w, qMax(0, h - top));
    m_warnLabel->setGeometry(0, h / 2 - 40, w, 30);
    m_warnLabel->raise();
    m_chooseTabView->setGeometry(0, kSortBarHeight, w, 2 * CounselorChooseTimeBtnTableViewCell::kRowHeight);
    // The order of the raises matters: the warning stands over the list, the bar over both, and
    // the chooser on top of everything, since it covers the first rows.
    m_btnBackView->raise();
    m_chooseTabView->raise();
}

// ---- the sort ----

void AgainSignListViewController::setChooserOpen(bool open)
{
    // The flag, the visibility and the arrow change together here, so the next tap on the button
    // always toggles from what is on screen.
    m_isClickeBtn = open;
    m_chooseTabView->setVisible(open);
    if (open) m_chooseTabView->raise();
    m_chooseBtn->setImage(asArrow(open));
    // The rows take their colour from m_isEarly, so they are drawn again after chooseOrderRow()
    // has changed it.
    m_chooseTabView->reloadData();
}

void AgainSignListViewController::clickeChoosePaiXueWithTime()
{
    if (!m_chooseTabView) return;
    setChooserOpen(!m_isClickeBtn);
}

void AgainSignListViewController::chooseOrderRow(int row)
{
    if (!m_chooseTabView || row < 0 || row > 1) return;
    // Row 0 is the earliest first, row 1 the latest first. The order is set before the chooser
    // closes and the page loads, as both come after it and depend on it. Picking the current order
    // again still loads.
    m_isEarly = row == 0;
    setChooserOpen(false);
    m_chooseBtn->setTitle(m_isEarly ? kAsEarliest : kAsLatest);
    loadFirstPage();
}

// ---- pages ----

void AgainSignListViewController::loadFirstPage() { load(Road::First); }
void AgainSignListViewController::makeTheTabDown() { load(Road::Refresh); }
void AgainSignListViewController::makeTheTabUp() { load(Road::More); }

void AgainSignListViewController::load(Road road)
{
    // Without a loaded view the pager is not asked, so nothing would end a pull that has already
    // begun; both table indicators are stopped by hand.
    if (!isViewLoaded()) {
        if (m_myTableView) {
            m_myTableView->endRefreshing();
            m_myTableView->endLoadingMore();
        }
        return;
    }
    switch (road) {
    case Road::First: pager().firstLoad(); return;
    case Road::Refresh: pager().refresh(); return;
    case Road::More: pager().loadMore(); return;
    }
}

PagerControls::Look AgainSignListViewController::pagerLook() const
{
    PagerControls::Look look;
    look.firstOverlay = m_look.firstPageOverlay;
    // Of the three failure kinds only AlertThenPop also leaves the screen; the other two keep the
    // default of firstFailureLeaves.
    switch (m_look.firstPageFailure) {
    case FirstPageFailure::Toast: look.firstFailure = PagerControls::Failure::Toast; break;
    case FirstPageFailure::AlertThenPop:
        look.firstFailure = PagerControls::Failure::Alert;
        look.firstFailureLeaves = true;
        break;
    case FirstPageFailure::Silent: look.firstFailure = PagerControls::Failure::Quiet; break;
    }
    look.moreOverlay = true;
    look.moreOverlayText = m_look.loadMoreOverlayText;
    look.moreFailure = m_look.loadMoreFailureToast ? PagerControls::Failure::Toast : PagerControls::Failure::Quiet;
    return look;
}

void AgainSignListViewController::pageEnded(const PagerCore::Outcome& o)
{
    // After other ends the warning and the sort bar stay as they were, so a failed load does not
    // by itself claim that there is no data.
    if (o.end == PagerCore::End::Shown) updateEmptyState();
}

void AgainSignListViewController::updateEmptyState()
{
    if (!m_warnLabel) return;
    const bool empty = rowCount() == 0;
    m_warnLabel->setVisible(empty);
    m_btnBackView->setVisible(!empty);
    m_chooseBtn->setVisible(!empty);
    // The chooser hangs from the sort bar. With the bar hidden there would be no button left to
    // close it.
    if (empty && m_isClickeBtn) setChooserOpen(false);
    // Has to follow the visibility changes, because the top of the list depends on whether the bar
    // is hidden.
    viewWillLayoutSubviews();
}

// ---- quick agree ----

void AgainSignListViewController::chooseAgreeCell(UIButton* button)
{
    if (!m_myTableView || !button) return;
    // The button does not know its row, so the climb goes up its parents to the nearest cell, or
    // to null if there is none. The row found is checked against rowCount() before it is used.
    QWidget* w = button;
    while (w && !qobject_cast<UITableViewCell*>(w)) w = w->parentWidget();
    const auto ip = m_myTableView->indexPathForCell(qobject_cast<UITableViewCell*>(w));
    if (!ip || ip->row < 0 || ip->row >= rowCount()) return;
    const std::optional<qint64> reqId = reqIdAt(ip->row);
    if (!reqId) {
        // A row without its request's id has nothing to agree to: the list says so.
        ProgressHUD::showHUDAddedTo(view(), true)->showFailure(HttpTexts::kFormatError);
        return;
    }
    const ScreenSave save(this);
    // The id is copied now, because by the time the reply comes the row number may mean another
    // request.
    const qint64 agreed = *reqId;
    sendQuickAgree(
        ip->row,
        save.finished([this, agreed] {
            // The list may have been reloaded meanwhile: the agreed request goes by its id.
            for (int i = 0; i < rowCount(); ++i) {
                // If id 57 was at row 2 when pressed and a reload has moved it to row 0, row 0 is
                // removed; if 57 is no longer listed, nothing is. A row without an id never
                // matches, since an empty optional is not equal to a number.
                if (reqIdAt(i) == agreed) {
                    removeRowAt(i);
                    break;
                }
            }
            // Removing the last row brings up the warning and hides the sort bar.
            updateEmptyState();
            m_myTableView->reloadData();
            AlertUtil::alert(QStringLiteral("已同意,处理成功"), this);
        }),
        save.failed());
}

// ---- navigation ----

void AgainSignListViewController::push(UIViewController* screen)
{
    // Takes over the screen it is given. A null one is ignored, so the make functions may return
    // none.
    if (!screen) return;
    UINavigationController* nav = navigationController();
    if (!nav) {
        // With no navigation controller nobody else would take the new screen, so it is deleted
        // here.
        delete screen;
        return;
    }
    // Closed before leaving, so the chooser is not still open over the list on return.
    if (m_isClickeBtn) setChooserOpen(false);
    screen->setHidesBottomBarWhenPushed(true);
    showViewController(screen, true);
}

void AgainSignListViewController::clickRightButSetBegin() { push(makeHistoryScreen()); }

void AgainSignListViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

// ---- the two tables ----

int AgainSignListViewController::numberOfRowsInSection(UITableView* tableView, int)
{
    if (tableView == m_chooseTabView) return 2;
    return rowCount();
}

UITableViewCell* AgainSignListViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath)
{
    if (tableView == m_chooseTabView) {
        auto* cell = tableView->dequeueReusableCell<CounselorChooseTimeBtnTableViewCell>(
            CounselorChooseTimeBtnTableViewCell::kReuseIdentifier, indexPath);
        const bool earliest = indexPath.row == 0;
        cell->chooseTitleL()->setText(earliest ? QStringLiteral("  时间最早") : QStringLiteral("  时间最晚"));
        // The row in force gets the theme colour. With m_isEarly false, row 0 compares true with
        // false and stays dark, while row 1 compares false with false and is coloured.
        cell->chooseTitleL()->setTextColor(earliest == m_isEarly ? Palette::theme() : Palette::textDark());
        return cell;
    }
    return requestCell(tableView, indexPath);
}

double AgainSignListViewController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath&)
{
    return tableView == m_chooseTabView ? CounselorChooseTimeBtnTableViewCell::kRowHeight : m_look.rowHeight;
}

void AgainSignListViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Runs for both tables, so neither a picked order nor an opened request keeps its highlight.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (tableView == m_chooseTabView) {
        chooseOrderRow(indexPath.row);
        return;
    }
    // The tapped row is checked against the present count, since the rows can change between
    // drawing and tapping.
    if (indexPath.row < 0 || indexPath.row >= rowCount()) return;
    UIViewController* detail = detailForRow(indexPath.row);
    if (!detail) {
        // A row without its request's id has no detail to open: the list says so.
        ProgressHUD::showHUDAddedTo(view(), true)->showFailure(HttpTexts::kFormatError);
        return;
    }
    push(detail);
}

#include "moc_AgainSignListViewController.cpp"
