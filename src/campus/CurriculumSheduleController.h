#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class CurriculumSheduleController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit CurriculumSheduleController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("课程表"), parent)
    {
    }
};
