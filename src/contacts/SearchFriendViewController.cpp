/*
 * Builds the find screen as a tab strip above two pages, both created once and then only shown or
 * hidden. Each page is its own table's data source and delegate, and pushes screens through the
 * view controller it was given, so that has to be set before a tap can do anything. Number
 * searches go through pushWithoutBar, the other pushes straight through pushFrom. A category tile
 * first runs its query and pushes a list only when groups came back. Layout and tab selection do
 * nothing until viewDidLoad has made the strip.
 */
#include "contacts/SearchFriendViewController.h"
#include "contacts/ContactsListParts.h"
#include "contacts/ContactsResources.h"
#include "contacts/SearchGroupResultController.h"
#include "contacts/SearchGroupResultWithBarViewController.h"
#include "contacts/SearchPersonByTypeController.h"
#include "contacts/SearchPersonResultWithBarController.h"
#include "contacts/SearchQueries.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenAnswer.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabStrip.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "session/service/IMHttpTool.h"

#include <QPalette>

namespace {
constexpr double kPageHeader = 22;
// Positive but far below one pixel, so the footer leaves no visible gap under a section.
constexpr double kPageHiddenFooter = 0.00001;
constexpr int kSearchRowHeight = 40;
constexpr int kConditionRowHeight = 63;
constexpr int kRowLeft = 18;
constexpr int kSmallIcon = 14;
constexpr int kLargeIcon = 28;
constexpr int kTileHeight = 60;
// The result list asks for page 2 with its own pager's page size, so the two sizes must agree.
// With 10 here and 20 there, page 2 would start at row 21 and rows 11 to 20 would never be seen.
constexpr qint64 kFirstPageSize = 10;
// The sample line of the condition row ends with a sample school name.
const QString kConditionSample = QStringLiteral("条件:女、18-22岁、江城理工大学");

// The grey row that opens a number search: the small magnifier and the hint.
UITableViewCell* searchRow(const QString& hint, int width)
{
    // Made afresh on each call, with no reuse id. The icon is centred at y = (40 - 14) / 2 = 13
    // and the hint starts at x = 18 + 14 + 10 = 42.
    auto* cell = new UITableViewCell();
    cell->setBackgroundColor(Qt::white);
    cell->resize(width, kSearchRowHeight);
    QWidget* content = cell->contentView();
    auto* icon = new UIImageView(UIImage::imageNamed(QStringLiteral("GreySearchIcon"), QSize(kSmallIcon, kSmallIcon)), content);
    icon->setGeometry(kRowLeft, (kSearchRowHeight - kSmallIcon) / 2, kSmallIcon, kSmallIcon);
    UILabel* text = ViewUtil::label(content, 15, Palette::textLight(), hint, {.sizedToFit = true});
    text->move(kRowLeft + kSmallIcon + 10, (kSearchRowHeight - text->height()) / 2);
    return cell;
}

// The table is no part of a layout: it takes the page's size once here, and each page's
// resizeEvent must keep it in step afterwards.
UITableView* pageTable(QWidget* page, UITableViewDataSource* source, UITableViewDelegate* delegate)
{
    auto* table = new UITableView(UITableViewStyle::Grouped, page);
    table->setDataSource(source);
    table->setDelegate(delegate);
    table->setBackgroundColor(Palette::background());
    table->setGeometry(page->rect());
    table->show();
    return table;
}

// Every screen opened from the find screen covers the tab bar.
void pushFrom(UIViewController* from, UIViewController* screen)
{
    ContactsListParts::pushWithoutTabBar(from, screen);
}

// A number search: the screen has a search bar in place of the navigation bar.
void pushWithoutBar(UIViewController* from, UIViewController* screen)
{
    // Checked before the bar is touched, so a refused push leaves the navigation bar showing. The
    // new screen has no parent yet, so it has to be deleted here or it would leak. A null `from`
    // is possible because the pages hold their controller weakly.
    if (!from || !from->canShowViewController()) {
        delete screen;
        return;
    }
    from->navigationController()->setNavigationBarHidden(true, true);
    pushFrom(from, screen);
}
} // namespace

