#pragma once
// The school leader's today figures of the whole school (menu code 16). Loads on every
// appearance; the school's name opens the school's academies (with the user and the school).
#include "coursesign/reports/CourseSignTodayOverviewController.h"

class SchoolCourseSignTodayStatisticController : public CourseSignTodayOverviewController {
    Q_OBJECT
public:
    explicit SchoolCourseSignTodayStatisticController(QObject* parent = nullptr);
    UILabel* schoolLabel() const { return nameLabel(); }
    UIButton* schoolButton() const { return nameButton(); }

    void viewWillAppear(bool animated) override;
    // The name button: pushes today's academies of the school.
    void gotoAcademyStatistic();

protected:
    void request(Shown shown, Failed failed) override;
    void replyShown() override;

private:
    bool m_actionAttached = false;
};
