#pragma once
// The booking statistics' choice of range (all academies or one), opened from the enrollment
// staff menu's "预约统计". Stands in until it is built: its name and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class EnrollStatisticSelectAcademyController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit EnrollStatisticSelectAcademyController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("预约统计"), parent)
    {
    }
};
