#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class ProgressTestLocationAddViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit ProgressTestLocationAddViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("试签到"), parent)
    {
    }
};
