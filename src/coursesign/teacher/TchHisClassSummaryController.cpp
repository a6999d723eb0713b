/*
 * Fills the expandable report list with one course range's classes, and on a tap on a class's
 * counts pushes its student list, handing on the same four inputs plus the class id.
 */
#include "coursesign/teacher/TchHisClassSummaryController.h"

#include "coursesign/teacher/TchHisStdSummaryController.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

TchHisClassSummaryController::TchHisClassSummaryController(QObject* parent) : CourseSignReportTreeController(parent)
{
    m_backReturn = false;
}

bool TchHisClassSummaryController::request(Loaded loaded, Failed failed)
{
    SignInSearchByStudnetHttpTool::tchHisSignGetTchCourseRangeClassSumWithTchId(
        joinId, curTermId, courseId, classRangeId,
        keep(m_statisticArray, &TchCourseRangeClassList::tchCourseRangeClassSumList,
             &TchCourseRangeClassDetail::className, loaded), failed);
    return true;
}

void TchHisClassSummaryController::openEntry(int entry)
{
    const TchCourseRangeClassDetail& row = m_statisticArray.at(entry);
    auto* students = new TchHisStdSummaryController;
    students->joinId = joinId;
    students->curTermId = curTermId;
    students->courseId = courseId;
    students->classRangeId = classRangeId;
    // Passed on without a default, because the student screen takes an optional id and leaves an
    // absent one out of its query.
    students->classId = row.classId;
    pushNext(students, row.className.value_or(QString()));
}

#include "moc_TchHisClassSummaryController.cpp"
