#pragma once
// Stands in for the feature's screen until the feature is built: its name and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class StudentDetailInfoTableViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StudentDetailInfoTableViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("个人信息"), parent)
    {
    }
};
