#pragma once
// The academy panel of the registration statistics: "已报到:%1" / "未报到:%1"; a class opens
// LeaderCheckStuRegistStuListViewController.
#include "enrollment/staff/AcademyStatisticsPanel.h"

class NewAcademyRegisterNewStuInfoView : public AcademyStatisticsPanel {
    Q_OBJECT
public:
    explicit NewAcademyRegisterNewStuInfoView(QWidget* parent = nullptr);
};
