#pragma once
// The logged-in student's own school record, read-only: a plain table screen titled "学生详情"
// of four one-cell sections (basic information with the photo, school information, grade
// exams, contact persons). It fetches the record once when its view loads, with the account id;
// a failure shows the alert "提示" with the message and the screen stays, with empty values.
// Nothing can be tapped. It is a plain screen (BaseViewController.h) and
// observes no notification.
#include "foundation/model/RecordModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <optional>

class RecordDetailCell;

class StudentDetailInfoTableViewController : public UIViewController,
                                             public UITableViewDataSource,
                                             public UITableViewDelegate {
    Q_OBJECT
public:
    explicit StudentDetailInfoTableViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    UITableView* tableView() const { return m_tableView; }
    const std::optional<GetStdWholeInfoResult>& stdInfo() const { return m_stdInfo; }
    RecordDetailCell* sectionCell(int section) const;

    // The texts shown for a record (empty for a missing field).
    static QString birthdayText(const std::optional<QString>& birthday);
    static QString gradeText(const std::optional<qint64>& grade);
    // Row heights: 440, 330, 26 n + 48 (n certificates), 240.
    static double sectionHeight(int section, int certificates);

    int numberOfSectionsInTableView(UITableView* tableView) override { return 4; }
    int numberOfRowsInSection(UITableView* tableView, int section) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0; }
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return false; }

private:
    void load();

    UITableView* m_tableView = nullptr;
    std::optional<GetStdWholeInfoResult> m_stdInfo;
};
