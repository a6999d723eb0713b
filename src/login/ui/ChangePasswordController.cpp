/*
 * Builds three secure fields and a button, then on a tap checks the input on the device before
 * asking the server for the change. The checks stop at the first failure with one alert, so a
 * request goes out with an old password and two equal new ones. A successful reply leads through
 * ScreenRouter to the login screen, while a failed one leaves the user here with the fields as
 * they were.
 */
#include "ChangePasswordController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "login/ui/AccountFormStyle.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "session/service/WholeUserInfoService.h"

using namespace AccountFormStyle;

ChangePasswordController::ChangePasswordController(QObject* parent) : BaseViewController(parent) {}

void ChangePasswordController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    setTitle(QStringLiteral("修改密码"));

    // The tops come to 17, 83 and 128: a gap of 22 sets the old password apart, and 1 point of
    // background shows as a line between the two rows of the new one.
    const int width = UIMetrics::kScreenWidth;
    // The view starts below the navigation bar: the first row stands 17 points under it.
    const int tops[3] = {17, 17 + 44 + 22, 17 + 44 + 22 + 44 + 1};
    const QString placeholders[3] = {QStringLiteral("请输入旧密码"), QStringLiteral("请输入新密码"),
                                     QStringLiteral("请重复新密码")};
    UITextField* fields[3] = {};
    for (int i = 0; i < 3; ++i) {
        QWidget* row = ViewUtil::panel(view(), Qt::white);
        row->setGeometry(0, tops[i], width, 44);
        fields[i] = textField(row, placeholders[i], 0, true);
        // The field keeps its own hinted height and is centred in the row of 44; a hint of 20 puts
        // it at 12.
        const int h = fields[i]->sizeHint().height();
        fields[i]->setGeometry(18, (44 - h) / 2, width - 36, h);
    }
    m_oldPwdTextField = fields[0];
    m_pwdTextField = fields[1];
    m_confirmPwdTextField = fields[2];

    m_changeButton = themeButton(view(), QStringLiteral("确认修改"));
    // The button's top is 128 + 44 + 20 = 192.
    m_changeButton->setGeometry(10, tops[2] + 44 + 20, width - 20, 42);
    m_changeButton->addTarget(this, [this] { changePassword(); });
}

void ChangePasswordController::changePassword()
{
    const QString oldPassword = m_oldPwdTextField->text();
    const QString newPassword = m_pwdTextField->text();
    const QString repeated = m_confirmPwdTextField->text();
    if (oldPassword.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入旧密码"), this);
        return;
    }
    if (newPassword.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入新密码"), this);
        return;
    }
    if (repeated.isEmpty()) {
        AlertUtil::alert(QStringLiteral("请重复新密码"), this);
        return;
    }
    // The comparison is exact, so a difference in case or a trailing blank counts as a mismatch.
    if (repeated != newPassword) {
        AlertUtil::alert(QStringLiteral("新密码输入不一致"), this);
        return;
    }
    const UserInfoPtr user = WholeUserInfoService::getInstance().curUserInfo();
    // The id in the loaded user information goes first; the service's current id stands in when
    // that information or its id is absent.
    const qint64 userId = user && user->userId ? *user->userId : WholeUserInfoService::getInstance().curUserId();
    const ScreenSave save(this);
    // The repeated text equals the new password by now, so either could be sent.
    CommonHttpTool::changePassword(oldPassword, repeated, userId,
                                   save.succeeded(QStringLiteral("修改密码成功，请重新登录"),
                                                  [this] { ScreenRouter::current().jumpToLoginController(this); }),
                                   save.failed());
}

#include "moc_ChangePasswordController.cpp"
