#pragma once
// The academy leader's today figures of their academy (menu code 17). Loads once, when its
// view has loaded: coming back to it keeps the figures. Its name button opens nothing.
#include "coursesign/reports/CourseSignTodayOverviewController.h"

class AcademyCourseSignTodayStatisticController : public CourseSignTodayOverviewController {
    Q_OBJECT
public:
    explicit AcademyCourseSignTodayStatisticController(QObject* parent = nullptr);
    UILabel* academyLabel() const { return nameLabel(); }
    UIButton* academyButton() const { return nameButton(); }

    void viewDidLoad() override;

protected:
    void request(Shown shown, Failed failed) override;
};
