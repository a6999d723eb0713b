#pragma once
// The card of a school notice: its title (19 points), its text (13) and, when the notice has a
// page, the prompt "点击进入详情>>" (11, grey). A tap on the card goes to the conversation
// screen, which opens the page.
#include "chat/NoticeCardCell.h"

class SchoolNoticeCell : public NoticeCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("school_notice_cell");

    explicit SchoolNoticeCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    SchoolNoticeCell(UITableViewCellStyle, const QString& reuseIdentifier) : SchoolNoticeCell(reuseIdentifier) {}

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* contentLabel() const { return m_contentLabel; }
    UILabel* promptLabel() const { return m_promptLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    UILabel* m_titleLabel = nullptr;
    UILabel* m_contentLabel = nullptr;
    UILabel* m_promptLabel = nullptr;
};
