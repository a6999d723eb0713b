#pragma once
// The rows of the check range chooser and the plain class row of the class search.
//
// LeaderChooseClassTableViewCell: an academy, its open/closed arrow and its choose button.
// LeaderChooseClassChildTableViewCell: a class of an open academy and its choose button.
// Both hand the tapped button to their delegate; the screen finds the row from the cell.
// TeacherDormitoryScreenTheSignRangeSecondTableViewCell: a class name on a white panel.
#include "platform/ui/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;

class LeaderChooseAllClassButtonDelegate {
public:
    virtual ~LeaderChooseAllClassButtonDelegate() = default;
    virtual void choseAllClassClickedAction(UIButton* sender) = 0;
};

class LeaderChooseClassChildButtonDelegate {
public:
    virtual ~LeaderChooseClassChildButtonDelegate() = default;
    virtual void choseAnClassTheChildCellClickedAction(UIButton* sender) = 0;
};

// What the two choose rows share: the ground, the panel, the label and the choose button.
class LeaderChooseRowCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 44;
    explicit LeaderChooseRowCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent);
    UIButton* chooseBtn() const { return m_chooseBtn; }
    UIImageView* cellImgv() const { return m_cellImgv; }
    bool isChosen() const { return m_chosen; }
    // "duihao_get_you" chosen, "duihao_unGet_kong" not.
    void setChosen(bool chosen);
    void layoutSubviews() override;

protected:
    QWidget* m_backView;
    UILabel* m_nameL;
    UIImageView* m_cellImgv;
    UIButton* m_chooseBtn;
    int m_indent = 0;
    bool m_chosen = false;
};

class LeaderChooseClassTableViewCell : public LeaderChooseRowCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LeaderChooseClassTableViewCell");
    explicit LeaderChooseClassTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                            const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    LeaderChooseAllClassButtonDelegate* delegate = nullptr;   // not owned
    UILabel* academyNameL() const { return m_nameL; }
    // "san_jiantou_green" open, "san_jiantou_gray" closed.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    void clickChooseAllClassBtn(UIButton* sender);

private:
    bool m_open = false;
};

class LeaderChooseClassChildTableViewCell : public LeaderChooseRowCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LeaderChooseClassChildTableViewCell");
    explicit LeaderChooseClassChildTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                 const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    LeaderChooseClassChildButtonDelegate* delegate = nullptr;   // not owned
    UILabel* classNameL() const { return m_nameL; }
    void clickedCellChooseTheClass(UIButton* sender);
};

class TeacherDormitoryScreenTheSignRangeSecondTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryScreenTheSignRangeSecondTableViewCell");
    static constexpr double kRowHeight = 44;
    explicit TeacherDormitoryScreenTheSignRangeSecondTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                                   const QString& reuseIdentifier = QString(),
                                                                   QWidget* parent = nullptr);
    UILabel* titleLabel() const { return m_titleLabel; }
    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_titleLabel;
};
