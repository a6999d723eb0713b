#pragma once
// The students of one past lesson of a course range, by sign state, with the batch change of
// their states (TchLessonSignListController). The load sends no state filter: the server's
// list decides which students come.
#include "coursesign/teacher/TchLessonSignListController.h"
#include "sign/TchSignModels.h"

class TchSectionDetailController : public TchLessonSignListController {
    Q_OBJECT
public:
    explicit TchSectionDetailController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;
    qint64 tchCourseNumId = 0;
    QString classRangeId;

    const QList<TchSignDetaiCourseDetail>& statisticArray() const { return m_statisticArray; }

protected:
    void loadRecords(const ScreenLoad& load) override;

private:
    QList<TchSignDetaiCourseDetail> m_statisticArray;
};
