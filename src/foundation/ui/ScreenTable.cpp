/*
 * Builds a table view in one of two looks and, for fill(), keeps it as large as the screen's view.
 * make() styles and wires the table without placing or showing it; fill() adds the first geometry
 * and an event filter that repeats it on each resize.
 */
#include "foundation/ui/ScreenTable.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIViewController.h"

#include <QEvent>
#include <QPointer>

namespace {
// Sizes the table to the view on each resize of the view. Installed after the screen's own
// filter, so it runs before the screen's viewWillLayoutSubviews().
class FollowViewSize : public QObject {
public:
    // The filter is a child of the table, so it is destroyed along with it and needs no other
    // owner.
    FollowViewSize(QWidget* view, UITableView* table) : QObject(table), m_view(view), m_table(table)
    {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The parent check stops the resizing once a screen has moved the table into another
        // container, whose coordinates would differ.
        if (watched == m_view && e->type() == QEvent::Resize && m_table && m_table->parentWidget() == m_view)
            m_table->setGeometry(m_view->rect());
        // The resize is passed on, not consumed, so the view still handles it.
        return QObject::eventFilter(watched, e);
    }

private:
    QPointer<QWidget> m_view;
    QPointer<UITableView> m_table;
};
} // namespace

namespace ScreenTable {

UITableView* make(QWidget* parent, UITableViewStyle style, UITableViewDataSource* dataSource,
                  UITableViewDelegate* delegate)
{
    auto* tv = new UITableView(style, parent);
    if (style == UITableViewStyle::Grouped) {
        tv->setBackgroundColor(Palette::background());
        tv->setSeparatorColor(Palette::separator());
        tv->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    } else {
        tv->setBackgroundColor(Palette::panelSeparator());
        tv->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    }
    tv->setDataSource(dataSource);
    tv->setDelegate(delegate);
    return tv;
}

UITableView* fill(UIViewController* screen, UITableViewStyle style, UITableViewDataSource* dataSource,
                  UITableViewDelegate* delegate)
{
    QWidget* view = screen->view();
    UITableView* tv = make(view, style, dataSource, delegate);
    // The filter reacts only to later resizes, so the current size has to be applied here.
    tv->setGeometry(view->rect());
    tv->show();
    new FollowViewSize(view, tv);
    return tv;
}

} // namespace ScreenTable
