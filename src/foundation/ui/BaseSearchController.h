#pragma once
// Base of the app's search controllers: page views reported under the class name while it is
// active (as the base screens do when they appear), and the light status bar. Unlike the base
// screens it observes no notification and does not become the current screen.
#include "platform/ui/UISearchController.h"

class BaseSearchController : public UISearchController {
    Q_OBJECT
public:
    explicit BaseSearchController(QObject* parent = nullptr) : UISearchController(parent) {}

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }
};
