#pragma once
// Stands in for the bed member of the statistics by school and academy ("铺位统计") until it is
// built: its name and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderDormitoryRegisterNewsStuInfoViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderDormitoryRegisterNewsStuInfoViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("铺位统计"), parent)
    {
    }
};
