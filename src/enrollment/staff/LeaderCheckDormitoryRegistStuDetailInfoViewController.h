#pragma once
// Stands in for the staff's read-only record of one new student until it is built: its name,
// the fields its opener sets and, as title, the name it was given.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderCheckDormitoryRegistStuDetailInfoViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderCheckDormitoryRegistStuDetailInfoViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("新生档案"), parent)
    {
    }

    void viewDidLoad() override
    {
        if (!titleText.isEmpty()) setTitle(titleText);
        FeaturePendingViewController::viewDidLoad();
    }

    qint64 stuId = 0;
    QString titleText;
};
