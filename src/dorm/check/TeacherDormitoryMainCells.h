#pragma once
// The rows of the staff's dormitory check list and of its mode drop-down.
//
// TeacherDormitoryMainTableViewCell (all checks, 171 points): the check's id and state above;
// who published it and when, the four counts, the window and the classes below.
// TeacherDormitoryMinePageTableViewCell (own checks, 219 points): the same and a button strip,
// "撤销" (tag 1001) and "编辑" (tag 1002), which hand themselves to the delegate's choseTerm().
// A row without a delegate (an ended check) does nothing on either button.
// TeacherDormitoryMainAllOrMineTableViewCell (36 points): one entry of the mode drop-down.
#include "dorm/check/DormitoryCheckRecords.h"
#include "platform/ui/UITableViewCell.h"

class UIButton;
class UILabel;

class TeacherDormitoryCellClickButtonDelegate {
public:
    virtual ~TeacherDormitoryCellClickButtonDelegate() = default;
    // The tapped button; its tag says which (1001 revoke, 1002 edit).
    virtual void choseTerm(UIButton* sender) = 0;
};

class TeacherDormitoryMainTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryMainVCCell");
    static constexpr double kRowHeight = 171;

    explicit TeacherDormitoryMainTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                               const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Shows the check's values (the state through setStateStr).
    void setCheck(const TeacherSignDorRowsDetail& check);
    // The check's dorStatus: 0 "未开始", 1 "签到中", 2 "已结束", anything else no text (and the
    // colour stays as it was).
    void setStateStr(const std::optional<qint64>& dorStatus);

    UILabel* serialNumTextL() const { return m_serialNumTextL; }
    UILabel* stateL() const { return m_stateL; }
    UILabel* originatorPersonTextL() const { return m_originatorPersonTextL; }
    UILabel* publishTimeTextL() const { return m_publishTimeTextL; }
    UILabel* totalNumTextL() const { return m_totalNumTextL; }
    UILabel* signNumTextL() const { return m_signNumTextL; }
    UILabel* unSignNumTextL() const { return m_unSignNumTextL; }
    UILabel* qingJiaNumTextL() const { return m_qingJiaNumTextL; }
    UILabel* beginTimeTextL() const { return m_beginTimeTextL; }
    UILabel* endTimeTextL() const { return m_endTimeTextL; }
    UILabel* signRangeTextL() const { return m_signRangeTextL; }

    void layoutSubviews() override;

protected:
    // The height of the button strip under the panels (0: none).
    virtual int buttonStripHeight() const { return 0; }
    QWidget* m_upperPanel;
    QWidget* m_lowerPanel;

private:
    UILabel* m_serialL;
    UILabel* m_serialNumTextL;
    UILabel* m_stateL;
    UILabel* m_originatorPersonTextL;
    UILabel* m_publishTimeTextL;
    UILabel* m_totalNumTextL;
    UILabel* m_signNumTextL;
    UILabel* m_unSignNumTextL;
    UILabel* m_qingJiaNumTextL;
    UILabel* m_beginTimeTextL;
    UILabel* m_endTimeTextL;
    UILabel* m_signRangeTextL;
    // Caption and value pairs of the lower panel, one line each but the counts' line.
    QList<QPair<UILabel*, UILabel*>> m_lines;
    QList<QPair<UILabel*, UILabel*>> m_counts;
};

class TeacherDormitoryMinePageTableViewCell : public TeacherDormitoryMainTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryMinePageTableViewCell");
    static constexpr double kRowHeight = 219;
    static constexpr int kRevokeTag = 1001;
    static constexpr int kEditTag = 1002;

    explicit TeacherDormitoryMinePageTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                   const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    // Not owned; nullptr: the buttons do nothing.
    TeacherDormitoryCellClickButtonDelegate* delegate = nullptr;

    UIButton* cheXiaoButton() const { return m_cheXiaoButton; }
    UIButton* editingButton() const { return m_editingButton; }
    // The buttons' looks for a check that is open (or not yet) and for an ended one.
    void setEnded(bool ended);

    void clickedTheCheXiaoButton(UIButton* sender);
    void clickedTheEditorButton(UIButton* sender);
    void layoutSubviews() override;

protected:
    int buttonStripHeight() const override { return 48; }

private:
    QWidget* m_buttonPanel;
    UIButton* m_cheXiaoButton;
    UIButton* m_editingButton;
};

class TeacherDormitoryMainAllOrMineTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryMainAllOrMineTableViewCell");
    static constexpr double kRowHeight = 36;

    explicit TeacherDormitoryMainAllOrMineTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                        const QString& reuseIdentifier = QString(),
                                                        QWidget* parent = nullptr);
    UILabel* titleTextLabel() const { return m_titleTextLabel; }
    void layoutSubviews() override;

private:
    QWidget* m_inner;
    UILabel* m_titleTextLabel;
};
