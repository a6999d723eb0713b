#pragma once
// The first screen of a feature that is not built yet: it carries the feature screen's class
// name, the fields the router sets and its title, and tells the user the feature is not
// available. Each feature replaces its screens with the real ones.
#include "foundation/ui/BaseViewController.h"

class UILabel;

class FeaturePendingViewController : public BaseViewController {
    Q_OBJECT
public:
    static const QString kPendingText;   // "该功能暂未开放"

    explicit FeaturePendingViewController(const QString& defaultTitle = {}, QObject* parent = nullptr);
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QString m_defaultTitle;
    UILabel* m_label = nullptr;
};
