// The three members of the statistics by school and academy.
#include "enrollment/staff/LeaderCheckDorRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderDormitoryRegisterNewsStuInfoViewController.h"
#include "enrollment/staff/LeaderNewsStuInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderRegisterNewsStuInfoViewController.h"
#include "enrollment/staff/NewAcademyDormitoryRegisterNewView.h"
#include "enrollment/staff/NewAcademyRegisterNewStuInfoView.h"
#include "enrollment/staff/NewAcademyStdInfoView.h"
#include "enrollment/staff/NewStdInfoTableController.h"

namespace {
// Ties one panel class and one search screen class to a step. Panel and Search occur only inside
// the two lambdas, so they can't be deduced and each caller must name both. The lambdas capture
// nothing and build a new object per call, so making a member creates no widget or screen.
template <class Panel, class Search>
RegStatisticsController::Member statisticsMember(const QString& title, const QString& doneCaption,
                                                 const QString& notDoneCaption, const RegStatisticsStep& step)
{
    // Values are matched by position. The two captions share the type QString, so swapping them
    // still compiles but puts each label on the other count.
    return {title,
            doneCaption,
            notDoneCaption,
            step,
            [](QWidget* parent) -> AcademyStatisticsPanel* { return new Panel(parent); },
            []() -> UIViewController* { return new Search; }};
}
} // namespace

// Pairs the information-form captions with information(), which reads fillInfoCnt and
// notFillInfoCnt; captions and step are chosen separately and have to be changed together.
NewStdInfoTableController::NewStdInfoTableController(QObject* parent)
    : RegStatisticsController(statisticsMember<NewAcademyStdInfoView, LeaderNewsStuInfoSearchBarViewController>(
                                  QStringLiteral("新生档案"), QStringLiteral("已填信息人数"),
                                  QStringLiteral("未填信息人数"), RegStatisticsStep::information()),
                              parent)
{
}

// Reads finishRegCnt and notFinishRegCnt through registration(), so these captions speak of
// completed registration, not of the form or the bed.
LeaderRegisterNewsStuInfoViewController::LeaderRegisterNewsStuInfoViewController(QObject* parent)
    : RegStatisticsController(
          statisticsMember<NewAcademyRegisterNewStuInfoView, LeaderCheckStuRegistInfoSearchBarViewController>(
              QStringLiteral("报到统计"), QStringLiteral("已报到人数"), QStringLiteral("未报到人数"),
              RegStatisticsStep::registration()),
          parent)
{
}

// Reads dormCnt and notDormCnt through bed(). The rows take their own wording from the step, so a
// change of terms concerns both places.
LeaderDormitoryRegisterNewsStuInfoViewController::LeaderDormitoryRegisterNewsStuInfoViewController(QObject* parent)
    : RegStatisticsController(
          statisticsMember<NewAcademyDormitoryRegisterNewView, LeaderCheckDorRegistInfoSearchBarViewController>(
              QStringLiteral("铺位统计"), QStringLiteral("已选床铺人数"), QStringLiteral("未选床铺人数"),
              RegStatisticsStep::bed()),
          parent)
{
}

#include "moc_NewStdInfoTableController.cpp"
#include "moc_LeaderRegisterNewsStuInfoViewController.cpp"
#include "moc_LeaderDormitoryRegisterNewsStuInfoViewController.cpp"
