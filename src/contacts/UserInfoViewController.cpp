#include "contacts/UserInfoViewController.h"

#include "foundation/ui/TextCells.h"
#include "foundation/ui/UIColorHex.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

#include <QResizeEvent>

namespace {
const QString kHeadCellId = QStringLiteral("friend_info");
const QString kTextContentCellId = QStringLiteral("text_content");
const QString kTextHeadCellId = QStringLiteral("text_head_with_text_content");

// Moves a button to another parent keeping whether it was hidden (a new parent hides it).
void moveButton(UIButton* b, QWidget* parent)
{
    const bool hidden = b->isHidden();
    b->setParent(parent);
    b->setVisible(!hidden);
}

// The footer of the last section. The table deletes its section views on reload and when they
// scroll away, while the buttons live as long as the screen: a footer gives the buttons it
// still holds back to the screen's hidden holder before it goes.
class PersonButtonFooter : public QWidget {
public:
    PersonButtonFooter(UIButton* first, UIButton* second, QWidget* holder)
        : m_first(first), m_second(second), m_holder(holder)
    {
        for (UIButton* b : {first, second}) {
            if (b) moveButton(b, this);
        }
    }
    ~PersonButtonFooter() override
    {
        for (const QPointer<UIButton>& b : {m_first, m_second}) {
            if (b && b->parentWidget() == this && m_holder) moveButton(b, m_holder);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int w = std::max(0, width() - 2 * UserInfoViewController::kButtonSide);
        if (m_first) {
            m_first->setGeometry(UserInfoViewController::kButtonSide, UserInfoViewController::kButtonTop, w,
                                 UserInfoViewController::kButtonHeight);
        }
        if (m_second) {
            m_second->setGeometry(UserInfoViewController::kButtonSide,
                                  UserInfoViewController::kButtonTop + UserInfoViewController::kButtonHeight +
                                      UserInfoViewController::kButtonGap,
                                  w, UserInfoViewController::kButtonHeight);
        }
    }

private:
    QPointer<UIButton> m_first;
    QPointer<UIButton> m_second;
    QPointer<QWidget> m_holder;
};

UIButton* makePersonButton(const QString& title, const char* colour, QWidget* parent)
{
    auto* b = new UIButton(title, parent);
    b->setBackgroundColor(UIColor::hex(colour));
    b->setTitleFont(UIFont::systemFontOfSize(16));
    b->setTitleColor(Qt::white);
    b->setCornerRadius(4);
    return b;
}
} // namespace

UserInfoViewController::UserInfoViewController(QObject* parent, Layout layout)
    : BaseTableViewController(parent), m_layout(layout)
{
    // Every person screen covers the tab bar while it is shown.
    setHidesBottomBarWhenPushed(true);
}

void UserInfoViewController::setData(const BaseUserInfoBO& userInfo)
{
    m_userInfo = userInfo;
    if (tableView()) tableView()->reloadData();
}

void UserInfoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UITableView* tv = tableView();
    tv->registerClass<FriendInfoHeadCell>(kHeadCellId);
    tv->registerClass<TextContentCell>(kTextContentCellId);
    tv->registerClass<TextHeadWithTextContentCell>(kTextHeadCellId);
    // The buttons wait in a hidden holder while no footer shows them.
    m_buttonHolder = new QWidget(view());
    m_buttonHolder->hide();
    m_firstBtn = makePersonButton(QStringLiteral("发消息"), "#00bb9c", m_buttonHolder);
    m_secBtn = makePersonButton(QStringLiteral("删除好友"), "#fc6156", m_buttonHolder);
    QPointer<UserInfoViewController> self(this);
    m_firstBtn->addTarget(this, [self](UIButton* sender) {
        if (self) self->firstButtonClicked(sender);
    });
    m_secBtn->addTarget(this, [self](UIButton* sender) {
        if (self) self->secondButtonClicked(sender);
    });
}

