#pragma once
// Pieces of the group forms (creation and profile editing) and the member list:
//   RoundedLabel      a label on a rounded, filled background (role badges, tag chips)
//   GroupTagRowCell   "群标签" with one chip per tag, right-aligned, 8 points apart
//   GroupIntroRowCell "群介绍" with the introduction (or a grey prompt) below it
#include "foundation/model/EnumProvinceModels.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

class RoundedLabel : public UILabel {
    Q_OBJECT
public:
    explicit RoundedLabel(const QString& text = QString(), QWidget* parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);
    double cornerRadius() const { return m_radius; }
    void setCornerRadius(double radius);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_fill = Qt::transparent;
    double m_radius = 4;
};

class GroupTagRowCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kChipWidth = 68;
    static constexpr int kChipHeight = 25;
    static constexpr int kChipStep = 76;      // chip and gap
    static constexpr int kLastChipRight = 32; // from the cell's right edge

    explicit GroupTagRowCell(const QList<EnumInfoBO>& tags, QWidget* parent = nullptr);
    void layoutSubviews() override;
    UILabel* titleLabel;
    QList<RoundedLabel*> tagLabels;
};

class GroupIntroRowCell : public UITableViewCell {
    Q_OBJECT
public:
    static const QString kPrompt;   // "点击填写群介绍，让大家更了解你的群"
    static constexpr int kSide = 18;
    static constexpr int kRightInset = 36;
    static constexpr int kTextGap = 8;

    // The text, or the prompt when `text` is empty.
    explicit GroupIntroRowCell(const QString& text, QWidget* parent = nullptr);
    void layoutSubviews() override;

    struct TextHeight {
        int height = 0;     // rounded up
        bool wraps = false; // more than one line: no line limit
    };
    // The text label's height for `text` at `width` in the system font 15, as the label lays
    // the text out: its wrapped lines when it needs more than one, else its one line.
    static TextHeight measure(const QString& text, int width);
    // The row's height for `text` in a row `rowWidth` wide: at least `least`, and more when the
    // title and the wrapped text need it, so a long introduction gets its room inside the row.
    static double rowHeight(const QString& text, int rowWidth, double least);

    UILabel* titleLabel;
    UILabel* textLabel;
};
