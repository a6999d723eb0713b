/*
 * Lists the user's social profile and opens an editing screen for each row. For nickname, phone
 * and signature, the editor's save button calls back into this class, which reads the editor's
 * field and sends the text through the shared save(). The portrait and home screens do their own
 * saving. No cell is told of a change: the table is reloaded when the screen appears and after a
 * save, and its cells are rebuilt from m_curUserInfo.
 */
#include "profile/social/SocialInfoController.h"

#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "profile/social/BigPortraitController.h"
#include "profile/social/DistEditViewController.h"
#include "profile/social/MyInfoPortraitCell.h"

#include <memory>

namespace {
const QString kNicknameEmpty = QStringLiteral("昵称不能为空");

bool trimmable(QChar c)
{
    // Spaces of every width (full-width ones included) and tabs; line breaks stay.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}
} // namespace

SocialInfoController::SocialInfoController(QObject* parent) : BaseTableViewController(parent)
{
    ShellResources::ensureLoaded();
}

bool SocialInfoController::isBlankNickname(const QString& text)
{
    // all_of is true for an empty range, so an empty text counts as blank, as does one made only
    // of spaces and tabs. " a " does not, and neither does a text holding a line break.
    return std::all_of(text.cbegin(), text.cend(), trimmable);
}

void SocialInfoController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // May be null; the code that reads it falls back to empty values.
    m_curUserInfo = WholeUserInfoService::getInstance().curUserInfo();
    setTitle(QStringLiteral("社交信息"));
    setHidesBottomBarWhenPushed(true);
}

void SocialInfoController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // The portrait screen has no link back to this one, so this reload is what brings a new
    // portrait into its row on return.
    tableView()->reloadData();
}

UITableViewCell* SocialInfoController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // Without a profile a default one stands in, and the rows show their captions with blank
    // values.
    const BaseUserInfoBO user = m_curUserInfo ? *m_curUserInfo : BaseUserInfoBO();
    // Every cell is made anew (no reuse identifier): each request shows the profile as it is now.
    if (indexPath.section == 0 && indexPath.row == 0) {
        auto* cell = new MyInfoPortraitCell();
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        cell->headLabel->setText(QStringLiteral("头像"));
        ViewUtil::setImageWithAddress(cell->portraitImageView, user.userPortrait.value_or(QString()),
                                      UIImage::imageNamed(QStringLiteral("default_user_portrait")));
        // The cell's constructor laid it out before the caption had a text. The caption's width
        // comes from that text, so the layout has to be done again here.
        cell->layoutSubviews();
        return cell;
    }
    auto* cell = new MyInfoTextCell();
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    if (indexPath.section == 0) {
        cell->headLabel->setText(QStringLiteral("昵称"));
        cell->contentLabel->setText(user.userNickName.value_or(QString()));
    } else if (indexPath.row == 0) {
        cell->headLabel->setText(QStringLiteral("电话"));
        cell->contentLabel->setText(user.userTel.value_or(QString()));
    } else if (indexPath.row == 1) {
        cell->headLabel->setText(QStringLiteral("家乡"));
        // The profile holds the home as a code. A missing code, or one for which the service has
        // no text, shows as blank.
        const QString home = user.userHome ? ProvinceInfoService::getInstance().getHomeString(*user.userHome).value_or(QString())
                                           : QString();
        cell->contentLabel->setText(home);
    } else {
        cell->headLabel->setText(QStringLiteral("个性签名"));
        cell->setContent(user.userSign.value_or(QString()));
    }
    cell->layoutSubviews();
    return cell;
}

double SocialInfoController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0 && indexPath.row == 0) {
        return 80;
    }
    // Measures a freshly built cell, so the height follows the signature held now. The section and
    // row must stay in step with the branch of cellForRowAtIndexPath that builds the signature.
    if (indexPath.section == 1 && indexPath.row == 2) {
        // The signature row is as tall as its cell suggests.
        return TextCellMetrics::measuredRowHeight<MyInfoTextCell>(cellForRowAtIndexPath(tableView, indexPath));
    }
    return 44;
}

// Takes over the screen it is given: without a navigation controller there is nowhere to show it,
// and it is deleted here. Callers must therefore not use their pointer after this call.
void SocialInfoController::push(UIViewController* screen)
{
    if (!navigationController()) {
        delete screen;
        return;
    }
    // Set before the screen is shown, because the flag takes effect at the push.
    screen->setHidesBottomBarWhenPushed(true);
    showViewController(screen, true);
}

