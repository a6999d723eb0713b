// The three members of the academy panel: the step and the class list each opens.
#include "enrollment/staff/LeaderCheckDormitoryRegistStuListViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistStuListViewController.h"
#include "enrollment/staff/LeaderNewsStuInfoStuListViewController.h"
#include "enrollment/staff/NewAcademyDormitoryRegisterNewView.h"
#include "enrollment/staff/NewAcademyRegisterNewStuInfoView.h"
#include "enrollment/staff/NewAcademyStdInfoView.h"

namespace {
// Pairs a step with a factory for its class list screen. ClassList needs a default constructor, a
// conversion to UIViewController* and the members majorId, classId and titleText; a type lacking
// one of them fails to compile here.
template <class ClassList>
AcademyStatisticsPanel::Member panelMember(const RegStatisticsStep& step)
{
    return {step, [](qint64 majorId, qint64 classId, const QString& className) -> UIViewController* {
                // Made without a parent and returned as a plain pointer, so the caller has to take
                // it on; the panel passes it to showViewController.
                auto* list = new ClassList;
                list->majorId = majorId;
                list->classId = classId;
                list->titleText = className;
                return list;
            }};
}
} // namespace

// The two halves must belong together: the step chooses the done and not-done texts on the rows,
// while the list type decides which screen a tapped class opens.
NewAcademyStdInfoView::NewAcademyStdInfoView(QWidget* parent)
    : AcademyStatisticsPanel(panelMember<LeaderNewsStuInfoStuListViewController>(RegStatisticsStep::information()),
                             parent)
{
}

NewAcademyRegisterNewStuInfoView::NewAcademyRegisterNewStuInfoView(QWidget* parent)
    : AcademyStatisticsPanel(panelMember<LeaderCheckStuRegistStuListViewController>(RegStatisticsStep::registration()),
                             parent)
{
}

NewAcademyDormitoryRegisterNewView::NewAcademyDormitoryRegisterNewView(QWidget* parent)
    : AcademyStatisticsPanel(panelMember<LeaderCheckDormitoryRegistStuListViewController>(RegStatisticsStep::bed()),
                             parent)
{
}

#include "moc_NewAcademyStdInfoView.cpp"
#include "moc_NewAcademyRegisterNewStuInfoView.cpp"
#include "moc_NewAcademyDormitoryRegisterNewView.cpp"
