#pragma once
// "评教中心", the evaluated courses of one teacher in the session's term, each with its level,
// teacher, course code and the academy handed in. A row's button opens the course's
// evaluations with the handed-in term; a failed load shows an alert whose "确定" goes back.
// A plain screen (BaseViewController.h).
#include "evaluation/EvaluationModels.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class LeaderEvaluateSeacherCourseListViewController : public UIViewController,
                                                      public UITableViewDataSource,
                                                      public UITableViewDelegate,
                                                      public LeaderEvaluateSeacherCourseListCellDelagate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 161;

    explicit LeaderEvaluateSeacherCourseListViewController(QObject* parent = nullptr);

    qint64 staffId() const { return m_staffId; }
    void setStaffId(qint64 value) { m_staffId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    QString academyName() const { return m_academyName; }
    void setAcademyName(const QString& value) { m_academyName = value; }
    const QList<LeaderEvaluateCourseDetail>& arrayData() const { return m_arrayData; }
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForFooterInSection(UITableView*, int) override { return 1; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

    void choseTheButton(UIButton* button) override;

private:
    void loadCourses();
    qint64 m_staffId = 0;
    qint64 m_termId = 0;
    QString m_academyName;
    QList<LeaderEvaluateCourseDetail> m_arrayData;
    UITableView* m_myTableView = nullptr;
};
