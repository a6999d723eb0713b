#pragma once
// A card of the student's dormitory checks of the day, 216 points high: an upper white panel
// with the check's number and the sign button, a lower one with who published it and when, the
// publisher's department, the sign window and the classes it covers. The sign button carries its
// row as the tag 100 + row and hands itself to the delegate's choseTerm().
#include "dorm/check/DormCheckCard.h"
#include "dorm/check/DormitoryCheckRecords.h"

class ButtonWithObj;
class UILabel;

class CheckDorStuMainCellDelegate {
public:
    virtual ~CheckDorStuMainCellDelegate() = default;
    // The tapped sign button, its tag (extra) the card's row plus 100.
    virtual void choseTerm(ButtonWithObj* sender) = 0;
};

class CheckDorStuMainCell : public DormCheckCardCell {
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

    ButtonWithObj* signButton() const { return m_signButton; }

    void layoutSubviews() override;
    // The sign button's action.
    void clickeJumpPageButton(ButtonWithObj* sender);

private:
    ButtonWithObj* m_signButton;
};
