#pragma once
// Rows of the group and friend notice lists: a 52-point portrait (corner radius 4) 18 points from
// the left, centred; a bold name line and a plain second line (system 15, black), single-line;
// the group rows of kind 1 add a grey third line, and the rows that answer a request show a
// 50-point button 12 points inside the right edge ("处理" until the row sets its own title).
// Every row is 78 points high, but the group list's, which hold three lines (see
// GroupNotificationCell::rowHeight). A list fills a row completely each time (reset() first), so a
// reused row keeps nothing of the one it showed before.
#include "platform/ui/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;

// The two-line row with a button of the group list, "group_notice_cell": name 7 points from the
// top, second and third lines 5 points apart, all ending 4 points left of the button.
class GroupNotificationCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("group_notice_cell");
    explicit GroupNotificationCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                   const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    // Empty texts and portrait, no button.
    void reset();
    void layoutSubviews() override;
    // The height of a row of the group list: 7 points, three lines 5 apart, and 7 below, at
    // least 78. Each line is as high as its fonts' largest ascent and descent (the Chinese
    // fallback's at 15, 22 pixels), so three lines take 83 of the 78 points the rows were
    // given, and the third line was cut in half: the row takes what its lines need.
    static double rowHeight();

    UIImageView* portraitView;
    UILabel* nameLabel;
    UILabel* secLabel;
    UILabel* thirdLabel;
    UIButton* processBtn;
};

// The two-line row of the group list, "group_notice2_cell": name 14 points from the top, the
// second line 11 points below, both ending 36 points inside the right edge.
class GroupNotification2Cell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("group_notice2_cell");
    explicit GroupNotification2Cell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                    const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    void reset();
    void layoutSubviews() override;

    UIImageView* portraitView;
    UILabel* nameLabel;
    UILabel* secLabel;
};

// The row of the friend list, "friend_notice_cell": name 16 points from the top, the second
// line 8 points below; both reach under the button (to 4 points inside its right edge).
class FriendNotificationCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("friend_notice_cell");
    explicit FriendNotificationCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                    const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    void reset();
    void layoutSubviews() override;

    UIImageView* portraitView;
    UILabel* nameLabel;
    UILabel* secLabel;
    UIButton* processBtn;
};
