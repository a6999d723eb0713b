/*
 * Shows a two-level list in a flat table: m_data holds the row names and m_kinds the kind of each,
 * index by index, and the cells are filled from both. viewDidLoad builds the table and its header,
 * then loads the majors; a tap on a major edits the two lists through expand or collapse and
 * reloads the table. Class rows sit in the same lists as the majors, so a row number holds only
 * until the next edit.
 */
#include "enrollment/staff/AcademyLeaderNewsStuInfoMainViewController.h"
#include "foundation/ui/ViewUtil.h"

#include "enrollment/staff/LeaderNewsStuInfoOrangeDetailCell.h"
#include "enrollment/staff/OrgCountCells.h"
#include "enrollment/staff/StatisticsCounts.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

// The arrows are pictures of this library's own resource file.
static void initArchiveArrows()
{
    // Qt's macro declares an outside function, so it has to be used outside any namespace; that is
    // why this helper is a global static and not in the unnamed namespace below. Without the call,
    // resources in a static library may not be registered and their images would not be found.
    Q_INIT_RESOURCE(enrollstaff);
}

namespace ArchiveRows {
bool expand(QStringList& data, QList<Kind>& kinds, int row, const QStringList& classes)
{
    // Both lists are edited at the same index, so lists already out of step are refused before
    // either is touched.
    if (data.size() != kinds.size() || row < 0 || row >= kinds.size()) return false;
    if (kinds.at(row).cell != kFather || kinds.at(row).isOpen == kYes) return false;
    // The mark is set even when `classes` is empty: the major then counts as open with no rows
    // under it, and the next tap closes it again.
    kinds[row] = Kind{kFather, kYes};
    for (int i = 0; i < classes.size(); ++i) {
        // The offset i keeps the order of `classes`. Opening row 1 with two classes puts them at 2
        // and 3, and the major that was at 2 moves to 4.
        data.insert(row + 1 + i, classes.at(i));
        kinds.insert(row + 1 + i, Kind{kChild, kNo});
    }
    return true;
}

bool collapse(QStringList& data, QList<Kind>& kinds, int row)
{
    if (data.size() != kinds.size() || row < 0 || row >= kinds.size()) return false;
    if (kinds.at(row).cell != kFather || kinds.at(row).isOpen != kYes) return false;
    kinds[row] = Kind{kFather, kNo};
    // A class row does not record its major; its place is the only link, so the run ends at the
    // next major or at the end of the list. For father, child, child, father and row 0, `end`
    // stops at 3 and two entries are removed from index 1.
    int end = row + 1;
    while (end < kinds.size() && kinds.at(end).cell != kFather) ++end;
    if (end > row + 1) {
        data.remove(row + 1, end - row - 1);
        kinds.remove(row + 1, end - row - 1);
    }
    return true;
}
} // namespace ArchiveRows

namespace {
const QString kMajorCellId = QStringLiteral("LeaderNewsStuInfoOrangeDetailCell_newsStu");
const QString kClassCellId = QStringLiteral("LeaderNewsStuInfoOrangeSecondDetailCell_second");
const QString kRowTotal = QStringLiteral("新生总数:500");
const QString kRowDone = QStringLiteral("已填信息:500");
const QString kRowNotDone = QStringLiteral("未填信息:500");
constexpr int kArrowSide = 8;
} // namespace

const QStringList& AcademyLeaderNewsStuInfoMainViewController::sampleMajors()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays good.
    static const QStringList majors = {QStringLiteral("学院_专业一"), QStringLiteral("学院_专业二"), QStringLiteral("学院_专业三")};
    return majors;
}

const QStringList& AcademyLeaderNewsStuInfoMainViewController::sampleClasses()
{
    static const QStringList classes = {QStringLiteral("汉语言文学1班"), QStringLiteral("软件工程1班"),
                                        QStringLiteral("软件工程2班"),   QStringLiteral("软件工程3班"),
                                        QStringLiteral("软件工程4班"),   QStringLiteral("汉语言文学2班"),
                                        QStringLiteral("汉语言文学3班")};
    return classes;
}

AcademyLeaderNewsStuInfoMainViewController::AcademyLeaderNewsStuInfoMainViewController(QObject* parent)
    : BaseViewController(parent)
{
    // A static local is initialised once, so the resources are set up by the first controller
    // built and skipped by later ones; the comma expression only supplies a value to store.
    static const bool loaded = (initArchiveArrows(), true);
    Q_UNUSED(loaded);
}

AcademyLeaderNewsStuInfoMainViewController::~AcademyLeaderNewsStuInfoMainViewController() = default;

void AcademyLeaderNewsStuInfoMainViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("学生档案"));
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The two ids must be registered before the first load, because cellForRowAtIndexPath dequeues
    // by them.
    m_tableView->registerClass<LeaderNewsStuInfoOrangeDetailCell>(kMajorCellId);
    m_tableView->registerClass<LeaderNewsStuInfoOrangeSecondDetailCell>(kClassCellId);
    m_header = makeHeader();
    m_tableView->setTableHeaderView(m_header);
    m_tableView->show();
    // Called by hand to give the table its size before the rows are loaded.
    viewWillLayoutSubviews();
    getTheDataWithUserId(1, 1);
}

