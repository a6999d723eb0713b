#pragma once
// Stands in for the find screen (people and groups) until it is built: its name and setter.
#include "foundation/ui/FeaturePendingViewController.h"

class SearchFriendViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit SearchFriendViewController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("查找"), parent) {}
    // true: opens on its groups tab, false (default): on its people tab.
    bool firstShowGroup() const { return m_firstShowGroup; }
    void setFirstShowGroup(bool value) { m_firstShowGroup = value; }

private:
    bool m_firstShowGroup = false;
};
