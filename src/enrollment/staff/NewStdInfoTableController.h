#pragma once
// "新生档案": the statistics of the information form ("已填信息人数" / "未填信息人数"), its
// academy panel NewAcademyStdInfoView and its search LeaderNewsStuInfoSearchBarViewController.
#include "enrollment/staff/RegStatisticsController.h"

class NewStdInfoTableController : public RegStatisticsController {
    Q_OBJECT
public:
    explicit NewStdInfoTableController(QObject* parent = nullptr);
};
