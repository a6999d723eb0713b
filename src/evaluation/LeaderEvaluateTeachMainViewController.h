#pragma once
// "评教中心" of the leaders: the term's ten best and ten worst evaluated lessons, one tab each,
// loaded once under the overlay. Each tab shows its list; a row's button opens
// the evaluations of that course and teacher, "搜索" the search of teachers. An empty ranking
// of the best shows "没有获取到数据"; a failure the failure toast with both tabs empty.
// A plain screen (BaseViewController.h).
#include "evaluation/EvaluationModels.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UITabStrip;

class LeaderEvaluateTeachMainViewController : public UIViewController,
                                              public UITableViewDataSource,
                                              public UITableViewDelegate,
                                              public LeaderCheckEvaluateTeachCellClickButtonDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 161;

    explicit LeaderEvaluateTeachMainViewController(QObject* parent = nullptr);

    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    const QList<LeaderRankOrderDetail>& arrayLeftData() const { return m_arrayLeftData; }
    const QList<LeaderRankOrderDetail>& arrayRightData() const { return m_arrayRightData; }
    // The rows: the list of the tab the strip has chosen.
    const QList<LeaderRankOrderDetail>& arrayData() const;
    UIButton* leftButton() const;
    UIButton* rightButton() const;
    QWidget* lineOnT() const;
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.01; }
    double heightForFooterInSection(UITableView*, int) override { return 1; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

    void choseTheButton(UIButton* button) override;
    void clickLeftButtonAction();
    void clickRightButtonAction();
    void openSearch();

private:
    void selectTab(bool left);
    void loadRankings();
    qint64 m_termId = 0;
    QList<LeaderRankOrderDetail> m_arrayLeftData;
    QList<LeaderRankOrderDetail> m_arrayRightData;
    UITabStrip* m_strip = nullptr;   // the ten best left, the ten worst right
    UITableView* m_myTableView = nullptr;
};
