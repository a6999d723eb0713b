#pragma once
// The academy panel of the archive statistics: "已填信息:%1" / "未填信息:%1"; a class opens
// LeaderNewsStuInfoStuListViewController.
#include "enrollment/staff/AcademyStatisticsPanel.h"

class NewAcademyStdInfoView : public AcademyStatisticsPanel {
    Q_OBJECT
public:
    explicit NewAcademyStdInfoView(QWidget* parent = nullptr);
};
