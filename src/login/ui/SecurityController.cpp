/*
 * Both tables are laid out by fixed section and row numbers. In the settings table, section 0 is
 * the password, section 1 holds the device row above the e-mail row, and section 2 is the logout.
 * The row count, the cell contents, the highlight test and the tap handler each switch on these
 * numbers, so moving a row means changing them together. The device and e-mail texts are read from
 * the session services while a cell is built, and the table is reloaded whenever the screen is
 * about to appear. A student's device row leads on to DeviceInfoController.
 */
#include "SecurityController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "session/service/BindInfoService.h"
#include "login/ui/AccountFormStyle.h"
#include "login/ui/ChangePasswordController.h"
#include "login/ui/ConfirmPasswordController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/device/Device.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

const QString SecurityController::kLogoutQuestion = QStringLiteral("确定退出当前账户");

namespace {
// Each identifier must be the same at registration in viewDidLoad and at dequeue in
// cellForRowAtIndexPath.
const QString kInfoCell = QStringLiteral("security_info_cell");
const QString kLogoutCell = QStringLiteral("security_logout_cell");
const QString kDeviceCell = QStringLiteral("device_info_cell");

// The logout row: one centred label.
class LogoutCell : public UITableViewCell {
public:
    LogoutCell(UITableViewCellStyle style, const QString& reuseIdentifier)
        : UITableViewCell(style, reuseIdentifier)
    {
        label = new UILabel(QStringLiteral("退出登录"), contentView());
        label->setFont(UIFont::systemFontOfSize(15));
        label->setTextColor(Palette::destructive());
        label->setTextAlignment(Qt::AlignCenter);
    }
    // The label gets its geometry only here. It fills the content view, so the centred text stays
    // in the middle when the row's width changes.
    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        label->setGeometry(contentView()->rect());
    }
    UILabel* label;
};
} // namespace

// ---- SecurityController ----

SecurityController::SecurityController(QObject* parent) : BaseTableViewController(parent) {}

void SecurityController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("设置"));
    ViewUtil::setBackgroundColor(view(), Palette::background());
    setHidesBottomBarWhenPushed(true);
    tableView()->registerClass<MyInfoTextCell>(kInfoCell);
    tableView()->registerFactory(kLogoutCell, [] { return new LogoutCell(UITableViewCellStyle::Default, kLogoutCell); });
}

void SecurityController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Cells keep the text they were built with, so an e-mail bound since the last display shows
    // only after this reload.
    tableView()->reloadData();
}

// The test is whether a student record is present. A session without one counts as staff, which
// turns off the device row.
bool SecurityController::isStudent()
{
    return WholeUserInfoService::getInstance().studentInfo().has_value();
}

QString SecurityController::deviceRowText()
{
    return isStudent() ? QStringLiteral("已绑定") : QStringLiteral("教工，无需绑定");
}

QString SecurityController::emailRowText()
{
    const std::optional<QString> email = BindInfoService::getInstance().curUserEmail();
    // An absent address and an empty one both read as not bound.
    return email && !email->isEmpty() ? *email : QStringLiteral("未绑定");
}

int SecurityController::numberOfRowsInSection(UITableView*, int section)
{
    return section == 1 ? 2 : 1;
}

UITableViewCell* SecurityController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // The logout row returns first because its cell has none of the head and content labels filled
    // in below.
    if (indexPath.section == 2) {
        return tableView->dequeueReusableCellWithIdentifier(kLogoutCell, indexPath);
    }
    auto* cell = tableView->dequeueReusableCell<MyInfoTextCell>(kInfoCell, indexPath);
    // Cells are reused, so both settings are put back on every call. Without this, a cell that
    // last served a staff member's device row would keep its missing arrow and its None selection
    // style in another row.
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::Default);
    if (indexPath.section == 0) {
        cell->headLabel->setText(QStringLiteral("修改密码"));
        cell->setContent(QStringLiteral("点击修改密码"));
    } else if (indexPath.row == 0) {
        cell->headLabel->setText(QStringLiteral("绑定设备"));
        cell->setContent(deviceRowText());
        if (!isStudent()) {
            cell->setAccessoryType(UITableViewCellAccessoryType::None);
            cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
        }
    } else {
        cell->headLabel->setText(QStringLiteral("绑定邮箱"));
        cell->setContent(emailRowText());
    }
    return cell;
}

bool SecurityController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // A staff user's device row takes no touches.
    return !(indexPath.section == 1 && indexPath.row == 0 && !isStudent());
}

void SecurityController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Deselected before anything opens, so the row is not still marked when the user comes back.
    tableView->deselectRowAtIndexPath(indexPath, false);
    UINavigationController* nav = navigationController();
    if (indexPath.section == 0) {
        showViewController(new ChangePasswordController(), true);
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        // Staff are stopped here as well as in shouldHighlightRowAtIndexPath, so the tap does
        // nothing for them even if a selection is reported. It also does nothing outside a
        // navigation controller.
        if (isStudent() && nav) {
            showViewController(new DeviceInfoController(), true);
        }
    } else if (indexPath.section == 1) {
        // The password confirmation gets a navigation controller of its own and is presented over
        // the settings, so its later screens stay off this stack. The new bar has to be styled
        // separately.
        auto* modal = new UINavigationController(new ConfirmPasswordController());
        NavigationBarStyle::apply(modal);
        presentViewController(modal, true);
    } else {
        // The alert can be answered after this screen is gone. The guarded pointer is null by then
        // and the logout is skipped.
        QPointer<SecurityController> self(this);
        AlertUtil::alertWithCancel(kLogoutQuestion, this, [self] {
            if (self) ScreenRouter::current().jumpToLoginController(self);
        });
    }
}

// ---- DeviceInfoController ----

DeviceInfoController::DeviceInfoController(QObject* parent) : BaseTableViewController(parent) {}

void DeviceInfoController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("绑定设备信息"));
    tableView()->registerClass<TextHeadWithTailTextContentCell>(kDeviceCell);
}

UITableViewCell* DeviceInfoController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TextHeadWithTailTextContentCell>(kDeviceCell, indexPath);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    switch (indexPath.row) {
    case 0:
        cell->headLabel->setText(QStringLiteral("设备ID"));
        cell->contentLabel->setText(Device::identifierForVendor());
        break;
    case 1:
        cell->headLabel->setText(QStringLiteral("系统名称"));
        // Gives, for example, "ubuntu 22.04".
        cell->contentLabel->setText(QStringLiteral("%1 %2").arg(Device::systemName(), Device::systemVersion()));
        break;
    case 2:
        cell->headLabel->setText(QStringLiteral("品牌"));
        cell->contentLabel->setText(QStringLiteral("Apple Inc."));
        break;
    // Row 3, the last of the four rows the header declares. A fifth row would repeat the model
    // until it had a case of its own.
    default:
        cell->headLabel->setText(QStringLiteral("型号"));
        cell->contentLabel->setText(Device::model());
        break;
    }
    return cell;
}

#include "moc_SecurityController.cpp"
