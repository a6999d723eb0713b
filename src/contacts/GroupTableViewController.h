#pragma once
// Stands in for the user's group list until it is built.
#include "foundation/ui/FeaturePendingViewController.h"

class GroupTableViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit GroupTableViewController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("我的群组"), parent) {}
};
