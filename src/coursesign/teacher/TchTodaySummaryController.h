#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class TchTodaySummaryController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit TchTodaySummaryController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("今日课程"), parent)
    {
    }
};
