#pragma once
// The logged-in user's own chat profile, titled "社交信息": portrait, nick name, telephone, home
// district and signature, each changed on its own through its editor. The rows read the
// session's own profile object (the shared object, not a copy), which a successful save changes
// in place, so the table shows a saved value as soon as it reloads: on every appearance and
// after each save.
#include "foundation/ui/BaseTableViewController.h"
#include "session/service/WholeUserInfoService.h"

class TextEditViewController;
class MultiTextEditViewController;

class SocialInfoController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit SocialInfoController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    UserInfoPtr curUserInfo() const { return m_curUserInfo; }

    // True when the nick name is empty once spaces of any width and tabs (not line breaks) are
    // trimmed from both ends.
    static bool isBlankNickname(const QString& text);

    int numberOfSectionsInTableView(UITableView* tableView) override { return 2; }
    int numberOfRowsInSection(UITableView* tableView, int section) override { return section == 0 ? 2 : 3; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 20; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    void startBigPortraitController();
    void setNickname();
    void setTel();
    void setSign();

private:
    void push(UIViewController* screen);
    using Update = void (WholeUserInfoService::*)(const QString&, WholeUserInfoService::Done,
                                                   WholeUserInfoService::Failure);
    void save(UIViewController* editor, const QString& text, Update update);

    UserInfoPtr m_curUserInfo;
    QPointer<TextEditViewController> m_nicknameEditor;
    QPointer<TextEditViewController> m_telEditor;
    QPointer<MultiTextEditViewController> m_signEditor;
};
