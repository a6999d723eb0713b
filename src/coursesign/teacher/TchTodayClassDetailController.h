#pragma once
// The students of one class in one of the teacher's lessons today, by sign state, with the batch
// change of their states (TchLessonSignListController). Loads all states (9).
#include "coursesign/teacher/TchLessonSignListController.h"
#include "sign/TchSignModels.h"

class TchTodayClassDetailController : public TchLessonSignListController {
    Q_OBJECT
public:
    explicit TchTodayClassDetailController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 dayNumId = 0;
    qint64 classId = 0;

    const QList<TchStdSignDetail>& statisticArray() const { return m_statisticArray; }

protected:
    void loadRecords(const ScreenLoad& load) override;

private:
    QList<TchStdSignDetail> m_statisticArray;
};
