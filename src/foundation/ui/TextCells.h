#pragma once
// Rows of plain text shared by many lists.
//
//   auto* cell = tv->dequeueReusableCell<MyInfoTextCell>("info", ip);
//   cell->headLabel->setText("邮箱");
//   cell->setContent(longText);            // may wrap; sets suggestHeight
//   // in heightForRowAtIndexPath: TextCellMetrics::measuredRowHeight<MyInfoTextCell>(freshCell)
//
//   TextHeadWithTextContentCell   caption (width 60) + grey content that may wrap
//   TextContentCell               one text
//   TextContentWithCheckBoxCell   one text + check mark ("DuihaoIcon", hidden until chosen)
//   TextHeadWithTailTextContentCell  caption + right-aligned grey content
//   MyInfoTextCell                caption + right-aligned value
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

#include <memory>

namespace TextCellMetrics {
// Size of `text` in `font` (the content label's) laid out at 180 points (unlimited height) as a
// wrapping label lays it out (UILabel::sizeOfText), and the height of one line ("y") measured
// the same way.
QSizeF measure(const QString& text, const QFont& font);
double oneLineHeight(const QFont& font);
// The larger of the above and `text` set on one line without wrapping.
double oneLineHeight(const QString& text, const QFont& font);
// The height of a row whose cell was built only to be measured (the cell is deleted): the height
// the cell suggests for a wrapping text, else the one-line 44. `Cell` is a cell with
// `suggestHeight` (TextHeadWithTextContentCell, MyInfoTextCell).
template <class Cell>
double measuredRowHeight(UITableViewCell* made)
{
    std::unique_ptr<UITableViewCell> cell(made);
    const double suggest = static_cast<Cell*>(cell.get())->suggestHeight;
    return suggest > 0 ? suggest : 44;
}
} // namespace TextCellMetrics

class TextHeadWithTextContentCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TextHeadWithTextContentCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                         const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void setContent(const QString& text);
    void layoutSubviews() override;
    UILabel* headLabel;
    UILabel* contentLabel;
    double suggestHeight = 0;

private:
    int m_contentHeight = -1;
};

class TextContentCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TextContentCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;
    UILabel* contentLabel;
};

class TextContentWithCheckBoxCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TextContentWithCheckBoxCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                         const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;
    UIImageView* checkImageView;
    UILabel* contentLabel;
};

class TextHeadWithTailTextContentCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TextHeadWithTailTextContentCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;
    UILabel* headLabel;
    UILabel* contentLabel;
};

class MyInfoTextCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit MyInfoTextCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                            const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void setContent(const QString& text);
    void layoutSubviews() override;
    UILabel* headLabel;
    UILabel* contentLabel;
    double suggestHeight = 0;

private:
    QSize m_contentSize;   // invalid: sized to fit on one line
};

// A role row: picture, a backing view and the role's name.
class HomeClassSignRoleSelectTableViewControllerCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit HomeClassSignRoleSelectTableViewControllerCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                            const QString& reuseIdentifier = QString(),
                                                            QWidget* parent = nullptr);
    QString strCellName() const { return m_name; }
    void setStrCellName(const QString& name);
    void layoutSubviews() override;
    UIImageView* cellImgv;
    QWidget* backView;
    UILabel* cellNameLabel;

private:
    QString m_name;
};

// A title row whose title is drawn in "#00bb9c".
class SchoolNameAndAcademyNameTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit SchoolNameAndAcademyNameTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                   const QString& reuseIdentifier = QString(),
                                                   QWidget* parent = nullptr);
    void layoutSubviews() override;
    UILabel* cellTitleTextL;
};
