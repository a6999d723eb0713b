#pragma once
// Stands in for the feature's screen until the feature is built: its name and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class FaqController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit FaqController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("常见问题"), parent) {}
};
