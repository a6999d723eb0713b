#pragma once
// "评教详情": the anonymous evaluations of one course of one teacher in a term, ten a page:
// time, tag names and stars, never the student. The first page loads under the overlay (a
// failure's alert goes back on "确定"); pulling down replaces the rows with page 1 (a failure
// ends the pull quietly and keeps the rows); the footer asks for the page after the last one
// that arrived, under the overlay, so a failed page is asked for again (its failure shows the
// toast). The footer never reaches an end: past the last page it brings no rows.
// A plain screen (BaseViewController.h).
#include "evaluation/EvaluationModels.h"
#include "foundation/ui/ListPager.h"
#include "platform/ui/UITableView.h"

#include <QPointer>

#include "platform/ui/UIViewController.h"

class LeaderEvaluateTeachInfoDetailViewController : public UIViewController,
                                                    public UITableViewDataSource,
                                                    public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 96;
    static constexpr int kPageSize = 10;

    explicit LeaderEvaluateTeachInfoDetailViewController(QObject* parent = nullptr);

    qint64 courseId() const { return m_courseId; }
    void setCourseId(qint64 value) { m_courseId = value; }
    qint64 staffId() const { return m_staffId; }
    void setStaffId(qint64 value) { m_staffId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    const QList<EvaluateDetail>& arrayData() const { return m_pager->rows(); }
    // The last page that arrived (0 before the first).
    int pageNo() const { return m_pager->pageNo(); }
    int pageSize() const { return kPageSize; }
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

    // The three loads (the pull-down and the footer run the last two).
    void getTheDataFromService();
    void getDownPageShowData();
    void getUPThePageShowData();

private:
    qint64 m_courseId = 0;
    qint64 m_staffId = 0;
    qint64 m_termId = 0;
    ListPager<EvaluateDetail>* m_pager = nullptr;
    UITableView* m_myTableView = nullptr;
};
