/*
 * Shows an academy's majors as expandable rows with their classes beneath, fetched on demand, and
 * reports sideways drags over the panel as signals. The majors, their class lists and the numbers
 * of the open rows are all keyed by row, so a new load of majors resets the three together. The
 * view controller has to be set before getTheDataWithUserId, as loads are made on its behalf.
 * Opening a major asks for its classes; tapping a class shows the screen built by m_member, whose
 * step also supplies the count texts.
 */
#include "enrollment/staff/AcademyStatisticsPanel.h"
#include "foundation/ui/ViewUtil.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/OrgCountCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"

#include <QApplication>
#include <QMouseEvent>

AcademyStatisticsPanel::AcademyStatisticsPanel(Member member, QWidget* parent)
    : QWidget(parent), m_member(std::move(member))
{
    ViewUtil::setBackgroundColor(this, Palette::background());
    m_tableView = new UIExpandableTableView(UITableViewStyle::Plain, this);
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->registerClass<LeaderNewsStuInfoOrangeSecondDetailCell>(LeaderNewsStuInfoOrangeSecondDetailCell::kReuseIdentifier);
    m_tableView->setSubRowBackgroundColor(Palette::subRowBackground());
    m_tableView->setExpandableDelegate(this);
    m_tableView->show();
    // The finger anywhere on the panel, its rows included.
    qApp->installEventFilter(this);
}

AcademyStatisticsPanel::~AcademyStatisticsPanel()
{
    qApp->removeEventFilter(this);
}

void AcademyStatisticsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tableView->setGeometry(rect());
}

void AcademyStatisticsPanel::setViewController(UIViewController* viewController)
{
    m_viewController = viewController;
}

UIViewController* AcademyStatisticsPanel::viewController() const
{
    return m_viewController;
}

void AcademyStatisticsPanel::getTheDataWithUserId(qint64 userId, qint64 academyId)
{
    // Kept before the load is tried, because opening a major later sends m_userId with its own
    // request.
    m_userId = userId;
    m_academyId = academyId;
    // The reply may come after the panel is destroyed; the QPointer is then null, where a captured
    // `this` would dangle.
    QPointer<AcademyStatisticsPanel> self(this);
    const std::optional<ScreenLoad> load = panelLoad("专业");
    if (!load) return;
    WelcomeNewsHttpTool::getRegStdMajorSum(
        userId, academyId,
        load->done([self](const GetRegStdMajorSumResult& result) {
            if (!self) return;   // the panel has gone
            // A reply without the list counts as an empty one, which gives the table no sections.
            self->m_fatherArrayData = result.regStdMajorSum.value_or(QList<RegStdMajorSum>());
            self->m_arraySecondArray.clear();
            // One empty list per major keeps the class lists indexable by row before any classes
            // are fetched: three majors give three empty lists.
            for (qsizetype i = 0; i < self->m_fatherArrayData.size(); ++i) self->m_arraySecondArray.append(QList<RegStdClassSum>());
            // The open rows are stored as numbers into the old list, so they are dropped and the
            // new majors all start closed.
            self->m_arrayRows.clear();
            self->m_tableView->reloadData();
        }),
        load->toast());
}

std::optional<ScreenLoad> AcademyStatisticsPanel::panelLoad(const LoadName& name)
{
    // Over the panel, for the screen that shows it: a failure shows its text whatever became of
    // the overlay, once the screen is on top. No screen set, no load (and nothing asked).
    if (!m_viewController) return std::nullopt;
    return ScreenLoad(*m_viewController, name, ScreenLoad::Overlay::Own, this);
}

int AcademyStatisticsPanel::numberOfSectionsInTableView(UIExpandableTableView*)
{
    return m_fatherArrayData.isEmpty() ? 0 : 1;
}

int AcademyStatisticsPanel::numberOfRowsInSection(UIExpandableTableView*, int)
{
    return int(m_fatherArrayData.size());
}

