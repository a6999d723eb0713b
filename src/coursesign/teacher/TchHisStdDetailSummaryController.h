#pragma once
// One student's lessons of one course range over the term, every state listed, with the batch
// change of their states: the reports' lesson list (CourseSignLessonListController) with four
// equal buttons ("签到", "迟到", "早退", "未签到") and the teacher as the acting user. Loads
// (all states) when the view loads and after each successful change; a failed load, also the
// reload after a change, shows the toast and goes back to the student list. A lesson's time
// shows each end that reads ("MM-dd HH:mm" and "HH:mm").
#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "sign/TchSignModels.h"

class TchHisStdDetailSummaryController : public CourseSignLessonListController {
    Q_OBJECT
public:
    explicit TchHisStdDetailSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;
    qint64 stdId = 0;
    QString classRangeId;

    // Reads the logged-in user (curUserId, the acting user of a change), then builds the list.
    void viewDidLoad() override;

protected:
    bool loadLessons(Loaded loaded, Failed failed) override;
    QString periodText(const Lesson& row) const override;
};
