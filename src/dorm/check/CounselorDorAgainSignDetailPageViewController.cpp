/*
 * Supplies the dormitory-specific parts of the shared re-sign detail page: its cells, its two
 * service calls and the mapping from the request model to what the page shows. The page is given
 * the applicant and the handling as plain values, while the content and state rows are filled
 * here. Each of these reads the model afresh through shown(), so nothing is cached in this class.
 * The user id must be set before the page loads, as both service calls send it and it starts at 0.
 */
#include "dorm/check/CounselorDorAgainSignDetailPageViewController.h"

#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "dorm/check/CounselorAgainSignCells.h"
#include "platform/ui/UILabel.h"

CounselorDorAgainSignDetailPageViewController::CounselorDorAgainSignDetailPageViewController(QObject* parent)
    : AgainSignDetailPage<CounselorSignDorReqDetail>(parent)
{
}

// Each class is registered under the same identifier that contentCell() and stateCell() dequeue
// with; a cell added there needs its registration here as well.
void CounselorDorAgainSignDetailPageViewController::registerKindCells(UITableView* tableView)
{
    tableView->registerClass<AgainSignApplicationDorContentInfoTableViewCell>(
        AgainSignApplicationDorContentInfoTableViewCell::kReuseIdentifier);
    tableView->registerClass<AgainSignApplicationDorNowSignStateTableViewCell>(
        AgainSignApplicationDorNowSignStateTableViewCell::kReuseIdentifier);
    tableView->registerClass<AgainSignApplicationDorThenSignStateTableViewCell>(
        AgainSignApplicationDorThenSignStateTableViewCell::kReuseIdentifier);
}

void CounselorDorAgainSignDetailPageViewController::fetchDetail(ModelSuccess ok, Failure failed)
{
    AddSignDormitoryReServiceTool::getSignDormitoryInfoUserId(m_userId, reqId(), std::move(ok), std::move(failed));
}

// Returns true once the request has been handed to the service, whose outcome arrives through ok
// or failed. On false neither callback is called, so the caller must not wait for one.
bool CounselorDorAgainSignDetailPageViewController::decide(const CounselorSignDorReqDetail& model, qint64 code,
                                                           JsonSuccess ok, Failure failed)
{
    // The decision is about the request's own sign entry: without it there is nothing to send.
    if (!model.reqId || !model.signDorId) return false;
    AddSignDormitoryReServiceTool::updateStdSignDormitoryUserId(m_userId, *model.reqId, code, *model.signDorId,
                                                               std::move(ok), std::move(failed));
    return true;
}

AgainSignApplicant CounselorDorAgainSignDetailPageViewController::applicant() const
{
    const CounselorSignDorReqDetail m = shown();
    // The values are matched by position, so their order must follow the fields of
    // AgainSignApplicant. Missing texts become empty, and so does a missing student id, which
    // would otherwise have to be shown as some number: 2041 gives "2041", no id gives "".
    return {m.photoUrl.value_or(QString()), m.stdName.value_or(QString()), m.className.value_or(QString()),
            m.tel.value_or(QString()), m.stdId ? QString::number(*m.stdId) : QString()};
}

AgainSignHandling CounselorDorAgainSignDetailPageViewController::handling() const
{
    const CounselorSignDorReqDetail m = shown();
    // The time is passed on as it is, possibly absent, while a missing status name becomes an
    // empty text.
    return {m.dealStatusName.value_or(QString()), m.dealTime};
}

UITableViewCell* CounselorDorAgainSignDetailPageViewController::contentCell(UITableView* tableView,
                                                                            const NSIndexPath& indexPath)
{
    const CounselorSignDorReqDetail m = shown();
    auto* cell = tableView->dequeueReusableCell<AgainSignApplicationDorContentInfoTableViewCell>(
        AgainSignApplicationDorContentInfoTableViewCell::kReuseIdentifier, indexPath);
    const QString reason = m.reqReason.value_or(QString());
    // A missing reason and an empty one look the same to the reader: both show "无".
    cell->appResonTextL()->setText(reason.isEmpty() ? QStringLiteral("无") : reason);
    // All three values are written on every call, even when empty, because a reused cell would
    // otherwise still show those of an earlier request.
    cell->getTheTimeOnCellWithBeginTime(m.beginTime, m.endTime);
    cell->dorAddressTextL()->setText(m.addressName.value_or(QString()));
    return cell;
}

UITableViewCell* CounselorDorAgainSignDetailPageViewController::stateCell(UITableView* tableView,
                                                                          const NSIndexPath& indexPath, bool pending)
{
    const CounselorSignDorReqDetail m = shown();
    // The same flag picks the row height in stateRowHeight(), so cell and height must change
    // together: one line at 90 while pending, two lines at 110 once handled.
    if (pending) {
        auto* cell = tableView->dequeueReusableCell<AgainSignApplicationDorNowSignStateTableViewCell>(
            AgainSignApplicationDorNowSignStateTableViewCell::kReuseIdentifier, indexPath);
        cell->appQSignStateTextL()->setText(m.signNameBefore.value_or(QString()));
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<AgainSignApplicationDorThenSignStateTableViewCell>(
        AgainSignApplicationDorThenSignStateTableViewCell::kReuseIdentifier, indexPath);
    cell->appQSignStateTextL()->setText(m.signNameBefore.value_or(QString()));
    cell->curSignStateTextL()->setText(m.signStatusName.value_or(QString()));
    return cell;
}

#include "moc_CounselorDorAgainSignDetailPageViewController.cpp"