int AcademyStatisticsPanel::numberOfSubRowsAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    // A major whose classes have not arrived has an empty list, so it opens with no sub-rows until
    // the reply refreshes the table.
    return int(m_arraySecondArray.value(indexPath.row).size());
}

UITableViewCell* AcademyStatisticsPanel::cellForRowAtIndexPath(UIExpandableTableView* tableView,
                                                               const NSIndexPath& indexPath)
{
    // The constructor registers only the sub-row cell, so a major's cell is made here when there
    // is none to reuse. The cast also gives null for a cell of another type.
    auto* cell = qobject_cast<LeaderNewsStuInfoFatherOrangeCell*>(
        tableView->dequeueReusableCellWithIdentifier(LeaderNewsStuInfoFatherOrangeCell::kReuseIdentifier));
    if (!cell) {
        cell = new LeaderNewsStuInfoFatherOrangeCell(UITableViewCellStyle::Default,
                                                     LeaderNewsStuInfoFatherOrangeCell::kReuseIdentifier);
    }
    // An index outside the majors gets a cell without new texts, not a null pointer.
    if (indexPath.row < 0 || indexPath.row >= m_fatherArrayData.size()) return cell;
    const RegStdMajorSum& major = m_fatherArrayData.at(indexPath.row);
    cell->currNameLabel->setText(major.majorName);
    cell->stuTotalTextLabel->setText(RegStatisticsStep::totalText(major));
    cell->stuHadNumTextLabel->setText(m_member.step.doneTextOf(major));
    cell->stuNotNumTextLabel->setText(m_member.step.notDoneTextOf(major));
    cell->layoutSubviews();
    return cell;
}

UITableViewCell* AcademyStatisticsPanel::cellForSubRowAtIndexPath(UIExpandableTableView* tableView,
                                                                  const NSIndexPath& indexPath, int subRow)
{
    auto* cell = tableView->dequeueReusableCell<LeaderNewsStuInfoOrangeSecondDetailCell>(
        LeaderNewsStuInfoOrangeSecondDetailCell::kReuseIdentifier, indexPath);
    if (!cell) return nullptr;
    cell->iconImgv->hide();
    const QList<RegStdClassSum> classes = m_arraySecondArray.value(indexPath.row);
    if (subRow < 0 || subRow >= classes.size()) return cell;
    const RegStdClassSum& cls = classes.at(subRow);
    cell->currNameLabel->setText(cls.className);
    cell->stuTotalTextLabel->setText(RegStatisticsStep::totalText(cls));
    cell->stuHadNumTextLabel->setText(m_member.step.doneTextOf(cls));
    cell->stuNotNumTextLabel->setText(m_member.step.notDoneTextOf(cls));
    cell->layoutSubviews();
    return cell;
}

double AcademyStatisticsPanel::heightForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&)
{
    return kRowHeight;
}

double AcademyStatisticsPanel::heightForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int)
{
    return kRowHeight;
}

// The answer comes from m_arrayRows and is never left empty, so that list must follow each flip
// the table makes; didSelectRowAtIndexPath does this.
std::optional<bool> AcademyStatisticsPanel::isRowExpanded(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    return m_arrayRows.contains(indexPath.row);
}

int AcademyStatisticsPanel::indentationLevelForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int)
{
    return kSubRowIndentation;
}

