#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class StdEvaluateTeachTableViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StdEvaluateTeachTableViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("评教中心"), parent)
    {
    }
};
