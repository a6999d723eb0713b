#pragma once
// "评价详情": how one lesson was rated, with the average, the count, the spread over the five
// levels and every evaluation anonymously. One implementation serves two screens that differ
// only as the Twin says: the current-term screen (opened from the centre's "查看评价") asks for
// the summary and then the detail and leaves after a failure; the history screen (opened from
// the history) sends both at once, stays, and tells when the lesson has no evaluation at all.
// Plain screens: no page views, the standard back button; a session end shows its alert here too.
#include "evaluation/EvaluationModels.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <optional>

class UIImageView;
class UILabel;
class ProgressHUD;

class StdEvaluateDetailScreen : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    enum class Twin { CurrentTerm, History };

    qint64 tchPlanId() const { return m_tchPlanId; }
    void setTchPlanId(qint64 value) { m_tchPlanId = value; }
    Twin twin() const { return m_twin; }

    const QList<EvaluateSum>& evaluateSumListArray() const { return m_evaluateSumListArray; }
    const QList<EvaluateDetail>& evaluateDetailListArray() const { return m_evaluateDetailListArray; }
    // Built by the detail reply; none before.
    QWidget* topView() const { return m_topView; }
    UITableView* evaluateDetailTableView() const { return m_evaluateDetailTableView; }
    // The header's parts, for reading what it shows.
    UILabel* countLabel() const { return m_countLabel; }
    const QList<UIImageView*>& filledHeaderStars() const { return m_starShi; }   // starViewOneShi .. FiveShi
    const QList<QWidget*>& barFills() const { return m_barFills; }               // levels 5 .. 1

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.1; }
    double heightForFooterInSection(UITableView*, int) override { return 0.1; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

    // Builds the header and the table from evaluateDetailListArray.
    void setTopView();

protected:
    StdEvaluateDetailScreen(Twin twin, QObject* parent);

private:
    void askSummary();
    void askDetail();
    void summaryArrived(const EvaluateSumList& reply);
    ScreenLoad::Failure failure() const;
    void detailArrived(const EvaluateDetailList& reply);
    QWidget* buildHeader(int width);

    Twin m_twin;
    qint64 m_tchPlanId = 0;
    QList<EvaluateSum> m_evaluateSumListArray;
    QList<EvaluateDetail> m_evaluateDetailListArray;
    std::optional<ScreenLoad> m_load;
    QWidget* m_topView = nullptr;
    UITableView* m_evaluateDetailTableView = nullptr;
    UILabel* m_countLabel = nullptr;
    QList<UIImageView*> m_starKong;
    QList<UIImageView*> m_starShi;
    QList<QWidget*> m_barFills;
};

// The current-term twin (evaluateCurService).
class StdEvaluateDetailViewController : public StdEvaluateDetailScreen {
    Q_OBJECT
public:
    explicit StdEvaluateDetailViewController(QObject* parent = nullptr) : StdEvaluateDetailScreen(Twin::CurrentTerm, parent) {}
};
