#include "coursesign/reports/LeaderCourseSignReportControllers.h"

#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"
#include "platform/ui/UINavigationController.h"

using Lead = SignInSearchByLeadServiceTool;

namespace {
// Pushes `next` on the screen's stack (animated).
void leaderPush(UIViewController* from, UIViewController* next, const QString& title)
{
    next->setTitle(title);
    if (from->navigationController()) from->navigationController()->pushViewController(next, true);
    else delete next;
}
QString leaderNumber(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }
} // namespace

// ---- majors of a grade ----

AllMajorCourseSignHisStatisticController::AllMajorCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

QString AllMajorCourseSignHisStatisticController::headerText() const
{
    return QStringLiteral("%1年级").arg(leaderNumber(gradeId));
}

bool AllMajorCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllMajorCourseSignHisStatisticController> self(this);
    return Lead::leadHisSignGetMajorSumWithUserId(
        curUserId, curTermId, academyId, 9, beginTime, endTime, gradeId,
        [self, loaded](const HistoryMajorSumList& list) {
            if (!self) return;
            self->m_majorStatisticArray = list.majorSumList.value_or(QList<HistoryMajorSum>());
            loaded(rowsOf(self->m_majorStatisticArray, [](const HistoryMajorSum& r) { return r.majorName; }));
        },
        failed);
}

void AllMajorCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_majorStatisticArray.size()) return;
    const HistoryMajorSum& row = m_majorStatisticArray.at(entry);
    auto* next = new AllClassCourseSignHisStatisticController;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    next->majorId = row.majorId;
    // The row's own grade, not this screen's.
    next->gradeId = row.grade;
    leaderPush(this, next, QStringLiteral("%1%2").arg(leaderNumber(row.grade), row.majorName.value_or(QString())));
}

// ---- classes of a major ----

AllClassCourseSignHisStatisticController::AllClassCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
}

bool AllClassCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllClassCourseSignHisStatisticController> self(this);
    return Lead::leadHisSignGetClassSumWithUserId(
        curUserId, curTermId, majorId, 9, beginTime, endTime, gradeId,
        [self, loaded](const HistoryClassSumList& list) {
            if (!self) return;
            self->m_clazzStatisticArray = list.classSumList.value_or(QList<HistoryClassSum>());
            loaded(rowsOf(self->m_clazzStatisticArray, [](const HistoryClassSum& r) { return r.className; }));
        },
        failed);
}

void AllClassCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_clazzStatisticArray.size()) return;
    const HistoryClassSum& row = m_clazzStatisticArray.at(entry);
    auto* next = new AllStdCourseSignHisStatisticController;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    next->classId = row.classId;
    leaderPush(this, next, row.className.value_or(QString()));
}

// ---- students of a class ----

AllStdCourseSignHisStatisticController::AllStdCourseSignHisStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_summaryCell = SummaryCell::Std;
}

bool AllStdCourseSignHisStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllStdCourseSignHisStatisticController> self(this);
    return Lead::leadHisSignGetStdSumWithUserId(
        curUserId, curTermId, classId, 9, beginTime, endTime,
        [self, loaded](const HistoryStdSumList& list) {
            if (!self) return;
            self->m_stdStatisticArray = list.stdSumList.value_or(QList<HistoryStdSum>());
            loaded(rowsOf(self->m_stdStatisticArray, [](const HistoryStdSum& r) { return r.stdName; }));
        },
        failed);
}

void AllStdCourseSignHisStatisticController::openEntry(int entry)
{
    if (entry >= m_stdStatisticArray.size()) return;
    const HistoryStdSum& row = m_stdStatisticArray.at(entry);
    auto* next = new AllCourseHisStatisticController;
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    leaderPush(this, next, row.stdName.value_or(QString()));
}

// ---- a student's courses ----

AllCourseHisStatisticController::AllCourseHisStatisticController(QObject* parent) : CourseSignReportTreeController(parent)
{
}

bool AllCourseHisStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllCourseHisStatisticController> self(this);
    return Lead::leadHisSignGetStdCourseSumWithStdId(
        stdId, curTermId, 9, beginTime, endTime,
        [self, loaded](const HistoryStdCourseSumList& list) {
            if (!self) return;
            self->m_courseStatisticArray = list.stdCourseSumList.value_or(QList<HistoryStdCourseSum>());
            loaded(rowsOf(self->m_courseStatisticArray, [](const HistoryStdCourseSum& r) { return r.courseName; }));
        },
        failed);
}

void AllCourseHisStatisticController::openEntry(int entry)
{
    if (entry >= m_courseStatisticArray.size()) return;
    const HistoryStdCourseSum& row = m_courseStatisticArray.at(entry);
    auto* next = new CourseHisStatisticController;
    next->stdId = row.stdId;
    next->courseId = row.courseId;
    next->curUserId = curUserId;
    next->curTermId = curTermId;
    next->beginTime = beginTime;
    next->endTime = endTime;
    leaderPush(this, next, row.courseName.value_or(QString()));
}

// ---- today's students of a class ----

AllStdCourseSignTodayStatisticController::AllStdCourseSignTodayStatisticController(QObject* parent)
    : CourseSignReportTreeController(parent)
{
    m_summaryCell = SummaryCell::Std;
}

bool AllStdCourseSignTodayStatisticController::request(Loaded loaded, Failed failed)
{
    QPointer<AllStdCourseSignTodayStatisticController> self(this);
    return Lead::leadTodaySignGetStdSumWithUserId(
        curUserId, classId, 9,
        [self, loaded](const StdSumList& list) {
            if (!self) return;
            self->m_stdStatisticArray = list.stdSumList.value_or(QList<StdSum>());
            loaded(rowsOf(self->m_stdStatisticArray, [](const StdSum& r) { return r.stdName; }));
        },
        failed);
}

void AllStdCourseSignTodayStatisticController::openEntry(int entry)
{
    if (entry >= m_stdStatisticArray.size()) return;
    const StdSum& row = m_stdStatisticArray.at(entry);
    auto* next = new AllCourseTodayStatisticController;
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    leaderPush(this, next, row.stdName.value_or(QString()));
}

#include "moc_LeaderCourseSignReportControllers.cpp"
