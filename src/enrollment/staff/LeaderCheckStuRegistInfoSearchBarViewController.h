#pragma once
// Finds one new student by student number or ID-card number, with the registration state.
// Stands in until it is built: its name and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderCheckStuRegistInfoSearchBarViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderCheckStuRegistInfoSearchBarViewController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("搜索结果"), parent) {}
};
