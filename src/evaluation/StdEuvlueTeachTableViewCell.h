#pragma once
// The lesson row of the student's evaluation centre and history: course name, teacher with
// its icon, start time with a clock, a line and the row's button on the right. The lists set
// the texts and restyle and wire the button per row; the cell keeps no model.
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/UITableViewCell.h"

class UILabel;
class UIImageView;

class StdEuvlueTeachTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StdEuvlueTeachTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                         const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* teacherNameLabel() const { return m_teacherNameLabel; }
    UILabel* courseTimeLabel() const { return m_courseTimeLabel; }
    // Carries the row's tag (row + 100) in `extra`.
    ButtonWithObj* evaluateBtn() const { return m_evaluateBtn; }
    // Restyles the button: title, and title and border in one colour, with a border width.
    void styleButton(const QString& title, const QColor& color, double borderWidth);

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    int titleHeight(int width) const;
    UILabel* m_titleLabel;
    UIImageView* m_teacherIcon;
    UILabel* m_teacherNameLabel;
    UIImageView* m_clockIcon;
    UILabel* m_courseTimeLabel;
    QWidget* m_line;
    ButtonWithObj* m_evaluateBtn;
};
