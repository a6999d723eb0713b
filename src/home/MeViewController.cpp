#include "MeViewController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/web/CommonWebController.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QPlainTextEdit>


const QString MeViewController::kFeedbackThanks = QStringLiteral("提交成功，感谢您的支持");

namespace {

const QString kHeadCell = QStringLiteral("me_head_cell");
const QString kIconCell = QStringLiteral("me_icon_cell");

struct MeRow {
    const char* icon;
    const char* title;
};
// Sections 0 (after the head row), 1 and 2.
const MeRow kRows[3][4] = {
    {{"MyInfoIcon", "个人信息"}},
    {{"UserGuideIcon", "使用指南"}, {"HelpIcon", "常见问题"}, {"AdviceIcon", "意见反馈"}, {"AboutIcon", "关于我们"}},
    {{"SettingIcon", "设置"}},
};

} // namespace

// ---- IconWithTextCell ----

IconWithTextCell::IconWithTextCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    iconImageView = new UIImageView(contentView());
    iconImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    headerLabel = new UILabel(contentView());
    headerLabel->setFont(UIFont::systemFontOfSize(15));
    headerLabel->setTextColor(Palette::textDark());
    contentLabel = new UILabel(contentView());
    contentLabel->setFont(UIFont::systemFontOfSize(15));
    contentLabel->setTextColor(Palette::textLight());
    contentLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(iconImageView), static_cast<QWidget*>(headerLabel),
                       static_cast<QWidget*>(contentLabel)}) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void IconWithTextCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int h = height();
    iconImageView->setGeometry(18, (h - 22) / 2, 22, 22);
    headerLabel->sizeToFit();
    headerLabel->move(18 + 22 + 16, (h - headerLabel->height()) / 2);
    contentLabel->sizeToFit();
    contentLabel->move(width() - 36 - contentLabel->width(), (h - contentLabel->height()) / 2);
}

// ---- MeHeadCell ----

MeHeadCell::MeHeadCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    portraitImageView = new UIImageView(contentView());
    portraitImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    portraitImageView->setCornerRadius(4);
    nameLabel = new UILabel(contentView());
    nameLabel->setFont(UIFont::systemFontOfSize(16));
    nameLabel->setTextColor(Palette::textDark());
    sexImageView = new UIImageView(contentView());
    sexImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    idLabel = new UILabel(contentView());
    idLabel->setFont(UIFont::systemFontOfSize(13));
    idLabel->setTextColor(Palette::textLight());
    remarkLabel = new UILabel(contentView());
    remarkLabel->setFont(UIFont::systemFontOfSize(13));
    remarkLabel->setTextColor(Palette::textLight());
}

void MeHeadCell::setUser(const BaseUserInfoBO* user)
{
    const bool male = user && user->userSex && *user->userSex == 1;
    sexImageName = male ? QStringLiteral("male_flag") : QStringLiteral("female_flag");
    sexImageView->setImage(UIImage::imageNamed(sexImageName));
    const QString portrait = user ? user->userPortrait.value_or(QString()) : QString();
    portraitImageView->setImageWithURL(QUrl(portrait), UIImage::imageNamed(QStringLiteral("default_user_portrait")));
    nameLabel->setText(user ? user->userNickName.value_or(QString()) : QString());
    idLabel->setText(user && user->userId ? QString::number(*user->userId) : QString());
    remarkLabel->setText(user ? user->userSchoolName.value_or(QString()) : QString());
    layoutSubviews();
}

void MeHeadCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int h = contentView()->height();
    portraitImageView->setGeometry(18, (h - 60) / 2, 60, 60);
    const int left = 18 + 60 + 14;
    nameLabel->sizeToFit();
    nameLabel->move(left, h / 2 - 30);
    sexImageView->setGeometry(nameLabel->geometry().right() + 6, nameLabel->y() + (nameLabel->height() - 16) / 2, 16, 16);
    idLabel->sizeToFit();
    idLabel->move(left, h / 2 - idLabel->height() / 2 + 2);
    remarkLabel->sizeToFit();
    remarkLabel->move(left, h / 2 + 12);
}

// ---- MeViewController ----

MeViewController::MeViewController(QObject* parent) : BaseTableViewController(parent)
{
    ShellResources::ensureLoaded();
}

