#pragma once
// Small helpers of the screens: the navigation back button (picture "navigator_btn_back" and a
// white title) and plain coloured panels.
//
//   navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle("返回", this, [this] {
//       navigationController()->popViewControllerAnimated(true);
//   }));
#include "platform/ui/UINavigationItem.h"

class ViewUtil {
public:
    // The action runs on touch-up-inside while `target` lives.
    static UIBarButtonItem* getBackItemWithTitle(const QString& title, QObject* target, std::function<void()> action);
    // A plain panel filled with `color` (an alpha below 1 lets what is behind show through), and
    // its fill changed later.
    static QWidget* panel(QWidget* parent, const QColor& color);
    static void setPanelColor(QWidget* panel, const QColor& color);
};
