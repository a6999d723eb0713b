#pragma once
// "活动详情" for a student: the activity's detail, loaded anew every time the screen comes on
// screen (a failed load shows the failure toast, then closes the screen). The link opens the
// sign-up by role ("活动报名"). When the opener turned "签到" on before the view loaded, the bar
// carries it: a sheet offers the activity's roles in list order, and a chosen role opens the
// sign-in map with the sign place, the role and the sign type of the window the present moment
// lies in, or shows "不在活动签到时间范围内".
//
// A plain screen: it observes no notification and reports no page view.
#include "activity/ActivityModels.h"
#include "platform/ui/UIViewController.h"

#include <QDateTime>
#include <optional>

class ActivityDetailView;

class StuActivityDetailViewController : public UIViewController {
    Q_OBJECT
public:
    explicit StuActivityDetailViewController(QObject* parent = nullptr);

    qint64 activityId() const { return m_activityId; }
    void setActivityId(qint64 activityId) { m_activityId = activityId; }
    bool showSignBtn() const { return m_showSignBtn; }
    void setShowSignBtn(bool show) { m_showSignBtn = show; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // The link: the sign-up by role of this activity.
    void signUpButtonClicked();
    // "签到": the role sheet.
    void signScoredIntable();
    // A role chosen in the sheet at the moment `now`: the map, or the out-of-window alert.
    void chooseRole(const ActivityRole& role, const QDateTime& now);

    const std::optional<ActivityDetail>& detialModel() const { return m_detialModel; }
    ActivityDetailView* detailView() const { return m_body; }

private:
    void loadDetail();
    void initViewsWithData();

    qint64 m_activityId = 0;
    bool m_showSignBtn = false;
    std::optional<ActivityDetail> m_detialModel;
    ActivityDetailView* m_body = nullptr;
};
