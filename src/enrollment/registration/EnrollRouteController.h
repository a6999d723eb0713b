#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class EnrollRouteController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit EnrollRouteController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("报到路线"), parent)
    {
    }
};
