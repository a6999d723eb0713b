/*
 * Fills the expandable report list with the students of one class and pushes the lessons of the
 * student whose counts are tapped. The records kept in m_statisticArray by the load are the ones
 * openEntry later reads by entry index.
 */
#include "coursesign/teacher/TchHisStdSummaryController.h"

#include "coursesign/teacher/TchHisStdDetailSummaryController.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

TchHisStdSummaryController::TchHisStdSummaryController(QObject* parent) : CourseSignReportTreeController(parent)
{
    m_summaryCell = SummaryCell::Std;
    m_rowHeight = 42;
}

bool TchHisStdSummaryController::request(Loaded loaded, Failed failed)
{
    SignInSearchByStudnetHttpTool::tchHisSignGetTchCourseRangeClassStdSumWithTchId(
        joinId, curTermId, courseId, classId, 9, classRangeId,
        keep(m_statisticArray, &TchSignInSumByStdSearchList::tchCourseRangeClassStdSumList,
             &TchSignInSumByStdSearch::stdName, loaded), failed);
    return true;
}

void TchHisStdSummaryController::openEntry(int entry)
{
    const TchSignInSumByStdSearch& row = m_statisticArray.at(entry);
    auto* lessons = new TchHisStdDetailSummaryController;
    lessons->joinId = joinId;
    lessons->curTermId = curTermId;
    lessons->courseId = courseId;
    // The lesson screen takes a plain id, so an absent student id goes on as 0, unlike the
    // optional classId of this screen.
    lessons->stdId = row.stdId.value_or(0);
    lessons->classRangeId = classRangeId;
    pushNext(lessons, row.stdName.value_or(QString()));
}

#include "moc_TchHisStdSummaryController.cpp"
