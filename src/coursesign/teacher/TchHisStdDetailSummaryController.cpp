#include "coursesign/teacher/TchHisStdDetailSummaryController.h"

#include "coursesign/reports/CourseSignStdLessonDetailCell.h"
#include "coursesign/teacher/SignStateToolBar.h"
#include "coursesign/teacher/TchSignCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignTexts.h"

#include <QJsonArray>
#include <QJsonObject>

TchHisStdDetailSummaryController::TchHisStdDetailSummaryController(QObject* parent) : BaseTableViewController(parent) {}

void TchHisStdDetailSummaryController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo()) m_curUserId = user->userId.value_or(0);

    m_editItem = new UIBarButtonItem(QStringLiteral("编辑"), [this] { showToolBar(); });
    navigationItem()->setRightBarButtonItem(m_editItem);

    auto* footer = new QWidget;
    footer->resize(view()->width(), 90);
    tableView()->setTableFooterView(footer);
    tableView()->setAllowsMultipleSelectionDuringEditing(true);
    tableView()->setTintColor(Palette::theme());
    tableView()->registerClass<CourseSignStdLessonDetailCell>(QStringLiteral("Cell"));

    m_toolView = new SignStateToolBar(SignStateToolBar::evenButtons(), view());
    m_toolView->onState = [this](qint64 code) { batchChange(code); };

    initViews();
}

bool TchHisStdDetailSummaryController::isEditing() const { return tableView() && tableView()->isEditing(); }

QList<int> TchHisStdDetailSummaryController::selectArrayIndex() const
{
    QList<int> rows;
    if (!tableView() || !tableView()->isEditing()) return rows;
    for (const NSIndexPath& ip : tableView()->indexPathsForSelectedRows()) rows << ip.row;
    return rows;
}

void TchHisStdDetailSummaryController::initViews()
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<TchHisStdDetailSummaryController> self(this);
    SignInSearchByStudnetHttpTool::tchHisSignGetSignDetailByStdIdWithTchId(
        joinId, curTermId, courseId, stdId, 9, classRangeId,
        [self, hud](const TchGetSignStdDetailList& list) {
            if (!self) return;
            self->m_statisticArray = list.getSignDetailByStdList.value_or(QList<TchGetSignStdDetail>());
            if (hud) hud->hideAnimated(true);
            // A reload clears the ticks, and with them the selection.
            self->tableView()->reloadData();
        },
        [self, hud](qint64, const QString& message) {
            if (!self) return;
            auto leave = [self] {
                // A late reply finds the screen gone from the stack, or no longer on top: it stays.
                if (!self || !self->navigationController()) return;
                if (self->navigationController()->topViewController() == self) {
                    self->navigationController()->popViewControllerAnimated(true);
                }
            };
            if (hud) hud->showFailure(message, leave);
            else leave();
        });
}

void TchHisStdDetailSummaryController::showToolBar()
{
    const bool editing = !tableView()->isEditing();
    m_editItem->setTitle(editing ? QStringLiteral("完成") : QStringLiteral("编辑"));
    // Either way the table drops its ticks: the selection starts empty.
    tableView()->setEditing(editing, true);
    m_toolView->setShown(editing, true);
}

void TchHisStdDetailSummaryController::batchChange(qint64 signStatus)
{
    const QList<int> rows = selectArrayIndex();
    if (rows.isEmpty()) return;
    QJsonArray updList;
    for (int row : rows) {
        // A record without its plan id names nothing the server could change: it is left out.
        if (row < 0 || row >= m_statisticArray.size() || !m_statisticArray.at(row).stdPlanId) continue;
        updList.append(QJsonObject{{"stdPlanId", *m_statisticArray.at(row).stdPlanId}, {"signStatus", signStatus}});
    }
    if (updList.isEmpty()) return;
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<TchHisStdDetailSummaryController> self(this);
    SignInSearchByStudnetHttpTool::studentTodaySignServerTheTopicWithUserId(
        m_curUserId, updList,
        [self, hud](const QJsonValue&) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->initViews();
        },
        [self, hud](qint64, const QString& message) {
            if (self && hud) hud->showFailure(message);
        });
}

int TchHisStdDetailSummaryController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* TchHisStdDetailSummaryController::cellForRowAtIndexPath(UITableView* tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSignStdLessonDetailCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size()) return cell;
    const TchGetSignStdDetail& row = m_statisticArray.at(indexPath.row);
    cell->lessonNameLabel->setText(row.courseName.value_or(QString()));
    cell->tchNameLabel->setText(QStringLiteral("授课教师：%1").arg(row.tchName.value_or(QString())));
    cell->locLabel->setText(QStringLiteral("上课地点：%1").arg(row.classroomName.value_or(QString())));
    cell->timeLabel->setText(
        QStringLiteral("上课时间：%1").arg(SignTexts::period(row.beginTime, row.endTime, QStringLiteral("MM-dd HH:mm"))));
    CourseSignColumnCell::setSignTime(cell->beginTimeLabel, row.firstSignTime, QStringLiteral("HH:mm"));
    CourseSignColumnCell::setSignTime(cell->endTimeLabel, row.lastSignTime, QStringLiteral("HH:mm"));
    cell->statusLabel->setText(row.signStatusName.value_or(QString()));
    cell->statusLabel->setTextColor(Palette::textLight());
    cell->layoutSubviews();
    return cell;
}

void TchHisStdDetailSummaryController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Outside editing a lesson opens nothing; in editing the table keeps the ticks in order.
    if (!tableView->isEditing()) tableView->deselectRowAtIndexPath(indexPath, false);
}

#include "moc_TchHisStdDetailSummaryController.cpp"
