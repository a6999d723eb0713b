/*
 * Asks the server for the students of one past lesson, using the ids set beforehand, and gives
 * receiveInto the list that the answer's signDetailByTchCourseNumList is to fill.
 */
#include "coursesign/teacher/TchSectionDetailController.h"

#include "sign/SignInSearchByStudnetHttpTool.h"

TchSectionDetailController::TchSectionDetailController(QObject* parent) : TchLessonSignListController(parent) {}

void TchSectionDetailController::loadRecords(const ScreenLoad& load)
{
    SignInSearchByStudnetHttpTool::tchHisSignGetSignDetailByTchCourseNumWithTchId(
        joinId, curTermId, courseId, tchCourseNumId, classRangeId,
        receiveInto(load, m_statisticArray, &TchSignDetailCourseList::signDetailByTchCourseNumList), load.toast());
}

#include "moc_TchSectionDetailController.cpp"
