#include "coursesign/teacher/TchTodayClassDetailController.h"

#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"

TchTodayClassDetailController::TchTodayClassDetailController(QObject* parent) : TchLessonSignListController(parent) {}

void TchTodayClassDetailController::loadRecords(const QPointer<ProgressHUD>& hud)
{
    QPointer<TchTodayClassDetailController> self(this);
    SignInSearchByStudnetHttpTool::tchTodaySignGetStdSignDetailWithTchId(
        joinId, dayNumId, classId, 9,
        [self, hud](const TchStdSignDetailList& list) {
            if (!self) return;
            self->m_statisticArray = list.stdSignDetailList.value_or(QList<TchStdSignDetail>());
            QList<TchLessonSignRow> rows;
            for (const TchStdSignDetail& r : std::as_const(self->m_statisticArray)) rows << TchLessonSignRow::from(r);
            self->received(rows, hud);
        },
        [self, hud](qint64, const QString& message) {
            if (self) self->loadFailed(hud, message);
        });
}

#include "moc_TchTodayClassDetailController.cpp"
