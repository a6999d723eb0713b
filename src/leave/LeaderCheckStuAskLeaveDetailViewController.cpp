/*
 * Drives a three-section table, one row each, from two independent server replies: one fills
 * m_modelTrans and m_arrayXiaTab, the other m_sexName and m_className. Each reply stores its
 * values and reloads the whole table, so the cell and height methods must work with whatever has
 * arrived, including nothing. Both ask hasPictures() about section 1, which keeps the cell type
 * and its measured height in step. A decision runs from the bar button through the sheet to
 * decide(). The opener sets the ids before the view loads, because viewDidLoad starts both
 * requests with them.
 */
#include "leave/LeaderCheckStuAskLeaveDetailViewController.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaderCheckImagvDetailViewController.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StudentTheWorkApproveTableViewCell.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

namespace {
// Each identifier is tied to one cell class by registerClass in viewDidLoad; cellForRowAtIndexPath
// has to dequeue it as that same class.
const QString kApproverStudentCell = QStringLiteral("StuAskDetailTableViewCell");
const QString kApproverRequestCell = QStringLiteral("LeaderCheckAskDetailTableViewCell");
const QString kApproverPicturesCell = QStringLiteral("LeaderCheckAskDetailAndCollectionViewTableViewCell");
const QString kApproverTimelineCell = QStringLiteral("tableViewOnCell");
} // namespace

LeaderCheckStuAskLeaveDetailViewController::LeaderCheckStuAskLeaveDetailViewController(QObject* parent)
    : UIViewController(parent)
{
}

void LeaderCheckStuAskLeaveDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(
        ScreenLeave::backItem(this));
    setTitle(QStringLiteral("请假详情"));
    // Only an opener that names the note to answer offers the decision.
    if (m_curNoteId) {
        // The note is tested only here, so a setCurNoteId after the view has loaded adds no
        // button.
        navigationItem()->setRightBarButtonItem(
            new UIBarButtonItem(QStringLiteral("处理"), [this] { showDecisionSheet(); }));
    }
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->registerClass<StuAskDetailTableViewCell>(kApproverStudentCell);
    m_myTableView->registerClass<LeaderCheckAskDetailTableViewCell>(kApproverRequestCell);
    m_myTableView->registerClass<LeaderCheckAskDetailAndCollectionViewTableViewCell>(kApproverPicturesCell);
    m_myTableView->registerClass<StudentTheWorkApproveTableViewCell>(kApproverTimelineCell);
    // The loads come last because both success handlers call m_myTableView->reloadData() without a
    // null check, and the reload needs the cell classes registered.
    loadRequest();
    loadRecord();
}

// The width used to measure rows and lay out headers: the table's own once it has one, otherwise
// the screen constant, so that text is not measured against a width of 0 before the first layout.
int LeaderCheckStuAskLeaveDetailViewController::screenWidth() const
{
    const int w = m_myTableView ? m_myTableView->width() : 0;
    return w > 0 ? w : UIMetrics::kScreenWidth;
}

void LeaderCheckStuAskLeaveDetailViewController::loadRequest()
{
    const ScreenLoad load(*this, "请假详情");
    SchoolAskLeaveServiceTool::shareSeverManager().getAskLeavePageDetailWithLeaveId(
        m_leaveId,
        load.done([this](const StudentAskLeaveApplicationDetail& request, const QJsonArray& notes) {
            // The request and its steps are stored together before the reload, so sections 1 and 2
            // are drawn from the same reply.
            m_modelTrans = request;
            m_arrayXiaTab = notes;
            m_myTableView->reloadData();
        }),
        load.alertThenLeave({}, ScreenLeave::Button::Return));
}

void LeaderCheckStuAskLeaveDetailViewController::loadRecord()
{
    // The request shows without the student's record: a failure says so and the screen stays.
    const ScreenLoad load(*this, "学生信息");
    SignInSearchByStudnetHttpTool::getStdWholeInfoWithStdId(
        m_stdId,
        load.done([this](const std::optional<StdInfoDetail>& record) {
            // A success may still carry no record; the two texts then stay as they are, and the
            // reload is harmless.
            if (record) {
                m_sexName = record->sexName.value_or(QString());
                // The two-argument arg() fills both places in one pass, so a "%2" inside an
                // academy name would not be replaced. The blank between them stays even when one
                // name is absent.
                m_className = QStringLiteral("%1 %2").arg(record->academyName.value_or(QString()),
                                                          record->className.value_or(QString()));
            }
            m_myTableView->reloadData();
        }),
        load.toast());
}

// The order of the tests matters, as each one guards the dereference after it. It is false until
// the request arrives, so section 1 starts with the plain cell and can switch to the pictures cell
// on a later reload.
bool LeaderCheckStuAskLeaveDetailViewController::hasPictures() const
{
    return m_modelTrans && m_modelTrans->leaveImages && !m_modelTrans->leaveImages->isEmpty();
}

