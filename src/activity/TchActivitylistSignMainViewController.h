#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class TchActivitylistSignMainViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit TchActivitylistSignMainViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("校园活动"), parent)
    {
    }
};
