/*
 * Lists roles that were handed in through setActRoleListArray() and opens the student list of a
 * role when its button is pressed. The table asks this object for its rows; each cell gets its
 * texts from ActivitySignUpRows and carries its role in the button. btnClikedWith() then works
 * from that button alone, so no row index has to be kept. The setter does not reload the table, so
 * the roles should be set before the screen loads its view.
 */
#include "activity/TchActivitySignUpTableViewController.h"

#include "activity/ActivityRoleStdListTableViewController.h"
#include "activity/StuActivitySignUpTableViewCell.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace {
constexpr double kRolesEstimatedRowHeight = 64;
constexpr double kRolesHiddenHeight = 0.0001;
} // namespace

TchActivitySignUpTableViewController::TchActivitySignUpTableViewController(QObject* parent) : UIViewController(parent) {}

void TchActivitySignUpTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("参加详情"));
    ViewUtil::setBackgroundColor(view(), Palette::background());
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->setBackgroundColor(Palette::background());
    // The separators have the colour of the background, so they do not stand out from it.
    m_tableView->setSeparatorColor(Palette::background());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    // The row height is automatic because a role's name can wrap over several lines; the estimate
    // is only a starting value.
    m_tableView->setEstimatedRowHeight(kRolesEstimatedRowHeight);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
}

void TchActivitySignUpTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

int TchActivitySignUpTableViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_actRoleListArray.size());
}

UITableViewCell* TchActivitySignUpTableViewController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    using namespace ActivitySignUpRows;
    auto* cell = new StuActivitySignUpTableViewCell;
    // A row outside the list gets an empty cell, because at() must not be called with an index out
    // of range.
    if (indexPath.row < 0 || indexPath.row >= m_actRoleListArray.size()) return cell;
    const ActivityRole& role = m_actRoleListArray.at(indexPath.row);
    ButtonWithObj* button = cell->stdSignUpBtn;
    // The role itself is stored in the button, not its position in the list.
    button->setExtra(QVariant::fromValue(role));
    fillTexts(cell, staffTexts(role));
    button->removeAllTargets();
    // Only an isEnroll of exactly 0 hides the button; a role with no isEnroll value still shows
    // the count and the button.
    if (needsNoSignUp(role)) {
        cell->userNumberLabel->setText(QStringLiteral("无需报名"));
        button->hide();
    } else {
        cell->userNumberLabel->setText(countText(role));
        button->setTitle(QStringLiteral("报名详情"));
        button->show();
        // The action holds a guarded pointer to the screen, so a press after the screen is gone
        // does nothing.
        QPointer<TchActivitySignUpTableViewController> self(this);
        button->addTarget(this, [self, button] {
            if (self) self->btnClikedWith(button);
        });
    }
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
}

double TchActivitySignUpTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

double TchActivitySignUpTableViewController::heightForHeaderInSection(UITableView*, int)
{
    return kRolesHiddenHeight;
}

double TchActivitySignUpTableViewController::heightForFooterInSection(UITableView*, int)
{
    return kRolesHiddenHeight;
}

bool TchActivitySignUpTableViewController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return false;
}

void TchActivitySignUpTableViewController::btnClikedWith(ButtonWithObj* sender)
{
    // Without a navigation controller there is nothing to open the list on, so the press is
    // ignored before a new controller is created.
    if (!sender || !navigationController()) return;
    const ActivityRole role = sender->extra().value<ActivityRole>();
    auto* students = new ActivityRoleStdListTableViewController;
    // A role without an id is passed on as 0.
    students->setActivitRoleyId(role.actRoleId.value_or(0));
    showViewController(students, true);
}

#include "moc_TchActivitySignUpTableViewController.cpp"
