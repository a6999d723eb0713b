#pragma once
// A row of a group's member list: the portrait, the member's role on a coloured badge ("群主",
// "管理员"; none for plain members, and the name moves up to the portrait), the name shown for
// the member, the phone (or "未填写联系方式") and "我" on the user's own row.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

class MemberTableCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit MemberTableCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // true: the role badge takes its 38 points; false: it is 0 wide, so it does not show.
    void showRoleLabel(bool show);
    bool roleLabelShown() const { return m_roleWidth > 0; }
    // The badge's background.
    void setRoleColor(const QColor& color);
    QColor roleColor() const;
    void layoutSubviews() override;

    UIImageView* portraitImageView;
    UILabel* roleLabel;
    UILabel* nameLabel;
    UILabel* telLabel;
    UILabel* meLabel;

    static constexpr int kRoleWidth = 38;

private:
    int m_roleWidth = kRoleWidth;
};
