/*
 * Runs the two steps of binding an e-mail address inside one modal navigation controller. The
 * first sends the login password with the current user's id and, once the server accepts it,
 * pushes the second, which gets no data from the first. The second sends the new address after
 * comparing its two fields, and closing its final alert dismisses both steps. The helpers at the
 * top give the two screens the same user id, way out and field layout.
 */
#include "ConfirmPasswordController.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "login/ui/AccountFormStyle.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"
#include "session/service/WholeUserInfoService.h"

using namespace AccountFormStyle;

const QString ChangeEmailController::kMailSentText = QStringLiteral("已向新邮箱发送邮件，请登录新邮箱确认");

namespace {
// Prefers the id in the loaded user information and falls back on the service's current id, so a
// request can name the user even while that information is absent.
qint64 currentUserId()
{
    const UserInfoPtr user = WholeUserInfoService::getInstance().curUserInfo();
    return user && user->userId ? *user->userId : WholeUserInfoService::getInstance().curUserId();
}

// Closes the whole modal navigation controller, from either step.
void dismissModal(UIViewController* screen)
{
    // A screen that stands in no navigation controller is dismissed by itself.
    if (UINavigationController* nav = screen->navigationController()) {
        nav->dismissViewControllerAnimated(true);
    } else {
        screen->dismissViewControllerAnimated(true);
    }
}

// The field itself fills the width of the screen, so its white background serves as the row and
// the margin of 18 keeps the text off the edges. `top` is measured in the parent.
UITextField* formField(QWidget* parent, const QString& placeholder, int top, bool secure)
{
    UITextField* field = textField(parent, placeholder, 18, secure);
    field->setGeometry(0, top, UIMetrics::kScreenWidth, 44);
    return field;
}
} // namespace

// ---- ConfirmPasswordController ----

ConfirmPasswordController::ConfirmPasswordController(QObject* parent) : BaseViewController(parent) {}

void ConfirmPasswordController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    setTitle(QStringLiteral("安全验证"));
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("取消"), [this] { cancel(); }));

    const int width = UIMetrics::kScreenWidth;
    // The view starts below the navigation bar.
    m_passwordTextField = formField(view(), QStringLiteral("请输入登录密码"), 17, true);
    m_checkButton = themeButton(view(), QStringLiteral("验证身份"));
    // QRect::bottom() is the last row inside the rectangle, one less than top + height, hence the
    // + 1. The field spans 17 to 61, so the button starts at 60 + 1 + 22 = 83.
    m_checkButton->setGeometry(10, m_passwordTextField->geometry().bottom() + 1 + 22, width - 20, 44);
    m_checkButton->addTarget(this, [this] { validate(); });

    auto* note = new UILabel(QStringLiteral("为了保障您的账号安全，请输入登录密码验证"), view());
    note->setFont(UIFont::systemFontOfSize(15));
    note->setTextColor(Palette::textLight());
    // The label must have its final size before the next line, which centres it by its width.
    note->sizeToFit();
    note->move((width - note->width()) / 2, m_checkButton->geometry().bottom() + 1 + 17);
}

void ConfirmPasswordController::cancel()
{
    dismissModal(this);
}

void ConfirmPasswordController::validate()
{
    const QString password = m_passwordTextField->text();
    // An empty password stops here and costs no request.
    if (password.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入密码"), this);
        return;
    }
    const ScreenSave save(this);
    CommonHttpTool::checkPassword(currentUserId(), password,
                                  save.succeeded(QStringLiteral("验证成功"),
                                                 [this] {
                                                     // The reply comes later, and the next step can only
                                                     // be pushed on a navigation controller; without one,
                                                     // a successful check opens nothing.
                                                     if (navigationController())
                                                         showViewController(new ChangeEmailController(), true);
                                                 }),
                                  // Whatever the server said: a rejected password and a failed check look the same.
                                  save.failedSaying(QStringLiteral("验证失败")));
}

// ---- ChangeEmailController ----

ChangeEmailController::ChangeEmailController(QObject* parent) : BaseViewController(parent) {}

void ChangeEmailController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    setTitle(QStringLiteral("设置绑定邮箱"));
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("取消"), [this] { cancel(); }));

    const int width = UIMetrics::kScreenWidth;
    m_emailTextField = formField(view(), QStringLiteral("请输入邮箱地址"), 17, false);
    // The second row starts at 60 + 1 + 1 = 62, which leaves 1 point of background as a line
    // between the rows.
    m_confirmTextField =
        formField(view(), QStringLiteral("请重复新邮箱"), m_emailTextField->geometry().bottom() + 1 + 1, false);
    m_submitButton = themeButton(view(), QStringLiteral("修改绑定邮箱"));
    // With the second row ending at 106, the button starts at 128.
    m_submitButton->setGeometry(10, m_confirmTextField->geometry().bottom() + 1 + 22, width - 20, 44);
    m_submitButton->addTarget(this, [this] { changeEmail(); });
}

void ChangeEmailController::cancel()
{
    dismissModal(this);
}

void ChangeEmailController::changeEmail()
{
    const QString email = m_emailTextField->text();
    // Testing one field is enough: an empty second field differs from a filled first one and is
    // caught by the comparison below.
    if (email.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入新邮箱"), this);
        return;
    }
    // The comparison is exact, so addresses that differ in case alone are refused.
    if (m_confirmTextField->text() != email) {
        AlertUtil::alert(QStringLiteral("两次输入邮箱不一致"), this);
        return;
    }
    const ScreenSave save(this);
    // The success text goes into an alert that the user has to close, and the screens stay open
    // behind it until then.
    CommonHttpTool::bindEmail(email, currentUserId(), save.finished([this] {
                                  // The alert's handler runs after this callback has returned, so
                                  // it holds a guarded pointer and dismisses nothing once the
                                  // screen is gone.
                                  QPointer<ChangeEmailController> self(this);
                                  AlertUtil::alert(kMailSentText, this, [self] {
                                      if (self) dismissModal(self);
                                  });
                              }),
                              save.failed());
}

#include "moc_ConfirmPasswordController.cpp"
