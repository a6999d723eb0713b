#pragma once
// "校园通知", read-only: the school's notices, page by page, without tabs or publishing.
#include "foundation/ui/BaseViewController.h"

class AllNotificationView;

class StdNotifcationController : public BaseViewController {
    Q_OBJECT
public:
    explicit StdNotifcationController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    AllNotificationView* allNtfView() const { return m_allNtfView; }

private:
    AllNotificationView* m_allNtfView = nullptr;
};
