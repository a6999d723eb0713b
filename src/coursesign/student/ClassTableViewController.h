#pragma once
// The session student's lessons of one course in one term, in the older design: each lesson's
// state by its code, its day and time, and the two sign times. Opened by the older term screen
// and by the chat's course notices (with the course the notice names before the change).
// Loads once, at view load; rows take no touches. A failed load shows its message, and "确定"
// leaves. A plain screen.
#include "sign/StdSignModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class ClassTableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    explicit ClassTableViewController(QObject* parent = nullptr);

    // Inputs, set before the push.
    qint64 courseId = 0;
    qint64 teamId = 0;        // the term
    QString courseName;       // the title
    qint64 userId = 0;        // not used: the student is the session's

    UITableView* tableView() const { return m_tableView; }
    const QList<StdTeamCourseTimesDetailDTO>& arrayDetailData() const { return m_arrayDetailData; }

    // Ascending by lesson id (none counts as 0), by exchanges in place; returns `array`.
    static QList<StdTeamCourseTimesDetailDTO>& getTheAscendingWithAnArray(QList<StdTeamCourseTimesDetailDTO>& array);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void setTitleViewAlone();
    void thePageMBProgressHUDData();
    void backButtonAboutSelfBar();

    qint64 m_stdId = 0;
    UITableView* m_tableView = nullptr;
    QList<StdTeamCourseTimesDetailDTO> m_arrayDetailData;
};
