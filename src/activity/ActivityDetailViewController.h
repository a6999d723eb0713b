#pragma once
// "活动详情" for staff: the activity of a list row, loaded once when the view loads (a failed load
// shows the failure toast and leaves the screen empty). The link opens the roles and sign-ups
// ("参加详情") with the roles loaded so far. The activity's creator gets "编辑": a sheet with
// "撤销活动", which asks "您确定要撤销此活动吗？" ("取消" first, then "确定") and revokes with the
// reason "默认"; "活动撤销成功" closes the screen.
//
// A plain screen: it observes no notification and reports no page view.
#include "activity/ActivityModels.h"
#include "platform/ui/UIViewController.h"

#include <optional>

class ActivityDetailView;

class ActivityDetailViewController : public UIViewController {
    Q_OBJECT
public:
    explicit ActivityDetailViewController(QObject* parent = nullptr);

    const RowsDetail& activityDetailModel() const { return m_activityDetailModel; }
    void setActivityDetailModel(const RowsDetail& row) { m_activityDetailModel = row; }

    // Whether the user may revoke: the creator alone, by id.
    static bool showsEdit(qint64 curUserId, const std::optional<qint64>& crtUserId);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void beginSetView();
    // "编辑": the sheet with "撤销活动".
    void rightBarButtonItemPressed();
    // "撤销活动": the question before the revocation.
    void askRevoke();
    void revoke();
    // The link: the roles and their sign-ups.
    void tchSignUpButtonClicked();

    const std::optional<ActivityDetail>& detialModel() const { return m_detialModel; }
    ActivityDetailView* detailView() const { return m_body; }

private:
    RowsDetail m_activityDetailModel;
    std::optional<ActivityDetail> m_detialModel;
    ActivityDetailView* m_body = nullptr;
};
