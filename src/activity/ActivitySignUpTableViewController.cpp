/*
 * Lists the roles of one activity, each with a button to sign up or withdraw. refreshViews()
 * fetches the detail into m_activityBO and reloads the table, and the rows are drawn from that one
 * object. Signing up opens a separate form; the return to this screen runs viewWillAppear(), which
 * fetches again and so shows the new state. Withdrawing happens here and is followed by a reload
 * without the overlay. The activity id must be set before the screen appears.
 */
#include "activity/ActivitySignUpTableViewController.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivitySession.h"
#include "activity/ActivitySignUpDetailViewController.h"
#include "activity/StuActivitySignUpTableViewCell.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace {
const QString kSignUpCellId = QStringLiteral("Cell");
constexpr double kSignUpEstimatedRowHeight = 48;
// Far less than a pixel, so the header and footer take no visible space.
constexpr double kSignUpHiddenHeight = 0.0001;
} // namespace

ActivitySignUpTableViewController::ActivitySignUpTableViewController(QObject* parent) : BaseTableViewController(parent) {}

void ActivitySignUpTableViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    setTitle(QStringLiteral("活动报名"));
    ViewUtil::setBackgroundColor(view(), Palette::background());
    UITableView* table = tableView();
    table->setBackgroundColor(Palette::background());
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    table->setEstimatedRowHeight(kSignUpEstimatedRowHeight);
    table->setRowHeight(UITableViewAutomaticDimension);
    // The id must be registered before the first dequeue, and cellForRowAtIndexPath() asks for
    // cells under the same one.
    table->registerClass<StuActivitySignUpTableViewCell>(kSignUpCellId);
}

void ActivitySignUpTableViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Fetching at each appearance, not once at load, is what updates the counts and buttons after
    // the sign-up form closes.
    refreshViews(true);
}

QList<ActivityRole> ActivitySignUpTableViewController::roles() const
{
    // Until a detail has arrived, or when it has no role list, the result is an empty list and the
    // table has no rows.
    return m_activityBO ? m_activityBO->actRoleList.value_or(QList<ActivityRole>()) : QList<ActivityRole>();
}

void ActivitySignUpTableViewController::refreshViews(bool withOverlay)
{
    const auto stdId = ActivitySession::stdId();
    // Without a student id nothing is requested and the rows already shown stay.
    if (!stdId) return;
    // Both kinds of reload end here. The detail is replaced as a whole, so the roles and isMust
    // used for a row come from the same reply.
    const auto show = [this](const ActivityDetail& detail) {
        m_activityBO = detail;
        tableView()->reloadData();
    };
    if (withOverlay) {
        const ScreenLoad load(*this, "活动详情");
        // When this load fails, the toast appears and the screen is left, unlike the quiet reload
        // below.
        ActivityFromServiceHttpTool::getActivityDetailStdWithStdId(*stdId, m_activityId, load.done(show),
                                                                   load.toastThenLeave());
        return;
    }
    // The quiet reload after a withdrawal: a failure keeps the rows shown.
    QPointer<ActivitySignUpTableViewController> self(this);
    // This request goes out without ScreenLoad, so the reply checks by itself that the controller
    // still exists before show() uses it.
    ActivityFromServiceHttpTool::getActivityDetailStdWithStdId(
        *stdId, m_activityId,
        [self, show](const ActivityDetail& detail) {
            if (self) show(detail);
        },
        [](qint64, const QString&) {});
}

int ActivitySignUpTableViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(roles().size());
}

UITableViewCell* ActivitySignUpTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath)
{
    using namespace ActivitySignUpRows;
    auto* cell = tableView->dequeueReusableCell<StuActivitySignUpTableViewCell>(kSignUpCellId, indexPath);
    const QList<ActivityRole> all = roles();
    // A row beyond the roles returns the cell without filling it, which avoids an index past the
    // end.
    if (indexPath.row < 0 || indexPath.row >= all.size()) return cell;
    const ActivityRole& role = all.at(indexPath.row);
    fillTexts(cell, studentTexts(role));

    ButtonWithObj* button = cell->stdSignUpBtn;
    // The button carries its own copy of the role, so enroll() acts on the role the row was drawn
    // from even if the list has been replaced since.
    button->setExtra(QVariant::fromValue(role));
    button->removeAllTargets();   // a reused row keeps no earlier action
    // The clock is read for each row as it is drawn, so a button changes with time only when the
    // table is drawn again.
    const Button kind = buttonFor(role, m_activityBO ? m_activityBO->isMust : std::nullopt, AppClock::now());
    if (kind == Button::None) {
        cell->userNumberLabel->setText(QStringLiteral("无需报名"));
        button->hide();
    } else {
        cell->userNumberLabel->setText(countText(role));
        // A reused row may have had its button hidden for a role that needs no sign-up, so it has
        // to be shown again.
        button->show();
        button->setTitle(buttonTitle(kind));
        cell->setButtonColour(buttonColour(kind));
        QPointer<ActivitySignUpTableViewController> self(this);
        // Only Enroll and Withdraw get an action. A button of another kind shows its title and
        // colour, but a press does nothing.
        if (kind == Button::Enroll) {
            button->addTarget(this, [self, button] {
                if (self) self->enroll(button);
            });
        } else if (kind == Button::Withdraw) {
            button->addTarget(this, [self, button] {
                if (self) self->cancelEnroll(button);
            });
        }
    }
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
}

double ActivitySignUpTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

double ActivitySignUpTableViewController::heightForHeaderInSection(UITableView*, int)
{
    return kSignUpHiddenHeight;
}

double ActivitySignUpTableViewController::heightForFooterInSection(UITableView*, int)
{
    return kSignUpHiddenHeight;
}

bool ActivitySignUpTableViewController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return false;
}

void ActivitySignUpTableViewController::enroll(ButtonWithObj* sender)
{
    // The form is pushed on the navigation controller, so without one there is nowhere to show it.
    if (!sender || !navigationController()) return;
    const ActivityRole role = sender->extra().value<ActivityRole>();
    auto* form = new ActivitySignUpDetailViewController;
    // The form sends this id with the sign-up, so it is set before the form is shown.
    form->setActivitRoleyId(role.actRoleId.value_or(0));
    showViewController(form, true);
}

void ActivitySignUpTableViewController::cancelEnroll(ButtonWithObj*)
{
    const auto stdId = ActivitySession::stdId();
    if (!stdId) return;
    // On success the message appears and the detail is fetched again without the overlay, so the
    // old rows stay visible until the new ones replace them. A failure starts no reload.
    const ScreenSave save(this);
    // Withdraws from the whole activity: the tapped role is not sent.
    ActivityFromServiceHttpTool::stdExitActWithStdId(
        *stdId, m_activityId, save.succeeded(QStringLiteral("取消报名成功"), [this] { refreshViews(false); }),
        save.failed());
}

#include "moc_ActivitySignUpTableViewController.cpp"
