/*
 * Requests the students of one class in one of today's lessons by the ids set beforehand, and
 * gives receiveInto the list it is to fill.
 */
#include "coursesign/teacher/TchTodayClassDetailController.h"

#include "sign/SignInSearchByStudnetHttpTool.h"

TchTodayClassDetailController::TchTodayClassDetailController(QObject* parent) : TchLessonSignListController(parent) {}

void TchTodayClassDetailController::loadRecords(const ScreenLoad& load)
{
    SignInSearchByStudnetHttpTool::tchTodaySignGetStdSignDetailWithTchId(
        joinId, dayNumId, classId, 9, receiveInto(load, m_statisticArray, &TchStdSignDetailList::stdSignDetailList),
        load.toast());
}

#include "moc_TchTodayClassDetailController.cpp"
