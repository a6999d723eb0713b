#pragma once
// Binding a new e-mail address, shown modally over the settings screen in two steps:
// ConfirmPasswordController ("安全验证") checks the login password on the server, then
// ChangeEmailController ("设置绑定邮箱") takes the new address twice and asks the server to bind
// it. The server mails the address; the binding takes effect once the user confirms it there.
#include "foundation/ui/BaseViewController.h"

class UITextField;
class UIButton;
class UILabel;

class ConfirmPasswordController : public BaseViewController {
    Q_OBJECT
public:
    explicit ConfirmPasswordController(QObject* parent = nullptr);
    void viewDidLoad() override;

    void validate();
    void cancel();

    UITextField* passwordTextField() const { return m_passwordTextField; }
    UIButton* checkButton() const { return m_checkButton; }

private:
    UITextField* m_passwordTextField = nullptr;
    UIButton* m_checkButton = nullptr;
};

class ChangeEmailController : public BaseViewController {
    Q_OBJECT
public:
    static const QString kMailSentText;   // "已向新邮箱发送邮件，请登录新邮箱确认"

    explicit ChangeEmailController(QObject* parent = nullptr);
    void viewDidLoad() override;

    void changeEmail();
    void cancel();

    UITextField* emailTextField() const { return m_emailTextField; }
    UITextField* confirmTextField() const { return m_confirmTextField; }
    UIButton* submitButton() const { return m_submitButton; }

private:
    UITextField* m_emailTextField = nullptr;
    UITextField* m_confirmTextField = nullptr;
    UIButton* m_submitButton = nullptr;
};
