#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class StuAgainSignNowViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StuAgainSignNowViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("申请补签"), parent)
    {
    }
};