// ---- the people page ----

SearchPersonView::SearchPersonView(QWidget* parent) : QWidget(parent)
{
    m_tableView = pageTable(this, this, this);
}

void SearchPersonView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

UITableViewCell* SearchPersonView::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    const int width = tableView->width();
    // Section 0 is the number search, section 1 the condition form; the height and tap methods
    // rely on the same split.
    if (indexPath.section == 0) return searchRow(QStringLiteral("请输入搜索ID"), width);
    auto* cell = new UITableViewCell();
    cell->setBackgroundColor(Qt::white);
    cell->resize(width, kConditionRowHeight);
    QWidget* content = cell->contentView();
    auto* icon = new UIImageView(UIImage::imageNamed(QStringLiteral("GreenSearchIcon"), QSize(kLargeIcon, kLargeIcon)), content);
    icon->setGeometry(kRowLeft, (kConditionRowHeight - kLargeIcon) / 2, kLargeIcon, kLargeIcon);
    UILabel* title = ViewUtil::label(content, 15, Palette::textDark(), QStringLiteral("按条件查找小伙伴"), {.sizedToFit = true});
    title->move(kRowLeft + kLargeIcon + 18, 13);
    UILabel* sample = ViewUtil::label(content, 12, Palette::textLight(), kConditionSample, {.sizedToFit = true});
    // Placed from the title's measured height, so the title must already be sized and moved. Both
    // texts start at x = 18 + 28 + 18 = 64.
    sample->move(title->x(), title->y() + title->height() + 6);
    return cell;
}

double SearchPersonView::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // These must stay the heights the cells were built with, since the icons are centred against
    // the same constants.
    return indexPath.section == 0 ? kSearchRowHeight : kConditionRowHeight;
}

double SearchPersonView::heightForHeaderInSection(UITableView*, int)
{
    return kPageHeader;
}

double SearchPersonView::heightForFooterInSection(UITableView*, int)
{
    return kPageHiddenFooter;
}

void SearchPersonView::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 0) {
        // The number search brings its own bar, so the navigation bar is hidden for it; the
        // condition form keeps the navigation bar.
        pushWithoutBar(m_viewController, new SearchPersonResultWithBarController());
    } else {
        pushFrom(m_viewController, new SearchPersonByTypeController());
    }
}

// ---- the groups page ----

SearchGroupView::SearchGroupView(QWidget* parent) : QWidget(parent)
{
    ViewUtil::setBackgroundColor(this, Palette::background());
    m_tableView = pageTable(this, this, this);
}

void SearchGroupView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Read before setGeometry, otherwise the comparison below could never see a change. A change
    // of height alone keeps the existing tiles; the null check covers a first resize that happens
    // to keep the width.
    const int oldWidth = m_tableView->width();
    m_tableView->setGeometry(rect());
    // The category area is as tall as the page is wide: a new width lays it out again.
    if (m_tableView->width() != oldWidth || !m_categoryArea) m_tableView->setTableFooterView(makeCategoryArea(m_tableView->width()));
}

UITableViewCell* SearchGroupView::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath&)
{
    return searchRow(QStringLiteral("请输入群组号"), tableView->width());
}

double SearchGroupView::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kSearchRowHeight;
}

double SearchGroupView::heightForHeaderInSection(UITableView*, int)
{
    return kPageHeader;
}

double SearchGroupView::heightForFooterInSection(UITableView*, int)
{
    return kPageHiddenFooter;   // the category area follows the section
}

