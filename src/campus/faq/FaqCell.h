#pragma once
// A row of the FAQ: the question's number ("1.") and the question, wrapping over as many lines
// as it needs; the row grows with it.
#include "platform/ui/UITableViewCell.h"

class UILabel;

class FaqCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("Cell");

    FaqCell(UITableViewCellStyle style, const QString& reuseIdentifier);

    UILabel* numLabel() const { return m_numLabel; }
    UILabel* titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    int numberWidth() const;
    int titleWidth(int cellWidth) const;
    UILabel* m_numLabel = nullptr;
    UILabel* m_titleLabel = nullptr;
};
