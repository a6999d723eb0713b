#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class StaffWelcomNewsMainController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StaffWelcomNewsMainController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("迎新板块"), parent)
    {
    }
};
