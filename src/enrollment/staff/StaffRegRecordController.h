#pragma once
// A new student's whole registration record for enrollment staff, read-only: the four cards of
// the record screens, no "编辑", rows that react to no touch. The opener sets stuId and
// titleText (the student's name, the title at all times) and pushes it; the record loads on
// every appearance, and a failed load shows the failure toast and goes back.
#include "enrollment/registration/RegRecordController.h"

class StaffRegRecordController : public RegRecordController {
    Q_OBJECT
public:
    qint64 stuId = 0;
    QString titleText;

    void viewDidLoad() override;

protected:
    // `fourthTitle`: the header of the registration card.
    explicit StaffRegRecordController(const QString& fourthTitle, QObject* parent = nullptr);
};
