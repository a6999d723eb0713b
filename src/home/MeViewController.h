#pragma once
// The fourth tab "我": the current user at the top and the entries to the user's chat profile,
// school record, user guide, FAQ, feedback, about page and account settings. Every entry opens
// on this tab's navigation stack without the tab bar. IconWithTextCell is the row of the list.
#include "foundation/ui/BaseTableViewController.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

class UIImageView;
class UILabel;

class IconWithTextCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit IconWithTextCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;
    UIImageView* iconImageView;
    UILabel* headerLabel;
    UILabel* contentLabel;
};

// The head row: portrait, name, sex flag, id and school.
class MeHeadCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit MeHeadCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                        const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void setUser(const BaseUserInfoBO* user);
    void layoutSubviews() override;
    UIImageView* portraitImageView;
    UIImageView* sexImageView;
    UILabel* nameLabel;
    UILabel* idLabel;
    UILabel* remarkLabel;
    QString sexImageName;   // "male_flag" or "female_flag"
};

class MeViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static const QString kFeedbackThanks;   // "提交成功，感谢您的支持"

    explicit MeViewController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The product's web address (scheme, host and port, no trailing slash) of the guide and
    // about pages: the server's address.
    static QString productWebAddress();

    void commitAdvice();
    MultiTextEditViewController* adviceViewController() const { return m_adviceViewController; }
    UserInfoPtr curUserInfo() const { return m_curUserInfo; }

    int numberOfSectionsInTableView(UITableView* tableView) override { return 3; }
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 20; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return section == 2 ? 10 : 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void push(UIViewController* screen);
    void openFeedback();

    UserInfoPtr m_curUserInfo;
    QPointer<MultiTextEditViewController> m_adviceViewController;
};
