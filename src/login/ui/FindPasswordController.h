#pragma once
// Password recovery: the e-mail address bound to the account, and a request that the server
// mails a reset message there. Needs no session. Presented by the login screen as the root of a
// navigation controller of its own; "返回" closes it.
#include "foundation/ui/BaseViewController.h"

class UITextField;
class UIButton;

class FindPasswordController : public BaseViewController {
    Q_OBJECT
public:
    explicit FindPasswordController(QObject* parent = nullptr);
    void viewDidLoad() override;

    // The whole text is an e-mail address: dot-separated pieces of word characters (any script)
    // and the listed punctuation, "@", labels of word characters with hyphens only inside, each
    // followed by a dot, and a last label. No blank anywhere.
    static bool isValidEmail(const QString& text);

    void cancelAction();
    void findPwd();

    UITextField* editTextField() const { return m_editTextField; }
    UIButton* findButton() const { return m_findButton; }

private:
    UITextField* m_editTextField = nullptr;
    UIButton* m_findButton = nullptr;
};
