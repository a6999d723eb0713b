/*
 * Implements the steps of the leaders' drill-down as pairs of hooks on
 * CourseSignReportTreeController. request() sends the level's query and hands keep() the member
 * array for the rows; openEntry() later reads the tapped row from that array, fills the next
 * screen's public fields and calls pushNext() with its title. No state is shared between levels,
 * so whatever a deeper query needs, such as the user id or the period, must be copied at every
 * step. The fields are set before pushNext() because the next screen's request() reads them.
 */
#include "coursesign/reports/LeaderCourseSignDrillControllers.h"

#include "coursesign/reports/LeaderCourseSignReportControllers.h"
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"

using DrillLead = SignInSearchByLeadServiceTool;

// ---- today: the school's academies ----

AllAcademyCourseSignTodayStatisticController::AllAcademyCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

// The result tells the base whether the query was sent. keep() gets the array, the reply's list
// member, the member that names a row and the callback to run.
bool AllAcademyCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    return DrillLead::leadTodaySignGetAcademySumWithUserId(
        curUserId, schoolId, 9,
        keep(m_academyStatisticArray, &AcademySumList::academySumList, &AcademySum::academyName, loaded), failed);
}

void AllAcademyCourseSignTodayStatisticController::openEntry(int entry)
{
    // Entries count from 0, so with three rows entry 3 opens nothing. The check also covers an
    // array that is still empty.
    if (entry >= m_academyStatisticArray.size()) return;
    const AcademySum& row = m_academyStatisticArray.at(entry);
    auto* next = new AllGradeCourseSignTodayStatisticController;
    // The school id stops here: the grades are asked for by user and academy only.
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
    return DrillLead::leadTodaySignGetGradeSumWithUserId(
        curUserId, academyId, 9,
        keep(m_gradeStatisticArray, &GradeSumList::gradeSumList,
             [](const GradeSum& r) { return QStringLiteral("%1级").arg(idText(r.grade)); }, loaded), failed);
}

void AllGradeCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_gradeStatisticArray.size()) return;
    const GradeSum& row = m_gradeStatisticArray.at(entry);
    auto* next = new AllMajorCourseSignTodayStatisticController;
    next->curUserId = curUserId;
    // The academy id comes from the grade's row, not from this screen's own field, so the row must
    // carry it.
    next->academyId = row.academyId;
    next->gradeId = row.grade;
    // The title stays the academy's name, since the majors' screen shows the grade itself in
    // headerText().
    pushNext(next, row.academyName.value_or(QString()));
}

// ---- today: a grade's majors ----

AllMajorCourseSignTodayStatisticController::AllMajorCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

// Uses the gradeId set by the opener, so the header does not depend on the reply: 2021 gives
// "2021年级".
QString AllMajorCourseSignTodayStatisticController::headerText() const
{
    return QStringLiteral("%1年级").arg(idText(gradeId));
}

// Needs both the academy and the grade, as the query asks for the majors of one grade within one
// academy.
bool AllMajorCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    return DrillLead::leadTodaySignGetMajorSumWithUserId(
        curUserId, academyId, gradeId, 9,
        keep(m_majorStatisticArray, &MajorSumList::majorSumList, &MajorSum::majorName, loaded), failed);
}

void AllMajorCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_majorStatisticArray.size()) return;
    const MajorSum& row = m_majorStatisticArray.at(entry);
    auto* next = new AllClassCourseSignTodayStatisticController;
    next->curUserId = curUserId;
    // The classes are found by major and grade, so the academy id is not handed on.
    next->majorId = row.majorId;
    next->gradeId = row.grade;
    // Grade and major name run together, as in "2021" followed by the name. Passing both to one
    // arg() call fills them in a single pass, so a "%1" inside a name would stay as it is.
    pushNext(next, QStringLiteral("%1%2").arg(idText(row.grade), row.majorName.value_or(QString())));
}

// ---- today: a major's classes ----

AllClassCourseSignTodayStatisticController::AllClassCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllClassCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    return DrillLead::leadTodaySignGetClassSumWithUserId(
        curUserId, majorId, gradeId, 9,
        keep(m_clazzStatisticArray, &ClassSumListDTO::classSumList, &ClassSum::className, loaded), failed);
}

void AllClassCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_clazzStatisticArray.size()) return;
    const ClassSum& row = m_clazzStatisticArray.at(entry);
    auto* next = new AllStdCourseSignTodayStatisticController;
    next->curUserId = curUserId;
    // The class id replaces major and grade from here on; the students' screen gets only it and
    // the user.
    next->classId = row.classId;
    pushNext(next, row.className.value_or(QString()));
}

// ---- a period: the school's academies ----

AllAcademyCourseSignHisStatisticController::AllAcademyCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

// Asks by user, term and the two dates, with no school id. The rows are HistoryAcademySum, a
// different type from today's AcademySum, so the two academy screens cannot share their arrays.
bool AllAcademyCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    return DrillLead::leadHisSignGetAcademySumWithUserId(
        curUserId, curTermId, beginTime, endTime,
        keep(m_academyStatisticArray, &HistoryAcademySumList::academySumList,
             &HistoryAcademySum::academyName, loaded), failed);
}

void AllAcademyCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_academyStatisticArray.size()) return;
    const HistoryAcademySum& row = m_academyStatisticArray.at(entry);
    auto* next = new AllGradeCourseSignHisStatisticController;
    next->academyId = row.academyId;
    next->curUserId = curUserId;
    // Term, begin and end go along unchanged, so that every level below reports on the same
    // period.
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

// Unlike the academies' query above, this one also sends the 9 of today's queries, placed before
// the dates. Its rows are the same GradeSum as today's, titled in the same way.
bool AllGradeCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    return DrillLead::leadHisSignGetGradeSumWithUserId(
        curUserId, curTermId, academyId, 9, beginTime, endTime,
        keep(m_gradeStatisticArray, &GradeSumList::gradeSumList,
             [](const GradeSum& r) { return QStringLiteral("%1级").arg(idText(r.grade)); }, loaded), failed);
}

// Works like today's grade step, with academy and grade read from the row, but opens the majors'
// history and so must also pass on the term and both dates.
void AllGradeCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_gradeStatisticArray.size()) return;
    const GradeSum& row = m_gradeStatisticArray.at(entry);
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
