#pragma once
// "寝室签到": the student's dormitory checks of the day, one card each, loaded once when the view
// loads (a new list needs a new screen). A card's "签到" tests the check's window against the
// shared clock (strictly inside it, in the device's time zone) and opens the place step with the
// student's sign entry and the check's place; outside the window it says "不在签到时间". "历史"
// opens the student's past checks. A plain screen: it observes nothing.
//
// The router (menu code 30) and the dormitory notices open it with the session's ids:
//   auto* s = new CheckStuDormitorySignMainViewController;
//   s->setUserId(userId);  s->setSchoolId(schoolId);  s->setTermId(termId);   // kept, not read
//   showViewController(s, true);
#include "dorm/check/CheckDorStuMainCell.h"
#include "dorm/check/DormitoryCheckRecords.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

class CheckStuDormitorySignMainViewController : public UIViewController,
                                                public UITableViewDataSource,
                                                public UITableViewDelegate,
                                                public CheckDorStuMainCellDelegate {
    Q_OBJECT
public:
    explicit CheckStuDormitorySignMainViewController(QObject* parent = nullptr);

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }
    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }

    const QList<StdSignDormitoryDetail>& arrayData() const { return m_arrayData; }
    UITableView* mytableView() const { return m_tableView; }

    void viewDidLoad() override;

    // A card's sign button (tag 100 + row).
    void choseTerm(ButtonWithObj* sender) override;
    void openHistory();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return CheckDorStuMainCell::kRowHeight; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

private:
    void loadChecks();

    qint64 m_userId = 0;
    qint64 m_schoolId = 0;
    qint64 m_termId = 0;
    QList<StdSignDormitoryDetail> m_arrayData;
    QPointer<UITableView> m_tableView;
};
