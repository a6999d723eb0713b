#pragma once
// The counselor's term reports on the expandable report list:
// - CounselorHisCourseSignController: "班级列表", the classes in the counselor's care over the
//   term; a class opens its students (the platform's back item);
// - CounselorHisCourseSignClassController: the term's students of one class (42-point rows); a
//   student opens the student's courses, with "返回" as their back item;
// - CounselorHisCourseSignStdController: one student's courses over the term (42-point rows); a
//   course opens its lessons (CounselorHisCourseSignLessonController) with the teacher, and the
//   course's rate as the list's footer text.
// The term's requests send the term and no dates; the opener sets the inputs and the title.
#include "coursesign/reports/CounselorReportRecords.h"
#include "coursesign/reports/CourseSignReportTreeController.h"

class CounselorHisCourseSignController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit CounselorHisCourseSignController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId;
    const QList<CounselorClassDetail>& classStatisticArray() const { return m_classStatisticArray; }
    void viewDidLoad() override;

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<CounselorClassDetail> m_classStatisticArray;
};

class CounselorHisCourseSignClassController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit CounselorHisCourseSignClassController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId, classId;
    const QList<CounselorCheckStuDetail>& stdStatisticArray() const { return m_stdStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<CounselorCheckStuDetail> m_stdStatisticArray;
};

class CounselorHisCourseSignStdController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit CounselorHisCourseSignStdController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId, stdId;
    std::optional<qint64> classId;   // neither set nor read on the counselor's road
    const QList<CounselorHisCourseDetail>& classStatistcArray() const { return m_classStatistcArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<CounselorHisCourseDetail> m_classStatistcArray;
};