// Lays the tiles out four to a row, in the order of groupTiles(). With a width of 360 a tile is 90
// wide and the first row starts at y = 22 + 17 + 13 = 52, so tile index 5 falls in column 1 of row
// 1, at x = 90, y = 112. The integer division can leave up to three pixels free at the right edge.
QWidget* SearchGroupView::makeCategoryArea(int width)
{
    auto* area = new QWidget();
    area->resize(width, width);
    auto* icon = new UIImageView(UIImage::imageNamed(QStringLiteral("search_group_type_icon"), QSize(17, 17)), area);
    icon->setGeometry(kRowLeft, 22, 17, 17);
    UILabel* heading = ViewUtil::label(area, 15, Palette::textDark(), QStringLiteral("热门分类"), {.sizedToFit = true});
    heading->move(icon->x() + icon->width() + 7, icon->y() + (icon->height() - heading->height()) / 2);
    const int tileWidth = width / 4;
    const int tilesTop = icon->y() + icon->height() + 13;
    const QList<SearchQueries::GroupTile>& tiles = SearchQueries::groupTiles();
    QPointer<SearchGroupView> self(this);
    for (int i = 0; i < tiles.size(); ++i) {
        const SearchQueries::GroupTile& tile = tiles.at(i);
        auto* view = new ViewWithObj(area);
        // tileForType finds the tile by this name, so the two patterns must match.
        view->setObjectName(QStringLiteral("search_group_tile_%1").arg(tile.groupType));
        view->setExtra(tile.groupType);   // the tile's tag: its group type
        view->setGeometry((i % 4) * tileWidth, tilesTop + (i / 4) * kTileHeight, tileWidth, kTileHeight);
        const QPixmap picture = UIImage::imageNamed(tile.picture);
        auto* image = new UIImageView(picture, view);
        // Measured in device independent pixels, so a high density picture is not laid out too
        // large. A missing picture counts as 0 by 0, which puts the name at y = 5 + 0 + 7 = 12.
        const QSize size = picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize();
        image->setGeometry((tileWidth - size.width()) / 2, 5, size.width(), size.height());
        // The tap recognizer sits on the tile, so the picture and the name let mouse events
        // through to it.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        UILabel* name = ViewUtil::label(view, 12, Palette::textDark(), tile.name, {.sizedToFit = true});
        name->setTextAlignment(Qt::AlignCenter);
        name->setGeometry(0, image->y() + image->height() + 7, tileWidth, name->height());
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        UITapGestureRecognizer::addTo(view, [self](QWidget* tapped) {
            if (self) self->searchGroupByType(tapped);
        });
    }
    // Held weakly: once the area is destroyed this reads null, and the next resize builds a new
    // one.
    m_categoryArea = area;
    return area;
}

// Null while no category area exists, and for a type that has no tile.
QWidget* SearchGroupView::tileForType(qint64 groupType) const
{
    return m_categoryArea ? m_categoryArea->findChild<QWidget*>(QStringLiteral("search_group_tile_%1").arg(groupType))
                          : nullptr;
}

void SearchGroupView::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    pushWithoutBar(m_viewController, new SearchGroupResultWithBarViewController());
}

// Turns the tile's tag into a query, asks for page 1 and ends in one of three ways: a pushed list,
// the "nothing found" notice, or the load's toast on failure. A widget that is not a ViewWithObj,
// or a page without a controller, is ignored.
void SearchGroupView::searchGroupByType(QWidget* tile)
{
    auto* tagged = dynamic_cast<ViewWithObj*>(tile);
    UIViewController* screen = m_viewController;
    if (!tagged || !screen) return;
    const GroupQueryParam param = SearchQueries::groupTypeQuery(tagged->extra().toLongLong());
    // As the condition search: what the search answers while a page stands over the find screen
    // waits for the user to come back to it, the groups found as well as nothing found or a
    // refusal (the one rule of every outcome, ScreenAnswer): a push made while covered would be
    // refused, and the result lost.
    const LoadName name("分类搜索群组");
    const ScreenLoad load(*screen, name);
    const auto found = load.done([screen, param, name](const QList<BaseGroupInfo>& rows) {
        // The answer may wait until the screen is seen again, and the screen may be gone by then,
        // so it is held weakly and checked when the push finally runs.
        const QPointer<UIViewController> from(screen);
        ScreenAnswer::whenSeen(screen, nullptr, name.text(), [from, param, rows] {
            if (!from) return;
            auto* list = new SearchGroupResultController();
            // The rows become page 1 of the list's pager, and the same query goes along so that
            // load-more continues this category from page 2.
            list->setSearchResult(rows);
            list->setParam(param);
            list->setTitle(SearchQueries::kResultTitle);
            pushFrom(from, list);
        });
    });
    IMHttpTool::searchGroupWithPara(
        param, 1, kFirstPageSize,
        [load, found](const SearchGroupResult& result) {
            // An answer without a row list is treated like an empty one.
            const QList<BaseGroupInfo> rows = result.groupPage.rows.value_or(QList<BaseGroupInfo>());
            // Nothing found is no failure: the text alone, and the page stays for another try.
            if (rows.isEmpty()) load.plainNotice(SearchQueries::kNothingFound);
            else found(rows);
        },
        load.toast());
}

