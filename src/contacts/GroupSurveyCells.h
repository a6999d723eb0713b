#pragma once
// One-row summaries of a group on the group information screens, each with a head label on the
// left whose text the screen sets ("群成员", "兴趣标签"):
//   GroupMemberSurveyCell   the portraits and names of up to three members
//   GroupTagSurveyCell      up to three of the group's interest tags
// Each data call adds views and removes none: a cell is given its data once (the screens build
// a new cell for every row request).
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"
#include "session/model/GroupInfoBO.h"

#include <QList>
#include <memory>

class GroupMemberSurveyCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit GroupMemberSurveyCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                   const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    // The members of the table in its own order.
    void setDataWithDict(const GroupInfoBO::MemberDict& members);
    void setDataWithArray(const QList<std::shared_ptr<GroupUserInfoBO>>& members);
    // The name shown for a member: the remark of a friend, else the card name, else the nick name.
    static QString memberName(const GroupUserInfoBO& member);
    void layoutSubviews() override;

    UILabel* headLabel;
    QList<UIImageView*> portraitViews;
    QList<UILabel*> nameLabels;
};

class GroupTagSurveyCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit GroupTagSurveyCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    // Keys of the group-tag enumeration, in the group's order.
    void setData(const QList<qint64>& tagKeys);
    void layoutSubviews() override;

    UILabel* headLabel;
    QList<UILabel*> tagLabels;
};
