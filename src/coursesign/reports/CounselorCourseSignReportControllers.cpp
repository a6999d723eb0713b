/*
 * Drills down from the classes of a term to the students of one class and then to the courses of
 * one student. Each request names the array that its reply fills, and openEntry later reads the
 * tapped row from that same array, copies the ids the next screen needs and pushes it. The inputs
 * are set before pushNext because the next screen's own request reads them.
 */
#include "coursesign/reports/CounselorCourseSignReportControllers.h"

#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/SignInSearchByTutorPersonTool.h"

using Tutor = SignInSearchByTutorPersonTool;

// ---- the term's classes ----

CounselorHisCourseSignController::CounselorHisCourseSignController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_backReturn = false;
}

void CounselorHisCourseSignController::viewDidLoad()
{
    CourseSignReportTreeController::viewDidLoad();
    // This first screen names itself, while the deeper ones are given the tapped row's name
    // through pushNext.
    setTitle(QStringLiteral("班级列表"));
}

bool CounselorHisCourseSignController::request(Loaded loaded, Failed failed)
{
    return Tutor::tutorHistoryClassSignGetClassSumWithuserId(
        curUserId, curTermId, 9,
        keep(m_classStatisticArray, &CounselorClassList::classSumList,
             &CounselorClassDetail::className, loaded), failed);
}

void CounselorHisCourseSignController::openEntry(int entry)
{
    // The entry is an index into the array as it stands now: with 3 rows, entry 3 opens nothing.
    // Only the upper end is tested, so callers must pass 0 or more.
    if (entry >= m_classStatisticArray.size()) return;
    const CounselorClassDetail& row = m_classStatisticArray.at(entry);
    auto* next = new CounselorHisCourseSignClassController;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->classId = row.classId;
    pushNext(next, row.className.value_or(QString()));
}

// ---- the term's students of a class ----

CounselorHisCourseSignClassController::CounselorHisCourseSignClassController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_summaryCell = SummaryCell::Std;
    m_rowHeight = 42;
}

bool CounselorHisCourseSignClassController::request(Loaded loaded, Failed failed)
{
    // The class id set by the opener narrows the term's counts to one class.
    return Tutor::tutorHistoryClassSignGetStdSumWithUserId(
        curUserId, curTermId, classId, 9,
        keep(m_stdStatisticArray, &CounselorCheckStuList::stdSumList,
             &CounselorCheckStuDetail::stdName, loaded), failed);
}

void CounselorHisCourseSignClassController::openEntry(int entry)
{
    if (entry >= m_stdStatisticArray.size()) return;
    const CounselorCheckStuDetail& row = m_stdStatisticArray.at(entry);
    auto* next = new CounselorHisCourseSignStdController;
    next->curTermId = curTermId;
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    pushNext(next, row.stdName.value_or(QString()));
}

// ---- a student's courses over the term ----

CounselorHisCourseSignStdController::CounselorHisCourseSignStdController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_summaryCell = SummaryCell::Std;
    m_rowHeight = 42;
    m_backReturn = false;
}

bool CounselorHisCourseSignStdController::request(Loaded loaded, Failed failed)
{
    // The student and the term alone select the courses; curUserId is not sent here and is only
    // handed on to the lessons.
    return Tutor::tutorHistoryClassSignGetStdCourseSumWithStdId(
        stdId, curTermId, 9,
        keep(m_classStatistcArray, &CounselorHisStuAllCourseList::stdCourseSumList,
             &CounselorHisCourseDetail::courseName, loaded), failed);
}

void CounselorHisCourseSignStdController::openEntry(int entry)
{
    if (entry >= m_classStatistcArray.size()) return;
    const CounselorHisCourseDetail& row = m_classStatistcArray.at(entry);
    auto* next = new CounselorHisCourseSignLessonController;
    // The rate goes over as finished text: "92" becomes "签到率：92.0%", and a missing rate
    // "签到率：0.0%".
    next->footerPromptString = CourseSignFigures::rateText(row.signRate);
    next->tchName = row.tchName.value_or(QString());
    next->curTermId = curTermId;
    next->courseId = row.courseId;
    // The student is taken from the course row, not from this screen's stdId, so a row without one
    // hands on an empty id.
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    pushNext(next, row.courseName.value_or(QString()));
}

#include "moc_CounselorCourseSignReportControllers.cpp"
