#pragma once
// The window's first screen. Each time it comes on display it sends the user to the login
// screen (the last session ended, or none was started) or, when the stored session token is
// still valid on the server, to the launch screen that resumes it.
#include "foundation/ui/BaseViewController.h"

class ViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    void viewDidAppear(bool animated) override;
};
