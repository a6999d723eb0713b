#pragma once
// The student's own leave requests of the current term, titled "请假条". It reloads each time
// it comes into view (so also after the form and a detail); "申请" opens the form and a row its
// detail. An empty list says so in an alert on every appearance; a failed load keeps the rows.
#include "foundation/model/LeaveModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class StudentAskLeaveThenTimeCheckTableViewController : public UIViewController,
                                                        public UITableViewDataSource,
                                                        public UITableViewDelegate {
    Q_OBJECT
public:
    explicit StudentAskLeaveThenTimeCheckTableViewController(QObject* parent = nullptr);

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }
    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    QString schoolName() const { return m_schoolName; }
    void setSchoolName(const QString& value) { m_schoolName = value; }

    UITableView* tableView() const { return m_tableView; }
    const QList<StudentAskLeaveCheckDetail>& arrayDataList() const { return m_arrayDataList; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void loadList();
    void openForm();

    qint64 m_userId = 0;
    qint64 m_schoolId = 0;
    qint64 m_termId = 0;
    QString m_schoolName;
    UITableView* m_tableView = nullptr;
    QList<StudentAskLeaveCheckDetail> m_arrayDataList;
};
