/*
 * Shows leaders the dormitory buildings with their berth counts and leads on to the rooms of the
 * one tapped. Loading the view builds the table and sends one request; its answer fills
 * m_arrayData, adds the header and reloads, and the table callbacks read their rows from that
 * list. A tap copies the building's floors and id into a new room screen, which then makes its own
 * requests.
 */
#include "dorm/allocation/LeaderDormitoryChooseNewsStuRegisterViewController.h"

#include "dorm/allocation/DormAllocationViews.h"
#include "dorm/allocation/LeaderCheckChooseRoomRegisterViewController.h"
#include "dorm/allocation/LeaderSelectDormBuildingCell.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

namespace {
const QString kLeaderBuildingCell = QStringLiteral("LeaderSelectDormBuildingCell");
}

LeaderDormitoryChooseNewsStuRegisterViewController::LeaderDormitoryChooseNewsStuRegisterViewController(QObject* parent)
    : BaseViewController(parent)
{
    DormAllocationViews::ensureLoaded();
}

void LeaderDormitoryChooseNewsStuRegisterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("选择宿舍楼"));
    m_myTableView = new UITableView(UITableViewStyle::Grouped, view());
    m_myTableView->setBackgroundColor(Palette::background());
    m_myTableView->setSeparatorColor(Palette::separator());
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    m_myTableView->registerClass<LeaderSelectDormBuildingCell>(kLeaderBuildingCell);
    // The table did not exist yet when the base class's viewDidLoad ran, so the layout is run by
    // hand to give it the view's rectangle before the request goes out.
    viewWillLayoutSubviews();
    getDataFromSever();
}

void LeaderDormitoryChooseNewsStuRegisterViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // A layout pass can come before viewDidLoad has created the table; the pointer is null until
    // then.
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

void LeaderDormitoryChooseNewsStuRegisterViewController::getDataFromSever()
{
    const ScreenLoad load(*this, "宿舍楼统计");
    BedAllocationHttpTool::getDormitoryStatistics(
        WholeUserInfoService::getInstance().curUserId(),
        load.done([this](const GetDormitoryStatisticsResult& result) {
            // A missing list is treated as an empty one: the header still appears, with no rows
            // under it.
            m_arrayData = result.dormitoryStatistics.value_or(QList<DormitoryStatistic>());
            // The header is built only on success, with the width the view has at that moment. The
            // rows must be stored before the reload below, which makes the table ask for their
            // count again.
            m_myTableView->setTableHeaderView(DormAllocationViews::captionHeader(
                QStringLiteral("您可以查看以下宿舍楼"), Palette::textLight(), view()->width(), 36));
            m_myTableView->reloadData();
        }),
        load.alertThenLeave());
}

int LeaderDormitoryChooseNewsStuRegisterViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

double LeaderDormitoryChooseNewsStuRegisterViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return LeaderSelectDormBuildingCell::kRowHeight;
}

UITableViewCell* LeaderDormitoryChooseNewsStuRegisterViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                          const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderSelectDormBuildingCell>(kLeaderBuildingCell, indexPath);
    const DormitoryStatistic& building = m_arrayData.at(indexPath.row);
    cell->currNameLabel->setText(building.addressName);
    cell->stuTotalTextLabel->setText(QStringLiteral("总铺位:%1").arg(building.dormitoryNum));
    cell->stuHadNumTextLabel->setText(QStringLiteral("已选:%1").arg(building.grabNum));
    cell->stuNotNumTextLabel->setText(QStringLiteral("未选:%1").arg(building.assignNum));
    // Rows are reused, so the detail text is cleared explicitly. An empty text also takes no width
    // in the cell's layout, which leaves the name and counts nearly the full row.
    cell->detailLabel->setText(QString());
    // Label widths depend on the texts just set, so the layout is run after them.
    cell->layoutSubviews();
    return cell;
}

void LeaderDormitoryChooseNewsStuRegisterViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                                const NSIndexPath& indexPath)
{
    // Deselecting comes before the checks, so the row does not stay highlighted when the tap leads
    // nowhere.
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The row is checked against the current list because at() requires a valid index.
    if (indexPath.row < 0 || indexPath.row >= m_arrayData.size() || !navigationController()) return;
    const DormitoryStatistic& building = m_arrayData.at(indexPath.row);
    auto* rooms = new LeaderCheckChooseRoomRegisterViewController;
    rooms->setFloorList(building.floorList);
    rooms->setAddressId(building.addressId);
    rooms->setAddressName(building.addressName);
    // The user id is read from the session at the tap and passed on, since the room screen sends
    // the id it was given.
    rooms->setUserId(WholeUserInfoService::getInstance().curUserId());
    setHidesBottomBarWhenPushed(true);
    showViewController(rooms, true);
}

#include "moc_LeaderDormitoryChooseNewsStuRegisterViewController.cpp"
