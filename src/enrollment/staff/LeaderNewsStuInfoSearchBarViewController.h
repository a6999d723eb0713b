#pragma once
// Finds one new student by student number or ID-card number, with the information-form state.
// Stands in until it is built: its name and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderNewsStuInfoSearchBarViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderNewsStuInfoSearchBarViewController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("搜索结果"), parent) {}
};
