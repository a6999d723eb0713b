#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class SocialInfoController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit SocialInfoController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("社交信息"), parent)
    {
    }
};
