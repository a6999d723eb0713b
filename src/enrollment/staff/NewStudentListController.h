#pragma once
// The new students of one class with their state in one enrollment step, for enrollment staff.
// One implementation, three members (information form, registration, bed):
//   - the opener sets majorId, classId and titleText (the class name, the title) and pushes it;
//   - the students load once, when the view loads (the major id first); there is no refresh;
//   - an empty class shows "没有数据可以查看" and stays; a failure shows its message in an alert
//     whose "确定" goes back;
//   - "筛选" offers all, done and not done (and "取消"); each choice shows a fresh copy of its
//     list in reply order;
//   - a tap opens the row as shown: a done student opens the member's target, a student who has
//     not done the step shows the member's alert; a row without a student id opens nothing.
#include "enrollment/staff/NewStudentStep.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <functional>
#include <optional>

class NewStudentListController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    struct Member {
        NewStudentStep step;
        QString reuseIdentifier;
        // What a done student opens (nullptr: nothing); given a row that has a student id.
        std::function<UIViewController*(const RegStdInfo& student)> makeTarget;
    };

    std::optional<qint64> majorId;
    std::optional<qint64> classId;
    QString titleText;

    const NewStudentStep& step() const { return m_member.step; }
    QString reuseIdentifier() const { return m_member.reuseIdentifier; }
    UITableView* myTableView() const { return m_tableView; }
    const QList<RegStdInfo>& arrayData() const { return m_arrayData; }
    const QList<RegStdInfo>& arrayAll() const { return m_arrayAll; }
    // The students that have (or have not) done the step, in reply order. Split when asked (a
    // filter choice), not when the class arrives: a whole intake would copy every record on the
    // GUI thread before its first frame.
    QList<RegStdInfo> arrayHave() const { return m_member.step.split(m_arrayAll, true); }
    QList<RegStdInfo> arrayUnHave() const { return m_member.step.split(m_arrayAll, false); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // "筛选": the action sheet of the filter.
    void showFilter();

    // UITableViewDataSource / UITableViewDelegate
    int numberOfRowsInSection(UITableView*, int) override { return int(m_arrayData.size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 1; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

signals:
    // The list's reply was applied (true) or failed (false); for tests.
    void studentsLoaded(bool ok);

protected:
    explicit NewStudentListController(Member member, QObject* parent = nullptr);

private:
    void loadStudents();
    void applyStudents(const QList<RegStdInfo>& students);
    QList<RegStdInfo> arrayAllCopy() const { return m_arrayAll; }

    Member m_member;
    QPointer<UITableView> m_tableView;
    QList<RegStdInfo> m_arrayData;
    QList<RegStdInfo> m_arrayAll;
};

// Opens a done student of a list or a search: pushes the member's target with the tab bar
// hidden; a row without a student id, or a target the member cannot make, opens nothing. A
// student who has not done the step shows the step's alert.
void openNewStudent(UIViewController* from, const RegStdInfo& student, const NewStudentStep& step,
                    const std::function<UIViewController*(const RegStdInfo&)>& makeTarget);