void SocialInfoController::didSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // The row stays selected until the reload on return.
    QPointer<SocialInfoController> self(this);
    if (indexPath.section == 0 && indexPath.row == 0) {
        startBigPortraitController();
    } else if (indexPath.section == 0) {
        auto* editor = new TextEditViewController();
        editor->setTitle(QStringLiteral("昵称"));
        // The nickname editor starts from the stored name, so a small correction needs no
        // retyping.
        editor->setContentString(m_curUserInfo ? m_curUserInfo->userNickName.value_or(QString()) : QString());
        editor->setTextPlaceHolder(QStringLiteral("请输入新昵称"));
        editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("保存"), [self] {
            if (self) self->setNickname();
        }));
        // Remembered because the button's callback carries only this screen; setNickname finds the
        // text through this member.
        m_nicknameEditor = editor;
        push(editor);
    } else if (indexPath.row == 0) {
        // Opens empty, whatever is stored.
        auto* editor = new TextEditViewController();
        editor->setTitle(QStringLiteral("电话"));
        editor->setTextPlaceHolder(QStringLiteral("请输入联系电话"));
        editor->setInputMaxLength(15);
        editor->setKeyboardType(UIKeyboardType::PhonePad);
        editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("保存"), [self] {
            if (self) self->setTel();
        }));
        m_telEditor = editor;
        push(editor);
    } else if (indexPath.row == 1) {
        auto* editor = new DistEditViewController();
        editor->setTitle(QStringLiteral("家乡"));
        // Gives the home editor its way back: after a successful save it reloads this screen's
        // table itself.
        editor->setSocialController(this);
        push(editor);
    } else {
        // Opens empty; "保存" on the navigation item means the editor makes no "完成" of its own.
        auto* editor = new MultiTextEditViewController();
        editor->setTitle(QStringLiteral("个性签名"));
        editor->navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("保存"), [self] {
            if (self) self->setSign();
        }));
        // Kept for setSign, which reads the text from this editor when "保存" is tapped.
        m_signEditor = editor;
        push(editor);
    }
}

void SocialInfoController::startBigPortraitController()
{
    push(new BigPortraitController());
}

// Sends one text through whichever service method `update` points to, so the three text editors
// share the same handling of answers. The profile screen and the editor are guarded separately,
// since either can be destroyed before the answer comes. If the editor has gone, a success still
// redraws the table, while a failure is not shown.
void SocialInfoController::save(UIViewController* editor, const QString& text, Update update)
{
    QPointer<SocialInfoController> self(this);
    QPointer<UIViewController> guard(editor);
    (WholeUserInfoService::getInstance().*update)(
        text,
        [self, guard] {
            if (!self) return;
            // Redrawn before the editor closes, so the table beneath already has its new rows when
            // it comes into view.
            self->tableView()->reloadData();
            if (guard) guard->popIfOnTop();
        },
        [guard](qint64, const QString& message) {
            if (guard) AlertUtil::alert(message, guard);
        });
}

void SocialInfoController::setNickname()
{
    TextEditViewController* editor = m_nicknameEditor;
    // Nothing is sent when the editor is gone or has no text field.
    if (!editor || !editor->editTextField()) return;
    const QString text = editor->editTextField()->text();
    if (isBlankNickname(text)) {
        AlertUtil::alert(kNicknameEmpty, editor);
        // The service is not called and the editor stays open with the text as typed, so the user
        // can correct it.
        return;
    }
    // Sent as typed: spaces around other characters are kept.
    save(editor, text, &WholeUserInfoService::updateMyNickname);
}

void SocialInfoController::setTel()
{
    TextEditViewController* editor = m_telEditor;
    if (!editor || !editor->editTextField()) return;
    // Unlike the nickname, the number passes no blank check: an empty field is sent like any other
    // text.
    save(editor, editor->editTextField()->text(), &WholeUserInfoService::updateMyTel);
}

void SocialInfoController::setSign()
{
    MultiTextEditViewController* editor = m_signEditor;
    if (!editor || !editor->editTextView()) return;
    // toPlainText keeps the line breaks, so a signature typed over several lines is sent with
    // them.
    save(editor, editor->editTextView()->toPlainText(), &WholeUserInfoService::updateMySign);
}

#include "moc_SocialInfoController.cpp"
