/*
 * Walks the leaders down the course sign reports, one screen per level. On each level request()
 * asks the lead tool for the rows and keep() ties the reply to the screen's own list; openEntry()
 * then reads the chosen row from that list, copies the ids the next level needs into a new screen
 * and pushes it. The user, and on the history screens the term and period, are handed on by
 * assignment, so a new input has to be copied at each step.
 */
#include "coursesign/reports/LeaderCourseSignReportControllers.h"

#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"

using Lead = SignInSearchByLeadServiceTool;

// ---- majors of a grade ----

AllMajorCourseSignHisStatisticController::AllMajorCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

QString AllMajorCourseSignHisStatisticController::headerText() const
{
    return QStringLiteral("%1年级").arg(idText(gradeId));
}

bool AllMajorCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    // The two member pointers tell keep() which list inside the reply to take and which field
    // names a row. The tool's result goes back unchanged: false means that an input such as
    // academyId was unset or a date empty, and that neither callback will run.
    return Lead::leadHisSignGetMajorSumWithUserId(
        curUserId, curTermId, academyId, 9, beginTime, endTime, gradeId,
        keep(m_majorStatisticArray, &MajorSumList::majorSumList, &MajorSum::majorName, loaded), failed);
}

void AllMajorCourseSignHisStatisticController::openEntry(int entry)
{
    // With three rows, entry 3 stops here and pushes nothing; entry is expected to be zero or
    // more.
    if (entry >= m_majorStatisticArray.size()) return;
    const MajorSum& row = m_majorStatisticArray.at(entry);
    auto* next = new AllClassCourseSignHisStatisticController;
    // The inputs are set before pushNext(), so they are in place whenever the new screen builds
    // its request from them. academyId stays behind because the class request asks by major and
    // grade.
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    next->majorId = row.majorId;
    // The row's own grade, not this screen's.
    next->gradeId = row.grade;
    // A row without a name still opens, titled with its grade alone.
    pushNext(next, QStringLiteral("%1%2").arg(idText(row.grade), row.majorName.value_or(QString())));
}

// ---- classes of a major ----

AllClassCourseSignHisStatisticController::AllClassCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllClassCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    // majorId stands where the majors request has academyId. The ids share one type, so a swapped
    // pair would compile and ask for the wrong rows.
    return Lead::leadHisSignGetClassSumWithUserId(
        curUserId, curTermId, majorId, 9, beginTime, endTime, gradeId,
        keep(m_clazzStatisticArray, &ClassSumListDTO::classSumList, &ClassSum::className, loaded), failed);
}

void AllClassCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_clazzStatisticArray.size()) return;
    const ClassSum& row = m_clazzStatisticArray.at(entry);
    auto* next = new AllStdCourseSignHisStatisticController;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    // The class id takes the place of major and grade, which the student request does not send.
    next->classId = row.classId;
    pushNext(next, row.className.value_or(QString()));
}

// ---- students of a class ----

AllStdCourseSignHisStatisticController::AllStdCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_summaryCell = SummaryCell::Std;
}

bool AllStdCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    return Lead::leadHisSignGetStdSumWithUserId(
        curUserId, curTermId, classId, 9, beginTime, endTime,
        keep(m_stdStatisticArray, &StdSumList::stdSumList, &StdSum::stdName, loaded), failed);
}

void AllStdCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_stdStatisticArray.size()) return;
    const StdSum& row = m_stdStatisticArray.at(entry);
    auto* next = new AllCourseHisStatisticController;
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    pushNext(next, row.stdName.value_or(QString()));
}

// ---- a student's courses ----

AllCourseHisStatisticController::AllCourseHisStatisticController(QObject* parent) : CourseSignReportTreeController(parent)
{
}

bool AllCourseHisStatisticController::request(Loaded loaded, Failed failed)
{
    // No user id is sent here; curUserId is held so that openEntry() can hand it to the lesson
    // screen.
    return Lead::leadHisSignGetStdCourseSumWithStdId(
        stdId, curTermId, 9, beginTime, endTime,
        keep(m_courseStatisticArray, &HistoryStdCourseSumList::stdCourseSumList,
             &HistoryStdCourseSum::courseName, loaded), failed);
}

void AllCourseHisStatisticController::openEntry(int entry)
{
    if (entry >= m_courseStatisticArray.size()) return;
    const HistoryStdCourseSum& row = m_courseStatisticArray.at(entry);
    auto* next = new CourseHisStatisticController;
    // The student comes from the row, not from this screen's stdId.
    next->stdId = row.stdId;
    next->courseId = row.courseId;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    pushNext(next, row.courseName.value_or(QString()));
}

// ---- today's students of a class ----

AllStdCourseSignTodayStatisticController::AllStdCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_summaryCell = SummaryCell::Std;
}

bool AllStdCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    // Today's counts take neither term nor dates, so the user and the class are the inputs that
    // must be set.
    return Lead::leadTodaySignGetStdSumWithUserId(
        curUserId, classId, 9,
        keep(m_stdStatisticArray, &StdSumList::stdSumList, &StdSum::stdName, loaded), failed);
}

void AllStdCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_stdStatisticArray.size()) return;
    const StdSum& row = m_stdStatisticArray.at(entry);
    auto* next = new AllCourseTodayStatisticController;
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    pushNext(next, row.stdName.value_or(QString()));
}

#include "moc_LeaderCourseSignReportControllers.cpp"