void AcademyStatisticsPanel::didSelectRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row >= m_fatherArrayData.size()) return;
    // The table has flipped the row already.
    if (m_arrayRows.contains(row)) {
        // Closing forgets only the row number. The fetched classes stay, so a second opening has
        // them to show while a new request is out.
        m_arrayRows.removeAll(row);
        return;
    }
    // Marked open before the load is tried: the row counts as open even if no request can be made.
    m_arrayRows.append(row);
    const qint64 majorId = m_fatherArrayData.at(row).majorId;
    QPointer<AcademyStatisticsPanel> self(this);
    // Each major's classes are a load of their own: a newer look at one major drops nothing
    // that the majors or another major's classes held back.
    const std::optional<ScreenLoad> load = panelLoad(LoadName("专业%1的班级", majorId));
    if (!load) return;
    WelcomeNewsHttpTool::getRegStdClassSum(
        m_userId, majorId,
        load->done([self, row](const GetRegStdClassSumResult& result) {
            if (!self) return;   // the panel has gone
            self->m_childSecondData = result.regStdClassSum.value_or(QList<RegStdClassSum>());
            if (row < self->m_arraySecondArray.size()) self->m_arraySecondArray[row] = self->m_childSecondData;
            self->m_tableView->refreshData();
        }),
        load->toast());
}

void AcademyStatisticsPanel::didSelectSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath, int subRow)
{
    const int row = indexPath.row;
    if (row < 0 || row >= m_fatherArrayData.size() || !m_member.makeClassList) return;
    const QList<RegStdClassSum> classes = m_arraySecondArray.value(row);
    if (subRow < 0 || subRow >= classes.size()) return;
    UIViewController* owner = m_viewController;
    // Checked before the factory is called, so no screen is created that could not be shown.
    if (!owner || !owner->canShowViewController()) return;
    const RegStdClassSum& cls = classes.at(subRow);
    // `cls` refers into the local copy `classes`, which lives to the end of this method.
    UIViewController* list = m_member.makeClassList(m_fatherArrayData.at(row).majorId, cls.classId, cls.className);
    if (!list) return;
    owner->setHidesBottomBarWhenPushed(true);
    owner->showViewController(list, true);
}

// isAncestorOf is false for the panel itself, hence the separate test. The cast drops watched
// objects that are not widgets, such as windows, which an application-wide filter also sees.
bool AcademyStatisticsPanel::onPanel(QObject* watched) const
{
    auto* w = qobject_cast<QWidget*>(watched);
    return w && (w == this || isAncestorOf(w));
}

// Follows one drag at a time: a left press on the visible panel starts it, moves report the change
// in x, and the left release or a cancelled touch ends it. m_dragging is true only in between, so
// moves and releases outside a drag are ignored.
bool AcademyStatisticsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A propagated event reaches the filter once for every widget it passes; the position
    // tells the repeats apart. Nothing is taken from the rows: taps and scrolling go on.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // m_dragging also drops the same press when it comes round again for a parent widget, so
        // dragStarted is sent once.
        if (m_dragging || mouse->button() != Qt::LeftButton || !onPanel(watched) || !isVisible()) break;
        m_dragging = true;
        // Global coordinates, because the watched widget can change from event to event and local
        // positions would not compare.
        m_lastX = mouse->globalPosition().x();
        emit dragStarted();
        break;
    }
    case QEvent::MouseMove: {
        // The widget is not tested here, so a drag begun on the panel goes on after the finger
        // leaves it.
        if (!m_dragging) break;
        const double x = static_cast<QMouseEvent*>(event)->globalPosition().x();
        // After a press at 200, a move to 190 gives -10; the same event seen again for a parent
        // gives 0 and is dropped. A purely vertical move also gives 0.
        const double dx = x - m_lastX;
        if (dx == 0) break;
        m_lastX = x;
        QPointer<AcademyStatisticsPanel> self(this);
        emit dragMoved(dx);
        // A slot on dragMoved may delete the panel, so nothing of it may be touched after that.
        if (!self) return false;
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TouchCancel:
        if (!m_dragging) break;
        // The type is tested before the cast, since a TouchCancel is not a mouse event. Letting go
        // of another button leaves the drag running.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            break;
        }
        // Cleared before the signal, so the release seen again for a parent widget does not send
        // dragEnded twice, and no member is touched once the slots have run.
        m_dragging = false;
        emit dragEnded();
        break;
    default:
        break;
    }
    return false;
}

#include "moc_AcademyStatisticsPanel.cpp"
