/*
 * Builds the list of statistic ranges from the school tree and opens the statistics for the row
 * that is tapped. viewDidLoad() takes the user and school ids from the session, registers the cell
 * class and starts loadTree(); the reply stores the academies, turns them into m_rows through
 * EnrollStatisticRange::rows() and reloads the table. The table methods read m_rows alone, so the
 * list is empty until the reply, and a row's index is its position in m_rows.
 */
#include "enrollment/staff/EnrollStatisticSelectAcademyController.h"
#include "foundation/ui/ScreenLeave.h"

#include "enrollment/staff/EnrollStatisticController.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/TextCells.h"
#include "platform/ui/UINavigationController.h"

#include <QPointer>

namespace EnrollStatisticRange {
QList<Row> rows(const QList<AcademyBO>& academies)
{
    // The name serves twice, as the row's text and as the range's description for the next screen.
    // An academy without a name still gets a row, with an empty text and its id.
    const auto rowOf = [](const AcademyBO& a) {
        const QString name = a.academyName.value_or(QString());
        return Row{name, a.academyId, name};
    };
    QList<Row> out;
    if (academies.size() == 1) {
        out << rowOf(academies.first());
    } else if (academies.size() > 1) {
        // The absent id is what marks the whole range. Three academies give four rows: index 0 is
        // this one and academy i of the tree sits at index i + 1, while a single academy sits at
        // index 0.
        out << Row{kAllRows, std::nullopt, kAllRange};
        for (const AcademyBO& a : academies) out << rowOf(a);
    }
    return out;
}
} // namespace EnrollStatisticRange

namespace {
const QString kRangeCellId = QStringLiteral("TextContentCell");
}

EnrollStatisticSelectAcademyController::EnrollStatisticSelectAcademyController(QObject* parent)
    : BaseTableViewController(parent)
{
}

void EnrollStatisticSelectAcademyController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // Both ids must be read before loadTree(), which sends them with the request.
    m_curUserId = AppSessionValues::getInstance().curUserId();
    m_schoolId = AppSessionValues::getInstance().schoolId();
    setTitle(QStringLiteral("统计范围"));
    tableView()->registerClass<TextContentCell>(kRangeCellId);
    loadTree();
}

void EnrollStatisticSelectAcademyController::loadTree()
{
    // The reply can come after the screen is gone. The QPointer is then null and both callbacks
    // return before they touch a member.
    QPointer<EnrollStatisticSelectAcademyController> self(this);
    CommonHttpTool::getSchoolTree(
        m_schoolId, m_curUserId,
        [self](const GetSchoolTreeResult& result) {
            if (!self) return;
            // A reply without a tree or without an academy list leaves m_academyArray absent. It
            // then counts as no academies: the table is empty and treeLoaded still reports true.
            self->m_academyArray = result.schoolTree ? result.schoolTree->academyList : std::nullopt;
            self->m_rows = EnrollStatisticRange::rows(self->m_academyArray.value_or(QList<AcademyBO>{}));
            if (self->tableView()) self->tableView()->reloadData();
            emit self->treeLoaded(true);
        },
        [self](qint64, const QString& message) {
            if (!self) return;
            ScreenLeave::alertThenLeave(message, self);
            emit self->treeLoaded(false);
        });
}


int EnrollStatisticSelectAcademyController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_rows.size());
}

UITableViewCell* EnrollStatisticSelectAcademyController::cellForRowAtIndexPath(UITableView* tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TextContentCell>(kRangeCellId, indexPath);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    // value() gives a default Row for an index outside the list, so such a cell shows an empty
    // text where at() would assert.
    cell->contentLabel->setText(m_rows.value(indexPath.row).text);
    cell->layoutSubviews();
    return cell;
}

void EnrollStatisticSelectAcademyController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_rows.size()) return;
    const EnrollStatisticRange::Row& row = m_rows.at(indexPath.row);
    auto* next = new EnrollStatisticController;
    // Both fields are set before the push, so the statistics screen has its range by the time it
    // is shown. An absent academyId passes on as absent and stands for the whole range.
    next->academyId = row.academyId;
    next->rangeDesc = row.rangeDesc;
    showViewController(next, true);
}

#include "moc_EnrollStatisticSelectAcademyController.cpp"
