#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class CounselorDorAgainSignNowViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit CounselorDorAgainSignNowViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("寝室补签"), parent)
    {
    }
};
