#pragma once
// The activity row of both activity lists and of the history: the name, the time after a clock,
// the place after a pin, and the state on the right (its colour set per row). The cell keeps
// no model; ActivityRows fills it.
#include "platform/ui/UITableViewCell.h"

class UILabel;
class UIImageView;

class TchActivityListTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TchActivityListTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                          const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* timeLabel() const { return m_timeLabel; }
    UILabel* addressLabel() const { return m_addressLabel; }
    UILabel* stateLabel() const { return m_stateLabel; }

    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    void setUpView();
    int stateWidth() const;
    UILabel* m_titleLabel = nullptr;
    UIImageView* m_timeImage = nullptr;
    UILabel* m_timeLabel = nullptr;
    UIImageView* m_addressImage = nullptr;
    UILabel* m_addressLabel = nullptr;
    UILabel* m_stateLabel = nullptr;
};
