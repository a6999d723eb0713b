#pragma once
// The table that fills a screen's view: made in the screen's look for its style, wired to its
// data source and delegate, shown, and kept at the view's size when the view is resized (while
// it stays a direct child of the view; a screen that lays it out itself in
// viewWillLayoutSubviews() still has the last word, as that runs after).
//
//   Grouped: Palette::background() behind, Palette::separator() single lines (the base table screens).
//   Plain:   Palette::panelSeparator() behind white card cells, no separator lines (the leave and
//            dormitory lists and details, the news list).
//
//   void viewDidLoad() override {
//       UIViewController::viewDidLoad();
//       m_tableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
//       m_tableView->registerClass<MyCell>(kCell);
//   }
#include "platform/ui/UITableView.h"

class UIViewController;

namespace ScreenTable {
// A table of `style` in that style's look on `parent`, wired but not placed.
UITableView* make(QWidget* parent, UITableViewStyle style, UITableViewDataSource* dataSource,
                  UITableViewDelegate* delegate);
// make() on the screen's view, filling it and following its size.
UITableView* fill(UIViewController* screen, UITableViewStyle style, UITableViewDataSource* dataSource,
                  UITableViewDelegate* delegate);
} // namespace ScreenTable