UITableViewCell* LeaderCheckStuAskLeaveDetailViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                  const NSIndexPath& indexPath)
{
    // Until the reply is in, a default request stands in, so the cells are filled from absent
    // fields instead of the code reading an empty optional.
    const StudentAskLeaveApplicationDetail request = m_modelTrans.value_or(StudentAskLeaveApplicationDetail());
    if (indexPath.section == 0) {
        auto* cell = tableView->dequeueReusableCell<StuAskDetailTableViewCell>(kApproverStudentCell, indexPath);
        cell->nameL()->setText(request.stdName.value_or(QString()));
        cell->sexL()->setText(m_sexName);
        // The school name comes from the signed-in user, not from the student's record, and is
        // left empty when there is no current user.
        const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
        cell->schoolClassL()->setText(me ? me->userSchoolName.value_or(QString()) : QString());
        cell->classNameTextL()->setText(m_className);
        return cell;
    }
    if (indexPath.section == 1) {
        if (hasPictures()) {
            auto* cell = tableView->dequeueReusableCell<LeaderCheckAskDetailAndCollectionViewTableViewCell>(
                kApproverPicturesCell, indexPath);
            // Set on each dequeue, since a reused cell need not be a new one; picture taps come
            // back through choseTerm.
            cell->delegate = this;
            cell->setModelOnCell(request);
            return cell;
        }
        auto* cell = tableView->dequeueReusableCell<LeaderCheckAskDetailTableViewCell>(kApproverRequestCell, indexPath);
        cell->setModelOnCell(request);
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<StudentTheWorkApproveTableViewCell>(kApproverTimelineCell, indexPath);
    // The steps go in first: loadMyTableOnCell takes no argument and works from what the cell
    // holds.
    cell->setArrRole(m_arrayXiaTab);
    cell->loadMyTableOnCell();
    return cell;
}

// The branches must mirror cellForRowAtIndexPath, or a row would get the height of another cell
// type. The fields keep the bare measure and the returned value adds the margin: a picture request
// measured at 120 gives a row of 125. With no steps loaded, the timeline row is heightForSteps(0)
// + 100.
double LeaderCheckStuAskLeaveDetailViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    const StudentAskLeaveApplicationDetail request = m_modelTrans.value_or(StudentAskLeaveApplicationDetail());
    switch (indexPath.section) {
    case 0: return StuAskDetailTableViewCell::kRowHeight;
    case 1:
        if (hasPictures()) {
            m_heighForRowOne = LeaderCheckAskDetailAndCollectionViewTableViewCell::heighForRow(request, screenWidth());
            return m_heighForRowOne + 5;
        }
        m_heighForRowTwo = LeaderCheckAskDetailTableViewCell::heighForRow(request, screenWidth());
        return m_heighForRowTwo + 5;
    default:
        m_heighXia = StudentTheWorkApproveTableViewCell::heightForSteps(int(m_arrayXiaTab.size()));
        return m_heighXia + 100;
    }
}

// The student and request sections get a 30-point header; the timeline, section 2, gets one far
// below a point but not zero.
double LeaderCheckStuAskLeaveDetailViewController::heightForHeaderInSection(UITableView*, int section)
{
    return section < 2 ? 30 : 0.001;
}

QWidget* LeaderCheckStuAskLeaveDetailViewController::viewForHeaderInSection(UITableView*, int section)
{
    const int w = screenWidth();
    QWidget* header = ViewUtil::panel(nullptr, Palette::panelSeparator());
    // The panel is 29 high and the strip covers it from 1 to 29, so one point of the separator
    // colour stays visible along the top.
    header->resize(w, 29);
    QWidget* strip = ViewUtil::panel(header, Palette::panel());
    strip->setGeometry(0, 1, w, 28);
    auto* label = new UILabel(section == 0 ? QStringLiteral("学生详情") : QStringLiteral("请假详情"), strip);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setTextColor(Palette::textDark());
    // The position is relative to the strip, which itself starts at 1, so 4 - 1 puts the label 4
    // below the header's top. The width multiplies before it divides: 375 gives 250.
    label->setGeometry(23, 4 - 1, w * 2 / 3, 21);
    // Section 2 also receives the "请假详情" text from the choice above, so its label has to be
    // hidden.
    label->setVisible(section < 2);
    return header;
}

void LeaderCheckStuAskLeaveDetailViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                         const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
}

void LeaderCheckStuAskLeaveDetailViewController::choseTerm(UIButton*, const QString& img)
{
    // Checked before the viewer is created, so no viewer is left over without a stack to show it.
    // The path and the bar flag are set before it is pushed.
    if (!navigationController()) return;
    auto* viewer = new LeaderCheckImagvDetailViewController;
    viewer->setImgScale(img);
    viewer->setHidesBottomBarWhenPushed(true);
    showViewController(viewer, true);
}

void LeaderCheckStuAskLeaveDetailViewController::showDecisionSheet()
{
    // The actions can run after this screen is gone, so they hold a QPointer, which turns null on
    // deletion, rather than a bare this. "取消" has no handler and sends nothing.
    QPointer<LeaderCheckStuAskLeaveDetailViewController> self(this);
    auto* sheet = UIAlertController::alertControllerWithTitle(QStringLiteral("修改状态"), QString(),
                                                              UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("同意"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) self->decide(kAgree);
                                                    }));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("拒绝"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (self) self->decide(kRefuse);
                                                    }));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Default));
    presentViewController(sheet, true);
}

void LeaderCheckStuAskLeaveDetailViewController::decide(qint64 dealStatus)
{
    // showDecisionSheet is public and can be called without a note, so the optional is tested
    // before it is dereferenced below.
    if (!m_curNoteId) return;
    QPointer<LeaderCheckStuAskLeaveDetailViewController> self(this);
    // The server decides whether this user may answer the note; the screen only reports.
    SchoolAskLeaveServiceTool::shareSeverManager().getResultLeaderAskLeavePageFromLeaveId(
        m_leaveId, *m_curNoteId, WholeUserInfoService::getInstance().curUserId(), dealStatus,
        [self] {
            // The pointer is tested inside the queued block, because the screen may be deleted
            // while the block waits. Nothing is updated locally after a success; the approver's
            // list loads its first page again when it reappears.
            Dispatch::mainAsync([self] {
                if (self) ScreenLeave::alertThenLeave(QStringLiteral("假条已经处理成功"), self);
            });
        },
        [self](qint64, const QString& message) {
            if (self) ScreenLeave::alertThenLeave(message, self, ScreenLeave::Button::Return);
        });
}

#include "moc_LeaderCheckStuAskLeaveDetailViewController.cpp"
