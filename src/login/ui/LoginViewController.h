#pragma once
// The login screen: the university from the server's school list, the account (student number,
// staff number or bound e-mail) and the password. It restores the last input, checks it,
// remembers it, starts the login and, when a student's account is bound to no device or to
// another one, offers to bind this device and log in again. A successful login pushes the main
// tab bar onto this screen's navigation stack.
//
// A plain screen (not a base screen): it does not react to an ended session and reports no
// page views. Always the root of a navigation controller of its own, with the bar hidden.
#include "foundation/model/SchoolListModels.h"
#include "foundation/ui/ScreenLoad.h"
#include "login/OnLoginListener.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>
#include <optional>

class UITextField;
class UIButton;
class UILabel;
class UIImageView;

// A row of the school list: the school's emblem and name.
class SelectSchoolCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("school_cell");
    explicit SelectSchoolCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    void layoutSubviews() override;
    UIImageView* schoolIconImageView;
    UILabel* schoolNameLabel;
};

class LoginViewController : public UIViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public OnLoginListener {
    Q_OBJECT
public:
    // Questions after the device check failed (405: no device bound, 404: another device).
    static const QString kBindDeviceQuestion;     // "您暂未绑定任何设备，是否绑定此设备"
    static const QString kChangeDeviceQuestion;   // "是否更换绑定设备"
    static const QString kSchoolPrompt;           // "请选择大学"

    explicit LoginViewController(QObject* parent = nullptr);
    ~LoginViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Height of the school list for `count` schools: 60 a row, at most four rows (240).
    static int schoolListHeight(int count);

    // Actions.
    void showSelectSchoolTable();
    void login();
    void gotoFindPwdController();
    void keyboardHide();

    // OnLoginListener (reports may come on any thread).
    void onProgress(const QString& progress) override;
    void onSuccess() override;
    void onFail(qint64 code, const QString& desc) override;

    // School list.
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return 60; }
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 0.00001; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // What the screen holds (tests and drivers read it).
    UITextField* userIdTextField() const { return m_userIdTextField; }
    UITextField* passwordTextField() const { return m_passwordTextField; }
    UILabel* schoolLabel() const { return m_schoolLabel; }
    UIButton* loginButton() const { return m_loginButton; }
    UIButton* forgetPasswordButton() const { return m_forgetPasswordButton; }
    UITableView* selectSchoolTableView() const { return m_selectSchoolTableView; }
    UIImageView* firstLineArrow() const { return m_firstLineArrow; }
    bool isTableViewShow() const { return m_isTableViewShow; }
    bool isTableViewAnimFinish() const { return m_isTableViewAnimFinish; }
    qint64 schoolIndex() const { return m_schoolIndex; }
    const QList<Organization>& schoolArray() const { return m_schoolArray; }
    ProgressHUD* hud() const { return m_load ? m_load->overlay() : nullptr; }

private:
    void setSchoolList(const GetSchoolList& list);
    void restoreLastInput();
    void chooseSchool(int index);
    void showSchoolTable();
    void hideSchoolTable();
    void schoolTableAnimationEnded(const QString& name);
    void askToBindDevice(const QString& question);
    void bindDeviceAndLogin();
    void keyboardWillShow(int keyboardHeight);
    void moveViewBack();
    bool eventFilter(QObject* watched, QEvent* event) override;

    UITextField* m_userIdTextField = nullptr;
    UITextField* m_passwordTextField = nullptr;
    QPointer<UITextField> m_curTextField;
    UILabel* m_schoolLabel = nullptr;
    UIButton* m_loginButton = nullptr;
    UIButton* m_forgetPasswordButton = nullptr;
    UIImageView* m_firstLineArrow = nullptr;
    UITableView* m_selectSchoolTableView = nullptr;
    QWidget* m_schoolRow = nullptr;
    bool m_isTableViewShow = false;
    bool m_isTableViewAnimFinish = true;
    qint64 m_schoolIndex = -1;
    qint64 m_keyBoardHeight = 0;
    // The log-in's load, kept: its run from the password check (and the device's binding) to
    // the tab bar or the failure, whose text shows whatever became of its overlay.
    std::optional<ScreenLoad> m_load;
    QList<Organization> m_schoolArray;
    bool m_hasSchoolArray = false;
};
