#pragma once
// Stands in for the feature's screen until the feature is built: its name and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class TeacherDetailInfoTableViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit TeacherDetailInfoTableViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("个人信息"), parent)
    {
    }
};
