#pragma once
// A row of the conversation list: portrait, name, digest of the latest message, its time and
// the unread badge. The name and portrait come from the kit's user and group information
// sources unless the conversation has a title of its own.
#include "platform/im/ui/IMMessageModel.h"
#include "platform/ui/UITableViewCell.h"

class UILabel;
class UIImageView;

class IMConversationCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 68;
    explicit IMConversationCell(const QString& reuseIdentifier = QStringLiteral("IMConversationCell"),
                                QWidget* parent = nullptr);
    IMConversationCell(UITableViewCellStyle, const QString& reuseIdentifier) : IMConversationCell(reuseIdentifier) {}

    virtual void setDataModel(const IMConversationModel& model);
    const IMConversationModel& model() const { return m_model; }

    UIImageView* headerImageView() const { return m_portrait; }
    UILabel* conversationTitle() const { return m_title; }
    UILabel* messageContentLabel() const { return m_digest; }
    UILabel* messageCreatedTimeLabel() const { return m_time; }
    // The unread badge ("99+" above 99); hidden without unread messages.
    UILabel* bubbleTipView() const { return m_badge; }
    // The red mark before the digest while the latest message is the user's own and failed
    // (none until a row first needs it).
    UILabel* failedMarkView() const { return m_failedMark; }

    static QString badgeText(int unreadCount);
    void layoutSubviews() override;

private:
    IMConversationModel m_model;
    UIImageView* m_portrait = nullptr;
    UILabel* m_title = nullptr;
    UILabel* m_digest = nullptr;
    UILabel* m_time = nullptr;
    UILabel* m_badge = nullptr;
    UILabel* m_failedMark = nullptr;
    quint64 m_generation = 0;
};
