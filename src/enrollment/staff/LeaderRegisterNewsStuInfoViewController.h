#pragma once
// "报到统计": the statistics of on-site registration ("已报到人数" / "未报到人数"), its academy
// panel NewAcademyRegisterNewStuInfoView and its search LeaderCheckStuRegistInfoSearchBarViewController.
#include "enrollment/staff/RegStatisticsController.h"

class LeaderRegisterNewsStuInfoViewController : public RegStatisticsController {
    Q_OBJECT
public:
    explicit LeaderRegisterNewsStuInfoViewController(QObject* parent = nullptr);
};
