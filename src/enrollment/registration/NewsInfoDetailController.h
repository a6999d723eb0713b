#pragma once
// The new student's own registration record, "详细信息": the session's student record gives the
// id, the fourth card is "报到信息", and "编辑" opens "信息填报" when the record is the user's own.
#include "enrollment/registration/RegRecordController.h"

class NewsInfoDetailController : public RegRecordController {
    Q_OBJECT
public:
    explicit NewsInfoDetailController(QObject* parent = nullptr);
};
