#pragma once
// The head row of a person or group screen: portrait, name with the sex flag beside it, account
// number and remark under it.
//
//   auto* cell = tv->dequeueReusableCell<FriendInfoHeadCell>("friend_info", ip);
//   cell->setPerson(user);                 // portrait, sex flag, nick name, bare user id; no remark
//   cell->setRemark(friendInfo.friendsDesc);   // friend screens only: hidden when absent
//   cell->setGroup(group);                 // group screens: group portrait, name, id with type
// The labels are sized to their texts whenever a text changes.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"

#include <optional>

class FriendInfoHeadCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kPortraitSide = 66;

    explicit FriendInfoHeadCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;

    // "male_flag" for sex 1, "female_flag" for any other value or none.
    static QString sexFlagName(const std::optional<qint64>& userSex);
    // The rules every person screen follows: the portrait loaded from `userPortrait` over
    // "default_user_portrait", the sex flag, the nick name and the user id as bare decimal text.
    // The remark label is hidden.
    void setPerson(const BaseUserInfoBO& user);
    // The friend's remark: hidden when absent, shown (even empty) when present.
    void setRemark(const std::optional<QString>& remark);
    // The rules every group screen follows: the portrait loaded from `groupFlag` over the group
    // placeholder, the group name and groupIdText(); no sex flag, no remark, not highlighted.
    void setGroup(const BaseGroupInfo& group);
    // The id label's text of a group: "<groupId>(<type name>)", empty parentheses for an
    // unknown type.
    static QString groupIdText(const BaseGroupInfo& group);

    UIImageView* portraitImageView;
    UILabel* nameLabel;
    UIImageView* sexImageView;
    UILabel* idLabel;
    UILabel* remarkNameLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
