#pragma once
// Change of the account's password: the old password once and the new one twice. The server
// makes the change; the session then ends and the user logs in again with the new password.
#include "foundation/ui/BaseViewController.h"

class UITextField;
class UIButton;

class ChangePasswordController : public BaseViewController {
    Q_OBJECT
public:
    explicit ChangePasswordController(QObject* parent = nullptr);
    void viewDidLoad() override;

    void changePassword();

    UITextField* oldPwdTextField() const { return m_oldPwdTextField; }
    UITextField* pwdTextField() const { return m_pwdTextField; }
    UITextField* confirmPwdTextField() const { return m_confirmPwdTextField; }
    UIButton* changeButton() const { return m_changeButton; }

private:
    UITextField* m_oldPwdTextField = nullptr;
    UITextField* m_pwdTextField = nullptr;
    UITextField* m_confirmPwdTextField = nullptr;
    UIButton* m_changeButton = nullptr;
};
