#include "coursesign/reports/CounselorCourseSignReportControllers.h"

#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/SignInSearchByTutorPersonTool.h"
#include "platform/ui/UINavigationController.h"

using Tutor = SignInSearchByTutorPersonTool;

namespace {
void counselorPush(UIViewController* from, UIViewController* next, const QString& title)
{
    next->setTitle(title);
    if (from->navigationController()) from->navigationController()->pushViewController(next, true);
    else delete next;
}
} // namespace

// ---- the term's classes ----

CounselorHisCourseSignController::CounselorHisCourseSignController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_backReturn = false;
}

void CounselorHisCourseSignController::viewDidLoad()
{
    CourseSignReportTreeController::viewDidLoad();
    setTitle(QStringLiteral("班级列表"));
}

bool CounselorHisCourseSignController::request(Loaded loaded, Failed failed)
{
    QPointer<CounselorHisCourseSignController> self(this);
    return Tutor::tutorHistoryClassSignGetClassSumWithuserId(
        curUserId, curTermId, 9,
        [self, loaded](const CounselorHisClassList& list) {
            if (!self) return;
            self->m_classStatisticArray = list.classSumList.value_or(QList<CounselorHisClassDetail>());
            loaded(rowsOf(self->m_classStatisticArray, [](const CounselorHisClassDetail& r) { return r.className; }));
        },
        failed);
}

void CounselorHisCourseSignController::openEntry(int entry)
{
    if (entry >= m_classStatisticArray.size()) return;
    const CounselorHisClassDetail& row = m_classStatisticArray.at(entry);
    auto* next = new CounselorHisCourseSignClassController;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->classId = row.classId;
    counselorPush(this, next, row.className.value_or(QString()));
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
    QPointer<CounselorHisCourseSignClassController> self(this);
    return Tutor::tutorHistoryClassSignGetStdSumWithUserId(
        curUserId, curTermId, classId, 9,
        [self, loaded](const CounselorHisClassStuList& list) {
            if (!self) return;
            self->m_stdStatisticArray = list.stdSumList.value_or(QList<CounselorHisClassStuDetail>());
            loaded(rowsOf(self->m_stdStatisticArray, [](const CounselorHisClassStuDetail& r) { return r.stdName; }));
        },
        failed);
}

void CounselorHisCourseSignClassController::openEntry(int entry)
{
    if (entry >= m_stdStatisticArray.size()) return;
    const CounselorHisClassStuDetail& row = m_stdStatisticArray.at(entry);
    auto* next = new CounselorHisCourseSignStdController;
    next->curTermId = curTermId;
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    counselorPush(this, next, row.stdName.value_or(QString()));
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
    QPointer<CounselorHisCourseSignStdController> self(this);
    return Tutor::tutorHistoryClassSignGetStdCourseSumWithStdId(
        stdId, curTermId, 9,
        [self, loaded](const CounselorHisStuAllCourseList& list) {
            if (!self) return;
            self->m_classStatistcArray = list.stdCourseSumList.value_or(QList<CounselorHisCourseDetail>());
            loaded(rowsOf(self->m_classStatistcArray, [](const CounselorHisCourseDetail& r) { return r.courseName; }));
        },
        failed);
}

void CounselorHisCourseSignStdController::openEntry(int entry)
{
    if (entry >= m_classStatistcArray.size()) return;
    const CounselorHisCourseDetail& row = m_classStatistcArray.at(entry);
    auto* next = new CounselorHisCourseSignLessonController;
    next->footerPromptString = CourseSignFigures::rateText(row.signRate);
    next->tchName = row.tchName.value_or(QString());
    next->curTermId = curTermId;
    next->courseId = row.courseId;
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    counselorPush(this, next, row.courseName.value_or(QString()));
}

#include "moc_CounselorCourseSignReportControllers.cpp"