// ---- the screen ----

SearchFriendViewController::SearchFriendViewController(QObject* parent) : BaseViewController(parent)
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

void SearchFriendViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("搜索"));
    ViewUtil::setBackgroundColor(view(), Palette::background());

    // A white row of two tabs; the two-point mark sits in the row's bottom edge.
    m_strip = new UITabStrip({QStringLiteral("找朋友"), QStringLiteral("找组织")},
                             ViewUtil::tabStripWithLine(0), view());
    // A tap takes the same route as the public show methods, so selectTab stays the one place that
    // switches pages.
    connect(m_strip, &UITabStrip::tabTapped, this, [this](int tab) {
        if (tab == 0) showSearchPersonView();
        else showSearchGroupView();
    });

    auto* people = new SearchPersonView(view());
    people->setViewController(this);
    people->show();
    m_searchPersonView = people;
    auto* groups = new SearchGroupView(view());
    groups->setViewController(this);
    m_searchGroupView = groups;

    // Layout passes before this point returned early for want of a strip, so the strip and both
    // pages get their geometry here.
    viewWillLayoutSubviews();
    // The wish for the groups tab is read only here; changing it later has no effect. No
    // animation, as there is no earlier tab to slide from.
    selectTab(m_firstShowGroup, false);
}

void SearchFriendViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_strip) return;
    // Both pages are sized, the hidden one too. Qt holds back a hidden widget's resize event until
    // it is shown, so the groups page builds its tiles when its tab first opens. The qMax keeps
    // the height from going negative: a view 30 high under a bar of 44 gives 0, not -14.
    const int w = view()->width();
    const int top = m_strip->barHeight();
    m_strip->setGeometry(0, 0, w, top);
    const QRect pages(0, top, w, qMax(0, view()->height() - top));
    m_searchPersonView->setGeometry(pages);
    m_searchGroupView->setGeometry(pages);
}

// False as well while the view is not loaded; the accessors below return null in that state.
bool SearchFriendViewController::groupsShown() const { return m_strip && m_strip->selectedIndex() == 1; }

QWidget* SearchFriendViewController::tabBarBkgView() const { return m_strip; }

UIButton* SearchFriendViewController::searchPersonBtn() const { return m_strip ? m_strip->button(0) : nullptr; }

UIButton* SearchFriendViewController::searchGroupBtn() const { return m_strip ? m_strip->button(1) : nullptr; }

QWidget* SearchFriendViewController::tabLine() const { return m_strip ? m_strip->mark() : nullptr; }

void SearchFriendViewController::showSearchPersonView()
{
    selectTab(false, true);
}

void SearchFriendViewController::showSearchGroupView()
{
    selectTab(true, true);
}

void SearchFriendViewController::selectTab(bool groups, bool animated)
{
    // A call before viewDidLoad is dropped, not remembered; setFirstShowGroup is the way to choose
    // the opening tab.
    if (!m_strip) return;
    m_strip->setSelectedIndex(groups ? 1 : 0, animated);
    m_searchGroupView->setVisible(groups);
    m_searchPersonView->setVisible(!groups);
}

#include "moc_SearchFriendViewController.cpp"
