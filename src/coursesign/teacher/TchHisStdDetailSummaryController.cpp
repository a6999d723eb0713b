/*
 * Supplies the shared lesson list with one student's lessons: loadLessons requests them, turns the
 * reply into the base's rows with lessonsOf and passes those to the base's callback.
 */
#include "coursesign/teacher/TchHisStdDetailSummaryController.h"

#include "session/service/WholeUserInfoService.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignTexts.h"

TchHisStdDetailSummaryController::TchHisStdDetailSummaryController(QObject* parent)
    : CourseSignLessonListController(parent)
{
    m_buttons = SignStateToolBar::evenButtons();
    m_leaveOnFailedReload = true;
}

void TchHisStdDetailSummaryController::viewDidLoad()
{
    const auto user = WholeUserInfoService::getInstance().curUserInfo();
    // Set before the base's viewDidLoad, which starts the load and sets up the batch change; it is
    // 0 when there is no current user or the user has no id.
    curUserId = user ? user->userId.value_or(0) : 0;
    CourseSignLessonListController::viewDidLoad();
}

bool TchHisStdDetailSummaryController::loadLessons(Loaded loaded, Failed failed)
{
    SignInSearchByStudnetHttpTool::tchHisSignGetSignDetailByStdIdWithTchId(
        joinId, curTermId, courseId, stdId, 9, classRangeId,
        [loaded](const TchGetSignStdDetailList& list) {
            // An absent list is passed on as an empty one, so the load still ends as a success.
            loaded(lessonsOf(list.getSignDetailByStdList.value_or(QList<TchGetSignStdDetail>())));
        },
        failed);
    return true;
}

QString TchHisStdDetailSummaryController::periodText(const Lesson& row) const
{
    return SignTexts::period(row.beginTime, row.endTime, QStringLiteral("MM-dd HH:mm"));
}

#include "moc_TchHisStdDetailSummaryController.cpp"
