#pragma once
// "位置测试": the school's places by name; a tap opens the location test for that place. A
// development screen: only a test menu of the server (code 90) leads here.
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/BaseTableViewController.h"

class SchoolPositionsController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("Cell");
    static constexpr double kRowHeight = 44;

    explicit SchoolPositionsController(QObject* parent = nullptr);
    void viewDidLoad() override;

    qint64 schoolId() const { return m_schoolId; }
    const QList<Location>& locationArray() const { return m_locationArray; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;

private:
    qint64 m_schoolId = 0;
    QList<Location> m_locationArray;
};
