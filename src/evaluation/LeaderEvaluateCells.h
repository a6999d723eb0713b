/*
 * Declares the table cells that show courses, teachers and ratings on the evaluation screens. A
 * screen dequeues a cell by its kIdentifier, writes the texts through the label accessors and,
 * where there are stars, passes an optional level to setNumEvaluate. The two course rows also take
 * a delegate, and a press travels back through it with the button as its only argument, so the
 * receiver has to find the row itself. Those two rows share a base class that builds three
 * captioned lines and leaves the meaning of the third to the subclass. The other cells derive
 * straight from UITableViewCell and hold their own views.
 */
#pragma once
// The rows of the leaders' evaluation screens, on a grey ground with white panels:
// - a ranked lesson (course, stars, score; teacher, course code, weekday and time; a button),
// - a course of a teacher (course, stars, score; teacher, course code, academy; a button),
// - a teacher found by a search (teacher, course names, academy, an arrow),
// - one anonymous evaluation of a course (stars, time, tag names),
// - the sample row of the teacher detail (portrait, name, stars, score, role, course).
// The buttons report through the cell's delegate, which the cell does not keep alive; the
// stars are drawn from a level and the level itself is not kept.
#include "platform/ui/UIDefs.h"
#include "platform/ui/UITableViewCell.h"

#include <QList>
#include <optional>

class UIButton;
class UIImageView;
class UILabel;

class LeaderCheckEvaluateTeachCellClickButtonDelegate {
public:
    virtual ~LeaderCheckEvaluateTeachCellClickButtonDelegate() = default;
    virtual void choseTheButton(UIButton* button) = 0;
};

// Has the same method as LeaderCheckEvaluateTeachCellClickButtonDelegate but is a separate type,
// so neither cell accepts a receiver written for the other. A class deriving from both would
// answer both with a single choseTheButton override. The course list screen implements this one
// and turns the button into a row with EvaluationScreens::rowOfButton.
class LeaderEvaluateSeacherCourseListCellDelagate {
public:
    virtual ~LeaderEvaluateSeacherCourseListCellDelagate() = default;
    virtual void choseTheButton(UIButton* button) = 0;
};

// What the two course rows share: an upper panel with the course, its stars and score, a lower
// one with three captioned lines and the button.
class LeaderCourseRowCell : public UITableViewCell {
    Q_OBJECT
public:
    QWidget* shangBackView() const { return m_shangBackView; }
    QWidget* xiaBackView() const { return m_xiaBackView; }
    UILabel* currentNameL() const { return m_currentNameL; }
    UILabel* scoreNumL() const { return m_scoreNumL; }
    UILabel* scoreNumTextL() const { return m_scoreNumTextL; }
    // Icons, captions and texts are parallel lists: index 0 is the teacher line, 1 the course code
    // line and 2 the line the subclass names. The accessors index without a check, so each list
    // needs three entries, in this order, before any of them is called.
    UIImageView* personImgv() const { return m_icons[0]; }
    UIImageView* keChengImgv() const { return m_icons[1]; }
    UILabel* personNameL() const { return m_captions[0]; }
    UILabel* personNameTextL() const { return m_texts[0]; }
    UILabel* keChengNumL() const { return m_captions[1]; }
    UILabel* keChengNumTextL() const { return m_texts[1]; }
    UIButton* showButton() const { return m_showButton; }
    const QList<UIImageView*>& stars() const { return m_stars; }   // xing1Imgv .. xing5Imgv
    void setNumEvaluate(const std::optional<double>& level);
    // No field holds the level, so this cannot give back what setNumEvaluate received: it is a
    // whole count, and a level of 4.5 could not be returned as such.
    int shownFilledStars() const;

    void layoutSubviews() override;

protected:
    // Protected, so this row exists only as a base. The caption and icon of the third line are
    // fixed here once per cell, while its text changes with each row through thirdText().
    LeaderCourseRowCell(const QString& thirdCaption, const QString& thirdIcon, const QString& reuseIdentifier,
                        QWidget* parent);
    // Kept protected so that each subclass publishes the third line under its own names: keTimeL()
    // and keChengAddL() both return thirdCaption().
    UIImageView* thirdIcon() const { return m_icons[2]; }
    UILabel* thirdCaption() const { return m_captions[2]; }
    UILabel* thirdText() const { return m_texts[2]; }

private:
    // The view pointers have no initialisers, so the constructor has to assign every one of them
    // before an accessor or a layout pass reads it.
    QWidget* m_shangBackView;
    QWidget* m_xiaBackView;
    UILabel* m_currentNameL;
    UILabel* m_scoreNumL;
    UILabel* m_scoreNumTextL;
    QList<UIImageView*> m_stars;
    QList<UIImageView*> m_icons;
    QList<UILabel*> m_captions;
    QList<UILabel*> m_texts;
    UIButton* m_showButton;
};

class LeaderCheckEvaluateTeachMainTableViewCell : public LeaderCourseRowCell {
    Q_OBJECT
public:
    // Registration and dequeuing have to use the same string, so both should go through this
    // constant. Being inline, it has one definition however many sources include the header.
    static inline const QString kIdentifier = QStringLiteral("LeaderCheckEvaluateTeachMainTableViewCell");
    explicit LeaderCheckEvaluateTeachMainTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                       const QString& reuseIdentifier = QString(),
                                                       QWidget* parent = nullptr);
    UIImageView* keTimeImgv() const { return thirdIcon(); }
    UILabel* keTimeL() const { return thirdCaption(); }
    UILabel* keTimeTextL() const { return thirdText(); }
    void setCellDelegate(LeaderCheckEvaluateTeachCellClickButtonDelegate* d) { m_cellDelegate.set(d); }
    LeaderCheckEvaluateTeachCellClickButtonDelegate* cellDelegate() const { return m_cellDelegate.get(); }
    // A second name for setNumEvaluate that adds nothing of its own; a change to the star rule
    // belongs in the base class.
    void setNum_evaluate(const std::optional<double>& level) { setNumEvaluate(level); }

