/*
 * Runs two tables from one data source and delegate: the rooms of the shown floor, and a picker of
 * floors that slides open over them. Each appearance builds the title area and requests the shown
 * floor's rooms; a tap in the picker requests another floor, and the selected index moves only
 * when that reply arrives. Both requests share one load name, so the newer one replaces the older
 * whichever way it was started. The subclass supplies floors, rooms and room cells, and the
 * callbacks tell the tables apart by pointer.
 */
#include "dorm/allocation/DormFloorPickerController.h"

#include "dorm/allocation/DormAllocationViews.h"
#include "dorm/allocation/DormRoomCell.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QEvent>

namespace {
const QString kFloorCell = QStringLiteral("FloorCell");
// The rooms of a floor, whichever way the floor was chosen: only the newest load counts.
const LoadName kRoomsLoad("房间");

// White at 0.4, behind the picker and its rows.
QColor pickerWhite() { return Palette::faint(Palette::panel()); }
} // namespace

DormFloorPickerController::DormFloorPickerController(QObject* parent)
    : BaseViewController(parent)
{
    DormAllocationViews::ensureLoaded();
}

void DormFloorPickerController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(false);
    m_isFloorTableViewShowing = false;

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setSeparatorColor(Palette::separator());
    m_tableView->setEstimatedRowHeight(48);
    m_tableView->setRowHeight(roomRowHeight());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    registerRoomCell(m_tableView);

    m_floorTableView = new UITableView(UITableViewStyle::Grouped, view());
    m_floorTableView->setBackgroundColor(pickerWhite());
    m_floorTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_floorTableView->setShowsVerticalScrollIndicator(false);
    m_floorTableView->setRowHeight(kFloorRowHeight);
    m_floorTableView->setDataSource(this);
    m_floorTableView->setDelegate(this);
    m_floorTableView->registerClass<DormFloorCell>(kFloorCell);
    // The filter lets the border follow every move, resize, show and hide of the picker, including
    // each step of the opening animation.
    m_floorTableView->installEventFilter(this);
    m_floorTableView->hide();
    // The picker's faint border, kept over its edges.
    m_pickerBorder = new QWidget(view());
    m_pickerBorder->setAttribute(Qt::WA_StyledBackground);
    // The border lies on top of the picker, so without this it would take the taps meant for the
    // floor rows.
    m_pickerBorder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pickerBorder->setStyleSheet(QStringLiteral("background: transparent; border: 1px solid rgba(155, 155, 155, 102);"));
    m_pickerBorder->hide();
    // Run by hand once the tables exist, because an earlier layout pass would have returned at the
    // null check.
    viewWillLayoutSubviews();
}

void DormFloorPickerController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // Layout can be asked for before viewDidLoad() has made the tables.
    if (!m_tableView) return;
    m_tableView->setGeometry(view()->rect());
    // The present height is passed back in, so a new layout recentres the picker without opening
    // or closing it.
    placePicker(m_floorTableView->height());
}

void DormFloorPickerController::placePicker(int height)
{
    // Centred under the bar: in a view 375 wide the left edge is (375 - 240) / 2 = 67.
    m_floorTableView->setGeometry((view()->width() - kPickerWidth) / 2, 0, kPickerWidth, height);
}

bool DormFloorPickerController::eventFilter(QObject* watched, QEvent* event)
{
    // qobject_cast first: while the picker is being destroyed it is no longer a table (its
    // last Hide event arrives from the widget's own destructor) and must not be touched.
    auto* table = qobject_cast<UITableView*>(watched);
    if (table && table == m_floorTableView.data() && m_pickerBorder &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show ||
         event->type() == QEvent::Hide)) {
        // Both widgets are children of view(), so the picker's geometry can be used for the border
        // unchanged.
        m_pickerBorder->setGeometry(m_floorTableView->geometry());
        // At height 0 the border would still draw as a thin line, so it is hidden then as well.
        m_pickerBorder->setVisible(m_floorTableView->isVisible() && m_floorTableView->height() > 0);
        // Opening raises the picker above its siblings, so the border has to be raised again after
        // it.
        m_pickerBorder->raise();
    }
    return BaseViewController::eventFilter(watched, event);
}

void DormFloorPickerController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The title comes before the request, so the bar names the current floor while its rooms are
    // still on the way.
    buildTitleArea();
    loadShownFloor();
}

void DormFloorPickerController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The title area belongs to the bar only while this screen is in view.
    navigationItem()->setTitleView(nullptr);
}

void DormFloorPickerController::buildTitleArea()
{
    auto* area = new BarTitleArrow([this] { toggleShowFloorTableView(); });
    // The picker may have been open when the screen was left; the new arrow has to start in the
    // matching position.
    area->setOpen(m_isFloorTableViewShowing);
    m_selectFloorView = area;
    setFloorTitle();
    navigationItem()->setTitleView(area);
}

void DormFloorPickerController::setFloorTitle()
{
    if (!m_selectFloorView) return;
    const QList<DormFloorValue> floors = floorList();
    // An empty floor list, or an index beyond a list that became shorter, gives a blank title
    // without an arrow.
    const bool any = m_floorSelectedIndex >= 0 && m_floorSelectedIndex < floors.size();
    m_selectFloorView->setTitle(any ? DormAllocationViews::floorText(floors.at(m_floorSelectedIndex)) + QStringLiteral("楼")
                                    : QString());
    m_selectFloorView->setArrowShown(any);
}

