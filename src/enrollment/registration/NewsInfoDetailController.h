#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class NewsInfoDetailController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit NewsInfoDetailController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("详细信息"), parent)
    {
    }
};
