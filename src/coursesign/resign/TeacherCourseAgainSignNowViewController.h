#pragma once
// Stands in for the feature's screen until the feature is built: its name, the fields the
// router sets and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class TeacherCourseAgainSignNowViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit TeacherCourseAgainSignNowViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("课程补签"), parent)
    {
    }
};
