/*
 * Lets a student pick a dormitory building, after a check on each appearance that the student may
 * choose at all. viewDidLoad takes the ids from the session, viewWillAppear sends the check, and
 * its success starts loadBuildings, which fills m_dormArray and the table. From there a row leads
 * to the building's rooms, while the bar button asks for the student's own berth and opens its
 * room directly. The student id serves the check and the lists, the user id only the own berth.
 */
#include "dorm/allocation/SelectDormBuildingController.h"

#include "dorm/allocation/BerthLayoutController.h"
#include "dorm/allocation/DormAllocationViews.h"
#include "dorm/allocation/DormBuildingCell.h"
#include "dorm/allocation/SelectRoomController.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

const QString SelectDormBuildingController::kNoBerth = QStringLiteral("您暂未选择任何铺位");
const QString SelectDormBuildingController::kNewStudentsOnly = QStringLiteral("该功能仅对新生开放");

namespace {
const QString kStudentBuildingCell = QStringLiteral("Cell");
}

SelectDormBuildingController::SelectDormBuildingController(QObject* parent)
    : BaseTableViewController(parent)
{
    DormAllocationViews::ensureLoaded();
}

void SelectDormBuildingController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("选择宿舍楼"));
    setHidesBottomBarWhenPushed(true);
    const WholeUserInfoService& session = WholeUserInfoService::getInstance();
    // Both ids are optional and are read once, when the view loads. An empty m_stdId makes
    // viewWillAppear stop with an alert; an empty m_curUserId only affects the bar button.
    if (const auto& student = session.studentInfo()) m_stdId = student->stdId;
    if (const auto user = session.curUserInfo(); user && user->userId) m_curUserId = user->userId;
}

void SelectDormBuildingController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Returning here keeps the requests below from reading an empty id.
    if (!m_stdId) {
        ScreenLeave::alertThenLeave(kNewStudentsOnly, this);
        return;
    }
    // The entry check runs without an overlay; only the newest appearance's check counts, and
    // the list it opens goes with it.
    ScreenLoad check(*this, "选宿舍资格", ScreenLoad::Overlay::None);
    // A new appearance outdates the check of the one before, so a late answer to the older check
    // does not start a second list.
    check.newestRunOnly();
    // The success callback captures check by value because the local object is gone when the
    // answer arrives, and loadBuildings still needs it to tell whether this appearance is current.
    BedAllocationHttpTool::isAllowDormBed(*m_stdId, check.done([this, check] { loadBuildings(check); }),
                                          check.alertThenLeave());
}

void SelectDormBuildingController::loadBuildings(const ScreenLoad& check)
{
    // One spinner however often the screen appears while a list is on its way.
    ScreenLoad load(*this, "宿舍楼", ScreenLoad::Overlay::Shared);
    // Ties the list to its check. If the screen appears again while this list is under way, the
    // older check is no longer live and the older list is dropped instead of overwriting the newer
    // one.
    load.droppedWhen([check] { return !check.isLive(); });
    BedAllocationHttpTool::getDormitoryList(
        *m_stdId,
        load.done([this](const GetDormitoryListResult& result) {
            // An answer without a list is stored as an empty list, so m_dormArray is set from the
            // first success on.
            m_dormArray = result.dormitoryList.value_or(QList<Dormitory>());
            // The cell class is registered in here, so this must come before the reload that asks
            // for cells. It runs again with each successful list, replacing the button and the
            // header with equal ones.
            buildFixedParts();
            tableView()->reloadData();
        }),
        // The rows shown stay.
        load.toast());
}

void SelectDormBuildingController::buildFixedParts()
{
    auto* mine = new UIBarButtonItem(QStringLiteral("我的"), [this] { gotoMine(); });
    mine->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(mine);
    tableView()->setTableHeaderView(
        DormAllocationViews::captionHeader(QStringLiteral("您可以选择以下宿舍楼"), Palette::textLight(), view()->width(), 36));
    tableView()->setEstimatedRowHeight(64);
    tableView()->setRowHeight(UITableViewAutomaticDimension);
    tableView()->registerClass<DormBuildingCell>(kStudentBuildingCell);
}

int SelectDormBuildingController::numberOfRowsInSection(UITableView*, int)
{
    // No list yet and an empty list both give zero rows; the check also keeps
    // cellForRowAtIndexPath from reading an unset m_dormArray.
    return m_dormArray ? int(m_dormArray->size()) : 0;
}

UITableViewCell* SelectDormBuildingController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<DormBuildingCell>(kStudentBuildingCell, indexPath);
    const Dormitory& building = m_dormArray->at(indexPath.row);
    cell->nameLabel->setText(building.addressName);
    cell->sectionLabel->setText(DormBuildingCell::kNoSection);
    cell->restLabel->setText(QStringLiteral("%1房间可选").arg(building.roomNum));
    cell->layoutSubviews();
    return cell;
}

void SelectDormBuildingController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Besides the range, this checks that a list has arrived at all, before m_dormArray is
    // dereferenced below.
    if (!m_dormArray || indexPath.row < 0 || indexPath.row >= m_dormArray->size() || !navigationController()) return;
    auto* rooms = new SelectRoomController;
    rooms->setStdId(m_stdId);
    rooms->setDormitory(m_dormArray->at(indexPath.row));
    setHidesBottomBarWhenPushed(true);
    showViewController(rooms, true);
}

void SelectDormBuildingController::gotoMine()
{
    // Created before the id check, so the notice about a missing berth can go through the same
    // load even when no request is sent.
    const ScreenLoad load(*this, "我的宿舍");
    if (!m_curUserId) {
        load.failureNotice(kNoBerth);
        return;
    }
    // A successful answer may still hold no room, which means no berth was chosen and gives the
    // same notice as a missing user id. Only an answer with a room goes on to openMine, through
    // the callback wrapped by load.done.
    BedAllocationHttpTool::getMyDormitoryRoom(
        *m_curUserId,
        [load, open = load.done([this](const MyDormitoryRoom& mine) { openMine(mine); })](const GetMyDormitoryRoomResult& result) {
            if (result.myDormitoryRoom) open(*result.myDormitoryRoom);
            else load.failureNotice(kNoBerth);
        },
        load.toast());
}

void SelectDormBuildingController::openMine(const MyDormitoryRoom& mine)
{
    // The room of the own berth, whatever building it lies in; its free and taken counts are
    // not known here.
    DormitoryRoom room;
    // Only the fields the own berth's record supplies are copied; the rest of the room keeps its
    // defaults.
    room.dormitoryId = mine.dormitoryId;
    room.assignId = mine.assignId;
    room.type = mine.type;
    room.room = mine.room;
    room.dormitoryNum = mine.dormitoryNum;
    auto* berth = new BerthLayoutController;
    berth->setStdId(m_stdId);
    berth->setDormitoryRoom(room);
    setHidesBottomBarWhenPushed(true);
    showViewController(berth, true);
}

#include "moc_SelectDormBuildingController.cpp"
