/*
 * Builds and sizes the answer rows of a quiz. The single and multiple choice rows differ only in
 * the mark they hand to their shared base, which lays out mark and text and computes the row
 * height. The third row type stands apart, with its own white card, picture and measures. In both
 * layouts the height calculation must assume the same text width as layoutSubviews, or wrapped
 * text would not fit its row.
 */
#include "sign/SignQuestionCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "sign/SignPictures.h"

namespace {
constexpr int kMarkSize = 18;
constexpr int kMarkLeft = 18;
constexpr int kLabelGap = 5;
constexpr int kLabelRightMargin = 18;
constexpr int kLabelTop = 8;
constexpr int kLabelBottom = 8;
} // namespace

SignQuestionOptionCell::SignQuestionOptionCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    optionContentLabel = new UILabel(this);
    optionContentLabel->setFont(UIFont::systemFontOfSize(13));
    optionContentLabel->setTextColor(Palette::textDark());
    optionContentLabel->setNumberOfLines(0);
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

// What is left for the text after the mark column and the right margin: in a row 320 wide, 320 -
// (18 + 18 + 5) - 18 = 261.
int SignQuestionOptionCell::labelWidth(int width) const
{
    return width - (kMarkLeft + kMarkSize + kLabelGap) - kLabelRightMargin;
}

void SignQuestionOptionCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The mark is null until the subclass constructor has called setMark.
    if (m_mark) m_mark->setGeometry(kMarkLeft, (height() - kMarkSize) / 2, kMarkSize, kMarkSize);
    const int w = labelWidth(width());
    // A very narrow row gives a negative label width (50 gives -9), so at least 1 is used for
    // measuring.
    const int h = optionContentLabel->sizeThatFits(qMax(1, w)).height();
    optionContentLabel->setGeometry(kMarkLeft + kMarkSize + kLabelGap, (height() - h) / 2, w, h);
}

int SignQuestionOptionCell::heightForWidth(int width) const
{
    const int h = optionContentLabel->sizeThatFits(qMax(1, labelWidth(width))).height();
    // 44 is the least height: text 16 high needs 8 + 16 + 8 = 32 and gets 44, while text 48 high
    // gets 64, where centring leaves exactly 8 above it.
    return qMax(44, kLabelTop + h + kLabelBottom);
}

SingleChoiceQuestionCell::SingleChoiceQuestionCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : SignQuestionOptionCell(style, reuseIdentifier), ratioView(new RatioWithObj(this))
{
    setMark(ratioView);
}

MultiChoiceQuestionCell::MultiChoiceQuestionCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : SignQuestionOptionCell(style, reuseIdentifier), checkBoxView(new CheckBoxWithObj(this))
{
    setMark(checkBoxView);
}

StuSignAboutAnswerVCCell::StuSignAboutAnswerVCCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    // The pictures have to be registered before imageNamed looks one up below.
    SignPictures::ensureLoaded();
    setBackgroundColor(Palette::panelSeparator());
    backView = ViewUtil::panel(contentView(), Qt::white);
    answerImgv = new UIImageView(UIImage::imageNamed(QStringLiteral("answer_kongquan")), backView);
    theQuestionText = new UILabel(backView);
    theQuestionText->setFont(UIFont::systemFontOfSize(14));
    theQuestionText->setTextColor(Palette::textDark());
    theQuestionText->setNumberOfLines(0);
}

void StuSignAboutAnswerVCCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    backView->setGeometry(8, 4, width() - 16, height() - 8);
    answerImgv->setGeometry(12, (backView->height() - kMarkSize) / 2, kMarkSize, kMarkSize);
    theQuestionText->setGeometry(12 + kMarkSize + 8, 0, backView->width() - (12 + kMarkSize + 8) - 12,
                                 backView->height());
}

int StuSignAboutAnswerVCCell::heightForWidth(int width) const
{
    // Mirrors layoutSubviews: the card is 16 narrower than the row, and the picture column and
    // right margin come off that, so a row 320 wide leaves 320 - 16 - 38 - 12 = 254.
    const int textWidth = width - 16 - (12 + kMarkSize + 8) - 12;
    // Of the added 24, 8 go to the gaps above and below the card and 16 stay as room around the
    // text: text 34 high gives a row of 58 and a card of 50.
    return qMax(48, theQuestionText->sizeThatFits(qMax(1, textWidth)).height() + 24);
}

#include "moc_SignQuestionCells.cpp"
