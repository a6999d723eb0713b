#pragma once
// The leaders' report levels below a major, on the expandable report list:
// - AllMajorCourseSignHisStatisticController: the majors of one grade of an academy over a
//   period, headed "%@年级"; a major opens its classes, titled grade and major name ("2016软件工程");
// - AllClassCourseSignHisStatisticController: the classes of one major and grade over the period;
// - AllStdCourseSignHisStatisticController: the students of one class over the period;
// - AllCourseHisStatisticController: one student's courses over the period; a course opens its
//   lessons (CourseHisStatisticController);
// - AllStdCourseSignTodayStatisticController: today's students of one class; a student opens
//   today's lessons (AllCourseTodayStatisticController).
// The history screens carry the term and the period ("yyyy-MM-dd") down unchanged. Every screen
// here shows "返回" on the screens it opens. The opener sets the inputs and the title.
#include "coursesign/reports/CourseSignReportRecords.h"
#include "coursesign/reports/CourseSignReportTreeController.h"

class AllMajorCourseSignHisStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllMajorCourseSignHisStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId, academyId, gradeId;   // gradeId is sent as "grade"
    QString beginTime, endTime;
    const QList<MajorSum>& majorStatisticArray() const { return m_majorStatisticArray; }

protected:
    QString headerText() const override;
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<MajorSum> m_majorStatisticArray;
};

class AllClassCourseSignHisStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllClassCourseSignHisStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId, gradeId, majorId;
    QString beginTime, endTime;
    const QList<ClassSum>& clazzStatisticArray() const { return m_clazzStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<ClassSum> m_clazzStatisticArray;
};

class AllStdCourseSignHisStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllStdCourseSignHisStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId, classId;
    QString beginTime, endTime;
    const QList<StdSum>& stdStatisticArray() const { return m_stdStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<StdSum> m_stdStatisticArray;
};

class AllCourseHisStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllCourseHisStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, curTermId, stdId;
    QString beginTime, endTime;
    const QList<HistoryStdCourseSum>& courseStatisticArray() const { return m_courseStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<HistoryStdCourseSum> m_courseStatisticArray;
};

class AllStdCourseSignTodayStatisticController : public CourseSignReportTreeController {
    Q_OBJECT
public:
    explicit AllStdCourseSignTodayStatisticController(QObject* parent = nullptr);
    std::optional<qint64> curUserId, classId;
    const QList<StdSum>& stdStatisticArray() const { return m_stdStatisticArray; }

protected:
    bool request(Loaded loaded, Failed failed) override;
    void openEntry(int entry) override;

private:
    QList<StdSum> m_stdStatisticArray;
};
