/*
 * Lays out a group's details and sends a request to join it. The section, row, height and cell
 * methods follow one fixed plan and must change together: the head cell in section 0, then tags
 * and introduction in section 1, whose footer holds the button. The content comes from
 * m_groupInfoBO, which has to be set before the table asks for cells, because its setter does not
 * reload. A tap leads to firstButtonClicked(), which reads the current user at that moment.
 */
#include "contacts/StrangeGroupInfoController.h"
#include "contacts/ContactsButtonFooter.h"
#include "contacts/ContactsResources.h"
#include "contacts/FriendInfoHeadCell.h"
#include "contacts/GroupSurveyCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "session/service/IMHttpTool.h"
#include "session/service/WholeUserInfoService.h"

namespace {
constexpr double kStrangeButtonFooter = 100;
} // namespace

StrangeGroupInfoController::StrangeGroupInfoController(QObject* parent) : BaseTableViewController(parent)
{
    ContactsResources::ensureLoaded();
}

// Uses a half-width comma: the nick name "Li" gives "你好,我是Li". There is a single arg() call, so a
// "%1" inside the nick name stays as it is.
QString StrangeGroupInfoController::joinRequestText(const QString& nickName)
{
    return QStringLiteral("你好,我是%1").arg(nickName);
}

int StrangeGroupInfoController::numberOfSectionsInTableView(UITableView*)
{
    return 2;
}

int StrangeGroupInfoController::numberOfRowsInSection(UITableView*, int section)
{
    return section == 0 ? 1 : 2;
}

UITableViewCell* StrangeGroupInfoController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    UITableViewCell* made = nullptr;
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* cell = new FriendInfoHeadCell();
        cell->setGroup(m_groupInfoBO);
        made = cell;
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        auto* cell = new GroupTagSurveyCell();
        cell->headLabel->setText(QStringLiteral("兴趣标签"));
        cell->setData(m_groupInfoBO.tagKeys());
        made = cell;
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        auto* cell = new TextHeadWithTextContentCell();
        cell->headLabel->setText(QStringLiteral("群介绍"));
        cell->setContent(m_groupInfoBO.groupDesc.value_or(QString()));
        made = cell;
    } else {
        // An index outside the plan still gets an empty cell, because the shared steps below use
        // `made` without a check.
        made = new UITableViewCell();
    }
    made->setSelectionStyle(UITableViewCellSelectionStyle::None);
    made->layoutSubviews();
    return made;
}

double StrangeGroupInfoController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) return 80;
    if (indexPath.section == 1 && indexPath.row == 0) return 44;
    if (indexPath.section == 1 && indexPath.row == 1) {
        // Measures a cell built by the same method that serves the table, so the height follows
        // whatever text that cell is given.
        return TextCellMetrics::measuredRowHeight<TextHeadWithTextContentCell>(cellForRowAtIndexPath(tableView, indexPath));
    }
    return 0;
}

double StrangeGroupInfoController::heightForHeaderInSection(UITableView*, int section)
{
    return section == 0 ? 17 : 22;
}

double StrangeGroupInfoController::heightForFooterInSection(UITableView*, int section)
{
    return section == 1 ? kStrangeButtonFooter : 0.00001;
}

QWidget* StrangeGroupInfoController::viewForFooterInSection(UITableView*, int section)
{
    if (section != 1) return nullptr;
    // Each call for section 1 makes a new button and footer, so m_firstBtn refers to the newest
    // button; as a QPointer it becomes null when that button is destroyed.
    UIButton* button = ContactsButtonFooter::makeButton(QStringLiteral("申请加群"), Palette::theme(), nullptr);
    auto* footer = new ContactsButtonFooter(button, nullptr);
    footer->resize(view()->width(), int(kStrangeButtonFooter));
    footer->layoutButtons();
    QPointer<StrangeGroupInfoController> self(this);
    button->addTarget(this, [self] {
        if (self) self->firstButtonClicked();
    });
    m_firstBtn = button;
    return footer;
}

void StrangeGroupInfoController::firstButtonClicked()
{
    const ScreenSave save(this);
    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    // Without a current user or an id the request carries user id 0, and without a nick name the
    // greeting ends after "我是".
    const qint64 userId = me ? me->userId.value_or(0) : 0;
    const QString nickName = me ? me->userNickName.value_or(QString()) : QString();
    IMHttpTool::joinGroup(
        m_groupInfoBO.groupId.value_or(0), userId, joinRequestText(nickName),
        save.succeeded(QStringLiteral("加群申请发送成功")), save.failed());
}

#include "moc_StrangeGroupInfoController.cpp"
