#pragma once
// The academy panel of the bed statistics: "已选床位:%1" / "未选床位:%1"; a class opens
// LeaderCheckDormitoryRegistStuListViewController.
#include "enrollment/staff/AcademyStatisticsPanel.h"

class NewAcademyDormitoryRegisterNewView : public AcademyStatisticsPanel {
    Q_OBJECT
public:
    explicit NewAcademyDormitoryRegisterNewView(QWidget* parent = nullptr);
};
