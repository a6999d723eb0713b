// The swipe buttons of a row: the delete button, or the row's titled actions, and how a swipe
// or the context menu shows them.
#include "platform/ui/UITableView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

// Turns a leftward swipe or a cell's menu request into buttons for one row at a time. Both routes
// end in the show method, which closes what was open, asks the data source and delegate what the
// row allows, builds the buttons and lets layoutContent() run. m_deleteRow, the button list and
// the widths are filled together here and emptied together by the hide method, which each button
// runs before its own work.
void UITableView::showDeleteConfirmationForRowAtIndexPath(const NSIndexPath& ip)
{
    hideDeleteConfirmation();
    UITableViewDataSource* ds = dataSource();
    UITableViewDelegate* d = tableDelegate();
    if (!ds || !ds->canEditRowAtIndexPath(this, ip))
        return;
    const QList<UITableViewRowAction> actions = d ? d->editActionsForRowAtIndexPath(this, ip) : QList<UITableViewRowAction>();
    // Without titled actions the row needs the Delete editing style; with no delegate at all it
    // still gets the delete button.
    if (actions.isEmpty() && d && d->editingStyleForRowAtIndexPath(this, ip) != UITableViewCellEditingStyle::Delete)
        return;
    m_deleteRow = ip;
    const auto makeButton = [this](const QString& title, const QColor& colour) {
        auto* button = new UIButton(this);
        button->setBackgroundColor(colour);
        button->setTitleColor(Qt::white);
        button->setTitleFont(UIFont::systemFontOfSize(16));
        button->setTitle(title);
        button->show();
        m_actionButtons << button;
        // A title 90 wide asks for 120, and kDeleteWidth is the lower limit.
        m_actionWidths << qMax(kDeleteWidth, button->fontMetrics().horizontalAdvance(title) + 30);
        m_actionsWidth += m_actionWidths.last();
        return button;
    };
    if (actions.isEmpty()) {
        m_deleteButton = makeButton(d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(this, ip) : QStringLiteral("删除"),
                                    QColor(0xff, 0x3b, 0x30));
        m_deleteButton->addTarget(this, [this] {
            if (!m_deleteRow)
                return;
            // Copied first, since hiding resets m_deleteRow.
            const NSIndexPath row = *m_deleteRow;
            hideDeleteConfirmation();
            if (UITableViewDataSource* source = dataSource())
                source->commitEditingStyle(this, UITableViewCellEditingStyle::Delete, row);
        });
    } else {
        for (const UITableViewRowAction& action : actions) {
            const QColor colour = action.style == UITableViewRowActionStyle::Normal ? QColor(0xc7, 0xc7, 0xcc)
                                                                                   : QColor(0xff, 0x3b, 0x30);
            UIButton* button = makeButton(action.title, colour);
            // The action is captured by value because the list it comes from ends with this call.
            button->addTarget(this, [this, action] {
                if (!m_deleteRow)
                    return;
                const NSIndexPath row = *m_deleteRow;
                hideDeleteConfirmation();
                if (action.handler)
                    action.handler(action, row);
            });
        }
        m_deleteButton = m_actionButtons.first();
    }
    layoutContent();
}

void UITableView::hideDeleteConfirmation()
{
    if (!m_deleteRow && m_actionButtons.isEmpty())
        return;
    m_deleteRow.reset();
    for (UIButton* button : std::as_const(m_actionButtons)) {
        button->hide();
        // Deferred, as a button's own handler may be what called this.
        button->deleteLater();
    }
    m_actionButtons.clear();
    m_actionWidths.clear();
    m_actionsWidth = 0;
    m_deleteButton = nullptr;
    // During a layout pass, starting another from here would re-enter it.
    if (!m_inLayout)
        layoutContent();
}

void UITableView::cellMenuRequested(UITableViewCell* cell)
{
    const auto ip = indexPathForCell(cell);
    UITableViewDataSource* ds = dataSource();
    // Checked before showing, so a request on a row that can't be edited leaves open buttons
    // alone.
    if (!ip || !ds || !ds->canEditRowAtIndexPath(this, *ip))
        return;
    showDeleteConfirmationForRowAtIndexPath(*ip);
}

void UITableView::handleSwipe(const QPoint& viewPos, double dx)
{
    // 31 closes, -30 opens, and anything from -29 to 30 does nothing.
    if (dx > 30) {
        hideDeleteConfirmation();
        return;
    }
    if (dx > -30)
        return;
    // Adding the offset gives content coordinates: y 50 scrolled by 200 looks up 250.
    const auto ip = indexPathForRowAtPoint(QPointF(viewPos) + contentOffset());
    if (ip)
        showDeleteConfirmationForRowAtIndexPath(*ip);
}