QWidget* AcademyLeaderNewsStuInfoMainViewController::makeHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("archiveHeader"));
    ViewUtil::setBackgroundColor(header, Qt::white);
    // A view not yet laid out may have width 0, which gives a header 1 wide. Once the view is,
    // say, 375 wide, viewWillLayoutSubviews sees that the widths differ and builds a new one.
    const int w = std::max(1, view()->width());
    header->resize(w, kHeaderHeight);

    StatisticsCounts counts({QStringLiteral("学院截止到目前统计"), QStringLiteral("已填信息人数"),
                             QStringLiteral("未填信息人数"), QStringLiteral("专业统计详情")},
                            header);
    // Each build points these three at the labels of the newest header, so a label pointer fetched
    // before a change of width does not follow to the new header.
    m_newsNum = counts.total();
    m_writedNum = counts.done();
    m_restNum = counts.notDone();
    m_newsNum->setText(QStringLiteral("5404"));
    m_writedNum->setText(QStringLiteral("1402"));
    m_restNum->setText(QStringLiteral("1402"));
    counts.place(18, w);
    for (QWidget* child : header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
    return header;
}

void AcademyLeaderNewsStuInfoMainViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // A layout pass can come before viewDidLoad has made the table.
    if (!m_tableView) return;
    m_tableView->setGeometry(0, 0, view()->width(), view()->height());
    if (m_header && m_header->width() != view()->width() && view()->width() > 0) {
        // The header is laid out for one width: a new width builds it again.
        m_header = makeHeader();
        m_tableView->setTableHeaderView(m_header);
    }
}

void AcademyLeaderNewsStuInfoMainViewController::getTheDataWithUserId(qint64, qint64)
{
    // A load replaces the rows and their kinds together: kinds left from an earlier load
    // would no longer match the rows (a major drawn as a class, a closed one as open).
    m_data = sampleMajors();
    m_kinds = QList<ArchiveRows::Kind>(m_data.size(), ArchiveRows::Kind{ArchiveRows::kFather, ArchiveRows::kNo});
    // The method is public and may be called before the view is loaded; the rows are then kept in
    // the lists without a table to reload.
    if (m_tableView) m_tableView->reloadData();
}

void AcademyLeaderNewsStuInfoMainViewController::getTheClassListWith(qint64, const std::function<void()>& block)
{
    // Filled before `block` runs, because the block given by didSelectRowAtIndexPath reads
    // m_secondData.
    m_secondData = sampleClasses();
    if (block) block();
}

UITableViewCell* AcademyLeaderNewsStuInfoMainViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                   const NSIndexPath& indexPath)
{
    // value() gives an empty Kind and an empty name for a row outside the lists, so such a row
    // falls through to the major cell, nameless and with the grey arrow.
    const ArchiveRows::Kind kind = m_kinds.value(indexPath.row);
    const QString name = m_data.value(indexPath.row);
    if (kind.cell == ArchiveRows::kChild) {
        auto* cell = tableView->dequeueReusableCell<LeaderNewsStuInfoOrangeSecondDetailCell>(kClassCellId, indexPath);
        cell->currNameLabel->setText(name);
        cell->stuTotalTextLabel->setText(kRowTotal);
        cell->stuHadNumTextLabel->setText(kRowDone);
        cell->stuNotNumTextLabel->setText(kRowNotDone);
        if (cell->iconImgv) cell->iconImgv->hide();
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<LeaderNewsStuInfoOrangeDetailCell>(kMajorCellId, indexPath);
    cell->currNameLabel->setText(name);
    cell->stuTotalTextLabel->setText(kRowTotal);
    cell->stuHadNumTextLabel->setText(kRowDone);
    cell->stuNotNumTextLabel->setText(kRowNotDone);
    if (cell->iconImgv) {
        // Set on every pass in both states, since a reused cell may still carry the arrow of
        // another major.
        const bool open = kind.isOpen == ArchiveRows::kYes;
        cell->iconImgv->setObjectName(open ? QStringLiteral("san_jiantou_green") : QStringLiteral("san_jiantou_gray"));
        cell->iconImgv->setImage(UIImage::imageNamed(cell->iconImgv->objectName(), QSize(kArrowSide, kArrowSide)));
        cell->iconImgv->show();
    }
    return cell;
}

void AcademyLeaderNewsStuInfoMainViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int row = indexPath.row;
    if (row < 0 || row >= m_kinds.size() || m_kinds.at(row).cell != ArchiveRows::kFather) return;
    if (m_kinds.at(row).isOpen == ArchiveRows::kYes) {
        ArchiveRows::collapse(m_data, m_kinds, row);
    } else {
        // This relies on getTheClassListWith running the block before it returns: `row` still
        // names the tapped major, and the reload below already sees the new class rows. A delayed
        // block would need its own reload and a fresh check of `row`.
        getTheClassListWith(1, [this, row] { ArchiveRows::expand(m_data, m_kinds, row, m_secondData); });
    }
    tableView->reloadData();
}

#include "moc_AcademyLeaderNewsStuInfoMainViewController.cpp"
