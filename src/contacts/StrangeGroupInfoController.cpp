#include "contacts/StrangeGroupInfoController.h"
#include "contacts/ContactsResources.h"
#include "contacts/FriendInfoHeadCell.h"
#include "contacts/GroupSurveyCells.h"
#include "contacts/JoinedGroupInfoController.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/UIColorHex.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "session/service/IMHttpTool.h"
#include "session/service/WholeUserInfoService.h"

#include <memory>

namespace {
constexpr double kStrangeButtonFooter = 100;
} // namespace

StrangeGroupInfoController::StrangeGroupInfoController(QObject* parent) : BaseTableViewController(parent)
{
    ContactsResources::ensureLoaded();
}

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
        const QPixmap placeholder = UIImage::imageNamed(ContactsResources::kDefaultGroupPortrait);
        const QString flag = m_groupInfoBO.groupFlag.value_or(QString());
        if (flag.isEmpty()) {
            cell->portraitImageView->setImage(placeholder);
        } else {
            cell->portraitImageView->setImageWithURL(QUrl(flag), placeholder);
        }
        cell->nameLabel->setText(m_groupInfoBO.groupName.value_or(QString()));
        cell->idLabel->setText(JoinedGroupInfoController::groupIdText(m_groupInfoBO));
        cell->sexImageView->hide();
        cell->remarkNameLabel->hide();
        made = cell;
    } else if (indexPath.section == 1 && indexPath.row == 0) {
        auto* cell = new GroupTagSurveyCell();
        cell->headLabel->setText(QStringLiteral("兴趣标签"));
        cell->setData(GroupTagSurveyCell::tagKeys(m_groupInfoBO.groupTagsId));
        made = cell;
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        auto* cell = new TextHeadWithTextContentCell();
        cell->headLabel->setText(QStringLiteral("群介绍"));
        cell->setContent(m_groupInfoBO.groupDesc.value_or(QString()));
        made = cell;
    } else {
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
        std::unique_ptr<UITableViewCell> cell(cellForRowAtIndexPath(tableView, indexPath));
        const double suggest = static_cast<TextHeadWithTextContentCell*>(cell.get())->suggestHeight;
        return suggest > 0 ? suggest : 44;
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
    auto* footer = new QWidget();
    const int width = view()->width();
    footer->resize(width, int(kStrangeButtonFooter));
    auto* button = new UIButton(QStringLiteral("申请加群"), footer);
    button->setTitleColor(Qt::white);
    button->setTitleFont(UIFont::systemFontOfSize(16));
    button->setBackgroundColor(UIColor::hex("#00bb9c"));
    button->setCornerRadius(4);
    button->setGeometry(10, 20, width - 20, 42);
    QPointer<StrangeGroupInfoController> self(this);
    button->addTarget(this, [self] {
        if (self) self->firstButtonClicked();
    });
    m_firstBtn = button;
    return footer;
}

void StrangeGroupInfoController::firstButtonClicked()
{
    QPointer<ProgressHUD> overlay(ProgressHUD::showHUDAddedTo(view(), true));
    const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo();
    const qint64 userId = me ? me->userId.value_or(0) : 0;
    const QString nickName = me ? me->userNickName.value_or(QString()) : QString();
    IMHttpTool::joinGroup(
        m_groupInfoBO.groupId.value_or(0), userId, joinRequestText(nickName),
        [overlay] {
            if (overlay) overlay->showSuccess(QStringLiteral("加群申请发送成功"));
        },
        [overlay](qint64, const QString& message) {
            if (overlay) overlay->showFailure(message);
        });
}

#include "moc_StrangeGroupInfoController.cpp"
