#include "coursesign/teacher/TchSectionDetailController.h"

#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"

TchSectionDetailController::TchSectionDetailController(QObject* parent) : TchLessonSignListController(parent) {}

void TchSectionDetailController::loadRecords(const QPointer<ProgressHUD>& hud)
{
    QPointer<TchSectionDetailController> self(this);
    SignInSearchByStudnetHttpTool::tchHisSignGetSignDetailByTchCourseNumWithTchId(
        joinId, curTermId, courseId, tchCourseNumId, classRangeId,
        [self, hud](const TchSignDetailCourseList& list) {
            if (!self) return;
            self->m_statisticArray = list.signDetailByTchCourseNumList.value_or(QList<TchSignDetaiCourseDetail>());
            QList<TchLessonSignRow> rows;
            for (const TchSignDetaiCourseDetail& r : std::as_const(self->m_statisticArray)) rows << TchLessonSignRow::from(r);
            self->received(rows, hud);
        },
        [self, hud](qint64, const QString& message) {
            if (self) self->loadFailed(hud, message);
        });
}

#include "moc_TchSectionDetailController.cpp"
