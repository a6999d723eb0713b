#pragma once
// "补签详情" of a course re-sign request (the shared page, sign/resign/AgainSignDetailPageViewController.h):
// the applicant (portrait, name, class, phone or "无", student number), the lesson (course, time,
// classroom, reason or "无"), the sign state when asked with the two sign times ("未签到" when
// none) and, handled, the state after handling (the state before when the server names none)
// and the handling. Loads by reqId; decides with dealStatus 3 or 2 and the user id as dealUserId.
// Its cells are registered under their class names followed by "Ke".
#include "sign/resign/TchCourseSignReqDetailDTO.h"
#include "sign/resign/AgainSignDetailPageViewController.h"

class TeacherCourseAgainSignDetailPageViewController : public AgainSignDetailPage<TchCourseSignReqDetailDTO> {
    Q_OBJECT
public:
    static constexpr int kNowStateHeight = 130;
    static constexpr int kThenStateHeight = 160;
    explicit TeacherCourseAgainSignDetailPageViewController(QObject* parent = nullptr);

protected:
    void fetchDetail(ModelSuccess ok, Failure failed) override;
    bool decide(const TchCourseSignReqDetailDTO& model, qint64 code, JsonSuccess ok, Failure failed) override;
    AgainSignApplicant applicant() const override;
    AgainSignHandling handling() const override;
    QString reuseSuffix() const override { return QStringLiteral("Ke"); }
    void registerKindCells(UITableView* tableView) override;
    UITableViewCell* contentCell(UITableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* stateCell(UITableView* tableView, const NSIndexPath& indexPath, bool pending) override;
    double stateRowHeight(bool pending) const override { return pending ? kNowStateHeight : kThenStateHeight; }
};
