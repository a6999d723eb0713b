#include "evaluation/EvaluationScreens.h"
#include "evaluation/StdEuvlueTeachTableViewCell.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>
#include <QWidget>

namespace EvaluationScreens {

qint64 sessionStdId()
{
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    return student && student->stdId ? *student->stdId : 0;
}

qint64 sessionTermId()
{
    const auto& term = WholeUserInfoService::getInstance().curTerm();
    return term ? term->termId : 0;
}

qint64 sessionSchoolId()
{
    const UserInfoPtr user = WholeUserInfoService::getInstance().curUserInfo();
    return user && user->userSchoolId ? *user->userSchoolId : 0;
}

void paintBackground(QWidget* view)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Palette::background());
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

void showLesson(StdEuvlueTeachTableViewCell* cell, const EvaluateDTO& lesson)
{
    cell->titleLabel()->setText(lesson.courseName.value_or(QString()));
    cell->teacherNameLabel()->setText(lesson.staffName.value_or(QString()));
    cell->courseTimeLabel()->setText(lesson.beginTime.value_or(QString()));
}

} // namespace EvaluationScreens
