/*
 * Lists a school's places in a table and opens a location test for the row tapped. Loading the
 * view registers the cell class, takes the school id from the session and asks the cache service
 * for the places; the reply fills one array and reloads the table. The row count, the cell text
 * and the tap all read that array, which stays empty until a reply comes, so the table starts
 * without rows.
 */
#include "campus/navigation/SchoolPositionsController.h"

#include "campus/navigation/LocationTestController.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/TextCells.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

namespace {
// Close enough to zero that no band is seen, yet not zero, which UIKit's grouped tables take as a
// request for their default height.
constexpr double kPositionsNoBand = 0.00001;
} // namespace

SchoolPositionsController::SchoolPositionsController(QObject* parent) : BaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void SchoolPositionsController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("位置测试"));
    tableView()->registerClass<TextContentCell>(kCellIdentifier);
    m_schoolId = AppSessionValues::getInstance().schoolId();

    QPointer<SchoolPositionsController> self(this);
    // The answer may come after the screen is gone, so both callbacks hold a QPointer and return
    // once it has become null.
    CommonCacheService::getInstance().getSchoolPosition(
        m_schoolId,
        [self](const GetSchoolPositionsResult& result) {
            if (!self) return;
            // A reply without a list counts as an empty one: the table then shows no rows and no
            // alert.
            self->m_locationArray = result.addressList.value_or(QList<Location>());
            if (self->tableView()) self->tableView()->reloadData();
        },
        [self](qint64, const QString& message) {
            if (!self) return;
            ScreenLeave::alertThenLeave(message, self);
        });
}

int SchoolPositionsController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_locationArray.size());
}

UITableViewCell* SchoolPositionsController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TextContentCell>(kCellIdentifier, indexPath);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    const bool inRange = indexPath.row >= 0 && indexPath.row < m_locationArray.size();
    // QList::at needs a valid index, so a row outside the array gets an empty text; with 3 places,
    // row 3 would be blank.
    cell->contentLabel->setText(inRange ? m_locationArray.at(indexPath.row).addressName.value_or(QString()) : QString());
    return cell;
}

void SchoolPositionsController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_locationArray.size()) return;
    UINavigationController* nav = navigationController();
    // Checked before the allocation: the new controller is created without a parent, so returning
    // after it would leave it without an owner.
    if (!nav) return;
    auto* test = new LocationTestController();
    test->setDestLocation(m_locationArray.at(indexPath.row));
    showViewController(test, true);
}

double SchoolPositionsController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kRowHeight;
}

double SchoolPositionsController::heightForHeaderInSection(UITableView*, int)
{
    return kPositionsNoBand;
}

double SchoolPositionsController::heightForFooterInSection(UITableView*, int)
{
    return kPositionsNoBand;
}

#include "moc_SchoolPositionsController.cpp"
