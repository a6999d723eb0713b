#pragma once
// A plain card for a system notice that turns up in an ordinary chat (a system account's
// conversation can hold leave or sign notices): the notice's digest, with its time shown.
// The notice screens of each feature show these notices in full; here they are only named.
#include "platform/im/ui/IMMessageBaseCell.h"

class UILabel;

class ChatNoticeCell : public IMMessageBaseCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ChatNoticeCell");
    static constexpr int kItemHeight = 60;

    explicit ChatNoticeCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    ChatNoticeCell(UITableViewCellStyle, const QString& reuseIdentifier) : ChatNoticeCell(reuseIdentifier) {}

    void setDataModel(const IMMessageModel& model) override;
    void layoutSubviews() override;
    UILabel* digestLabel() const { return m_digest; }

private:
    QWidget* m_card = nullptr;
    UILabel* m_digest = nullptr;
};
