#pragma once
// "寝室签到" history: the session student's past dormitory checks with the student's state in
// each, in the server's order, loaded once when the view loads. Nothing on it can be touched but
// the back button. No records: "还没有数据可以查询" and the screen stays; a failure: its message,
// and the screen closes when the alert does. A plain table screen.
#include "dorm/check/DormitoryCheckRecords.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

class CheckDorDetailTableViewController : public UIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
    Q_OBJECT
public:
    explicit CheckDorDetailTableViewController(QObject* parent = nullptr);

    const QList<StdSignDormitoryHisDetail>& arrayDetailData() const { return m_arrayDetailData; }
    UITableView* tableView() const { return m_tableView; }

    // The shown form of a server time ("" when it does not read).
    static QString getTheCellOnStringWithStringTime(const std::optional<QString>& time);

    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

private:
    QList<StdSignDormitoryHisDetail> m_arrayDetailData;
    QPointer<UITableView> m_tableView;
};
