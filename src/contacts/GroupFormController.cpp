/*
 * Runs a two-section table form whose values live in the subclass: the rows are filled from its
 * text getters, and confirmed text goes back through nameConfirmed or introConfirmed. A tap pushes
 * an editor or a picker. An editor's confirm button calls back into the form, which reads the text
 * from the controller on top of the navigation stack, hands it over, then reloads and pops. The
 * pickers answer through the delegate interfaces instead, so they get no confirm button here.
 */
#include "contacts/GroupFormController.h"
#include "contacts/GroupFormCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
const QString kFormTextCellId = QStringLiteral("tail_txt_content");
constexpr double kFormRowHeight = 44;
constexpr double kFormIntroRowHeight = 88;
// This height and the footer's are tiny but above zero, so they take no visible space while
// staying distinct from a height of 0.
constexpr double kFormFirstHeader = 0.0001;
constexpr double kFormSecondHeader = 22;
constexpr double kFormHiddenFooter = 0.00001;
constexpr int kFormHeaderHeight = 100;
} // namespace

GroupFormController::GroupFormController(QObject* parent) : BaseTableViewController(parent) {}

void GroupFormController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    tableView()->setBackgroundColor(Palette::background());
    // The class must be registered before the first dequeue in cellForRowAtIndexPath, which asks
    // for the same identifier.
    tableView()->registerClass<MyInfoTextCell>(kFormTextCellId);
}

QWidget* GroupFormController::makeHeader()
{
    auto* header = new QWidget();
    // The view may still have width 0 when the header is built; the screen width then stands in.
    // The header has no parent, so the caller has to hand it on.
    header->resize(view()->width() > 0 ? view()->width() : UIMetrics::kScreenWidth, kFormHeaderHeight);
    ViewUtil::setBackgroundColor(header, Palette::background());
    return header;
}

void GroupFormController::push(UIViewController* screen)
{
    showViewController(screen, true);
}

void GroupFormController::reloadAndPop()
{
    // The reload comes before the pop, so the form already holds the new value when it comes back
    // into sight.
    if (tableView()) tableView()->reloadData();
    // Back to the form from the editor that changed it.
    popScreensAbove();
}

void GroupFormController::doneEditName()
{
    // The form keeps no pointer to the editor it pushed, so this works only while that editor is
    // on top of the stack. With any other screen there the cast gives null, and nothing is
    // confirmed or popped.
    UINavigationController* nav = navigationController();
    auto* editor = nav ? qobject_cast<TextEditViewController*>(nav->topViewController()) : nullptr;
    if (!editor || !editor->editTextField()) return;
    // The text is passed on as typed, an empty one included; accepting or refusing it is up to the
    // subclass.
    nameConfirmed(editor->editTextField()->text());
    reloadAndPop();
}

void GroupFormController::doneEditIntroduce()
{
    UINavigationController* nav = navigationController();
    auto* editor = nav ? qobject_cast<MultiTextEditViewController*>(nav->topViewController()) : nullptr;
    if (!editor || !editor->editTextView()) return;
    introConfirmed(editor->editTextView()->toPlainText());
    reloadAndPop();
}

int GroupFormController::numberOfSectionsInTableView(UITableView*)
{
    return 2;
}

int GroupFormController::numberOfRowsInSection(UITableView*, int section)
{
    // The row numbers 0, 1 and 2 are used again in cellForRowAtIndexPath and
    // didSelectRowAtIndexPath, so a new row has to be added in all three places.
    return section == 0 ? 3 : 1;
}

UITableViewCell* GroupFormController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 1) {
        // This cell and the tag cell are built anew on each call and not dequeued, so they can't
        // carry content from an earlier use.
        auto* cell = new GroupIntroRowCell(introText());
        cell->layoutSubviews();
        return cell;
    }
    if (indexPath.row == 2) {
        auto* cell = new GroupTagRowCell(formTags());
        cell->layoutSubviews();
        return cell;
    }
    // Rows 0 and 1 share one reusable class, so both the label and the content are set on every
    // pass.
    auto* cell = tableView->dequeueReusableCell<MyInfoTextCell>(kFormTextCellId, indexPath);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    const bool name = indexPath.row == 0;
    cell->headLabel->setText(name ? QStringLiteral("群名称") : QStringLiteral("群分类"));
    cell->setContent(name ? nameRowText() : typeRowText());
    cell->layoutSubviews();
    return cell;
}

double GroupFormController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 1) {
        const QString text = introText();
        // An empty introduction is measured by the prompt in its place, which keeps the row tall
        // enough for the prompt.
        return GroupIntroRowCell::rowHeight(text.isEmpty() ? GroupIntroRowCell::kPrompt : text, tableView->width(),
                                            kFormIntroRowHeight);
    }
    return kFormRowHeight;
}

double GroupFormController::heightForHeaderInSection(UITableView*, int section)
{
    return section == 0 ? kFormFirstHeader : kFormSecondHeader;
}

double GroupFormController::heightForFooterInSection(UITableView*, int)
{
    return kFormHiddenFooter;
}

void GroupFormController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The button closures can outlive the form; the QPointer turns null when the form is
    // destroyed, and a late tap then does nothing.
    QPointer<GroupFormController> self(this);
    if (indexPath.section == 1) {
        // Opens empty and keeps its default limit.
        auto* editor = new MultiTextEditViewController();
        editor->setTitle(QStringLiteral("群介绍"));
        editor->navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("确认"), [self] {
            if (self) self->doneEditIntroduce();
        }));
        push(editor);
        return;
    }
    switch (indexPath.row) {
    case 0: {
        auto* editor = new TextEditViewController();
        editor->setTitle(QStringLiteral("群名称"));
        editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("确认"), [self] {
            if (self) self->doneEditName();
        }));
        push(editor);
        break;
    }
    case 1: {
        auto* picker = new SelectGroupTypeController();
        picker->setDelegate(this);
        push(picker);
        break;
    }
    case 2: {
        auto* picker = new SelectGroupTagController();
        picker->setDelegate(this);
        push(picker);
        break;
    }
    default:
        break;
    }
}

#include "moc_GroupFormController.cpp"
