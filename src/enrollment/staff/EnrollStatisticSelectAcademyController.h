#pragma once
// "统计范围", the booking statistics' choice of range, opened from the enrollment staff menu's
// "预约统计". It asks the server for the school tree once per screen (no overlay; the list
// stays empty until the reply) and lists the academies in the tree's order, with "管辖范围内全部
// 统计" first when there are two or more. A row opens "信息统计" (EnrollStatisticController) for
// its range. A failed tree shows an alert whose "确定" goes back.
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/BaseTableViewController.h"

#include <optional>

// The rows of the range list, pure so that the rule can be read and tested alone.
namespace EnrollStatisticRange {
struct Row {
    QString text;                     // what the row shows
    std::optional<qint64> academyId;  // the range's academy; absent: every academy in the charge
    QString rangeDesc;                // the range's name in front of the page titles
    bool operator==(const Row&) const = default;
};
inline const QString kAllRows = QStringLiteral("管辖范围内全部统计");
inline const QString kAllRange = QStringLiteral("管辖范围内");
// No academies: no rows; one: that academy alone; more: the whole range first, then each.
QList<Row> rows(const QList<AcademyBO>& academies);
} // namespace EnrollStatisticRange

class EnrollStatisticSelectAcademyController : public BaseTableViewController {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 48;

    explicit EnrollStatisticSelectAcademyController(QObject* parent = nullptr);

    void viewDidLoad() override;

    qint64 curUserId() const { return m_curUserId; }
    qint64 schoolId() const { return m_schoolId; }
    // Absent until the tree arrives.
    const std::optional<QList<AcademyBO>>& academyArray() const { return m_academyArray; }

    int numberOfRowsInSection(UITableView*, int) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

signals:
    // The tree arrived (true) or failed (false).
    void treeLoaded(bool ok);

private:
    void loadTree();

    qint64 m_curUserId = 0;
    qint64 m_schoolId = 0;
    std::optional<QList<AcademyBO>> m_academyArray;
    QList<EnrollStatisticRange::Row> m_rows;
};