QString MeViewController::productWebAddress()
{
    const QUrl base(AppConfig::instance().baseUrl());
    return base.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash)
        .toString();
}

void MeViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("我"));
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));
    m_curUserInfo = WholeUserInfoService::getInstance().curUserInfo();
    tableView()->registerClass<MeHeadCell>(kHeadCell);
    tableView()->registerClass<IconWithTextCell>(kIconCell);
}

void MeViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    if (!m_curUserInfo) {
        // The session may have been loaded after this screen was made.
        m_curUserInfo = WholeUserInfoService::getInstance().curUserInfo();
    }
    tableView()->reloadData();
}

int MeViewController::numberOfRowsInSection(UITableView*, int section)
{
    return section == 0 ? 2 : section == 1 ? 4 : 1;
}

double MeViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return indexPath.section == 0 && indexPath.row == 0 ? 88 : 44;
}

UITableViewCell* MeViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* cell = tableView->dequeueReusableCell<MeHeadCell>(kHeadCell, indexPath);
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->setUser(m_curUserInfo.get());
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<IconWithTextCell>(kIconCell, indexPath);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    const int row = indexPath.section == 0 ? indexPath.row - 1 : indexPath.row;
    const MeRow& r = kRows[indexPath.section][row];
    cell->iconImageView->setImage(UIImage::imageNamed(QString::fromLatin1(r.icon)));
    cell->headerLabel->setText(QString::fromUtf8(r.title));
    cell->contentLabel->setText(QString());
    cell->layoutSubviews();
    return cell;
}

void MeViewController::push(UIViewController* screen)
{
    if (!screen) {
        return;
    }
    if (!navigationController()) {
        delete screen;
        return;
    }
    // Every screen opened here shows without the tab bar; the bar is back on return.
    screen->setHidesBottomBarWhenPushed(true);
    showViewController(screen, true);
}

void MeViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section == 0 && indexPath.row == 0) {
        push(ScreenRouter::current().make(ScreenRouter::Screen::SocialInfo));
    } else if (indexPath.section == 0) {
        const auto& sys = WholeUserInfoService::getInstance().sysUserInfo();
        const bool student = sys && sys->userType && *sys->userType == 1;
        push(ScreenRouter::current().make(student ? ScreenRouter::Screen::StudentRecord
                                                 : ScreenRouter::Screen::StaffRecord));
    } else if (indexPath.section == 1 && (indexPath.row == 0 || indexPath.row == 3)) {
        auto* web = new CommonWebController();
        web->setLoadUrl(productWebAddress() +
                        (indexPath.row == 0 ? QStringLiteral("/functionIntroduction.html") : QStringLiteral("/aboutUs.html")));
        push(web);
    } else if (indexPath.section == 1 && indexPath.row == 1) {
        push(ScreenRouter::current().make(ScreenRouter::Screen::Faq));
    } else if (indexPath.section == 1 && indexPath.row == 2) {
        openFeedback();
    } else if (indexPath.section == 2) {
        push(ScreenRouter::current().make(ScreenRouter::Screen::AccountSecurity));
    }
}

void MeViewController::openFeedback()
{
    auto* editor = new MultiTextEditViewController();
    m_adviceViewController = editor;
    editor->setTitle(QStringLiteral("意见反馈"));
    editor->setInputMaxLength(100);
    editor->navigationItem()->setRightBarButtonItem(
        new UIBarButtonItem(QStringLiteral("提交"), [self = QPointer<MeViewController>(this)] {
            if (self) self->commitAdvice();
        }));
    push(editor);
}

void MeViewController::commitAdvice()
{
    QPointer<MultiTextEditViewController> editor = m_adviceViewController;
    if (!editor || !editor->isViewLoaded()) {
        return;
    }
    const QString text = editor->editTextView() ? editor->editTextView()->toPlainText() : QString();
    const qint64 userId = m_curUserInfo && m_curUserInfo->userId ? *m_curUserInfo->userId
                                                               : WholeUserInfoService::getInstance().curUserId();
    // The editor saves: its overlay, and it closes.
    const ScreenSave save(editor);
    CommonHttpTool::saveFeedBackLog(userId, text, save.succeeded(kFeedbackThanks, save.leave()), save.failed());
}

#include "moc_MeViewController.cpp"
