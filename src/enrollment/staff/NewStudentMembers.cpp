// The members of the staff's class lists, searches and records: the step each follows and what
// a done student opens.
#include "enrollment/staff/LeaderCheckDorRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckDormitoryRegistStuDetailInfoViewController.h"
#include "enrollment/staff/LeaderCheckDormitoryRegistStuListViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistStuDetailInfoViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistStuListViewController.h"
#include "enrollment/staff/LeaderNewsInfoDetailViewController.h"
#include "enrollment/staff/LeaderNewsStuInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderNewsStuInfoStuListViewController.h"
#include "foundation/ui/ScreenRouter.h"

namespace {
// Shared by the three search screens. The class lists each pass an identifier of their own in the
// constructors below.
const QString kSearchReuseId = QStringLiteral("LeaderNewsStuDetailInfoCell");

// One maker for the record screens. Record needs a constructor callable without arguments and the
// fields stuId and titleText; each instance has the signature of Member::makeTarget, so its
// address can be stored there directly.
template <class Record>
UIViewController* makeRecord(const RegStdInfo& student)
{
    auto* record = new Record;
    // openNewStudent() returns before calling a maker when the id is absent, so the 0 does not
    // arise on that path.
    record->stuId = student.stdId.value_or(0);
    record->titleText = student.stdName.value_or(QString());
    return record;
}

// The leader's view of the chosen berth belongs to the dormitory feature: the router makes it.
UIViewController* makeBerth(const RegStdInfo& student)
{
    // The router is asked when a student is tapped, not when the member is built. A null result
    // makes openNewStudent() open nothing.
    return student.stdId ? ScreenRouter::current().makeStudentBerth(*student.stdId) : nullptr;
}

// Ties the information step to its record screen. The class list and the search are both built
// from this function and differ in the reuse identifier alone, so a change here reaches both
// screens.
NewStudentListController::Member informationMember(const QString& reuseId)
{
    return {NewStudentStep::information(), reuseId, &makeRecord<LeaderNewsInfoDetailViewController>};
}

// The same pairing for the registration step, with its own record class as the target.
NewStudentListController::Member registrationMember(const QString& reuseId)
{
    return {NewStudentStep::registration(), reuseId, &makeRecord<LeaderCheckStuRegistStuDetailInfoViewController>};
}

// Unlike the other two members, the target is a berth screen from the router, so makeRecord() and
// its title are not involved.
NewStudentListController::Member bedMember(const QString& reuseId)
{
    return {NewStudentStep::bed(), reuseId, &makeBerth};
}
} // namespace

// The subclass adds no behaviour: it picks the member and hands it to the base, which runs the
// list. The two list constructors after it work the same way with their own step.
LeaderNewsStuInfoStuListViewController::LeaderNewsStuInfoStuListViewController(QObject* parent)
    : NewStudentListController(informationMember(QStringLiteral("LeaderNewsStuDetailInfoCell_stu")), parent)
{
}

LeaderCheckStuRegistStuListViewController::LeaderCheckStuRegistStuListViewController(QObject* parent)
    : NewStudentListController(registrationMember(QStringLiteral("LeaderNewsStuDetailInfoCell_re")), parent)
{
}

LeaderCheckDormitoryRegistStuListViewController::LeaderCheckDormitoryRegistStuListViewController(QObject* parent)
    : NewStudentListController(bedMember(QStringLiteral("LeaderNewsStuDetailInfoCell_dor")), parent)
{
}

// The search base takes the same Member type as the lists, so a student found here follows the
// same step and target rule as in the information list.
LeaderNewsStuInfoSearchBarViewController::LeaderNewsStuInfoSearchBarViewController(QObject* parent)
    : NewStudentSearchController(informationMember(kSearchReuseId), parent)
{
}

LeaderCheckStuRegistInfoSearchBarViewController::LeaderCheckStuRegistInfoSearchBarViewController(QObject* parent)
    : NewStudentSearchController(registrationMember(kSearchReuseId), parent)
{
}

// Uses bedMember() like the dormitory class list, so a search hit leads to the berth screen too.
LeaderCheckDorRegistInfoSearchBarViewController::LeaderCheckDorRegistInfoSearchBarViewController(QObject* parent)
    : NewStudentSearchController(bedMember(kSearchReuseId), parent)
{
}

// The constructor passes the card header alone. stuId and titleText are filled in by makeRecord()
// afterwards, before openNewStudent() pushes the screen.
LeaderNewsInfoDetailViewController::LeaderNewsInfoDetailViewController(QObject* parent)
    : StaffRegRecordController(QStringLiteral("报到信息"), parent)
{
}

// The header is what sets this record apart from the other two, which both pass "报到信息".
LeaderCheckStuRegistStuDetailInfoViewController::LeaderCheckStuRegistStuDetailInfoViewController(QObject* parent)
    : StaffRegRecordController(QStringLiteral("入学信息"), parent)
{
}

// No member above makes this screen: the bed member goes to the router's berth screen instead.
// Whoever opens it has to set the student id and the title itself, as makeRecord() does for the
// others.
LeaderCheckDormitoryRegistStuDetailInfoViewController::LeaderCheckDormitoryRegistStuDetailInfoViewController(
    QObject* parent)
    : StaffRegRecordController(QStringLiteral("报到信息"), parent)
{
}

#include "moc_LeaderNewsStuInfoStuListViewController.cpp"
#include "moc_LeaderCheckStuRegistStuListViewController.cpp"
#include "moc_LeaderCheckDormitoryRegistStuListViewController.cpp"
#include "moc_LeaderNewsStuInfoSearchBarViewController.cpp"
#include "moc_LeaderCheckStuRegistInfoSearchBarViewController.cpp"
#include "moc_LeaderCheckDorRegistInfoSearchBarViewController.cpp"
#include "moc_LeaderNewsInfoDetailViewController.cpp"
#include "moc_LeaderCheckStuRegistStuDetailInfoViewController.cpp"
#include "moc_LeaderCheckDormitoryRegistStuDetailInfoViewController.cpp"