private:
    void clickShowButtonAction(UIButton* sender);
    // Held weakly, so a screen can hand itself to its own cells without a cycle of ownership.
    WeakInterface<LeaderCheckEvaluateTeachCellClickButtonDelegate> m_cellDelegate;
};

class LeaderEvaluateSeacherCourseListTableViewCell : public LeaderCourseRowCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LeaderEvaluateSeacherCourseListTableViewCell");
    explicit LeaderEvaluateSeacherCourseListTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                          const QString& reuseIdentifier = QString(),
                                                          QWidget* parent = nullptr);
    UIImageView* keChengAddImgv() const { return thirdIcon(); }
    UILabel* keChengAddL() const { return thirdCaption(); }
    UILabel* keChengAddTextL() const { return thirdText(); }
    // Called while a row is being filled, along with the texts, since a dequeued cell may have
    // served another row before.
    void setCellDelegate(LeaderEvaluateSeacherCourseListCellDelagate* d) { m_cellDelegate.set(d); }
    LeaderEvaluateSeacherCourseListCellDelagate* cellDelegate() const { return m_cellDelegate.get(); }

private:
    void clickedChooseAndJumpDetailPage(UIButton* sender);
    WeakInterface<LeaderEvaluateSeacherCourseListCellDelagate> m_cellDelegate;
};

// Has no button and no delegate: the row is opened by selecting it in the table, which the search
// screen handles in didSelectRowAtIndexPath.
class LeaderEvaluateSearchListResultTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LeaderEvaluateSearchListResultTableViewCell");
    explicit LeaderEvaluateSearchListResultTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                         const QString& reuseIdentifier = QString(),
                                                         QWidget* parent = nullptr);
    QWidget* backView() const { return m_backView; }
    UILabel* teacherNameL() const { return m_teacherNameL; }
    UILabel* courseNameL() const { return m_courseNameL; }
    UILabel* academyL() const { return m_academyL; }
    UIImageView* jianTouImgv() const { return m_jianTouImgv; }
    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_teacherNameL;
    UILabel* m_courseNameL;
    UILabel* m_academyL;
    UIImageView* m_jianTouImgv;
};

// Repeats the star methods of LeaderCourseRowCell instead of inheriting them, because it has
// neither the two panels nor the captioned lines. A change to how levels are shown has to cover
// this class as well.
class LeaderEvaluateUseToTeachInfoDetailTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LeaderEvaluateUseToTeachInfoDetailTableViewCell");
    explicit LeaderEvaluateUseToTeachInfoDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                             const QString& reuseIdentifier = QString(),
                                                             QWidget* parent = nullptr);
    QWidget* backView() const { return m_backView; }
    UILabel* timeTextL() const { return m_timeTextL; }
    UILabel* strEvaluateTextL() const { return m_strEvaluateTextL; }
    UILabel* personL() const { return m_personL; }
    const QList<UIImageView*>& stars() const { return m_stars; }
    // The time as received; shown "yyyy-MM-dd HH:mm", or not at all when it does not read.
    QString evaluateTimeStr() const { return m_evaluateTimeStr; }
    // Use this and not timeTextL() to change the time. The label shows minutes at the finest, or
    // nothing, so the received text is kept in its own field, and writing the label directly would
    // leave the two apart.
    void setEvaluateTimeStr(const QString& value);
    void setNumEvaluate(const std::optional<double>& level);
    int shownFilledStars() const;
    void layoutSubviews() override;

private:
    QWidget* m_backView;
    QList<UIImageView*> m_stars;
    UILabel* m_timeTextL;
    UILabel* m_strEvaluateTextL;
    UILabel* m_personL;
    QString m_evaluateTimeStr;
};

// Unlike the other cells with stars, this one does not hand out the star views; shownFilledStars()
// is the way to check them from outside.
class LeaderEvaluateSearchTeacherDetailTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("LeaderEvaluateSearchTeacherDetailTableViewCell");
    explicit LeaderEvaluateSearchTeacherDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                            const QString& reuseIdentifier = QString(),
                                                            QWidget* parent = nullptr);
    QWidget* backView() const { return m_backView; }
    UIImageView* personImgv() const { return m_personImgv; }
    UILabel* persnNameL() const { return m_persnNameL; }
    UILabel* scoreNumL() const { return m_scoreNumL; }
    UILabel* scoreNumTextL() const { return m_scoreNumTextL; }
    UILabel* perRoleL() const { return m_perRoleL; }
    UILabel* curCourseL() const { return m_curCourseL; }
    UILabel* curCourseTextL() const { return m_curCourseTextL; }
    void setNumEvaluate(const std::optional<double>& level);
    int shownFilledStars() const;
    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UIImageView* m_personImgv;
    UILabel* m_persnNameL;
    QList<UIImageView*> m_stars;
    UILabel* m_scoreNumL;
    UILabel* m_scoreNumTextL;
    UILabel* m_perRoleL;
    UILabel* m_curCourseL;
    UILabel* m_curCourseTextL;
};
