#pragma once
// "评价历史": the student's lessons of the current term, ten a page. The first page loads with
// the view; pulling down asks for page 1 again, reaching the end asks for the next page (there
// is no last page: the list never stops asking). Every row's "查看评价" opens the lesson's
// evaluations from the history service. A plain screen (BaseViewController.h).
#include "evaluation/EvaluationModels.h"
#include "foundation/ui/ListPager.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class StdEvaluateTeachHistoryTableViewController : public UIViewController,
                                                   public UITableViewDataSource,
                                                   public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;

    explicit StdEvaluateTeachHistoryTableViewController(QObject* parent = nullptr);

    const QList<EvaluateDTO>& evaluateListArray() const { return m_pager->rows(); }
    // The last page a reply has brought (0 before the first); the next load-more asks for the
    // one after it, so a failed page is asked for again.
    int pageNo() const { return m_pager->pageNo(); }
    UITableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 0.00001; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.00001; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

    // The three loads (the controls call the last two).
    void loadFirstPage();
    void refresh();
    void loadMore();

private:
    void openDetail(int index);
    ListPager<EvaluateDTO>* m_pager = nullptr;
    UITableView* m_tableView = nullptr;
};
