#pragma once
// A card of the student's dormitory checks of the day, 216 points high: an upper white panel
// with the check's number and the sign button, a lower one with who published it and when, the
// publisher's department, the sign window and the classes it covers. The sign button carries its
// row as the tag 100 + row and hands itself to the delegate's choseTerm().
#include "dorm/check/DormitoryCheckRecords.h"
#include "platform/ui/UITableViewCell.h"

class ButtonWithObj;
class UILabel;

class CheckDorStuMainCellDelegate {
public:
    virtual ~CheckDorStuMainCellDelegate() = default;
    // The tapped sign button, its tag (extra) the card's row plus 100.
    virtual void choseTerm(ButtonWithObj* sender) = 0;
};

class CheckDorStuMainCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CheckDorStuMainCell");
    static constexpr double kRowHeight = 216;
    static constexpr int kTagBase = 100;

    explicit CheckDorStuMainCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    CheckDorStuMainCellDelegate* delegate = nullptr;

    // Shows the check; the sign button's tag becomes 100 + row.
    void setCheck(const StdSignDormitoryDetail& check, int row);
    int tag() const;

    QWidget* shangBackView() const { return m_shangBackView; }
    QWidget* xiaBackView() const { return m_xiaBackView; }
    ButtonWithObj* signButton() const { return m_signButton; }
    UILabel* serialNumTextL() const { return m_serialNumTextL; }
    UILabel* originatorPersonTextL() const { return m_originatorPersonTextL; }
    UILabel* publishTimeTextL() const { return m_publishTimeTextL; }
    UILabel* departmentTextL() const { return m_departmentTextL; }
    UILabel* beginTimeTextL() const { return m_beginTimeTextL; }
    UILabel* endTimeTextL() const { return m_endTimeTextL; }
    UILabel* signRangeTextL() const { return m_signRangeTextL; }

    void layoutSubviews() override;
    // The sign button's action.
    void clickeJumpPageButton(ButtonWithObj* sender);

private:
    QWidget* m_shangBackView;
    QWidget* m_xiaBackView;
    ButtonWithObj* m_signButton;
    // Caption and value pairs, in the order they are laid out.
    QList<QPair<UILabel*, UILabel*>> m_rows;
    UILabel* m_serialNumTextL;
    UILabel* m_originatorPersonTextL;
    UILabel* m_publishTimeTextL;
    UILabel* m_departmentTextL;
    UILabel* m_beginTimeTextL;
    UILabel* m_endTimeTextL;
    UILabel* m_signRangeTextL;
};
