#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class WriteEnrollInfoController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit WriteEnrollInfoController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("接站信息"), parent)
    {
    }
};
