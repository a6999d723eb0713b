#pragma once
// The cells that the staff's course and dormitory re-sign screens share:
// - CounselorChooseTimeBtnTableViewCell: one 36-pt row of the sort chooser, a white strip on the
//   grey ground; the screen sets the text and colour of chooseTitleL.
// - AgainSignRowCell: the base of the four request rows (name, class, time, state before the
//   request; a course line, an agree button or a handling state as the row asks).
// - AgainSignDetailCell: the base of the detail page's rows: a section title, a hairline and
//   caption/value lines; it is as high as its lines need (automatic row heights).
// - AgainSignApplicationPersonTableViewCell: the applicant (portrait, name, class, phone, number).
// - AgainSignApplicationReSignStateTableViewCell: the handling state and its moment.
// None of them fixes its own reuse identifier: the screen that registers them names them.
//
//   auto* row = tv->dequeueReusableCell<TeacherNowAgainSignTableViewCell>(id, ip);
//   row->setDelegate(this);                 // a ButtonAgreeSignDelegate: told of the agree button
//   row->getTheTimeOnCellWithBeginTime(item.beginTime, item.endTime);   // "2016/05 12 08:00-09:40"
#include "platform/ui/UITableViewCell.h"

#include <QList>
#include <QPointer>
#include <optional>

class UIButton;
class UIImageView;
class UILabel;
class RoundedPanel;

// Told which row's agree button was tapped (the button sits in the row's cell).
class ButtonAgreeSignDelegate {
public:
    virtual ~ButtonAgreeSignDelegate() = default;
    virtual void chooseAgreeCell(UIButton* button) = 0;
};

class CounselorChooseTimeBtnTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static inline const QString kReuseIdentifier = QStringLiteral("CounselorChooseTimeBtnTableViewCell");

    explicit CounselorChooseTimeBtnTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                 const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    QWidget* backView() const { return m_backView; }
    UILabel* chooseTitleL() const { return m_chooseTitleL; }
    void layoutSubviews() override;

private:
    QWidget* m_backView = nullptr;
    UILabel* m_chooseTitleL = nullptr;
};

class AgainSignRowCell : public UITableViewCell {
    Q_OBJECT
public:
    enum Part { CourseLine = 1, AgreeButton = 2, HandlingState = 4 };

    AgainSignRowCell(int parts, const QString& timeCaption, UITableViewCellStyle style, const QString& reuseIdentifier,
                     QWidget* parent);

    UILabel* personNameL() const { return m_personNameL; }
    UILabel* classNameL() const { return m_classNameL; }
    UILabel* timeLabel() const { return m_timeLabel; }
    UILabel* timeTextL() const { return m_timeTextL; }
    UILabel* stateSignLabel() const { return m_stateSignLabel; }
    UILabel* stateSignTextL() const { return m_stateSignTextL; }
    UILabel* courseLabel() const { return m_courseLabel; }       // null without a course line
    UILabel* courseTextL() const { return m_courseTextL; }
    UIButton* agreeBtn() const { return m_agreeBtn; }            // null without the button
    RoundedPanel* chuStatebackView() const { return m_chuStatebackView; }   // null without a state
    UILabel* chuStateL() const { return m_chuStateL; }

    // Not owned; a delegate that is a QObject counts as gone once destroyed.
    ButtonAgreeSignDelegate* delegate() const;
    void setDelegate(ButtonAgreeSignDelegate* delegate);

    // "yyyy/MM dd HH:mm-HH:mm" from the two server times; "" when one does not read.
    void getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin, const std::optional<QString>& end);
    // The handling state by its code: 1 "处理中", 2 "已同意", 3 "已拒绝", else "已过期".
    void setTheChulistate(std::optional<qint64> code);
    // The agree button's action: the button goes to the delegate.
    void clickedAgreeBtn(UIButton* button);

    void layoutSubviews() override;

private:
    UILabel* m_personNameL = nullptr;
    UILabel* m_classNameL = nullptr;
    UILabel* m_timeLabel = nullptr;
    UILabel* m_timeTextL = nullptr;
    UILabel* m_stateSignLabel = nullptr;
    UILabel* m_stateSignTextL = nullptr;
    UILabel* m_courseLabel = nullptr;
    UILabel* m_courseTextL = nullptr;
    UIButton* m_agreeBtn = nullptr;
    RoundedPanel* m_chuStatebackView = nullptr;
    UILabel* m_chuStateL = nullptr;
    ButtonAgreeSignDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
};

class AgainSignDetailCell : public UITableViewCell {
    Q_OBJECT
public:
    AgainSignDetailCell(const QString& title, UITableViewCellStyle style, const QString& reuseIdentifier,
                        QWidget* parent);

    UILabel* curtentTitleL() const { return m_curtentTitleL; }
    QWidget* lineBackView() const { return m_lineBackView; }

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

protected:
    struct Line {
        UILabel* caption = nullptr;
        UILabel* value = nullptr;
    };
    // A caption and its value, one under the other in the order added; the value wraps.
    Line addLine(const QString& caption, const QColor& captionColor, const QColor& valueColor);
    // Where the lines start (below the title and hairline, right of what a subclass puts left).
    virtual int linesLeft() const;
    int linesTop() const;
    // Lays the lines out from `top` at `width`; returns the bottom of the last.
    int placeLines(int width, bool apply) const;

private:
    UILabel* m_curtentTitleL = nullptr;
    QWidget* m_lineBackView = nullptr;
    QList<Line> m_lines;
};

class AgainSignApplicationPersonTableViewCell : public AgainSignDetailCell {
    Q_OBJECT
public:
    explicit AgainSignApplicationPersonTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                     const QString& reuseIdentifier = QString(),
                                                     QWidget* parent = nullptr);
    UIImageView* perImgv() const { return m_perImgv; }
    UILabel* personNameL() const { return m_personNameL; }
    UILabel* classNameL() const { return m_classNameL; }
    UILabel* phoneNumLabel() const { return m_phone.caption; }
    UILabel* phoneNumTextL() const { return m_phone.value; }
    UILabel* stuNumLabel() const { return m_stuNum.caption; }
    UILabel* stuNumTextL() const { return m_stuNum.value; }

    void layoutSubviews() override;

protected:
    int linesLeft() const override;

private:
    UIImageView* m_perImgv = nullptr;
    UILabel* m_personNameL = nullptr;
    UILabel* m_classNameL = nullptr;
    Line m_phone;
    Line m_stuNum;
};

class AgainSignApplicationReSignStateTableViewCell : public AgainSignDetailCell {
    Q_OBJECT
public:
    explicit AgainSignApplicationReSignStateTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                          const QString& reuseIdentifier = QString(),
                                                          QWidget* parent = nullptr);
    UILabel* chuStateL() const { return m_state.caption; }
    UILabel* chuStateTextL() const { return m_state.value; }
    UILabel* chuTimeL() const { return m_time.caption; }
    UILabel* chuTimeTextL() const { return m_time.value; }

    // "yyyy/MM dd 上午 HH:mm" of the handling time; "" when it does not read (a pending request).
    void getTheTimeOnCellWithDealTime(const std::optional<QString>& dealTime);

private:
    Line m_state;
    Line m_time;
};
