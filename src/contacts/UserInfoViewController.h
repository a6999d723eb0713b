#pragma once
// The base of the screens that show one person: the head row, a few text rows and, under the
// last section, two large buttons. Never shown by itself: the friend, stranger and request
// screens fill it and give the buttons their actions through the two hooks.
//
// The table of the base (kept by the friend screen):
//   section 0: the head cell ("friend_info"), 88 high, header 17;
//   section 1: one TextContentCell ("text_content") with a disclosure indicator, 44, header 22;
//   section 2: two TextHeadWithTextContentCell ("text_head_with_text_content"): school and
//              signature, 44 each, header 22; its footer holds the buttons.
// Screens that show a person seen from outside (stranger, requests) use the outside table:
//   section 0: the head cell, 88 high, header 17;
//   section 1: school and signature, built afresh, the signature row as tall as its text,
//              header 22; its footer holds the buttons. No row is highlighted when touched.
#include "contacts/FriendInfoHeadCell.h"
#include "foundation/ui/BaseTableViewController.h"
#include "platform/ui/UIButton.h"
#include "session/model/BaseUserInfoBO.h"

#include <QPointer>
#include <functional>

class TextHeadWithTextContentCell;

class UserInfoViewController : public BaseTableViewController {
    Q_OBJECT
public:
    // The buttons stand in the contacts' button footer (ContactsButtonFooter).
    static constexpr double kNoHeight = 0.00001;

    enum class Layout { Friend, Outside };
    using Done = std::function<void()>;
    using Failure = std::function<void(qint64 code, const QString& message)>;
    using ServerAction = std::function<void(Done success, Failure failure)>;

    explicit UserInfoViewController(QObject* parent = nullptr, Layout layout = Layout::Friend);

    BaseUserInfoBO userInfo() const { return m_userInfo; }
    // The person shown; set by the opener before the push.
    void setUserInfo(const BaseUserInfoBO& userInfo) { m_userInfo = userInfo; }
    // Sets the person and reloads the table.
    void setData(const BaseUserInfoBO& userInfo);

    UIButton* firstBtn() const { return m_firstBtn; }
    UIButton* secBtn() const { return m_secBtn; }
    // The buttons' actions; nothing in the base.
    virtual void firstButtonClicked(UIButton* sender) {}
    virtual void secondButtonClicked(UIButton* sender) {}

    void viewDidLoad() override;

    int numberOfSectionsInTableView(UITableView* tableView) override { return m_layout == Layout::Friend ? 3 : 2; }
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QWidget* viewForFooterInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    // The person the rows show (the friend screen shows its friend object).
    virtual BaseUserInfoBO shownUser() const { return m_userInfo; }
    // The head cell of the person, remark hidden; the friend screen adds the remark.
    virtual FriendInfoHeadCell* headCell(UITableView* tableView, const NSIndexPath& indexPath);
    // Text of the row of section 1 in the base table.
    virtual QString actionRowText() const { return {}; }
    // The section of school and signature: 2 in the friend table, 1 in the outside table.
    int detailSection() const { return m_layout == Layout::Friend ? 2 : 1; }
    // School (row 0) or signature (row 1), built afresh, not highlighted when touched.
    UITableViewCell* personDetailCell(int row) const;
    // 44, or the signature's suggested height when it needs more than one line.
    double personDetailHeight(int row) const;
    bool isLastSection(UITableView* tableView, int section);
    // Runs a server action under the progress overlay on `over` (this screen's view when null):
    // success turns it into the success toast, whose follow-up (if any) runs once the toast has
    // shown; failure into the failure toast with the delivered message. Nothing runs for a
    // screen or overlay that has gone.
    void runWithProgress(const ServerAction& action, const QString& successText, Done afterSuccess = {},
                         QWidget* over = nullptr);
    // Pops this screen when it is the top of its navigation stack.
    void popSelf();

private:
    void fillDetail(TextHeadWithTextContentCell* cell, int row) const;
    Layout m_layout;
    BaseUserInfoBO m_userInfo;
    QPointer<UIButton> m_firstBtn;
    QPointer<UIButton> m_secBtn;
    QPointer<QWidget> m_buttonHolder;
};