int UserInfoViewController::numberOfRowsInSection(UITableView*, int section)
{
    return section == detailSection() ? 2 : 1;
}

FriendInfoHeadCell* UserInfoViewController::headCell(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<FriendInfoHeadCell>(kHeadCellId, indexPath);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setPerson(shownUser());
    return cell;
}

UITableViewCell* UserInfoViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) {
        return headCell(tableView, indexPath);
    }
    if (indexPath.section != detailSection()) {
        auto* cell = tableView->dequeueReusableCell<TextContentCell>(kTextContentCellId, indexPath);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->contentLabel->setText(actionRowText());
        cell->layoutSubviews();
        return cell;
    }
    if (m_layout == Layout::Outside) {
        return personDetailCell(indexPath.row);
    }
    auto* cell = tableView->dequeueReusableCell<TextHeadWithTextContentCell>(kTextHeadCellId, indexPath);
    fillDetail(cell, indexPath.row);
    return cell;
}

void UserInfoViewController::fillDetail(TextHeadWithTextContentCell* cell, int row) const
{
    const BaseUserInfoBO user = shownUser();
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    if (row == 0) {
        cell->headLabel->setText(QStringLiteral("学校"));
        cell->contentLabel->setText(user.userSchoolName.value_or(QString()));
    } else {
        cell->headLabel->setText(QStringLiteral("签名"));
        cell->setContent(user.userSign.value_or(QString()));
    }
    cell->layoutSubviews();
}

UITableViewCell* UserInfoViewController::personDetailCell(int row) const
{
    auto* cell = new TextHeadWithTextContentCell(UITableViewCellStyle::Default, kTextHeadCellId);
    fillDetail(cell, row);
    return cell;
}

double UserInfoViewController::personDetailHeight(int row) const
{
    if (row != 1) return 44;
    // The signature row's height is found by building its cell.
    std::unique_ptr<UITableViewCell> cell(personDetailCell(row));
    const double suggest = static_cast<TextHeadWithTextContentCell*>(cell.get())->suggestHeight;
    return suggest != 0 ? suggest : 44;
}

double UserInfoViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) return 88;
    // The friend table cuts the signature to one row; the outside table lets it grow.
    return m_layout == Layout::Outside && indexPath.section == detailSection() ? personDetailHeight(indexPath.row) : 44;
}

double UserInfoViewController::heightForHeaderInSection(UITableView*, int section)
{
    return section == 0 ? 17 : 22;
}

bool UserInfoViewController::isLastSection(UITableView* tableView, int section)
{
    return section == numberOfSectionsInTableView(tableView) - 1;
}

double UserInfoViewController::heightForFooterInSection(UITableView* tableView, int section)
{
    return isLastSection(tableView, section) ? kButtonFooterHeight : kNoHeight;
}

QWidget* UserInfoViewController::viewForFooterInSection(UITableView* tableView, int section)
{
    if (!isLastSection(tableView, section)) return nullptr;
    return new PersonButtonFooter(m_firstBtn, m_secBtn, m_buttonHolder);
}

bool UserInfoViewController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return m_layout == Layout::Friend && indexPath.section == 1;
}

void UserInfoViewController::runWithProgress(const ServerAction& action, const QString& successText, Done afterSuccess,
                                             QWidget* over)
{
    QPointer<ProgressHUD> hud(ProgressHUD::showHUDAddedTo(over ? over : view(), true));
    QPointer<UserInfoViewController> self(this);
    action(
        [self, hud, successText, afterSuccess] {
            if (!self || !hud) return;
            if (!afterSuccess) {
                hud->showSuccess(successText);
                return;
            }
            hud->showSuccess(successText, [self, afterSuccess] {
                if (self) afterSuccess();
            });
        },
        [hud](qint64, const QString& message) {
            if (hud) hud->showFailure(message);
        });
}

void UserInfoViewController::popSelf()
{
    UINavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this) {
        nav->popViewControllerAnimated(true);
    }
}

#include "moc_UserInfoViewController.cpp"
