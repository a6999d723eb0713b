#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class StdCourseSignMainController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StdCourseSignMainController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("上课签到"), parent)
    {
    }
};
