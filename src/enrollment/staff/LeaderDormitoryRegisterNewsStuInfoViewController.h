#pragma once
// "铺位统计": the statistics of the bed choice ("已选床铺人数" / "未选床铺人数"), its academy
// panel NewAcademyDormitoryRegisterNewView and its search LeaderCheckDorRegistInfoSearchBarViewController.
#include "enrollment/staff/RegStatisticsController.h"

class LeaderDormitoryRegisterNewsStuInfoViewController : public RegStatisticsController {
    Q_OBJECT
public:
    explicit LeaderDormitoryRegisterNewsStuInfoViewController(QObject* parent = nullptr);
};
