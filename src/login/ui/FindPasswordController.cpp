/*
 * Takes an e-mail address, checks its form on the device and asks the server to reset the
 * password, with no user id involved. The address passes from the field through isValidEmail to
 * CommonHttpTool, and ScreenSave supplies the handlers for both outcomes. Leaving the screen is up
 * to the user, through the left bar button.
 */
#include "FindPasswordController.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenSave.h"
#include "foundation/ui/ViewUtil.h"
#include "login/ui/AccountFormStyle.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"

#include <QRegularExpression>

using namespace AccountFormStyle;

namespace {
// How long the success toast stands: it sends the user to the mailbox.
constexpr double kReadSeconds = 3;
} // namespace

FindPasswordController::FindPasswordController(QObject* parent) : BaseViewController(parent) {}

// Before the "@", "a.b" passes and "a..b" fails, because a piece needs at least one character.
// After it, "x.y" passes, while "x" alone fails for want of a label with a dot, and "-x.y" fails
// because a label can't begin with a hyphen. The expression is static, so it is built once.
bool FindPasswordController::isValidEmail(const QString& text)
{
    // \w in Unicode mode, as the platform's expression engine reads it: letters of any script,
    // digits and the underscore.
    static const QRegularExpression expression(
        QRegularExpression::anchoredPattern(QStringLiteral(
            "[\\w!#$%&'*+/=?^_`{|}~-]+(?:\\.[\\w!#$%&'*+/=?^_`{|}~-]+)*@(?:[\\w](?:[\\w-]*[\\w])?\\.)+[\\w](?:[\\w-]*[\\w])?")),
        QRegularExpression::UseUnicodePropertiesOption);
    // The anchored pattern makes a match cover the whole text; an address inside a longer sentence
    // is refused, and so is an empty text.
    return expression.match(text).hasMatch();
}

void FindPasswordController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    if (navigationController()) {
        navigationController()->navigationBar()->setTranslucent(false);
    }
    setTitle(QStringLiteral("忘记密码"));
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("返回"), [this] { cancelAction(); }));

    const int width = UIMetrics::kScreenWidth;
    m_editTextField = textField(view(), QStringLiteral("请输入绑定邮箱"), 0, false);
    // These two calls replace what textField() chose, so they must follow it: no clear button, and
    // a margin of 8 on the left side alone.
    m_editTextField->setClearButtonMode(UITextFieldViewMode::Never);
    m_editTextField->setTextMargins(8, 0, 0, 0);
    m_editTextField->setGeometry(0, 10, width, 35);
    m_editTextField->becomeFirstResponder();

    m_findButton = themeButton(view(), QStringLiteral("找回"));
    // The field spans 10 to 45, which puts the button at 44 + 1 + 20 = 65.
    m_findButton->setGeometry(10, m_editTextField->geometry().bottom() + 1 + 20, width - 20, 42);
    m_findButton->addTarget(this, [this] { findPwd(); });
}

void FindPasswordController::cancelAction()
{
    // Dismissing the navigation controller takes this root screen along; without one the screen
    // dismisses itself.
    if (navigationController()) {
        navigationController()->dismissViewControllerAnimated(true);
    } else {
        dismissViewControllerAnimated(true);
    }
}

void FindPasswordController::findPwd()
{
    const QString email = m_editTextField->text();
    // The pattern would refuse an empty text as well; this earlier test gives it a message of its
    // own.
    if (email.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入邮箱"), this);
        return;
    }
    if (!isValidEmail(email)) {
        AlertUtil::alert(QStringLiteral("输入邮箱格式错误"), this);
        return;
    }
    // The text sends the user to the mailbox: it stands long enough to be read.
    const ScreenSave save(this);
    // The empty second argument means no follow-up, so this code leaves the screen open after the
    // text.
    CommonHttpTool::resetPassword(email, save.succeeded(QStringLiteral("找回成功,请前往邮箱查看"), {}, kReadSeconds),
                                  save.failed());
}

#include "moc_FindPasswordController.cpp"
