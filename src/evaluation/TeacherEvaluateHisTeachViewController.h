#pragma once
// "评教历史": the session teacher's courses of the handed-in term with their average level and
// number of evaluations, loaded once under the overlay; a failure shows the failure toast. A
// tap opens the lessons of that course. A plain screen (BaseViewController.h).
#include "evaluation/EvaluationModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class TeacherEvaluateHisTeachViewController : public UIViewController,
                                              public UITableViewDataSource,
                                              public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 91;

    explicit TeacherEvaluateHisTeachViewController(QObject* parent = nullptr);

    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    const QList<TchEvaluateSum>& arrayData() const { return m_arrayData; }
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void getTheDataOnView();
    qint64 m_termId = 0;
    QList<TchEvaluateSum> m_arrayData;
    UITableView* m_myTableView = nullptr;
};
