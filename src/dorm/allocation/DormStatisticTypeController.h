#pragma once
// The same chooser without a title; no screen opens it yet, and its rows open nothing.
#include "dorm/allocation/DormQueryMenuController.h"

class DormStatisticTypeController : public DormQueryMenuController {
    Q_OBJECT
public:
    explicit DormStatisticTypeController(QObject* parent = nullptr);
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
};
