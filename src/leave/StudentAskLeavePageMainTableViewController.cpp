/*
 * Shows a fixed menu of two rows and opens the screen that belongs to the tapped one. Row 0 leads
 * to the request form and the other row to the list of requests. The ids held by the menu are
 * copied into the new screen just before it is shown, so a later change here does not reach a
 * screen that is already open.
 */
#include "leave/StudentAskLeavePageMainTableViewController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "leave/LeaveResources.h"
#include "leave/StuPressentAsKPageViewController.h"
#include "leave/StudentAskLeaveThenTimeCheckTableViewController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
// Registration and dequeuing must use the same identifier, so both take it from here.
const QString kMenuCell = QStringLiteral("StudentAskLeavePageMainTableViewCell");
}

StudentAskLeavePageMainTableViewCell::StudentAskLeavePageMainTableViewCell(UITableViewCellStyle style,
                                                                           const QString& reuseIdentifier,
                                                                           QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    LeaveResources::ensureLoaded();
    // This color shows through as the divider, because layoutSubviews makes the white panel one
    // pixel shorter than the content view.
    setBackgroundColor(Palette::panelSeparator());
    m_backView = ViewUtil::panel(contentView(), Qt::white);
    m_cellTitleL = new UILabel(m_backView);
    m_cellTitleL->setFont(UIFont::systemFontOfSize(15));
    m_cellTitleL->setTextColor(Palette::textDark());
    m_cellImgv = new UIImageView(UIImage::imageNamed(LeaveResources::kArrow), m_backView);
    m_cellImgv->setContentMode(UIViewContentMode::ScaleAspectFit);
}

void StudentAskLeavePageMainTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_backView->setGeometry(0, 0, w, contentView()->height() - 1);
    m_cellTitleL->setGeometry(15, 0, w - 60, m_backView->height());
    // The arrow is centered on the panel, not on the whole row: for a content view 44 high the
    // panel is 43, and (43 - 15) / 2 puts the arrow's top at 14.
    m_cellImgv->setGeometry(w - 30, (m_backView->height() - 15) / 2, 15, 15);
}

StudentAskLeavePageMainTableViewController::StudentAskLeavePageMainTableViewController(QObject* parent)
    : UIViewController(parent)
{
}

void StudentAskLeavePageMainTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("请假条"));
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    m_tableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    // The class has to be registered before the table asks for its first cell, because
    // cellForRowAtIndexPath dequeues by this identifier.
    m_tableView->registerClass<StudentAskLeavePageMainTableViewCell>(kMenuCell);
}

UITableViewCell* StudentAskLeavePageMainTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                  const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StudentAskLeavePageMainTableViewCell>(kMenuCell, indexPath);
    // The title is set on each call, since a dequeued cell may still hold the other row's text.
    // The test for row 0 must match the one in didSelectRowAtIndexPath, or a title would open the
    // wrong screen.
    cell->cellTitleL()->setText(indexPath.row == 0 ? QStringLiteral("递交请假条申请")
                                                   : QStringLiteral("查询请假条记录"));
    return cell;
}

void StudentAskLeavePageMainTableViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                        const NSIndexPath& indexPath)
{
    // Deselecting comes before the early return, so the highlight is cleared even when no screen
    // can be opened.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Checked before anything is created, so that no screen is allocated without a navigation
    // controller to show it.
    if (!navigationController()) return;
    if (indexPath.row == 0) {
        auto* form = new StuPressentAsKPageViewController;
        // The ids are set before the form is shown, so they are in place when its life cycle
        // methods run.
        form->setUserId(m_userId);
        form->setSchoolId(m_schoolId);
        form->setTermId(m_termId);
        showViewController(form, true);
    } else {
        auto* list = new StudentAskLeaveThenTimeCheckTableViewController;
        list->setUserId(m_userId);
        list->setSchoolId(m_schoolId);
        list->setTermId(m_termId);
        // Only the list takes the school name; the form has no setter for it.
        list->setSchoolName(m_schoolName);
        showViewController(list, true);
    }
}

#include "moc_StudentAskLeavePageMainTableViewController.cpp"