void DormFloorPickerController::toggleShowFloorTableView()
{
    // Without floors there is nothing to pick.
    if (floorList().isEmpty()) return;
    showFloorTableView(!m_isFloorTableViewShowing);
}

// Animates the picker's height between 0 and kPickerOpenHeight, starting from its present
// geometry, so a call in the middle of an animation continues from where the picker stands. The
// flag is set first because the code that runs at the end reads it: if the picker is reopened
// while closing, the end of the closing run finds the flag true and does not hide it.
void DormFloorPickerController::showFloorTableView(bool show)
{
    m_isFloorTableViewShowing = show;
    if (!m_floorTableView) return;
    const QRect from = m_floorTableView->geometry();
    QRect to = from;
    to.setHeight(show ? kPickerOpenHeight : 0);
    if (show) {
        // Shown before the animation starts, since a hidden widget would grow unseen.
        m_floorTableView->show();
        m_floorTableView->raise();
    }
    QPointer<UITableView> picker(m_floorTableView);
    QPointer<DormFloorPickerController> self(this);
    UIAnimation::animate(m_floorTableView, "geometry", from, to, kPickerAnimationMs, [picker, self] {
        // A closed picker takes no room and no touches.
        if (picker && self && !self->m_isFloorTableViewShowing) picker->hide();
    });
    if (m_selectFloorView) m_selectFloorView->setOpen(show, kPickerAnimationMs);
}

ScreenLoad::Failure DormFloorPickerController::roomsFailureEnding(const ScreenLoad& load) const { return load.toast(); }

// Requests the rooms of the floor already selected. The index stays as it is, so a failure leaves
// title and selection unchanged.
void DormFloorPickerController::loadShownFloor()
{
    const QList<DormFloorValue> floors = floorList();
    if (m_floorSelectedIndex < 0 || m_floorSelectedIndex >= floors.size()) return;
    ScreenLoad load(*this, kRoomsLoad);
    // chooseFloor() uses the same load name, so a floor tapped while this request is running makes
    // this reply void.
    load.newestRunOnly();
    const ScreenLoad::Failure failed = roomsFailureEnding(load);
    requestRooms(
        floors.at(m_floorSelectedIndex),
        load.done([this](const Keep& keep) {
            // Stores the reply's rooms first, because reloadData() asks roomCount() and roomCell()
            // for them.
            keep();
            setFloorTitle();
            m_tableView->reloadData();
        }),
        [failed](const QString& message) { failed(0, message); });
}

// Requests the tapped floor and switches to it only on success. With floor index 0 shown and row 2
// tapped, the index stays 0 until the reply; then it becomes 2, the rooms are kept, the title
// changes, the picker closes and both tables reload. After a failure it is still 0, so title,
// highlight and rooms keep belonging together.
void DormFloorPickerController::chooseFloor(int row)
{
    const QList<DormFloorValue> floors = floorList();
    if (row < 0 || row >= floors.size()) return;
    ScreenLoad load(*this, kRoomsLoad);
    load.newestRunOnly();
    QPointer<DormFloorPickerController> self(this);
    // The floor shown, its title and its rooms stay; the picker closes once the toast has gone.
    const ScreenLoad::Failure failed = load.toastThen([self] {
        if (self && self->closesPickerAfterFailedFloor()) self->showFloorTableView(false);
    });
    requestRooms(
        floors.at(row),
        load.done([this, row](const Keep& keep) {
            // The title and the picker's text colours are both worked out from this index, so it
            // changes before they are refreshed.
            m_floorSelectedIndex = row;
            keep();
            setFloorTitle();
            showFloorTableView(false);
            // Reloading the picker moves the theme colour from the old floor's row to the new one.
            m_floorTableView->reloadData();
            m_tableView->reloadData();
        }),
        [failed](const QString& message) { failed(0, message); });
}

int DormFloorPickerController::numberOfRowsInSection(UITableView* tableView, int)
{
    if (tableView == m_floorTableView) return int(floorList().size());
    return roomCount();
}

UITableViewCell* DormFloorPickerController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (tableView != m_floorTableView) return roomCell(tableView, indexPath);
    auto* cell = tableView->dequeueReusableCell<DormFloorCell>(kFloorCell, indexPath);
    const QList<DormFloorValue> floors = floorList();
    // value() returns a default-constructed floor for a row outside the list, where at() would
    // require a valid index.
    cell->floorLabel->setText(DormAllocationViews::floorText(floors.value(indexPath.row)) + QStringLiteral("楼"));
    // Set both ways each time, because a reused cell still has the colour of the row it showed
    // before.
    cell->floorLabel->setTextColor(indexPath.row == m_floorSelectedIndex ? Palette::theme() : Palette::textDark());
    cell->setBackgroundColor(pickerWhite());
    return cell;
}

double DormFloorPickerController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath&)
{
    return tableView == m_floorTableView ? kFloorRowHeight : roomRowHeight();
}

// Floor taps are range-checked inside chooseFloor(), room taps here, so didSelectRoom() only
// receives a row below the current roomCount().
void DormFloorPickerController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (tableView == m_floorTableView) {
        chooseFloor(indexPath.row);
    } else if (indexPath.row >= 0 && indexPath.row < roomCount()) {
        didSelectRoom(indexPath.row);
    }
}

#include "moc_DormFloorPickerController.cpp"
