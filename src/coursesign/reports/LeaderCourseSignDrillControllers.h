#pragma once
// The leaders' report levels from the school down to a major, on the expandable report list:
// - today (sign state 9): AllAcademyCourseSignTodayStatisticController (the school's
//   academies), AllGradeCourseSignTodayStatisticController (an academy's grades, "%@级"),
//   AllMajorCourseSignTodayStatisticController (a grade's majors, headed "%@年级") and
//   AllClassCourseSignTodayStatisticController (a major's classes of one grade), whose class
//   opens today's students (AllStdCourseSignTodayStatisticController);
// - a period of the term: AllAcademyCourseSignHisStatisticController (the academies, no sign
//   state sent, the rate a text) and AllGradeCourseSignHisStatisticController (an academy's
//   grades), whose grade opens the majors' history (AllMajorCourseSignHisStatisticController).
// Each screen hands the next the values read from the row whose sub-row was tapped; the opener
// sets the inputs and the title.
#include "coursesign/reports/CourseSignReportRecords.h"
#include "coursesign/reports/CourseSignReportTreeController.h"

class AllAcademyCourseSignTodayStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllAcademyCourseSignTodayStatisticController(QObject* parent = nullptr);
    std::optional<qint64> schoolId, curUserId;
    const QList<AcademySum>& academyStatisticArray() const { return m_academyStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<AcademySum> m_academyStatisticArray;
};

class AllGradeCourseSignTodayStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllGradeCourseSignTodayStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, academyId;
    const QList<GradeSum>& gradeStatisticArray() const { return m_gradeStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<GradeSum> m_gradeStatisticArray;
};

class AllMajorCourseSignTodayStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllMajorCourseSignTodayStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, academyId, gradeId;   // gradeId is sent as "grade"
    const QList<MajorSum>& majorStatisticArray() const { return m_majorStatisticArray; }

protected:
    QString headerText() const override;
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<MajorSum> m_majorStatisticArray;
};

class AllClassCourseSignTodayStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllClassCourseSignTodayStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, gradeId, majorId;
    const QList<ClassSum>& clazzStatisticArray() const { return m_clazzStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<ClassSum> m_clazzStatisticArray;
};

class AllAcademyCourseSignHisStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllAcademyCourseSignHisStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId;
    QString beginTime, endTime;   // "yyyy-MM-dd"
    const QList<HistoryAcademySum>& academyStatisticArray() const { return m_academyStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<HistoryAcademySum> m_academyStatisticArray;
};

class AllGradeCourseSignHisStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllGradeCourseSignHisStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId, academyId;
    QString beginTime, endTime;
    const QList<GradeSum>& gradeStatisticArray() const { return m_gradeStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<GradeSum> m_gradeStatisticArray;
};
