#pragma once
// The card of an e-mail binding notice in a chat: "安全通知" over "绑定新邮箱 <address> 成功".
// The chat screen registers it under kReuseIdentifier and gives it the row of a
// BindEmailMessage, full width by kItemHeight points, with the message time shown.
//
// The text is measured at the screen's width less 66 in the 13-point font: longer than one
// line, the label takes as many lines as the text needs (the card clips what does not fit the
// fixed item); otherwise it is one line high (the height of "y", or of the text's own line
// where a fallback font for its Chinese makes that taller). A reused cell goes back to one line.
#include "platform/im/ui/IMMessageBaseCell.h"

class UILabel;

class BindEmailCell : public IMMessageBaseCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("QV:BindEmailMsg");
    static constexpr int kItemHeight = 96;

    explicit BindEmailCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    BindEmailCell(UITableViewCellStyle, const QString& reuseIdentifier) : BindEmailCell(reuseIdentifier) {}

    void setDataModel(const IMMessageModel& model) override;
    // Puts the text into the content label and sets its line count and height.
    void setContent(const QString& text);
    void layoutSubviews() override;

    // The width the text is measured at, and the height and lines of `text` there.
    static double measuringWidth();
    static double measuredHeight(const QString& text, int* lines = nullptr);
    static double oneLineHeight() { return measuredHeight(QStringLiteral("y")); }

    QWidget* bubbleBackgroudView() const { return m_card; }
    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* contentLabel() const { return m_contentLabel; }
    // The height the content label is given.
    double contentHeight() const { return m_contentHeight; }

private:
    void initialize();

    QWidget* m_card = nullptr;
    UILabel* m_titleLabel = nullptr;
    UILabel* m_contentLabel = nullptr;
    double m_contentHeight = 0;
};
