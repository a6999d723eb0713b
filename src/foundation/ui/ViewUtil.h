#pragma once
// The navigation back button of the screens: picture "navigator_btn_back" and a white title.
//
//   navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle("返回", this, [this] {
//       navigationController()->popViewControllerAnimated(true);
//   }));
#include "platform/ui/UINavigationItem.h"

class ViewUtil {
public:
    // The action runs on touch-up-inside while `target` lives.
    static UIBarButtonItem* getBackItemWithTitle(const QString& title, QObject* target, std::function<void()> action);
};
