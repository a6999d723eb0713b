#pragma once
// The option rows of the quiz page (mark 18 x 18 at 18 from the left, centred; the option's
// text 5 to its right, system 13, "#353535", wrapping, 8 from the top and at least 8 from the
// bottom), and the row of the older answering screens, StuSignAboutAnswerVCCell.
#include "sign/SignQuestionMarks.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

// The layout both option rows share.
class SignQuestionOptionCell : public UITableViewCell {
    Q_OBJECT
public:
    UILabel* optionContentLabel;
    virtual void changeStatus(bool selected) = 0;
    void layoutSubviews() override;
    int heightForWidth(int width) const override;

protected:
    SignQuestionOptionCell(UITableViewCellStyle style, const QString& reuseIdentifier);
    void setMark(QWidget* mark) { m_mark = mark; }

private:
    QWidget* m_mark = nullptr;
    int labelWidth(int width) const;
};

class SingleChoiceQuestionCell : public SignQuestionOptionCell {
    Q_OBJECT
public:
    explicit SingleChoiceQuestionCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                      const QString& reuseIdentifier = QString());
    RatioWithObj* ratioView;
    void changeStatus(bool selected) override { ratioView->changeStatus(selected); }
};

class MultiChoiceQuestionCell : public SignQuestionOptionCell {
    Q_OBJECT
public:
    explicit MultiChoiceQuestionCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     const QString& reuseIdentifier = QString());
    CheckBoxWithObj* checkBoxView;
    void changeStatus(bool selected) override { checkBoxView->changeStatus(selected); }
};

// One option of a plain option list: the mark picture, the option's text on a white card over
// the row's "#ebeced". Hosts register it under "StuSignAboutAnswerVCCell", set the text and
// `optionId`, show "answer_kongquan" with clickState "NO" when they configure a row and
// "answer_shiquan" with "YES" when it is chosen.
class StuSignAboutAnswerVCCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("StuSignAboutAnswerVCCell");
    explicit StuSignAboutAnswerVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                      const QString& reuseIdentifier = kReuseIdentifier);
    QPointer<UIImageView> answerImgv;
    QPointer<UILabel> theQuestionText;
    QPointer<QWidget> backView;
    QString clickState = QStringLiteral("NO");
    std::optional<qint64> optionId;
    void layoutSubviews() override;
    int heightForWidth(int width) const override;
};
