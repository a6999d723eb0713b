#pragma once
// "补签详情" of a dormitory re-sign request (the shared page,
// sign/resign/AgainSignDetailPageViewController.h): the applicant (portrait, name, class, phone or
// "无", stdId as the number), the check (its window, place, reason or "无"), the sign state when
// asked and, handled, the state now and the handling. Loads by userId and reqId; decides with
// erqStatus 3 or 2 and the request's signDorId. Its cells are registered under their class names.
#include "sign/resign/CounselorSignDorReqDetail.h"
#include "sign/resign/AgainSignDetailPageViewController.h"

class CounselorDorAgainSignDetailPageViewController : public AgainSignDetailPage<CounselorSignDorReqDetail> {
    Q_OBJECT
public:
    static constexpr int kNowStateHeight = 90;
    static constexpr int kThenStateHeight = 110;
    explicit CounselorDorAgainSignDetailPageViewController(QObject* parent = nullptr);

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 id) { m_userId = id; }

protected:
    void fetchDetail(ModelSuccess ok, Failure failed) override;
    bool decide(const CounselorSignDorReqDetail& model, qint64 code, JsonSuccess ok, Failure failed) override;
    AgainSignApplicant applicant() const override;
    AgainSignHandling handling() const override;
    void registerKindCells(UITableView* tableView) override;
    UITableViewCell* contentCell(UITableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* stateCell(UITableView* tableView, const NSIndexPath& indexPath, bool pending) override;
    double stateRowHeight(bool pending) const override { return pending ? kNowStateHeight : kThenStateHeight; }

private:
    qint64 m_userId = 0;
};
