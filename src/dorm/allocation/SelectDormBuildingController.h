#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class SelectDormBuildingController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit SelectDormBuildingController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("选择宿舍"), parent)
    {
    }
};
