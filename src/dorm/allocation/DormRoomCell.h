#pragma once
// The student's row of a room: "%@室" (as many lines as it needs) and under it, on one line,
// "总铺位:%@", "已抢:%@" and "可抢:%@". Its height follows the room number's lines.
#include "platform/ui/UITableViewCell.h"

#include <QPointer>

class UILabel;

class DormRoomCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit DormRoomCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                          const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;
    int heightForWidth(int width) const override;

    QPointer<UILabel> nameLabel;
    QPointer<UILabel> sumLabel;
    QPointer<UILabel> soldoutLabel;
    QPointer<UILabel> restLabel;

private:
    int nameHeight(int width) const;
};

// A row of the floor picker: the floor's "%@楼" centred near the top and a faint line that
// separates it from the next floor. The screen colours the text and the background.
class DormFloorCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit DormFloorCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                           const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;

    QPointer<UILabel> floorLabel;
    QPointer<QWidget> line;
};
