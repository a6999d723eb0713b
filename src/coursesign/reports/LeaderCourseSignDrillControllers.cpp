#include "coursesign/reports/LeaderCourseSignDrillControllers.h"

#include "coursesign/reports/LeaderCourseSignReportControllers.h"
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"

using DrillLead = SignInSearchByLeadServiceTool;

// ---- today: the school's academies ----

AllAcademyCourseSignTodayStatisticController::AllAcademyCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllAcademyCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllAcademyCourseSignTodayStatisticController> self(this);
    return DrillLead::leadTodaySignGetAcademySumWithUserId(
        curUserId, schoolId, 9,
        [self, loaded](const AcademySumList& list) {
            if (!self) return;
            self->m_academyStatisticArray = list.academySumList.value_or(QList<AcademySum>());
            loaded(rowsOf(self->m_academyStatisticArray, [](const AcademySum& r) { return r.academyName; }));
        },
        failed);
}

void AllAcademyCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_academyStatisticArray.size()) return;
    const AcademySum& row = m_academyStatisticArray.at(entry);
    auto* next = new AllGradeCourseSignTodayStatisticController;
    next->academyId = row.academyId;
    next->curUserId = curUserId;
    pushNext(next, row.academyName.value_or(QString()));
}

// ---- today: an academy's grades ----

AllGradeCourseSignTodayStatisticController::AllGradeCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllGradeCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllGradeCourseSignTodayStatisticController> self(this);
    return DrillLead::leadTodaySignGetGradeSumWithUserId(
        curUserId, academyId, 9,
        [self, loaded](const GradeSumList& list) {
            if (!self) return;
            self->m_gradeStatisticArray = list.gradeSumList.value_or(QList<GradeSum>());
            loaded(rowsOf(self->m_gradeStatisticArray,
                          [](const GradeSum& r) { return QStringLiteral("%1级").arg(idText(r.grade)); }));
        },
        failed);
}

void AllGradeCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_gradeStatisticArray.size()) return;
    const GradeSum& row = m_gradeStatisticArray.at(entry);
    auto* next = new AllMajorCourseSignTodayStatisticController;
    next->curUserId = curUserId;
    next->academyId = row.academyId;
    next->gradeId = row.grade;
    pushNext(next, row.academyName.value_or(QString()));
}

// ---- today: a grade's majors ----

AllMajorCourseSignTodayStatisticController::AllMajorCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

QString AllMajorCourseSignTodayStatisticController::headerText() const
{
    return QStringLiteral("%1年级").arg(idText(gradeId));
}

bool AllMajorCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllMajorCourseSignTodayStatisticController> self(this);
    return DrillLead::leadTodaySignGetMajorSumWithUserId(
        curUserId, academyId, gradeId, 9,
        [self, loaded](const MajorSumList& list) {
            if (!self) return;
            self->m_majorStatisticArray = list.majorSumList.value_or(QList<MajorSum>());
            loaded(rowsOf(self->m_majorStatisticArray, [](const MajorSum& r) { return r.majorName; }));
        },
        failed);
}

void AllMajorCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_majorStatisticArray.size()) return;
    const MajorSum& row = m_majorStatisticArray.at(entry);
    auto* next = new AllClassCourseSignTodayStatisticController;
    next->curUserId = curUserId;
    next->majorId = row.majorId;
    next->gradeId = row.grade;
    pushNext(next, QStringLiteral("%1%2").arg(idText(row.grade), row.majorName.value_or(QString())));
}

// ---- today: a major's classes ----

AllClassCourseSignTodayStatisticController::AllClassCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllClassCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllClassCourseSignTodayStatisticController> self(this);
    return DrillLead::leadTodaySignGetClassSumWithUserId(
        curUserId, majorId, gradeId, 9,
        [self, loaded](const ClassSumListDTO& list) {
            if (!self) return;
            self->m_clazzStatisticArray = list.classSumList.value_or(QList<ClassSum>());
            loaded(rowsOf(self->m_clazzStatisticArray, [](const ClassSum& r) { return r.className; }));
        },
        failed);
}

void AllClassCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_clazzStatisticArray.size()) return;
    const ClassSum& row = m_clazzStatisticArray.at(entry);
    auto* next = new AllStdCourseSignTodayStatisticController;
    next->curUserId = curUserId;
    next->classId = row.classId;
    pushNext(next, row.className.value_or(QString()));
}

// ---- a period: the school's academies ----

AllAcademyCourseSignHisStatisticController::AllAcademyCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllAcademyCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllAcademyCourseSignHisStatisticController> self(this);
    return DrillLead::leadHisSignGetAcademySumWithUserId(
        curUserId, curTermId, beginTime, endTime,
        [self, loaded](const HistoryAcademySumList& list) {
            if (!self) return;
            self->m_academyStatisticArray = list.academySumList.value_or(QList<HistoryAcademySum>());
            loaded(rowsOf(self->m_academyStatisticArray, [](const HistoryAcademySum& r) { return r.academyName; }));
        },
        failed);
}

void AllAcademyCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_academyStatisticArray.size()) return;
    const HistoryAcademySum& row = m_academyStatisticArray.at(entry);
    auto* next = new AllGradeCourseSignHisStatisticController;
    next->academyId = row.academyId;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    pushNext(next, row.academyName.value_or(QString()));
}

// ---- a period: an academy's grades ----

AllGradeCourseSignHisStatisticController::AllGradeCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllGradeCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllGradeCourseSignHisStatisticController> self(this);
    return DrillLead::leadHisSignGetGradeSumWithUserId(
        curUserId, curTermId, academyId, 9, beginTime, endTime,
        [self, loaded](const HistoryGradeSumList& list) {
            if (!self) return;
            self->m_gradeStatisticArray = list.gradeSumList.value_or(QList<HistoryGradeSum>());
            loaded(rowsOf(self->m_gradeStatisticArray,
                          [](const HistoryGradeSum& r) { return QStringLiteral("%1级").arg(idText(r.grade)); }));
        },
        failed);
}

void AllGradeCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_gradeStatisticArray.size()) return;
    const HistoryGradeSum& row = m_gradeStatisticArray.at(entry);
    auto* next = new AllMajorCourseSignHisStatisticController;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    next->academyId = row.academyId;
    next->gradeId = row.grade;
    pushNext(next, row.academyName.value_or(QString()));
}

#include "moc_LeaderCourseSignDrillControllers.cpp"
