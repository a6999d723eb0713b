#pragma once
// "签到历史": a check's results by academy (expected and unsigned counts), each academy opening
// to its classes (expected, signed, unsigned, sign rate); a class opens its students, and
// "搜索" opens the class search.
//
// The academy sums load on every appearance (no paging). Opening an academy asks for its class
// sums every time (never on closing or on reappearing); the open academies are kept by
// position and survive every reload. Failed academy sums: an alert whose "确定" goes back;
// failed class sums: a toast, and the class rows stay as they were.
//
//   auto* s = new TeacherDormitoryClassListViewController;
//   s->rptSignDorId = check;
#include "dorm/check/DormitoryCheckRecords.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UIExpandableTableView.h"

#include <QPointer>
#include <QSet>

class TeacherDormitoryClassListViewController : public BaseViewController, public UIExpandableTableViewDelegate {
    Q_OBJECT
public:
    explicit TeacherDormitoryClassListViewController(QObject* parent = nullptr);

    qint64 rptSignDorId = 0;

    const QList<TeacherSignDorAcademySumDetail>& fatherArrayData() const { return m_fatherArrayData; }
    const QList<QList<TeacherSignDorClassDetail>>& arraySecondArray() const { return m_arraySecondArray; }
    const QSet<int>& arrayRows() const { return m_arrayRows; }
    UIExpandableTableView* myTableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void openSearch();

    int numberOfSectionsInTableView(UIExpandableTableView*) override { return m_fatherArrayData.isEmpty() ? 0 : 1; }
    int numberOfRowsInSection(UIExpandableTableView*, int) override { return int(m_fatherArrayData.size()); }
    int numberOfSubRowsAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                              int subRow) override;
    double heightForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&) override;
    double heightForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int) override;
    double heightForHeaderInSection(UIExpandableTableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UIExpandableTableView*, int) override { return 0.0001; }
    std::optional<bool> isRowExpanded(UIExpandableTableView*, const NSIndexPath& indexPath) override
    {
        return m_arrayRows.contains(indexPath.row);
    }
    void didSelectRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow) override;

private:
    void loadAcademies();
    void loadClasses(int row);

    QList<TeacherSignDorAcademySumDetail> m_fatherArrayData;
    QList<QList<TeacherSignDorClassDetail>> m_arraySecondArray;
    QSet<int> m_arrayRows;
    QPointer<UIExpandableTableView> m_tableView;
};
