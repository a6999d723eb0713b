#pragma once
// The new students of one class with their bed-choice state.
// Stands in until it is built: its name, the fields its opener sets and, as title, the class
// name it was given.
#include "foundation/ui/FeaturePendingViewController.h"

#include <optional>

class LeaderCheckDormitoryRegistStuListViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderCheckDormitoryRegistStuListViewController(QObject* parent = nullptr) : FeaturePendingViewController(QStringLiteral("班级新生"), parent) {}

    void viewDidLoad() override
    {
        if (!titleText.isEmpty()) setTitle(titleText);
        FeaturePendingViewController::viewDidLoad();
    }

    std::optional<qint64> majorId;
    std::optional<qint64> classId;
    QString titleText;
};
