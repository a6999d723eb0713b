#pragma once
// A row of the notice lists: the title over any number of lines, the creation time below it at
// the right. The row is as high as its texts.
#include "platform/ui/UITableViewCell.h"

class UILabel;
struct NotificationBO;

class NotificationCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("notification_cell");

    NotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier);

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* timeLabel() const { return m_timeLabel; }
    // Both texts as the server sent them; a missing one shows as empty.
    void setNotification(const NotificationBO& notification);

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    // The height of a label's text at `width`, one line when the text is empty, so that a row
    // without texts keeps a height a finger can tap.
    static int textHeight(const UILabel* label, int width);
    UILabel* m_titleLabel = nullptr;
    UILabel* m_timeLabel = nullptr;
};
