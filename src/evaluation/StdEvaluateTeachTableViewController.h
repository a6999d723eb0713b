#pragma once
// "评教中心", the student's entry to teaching evaluation (menu code 28): today's lessons that
// can be evaluated, reloaded from the server under the overlay every time the screen appears.
// A row's button opens the form ("评价") or, for a lesson already evaluated, its evaluations
// ("查看评价"); "历史" opens the term's history.
#include "evaluation/EvaluationModels.h"
#include "foundation/ui/BaseTableViewController.h"

class StdEvaluateTeachTableViewController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit StdEvaluateTeachTableViewController(QObject* parent = nullptr);

    const QList<EvaluateDTO>& evaluateListArray() const { return m_evaluateListArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 0.0001; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.0001; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

private:
    void loadLessons();
    void openHistory();
    void openForm(int index);
    void openDetail(int index);
    QList<EvaluateDTO> m_evaluateListArray;
};
