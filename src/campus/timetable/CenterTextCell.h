#pragma once
// A row of the timetable's week chooser: one centred text on white. A selected row shows no
// highlight; the chooser marks rows by their text colour.
#include "platform/ui/UITableViewCell.h"

class UILabel;

class CenterTextCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("week_cell");

    CenterTextCell(UITableViewCellStyle style, const QString& reuseIdentifier);

    UILabel* contentLabel() const { return m_contentLabel; }

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;

private:
    UILabel* m_contentLabel = nullptr;
};
