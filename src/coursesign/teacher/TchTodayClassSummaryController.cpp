/*
 * Requests the sign sums of a lesson's classes for the base list and opens the tapped class with
 * the same staff and lesson ids. The base's keep is given the list to fill.
 */
#include "coursesign/teacher/TchTodayClassSummaryController.h"

#include "coursesign/teacher/TchTodayClassDetailController.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

TchTodayClassSummaryController::TchTodayClassSummaryController(QObject* parent) : CourseSignReportTreeController(parent)
{
}

bool TchTodayClassSummaryController::request(Loaded loaded, Failed failed)
{
    SignInSearchByStudnetHttpTool::tchTodaySignGetTchCourseClassSumWithTchId(
        joinId, dayNumId,
        keep(m_statisticArray, &TchCourseClassSumList::tchCourseClassSumList,
             &TchCourseClass::className, loaded), failed);
    return true;
}

void TchTodayClassSummaryController::openEntry(int entry)
{
    // The entry has to be a valid index of the loaded list, as at() requires; a class without an
    // id opens with 0.
    const TchCourseClass& row = m_statisticArray.at(entry);
    auto* detail = new TchTodayClassDetailController;
    detail->joinId = joinId;
    detail->dayNumId = dayNumId;
    detail->classId = row.classId.value_or(0);
    pushNext(detail, row.className.value_or(QString()));
}

#include "moc_TchTodayClassSummaryController.cpp"
