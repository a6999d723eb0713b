/*
 * Supplies the course-specific parts of a shared detail page: its cells, the request that loads
 * the detail, the request that decides it, and the texts to show. The functions that fill the page
 * read the current detail through shown() each time and keep no copy between calls. Absent fields
 * become empty text, or a fallback where a blank would mislead. Results of both requests go back
 * through the callbacks passed in.
 */
#include "coursesign/resign/TeacherCourseAgainSignDetailPageViewController.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/TeacherAgainSignCells.h"
#include "platform/ui/UILabel.h"
#include "session/service/WholeUserInfoService.h"

namespace {
// The same constants serve registration and dequeuing. Each must stay tied to one cell class,
// because the dequeue calls below ask for that class by type.
const QString kTchDetailContent = QStringLiteral("AgainSignApplicationContentInfoTableViewCellKe");
const QString kTchDetailNow = QStringLiteral("AgainSignApplicationKeNowSignStateTableViewCellKe");
const QString kTchDetailThen = QStringLiteral("AgainSignApplicationKeThenSignStateTableViewCellKe");
} // namespace

TeacherCourseAgainSignDetailPageViewController::TeacherCourseAgainSignDetailPageViewController(QObject* parent)
    : AgainSignDetailPage<TchCourseSignReqDetailDTO>(parent)
{
}

void TeacherCourseAgainSignDetailPageViewController::registerKindCells(UITableView* tableView)
{
    // Has to run before the first dequeue under these identifiers. The two state cells are
    // registered apart, since a recycled pending cell has no line for the state after handling.
    tableView->registerClass<AgainSignApplicationContentInfoTableViewCell>(kTchDetailContent);
    tableView->registerClass<AgainSignApplicationKeNowSignStateTableViewCell>(kTchDetailNow);
    tableView->registerClass<AgainSignApplicationKeThenSignStateTableViewCell>(kTchDetailThen);
}

void TeacherCourseAgainSignDetailPageViewController::fetchDetail(ModelSuccess ok, Failure failed)
{
    // Asks by the page's own reqId(), not by a model's id, as this is the call that obtains the
    // model. Both callbacks are moved on and must not be used here afterwards.
    AddSignCourseReServiceTool::teacherGetCourseSignReqDetailReqId(reqId(), std::move(ok), std::move(failed));
}

bool TeacherCourseAgainSignDetailPageViewController::decide(const TchCourseSignReqDetailDTO& model, qint64 code,
                                                            JsonSuccess ok, Failure failed)
{
    // Without an id nothing is sent and neither callback runs; false is the caller's only sign of
    // that.
    if (!model.reqId) return false;
    AddSignCourseReServiceTool::teacherDealCourseSignReqReqId(
        *model.reqId, WholeUserInfoService::getInstance().curUserId(), code, std::move(ok), std::move(failed));
    // True means only that the request was handed over; its outcome comes through ok or failed.
    return true;
}

AgainSignApplicant TeacherCourseAgainSignDetailPageViewController::applicant() const
{
    const TchCourseSignReqDetailDTO m = shown();
    // Filled by position: portrait, name, class, phone, student number. All five are strings, so
    // the compiler would not notice two of them swapped.
    return {m.photoUrl.value_or(QString()), m.stdName.value_or(QString()), m.className.value_or(QString()),
            m.tel.value_or(QString()), m.stdCd.value_or(QString())};
}

AgainSignHandling TeacherCourseAgainSignDetailPageViewController::handling() const
{
    const TchCourseSignReqDetailDTO m = shown();
    // The status name falls back to empty text, while the time is passed on just as the model
    // holds it.
    return {m.dealStatusName.value_or(QString()), m.dealTime};
}

UITableViewCell* TeacherCourseAgainSignDetailPageViewController::contentCell(UITableView* tableView,
                                                                             const NSIndexPath& indexPath)
{
    const TchCourseSignReqDetailDTO m = shown();
    auto* cell = tableView->dequeueReusableCell<AgainSignApplicationContentInfoTableViewCell>(kTchDetailContent, indexPath);
    cell->courseNameL()->setText(m.courseName.value_or(QString()));
    const QString reason = m.reqReason.value_or(QString());
    // An absent reason has already become "", so this one test covers both absent and empty. The
    // text is set on each call because a recycled cell still holds the previous one.
    cell->appResonTextL()->setText(reason.isEmpty() ? QStringLiteral("无") : reason);
    cell->getTheTimeOnCellWithBeginTime(m.beginTime, m.endTime);
    cell->shangAddressTextL()->setText(m.classroomName.value_or(QString()));
    return cell;
}

UITableViewCell* TeacherCourseAgainSignDetailPageViewController::stateCell(UITableView* tableView,
                                                                           const NSIndexPath& indexPath, bool pending)
{
    const TchCourseSignReqDetailDTO m = shown();
    const QString before = m.signStatusBeforeName.value_or(QString());
    // A pending request has no state after handling, so it gets the shorter cell and returns here.
    if (pending) {
        auto* cell = tableView->dequeueReusableCell<AgainSignApplicationKeNowSignStateTableViewCell>(kTchDetailNow, indexPath);
        cell->appQSignStateTextL()->setText(before);
        // The first sign time fills the start line and the last one the end line; the cell itself
        // turns an absent time into "未签到".
        cell->setBeginTimeSign(m.fristSignTime);
        cell->setEndTimeSign(m.lastSignTime);
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<AgainSignApplicationKeThenSignStateTableViewCell>(kTchDetailThen, indexPath);
    cell->appQSignStateTextL()->setText(before);
    const QString after = m.signStatusAfterName.value_or(QString());
    // With before "A" and after "", both lines read "A"; with after "B" they read "A" and "B".
    cell->curSignStateTextL()->setText(after.isEmpty() ? before : after);
    cell->setBeginTime_s(m.fristSignTime);
    cell->setEndTime_s(m.lastSignTime);
    return cell;
}

#include "moc_TeacherCourseAgainSignDetailPageViewController.cpp"
