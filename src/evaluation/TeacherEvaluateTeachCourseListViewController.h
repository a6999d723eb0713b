#pragma once
// "我的课程": the session teacher's lessons of today with their time, classes, average level
// and number of evaluations, loaded once under the overlay. No lesson shows an alert; a failed
// load the failure toast. "历史" opens the term's courses with the term the router handed in.
// A plain screen (BaseViewController.h).
#include "evaluation/EvaluationModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class TeacherEvaluateTeachCourseListViewController : public UIViewController,
                                                     public UITableViewDataSource,
                                                     public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 141;

    explicit TeacherEvaluateTeachCourseListViewController(QObject* parent = nullptr);

    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    const QList<TchCourseEvaluateSum>& arrayData() const { return m_arrayData; }
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

    // The right item "历史".
    void clickRightButSearchSetBegin();

private:
    void getTheDataThePage();
    qint64 m_termId = 0;
    QList<TchCourseEvaluateSum> m_arrayData;
    UITableView* m_myTableView = nullptr;
};
