/*
 * Draws one evaluation as a row of small stars, a text of variable height and a one-line caption
 * below it. The constructor creates the views once, setNumEvaluate swaps the star pictures, and
 * layoutSubviews places everything from the current width. heightForWidth adds up the same offsets
 * that layoutSubviews uses, with textHeight shared by both, so a change to one must be made in the
 * other.
 */
#include "evaluation/LeaderEvaluateTeachInfoDetailTableViewCell.h"
#include "evaluation/EvaluationResources.h"
#include "evaluation/EvaluationRules.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
constexpr int kItemStar = 10;
constexpr int kItemSide = 18;
// Top margin 10, star 10 and gap 8 put the text at 28.
constexpr int kItemTextTop = 10 + kItemStar + 8;
constexpr int kItemPersonHeight = 16;
} // namespace

LeaderEvaluateTeachInfoDetailTableViewCell::LeaderEvaluateTeachInfoDetailTableViewCell(UITableViewCellStyle style,
                                                                                       const QString& reuseIdentifier,
                                                                                       QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // Runs before the first imageNamed call below, which asks for one of these pictures by name.
    EvaluationResources::ensureLoaded();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    for (int i = 0; i < 5; ++i) {
        auto* star = new UIImageView(UIImage::imageNamed(EvaluationResources::kEmptyStar), contentView());
        star->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_stars << star;
    }
    m_strEvaluateTextL = new UILabel(contentView());
    m_strEvaluateTextL->setTextColor(Palette::textDark());
    m_strEvaluateTextL->setFont(Palette::font(Palette::kFontDetail));
    // Zero lets the text wrap over as many lines as it needs, which is why its height has to be
    // measured.
    m_strEvaluateTextL->setNumberOfLines(0);
    m_personL = new UILabel(contentView());
    m_personL->setTextColor(Palette::textLight());
    m_personL->setFont(Palette::font(Palette::kFontDetail));
}

void LeaderEvaluateTeachInfoDetailTableViewCell::setNumEvaluate(const std::optional<double>& level)
{
    const int n = EvaluationRules::filledStars(level);
    // Every star is set again, not just the filled ones, so a reused cell loses the stars of its
    // previous row.
    for (int i = 0; i < m_stars.size(); ++i) {
        m_stars[i]->setImage(UIImage::imageNamed(i < n ? EvaluationResources::kFilledStar
                                                       : EvaluationResources::kEmptyStar));
    }
}

int LeaderEvaluateTeachInfoDetailTableViewCell::shownFilledStars() const
{
    // Pictures are compared by cache key, not by pixels, so the count relies on imageNamed giving
    // the same cached picture for the same name.
    const qint64 filled = UIImage::imageNamed(EvaluationResources::kFilledStar).cacheKey();
    return int(std::count_if(m_stars.begin(), m_stars.end(),
                             [filled](const UIImageView* v) { return v->image().cacheKey() == filled; }));
}

int LeaderEvaluateTeachInfoDetailTableViewCell::textHeight(int width) const
{
    // The inner max keeps the measuring width positive in a cell narrower than its two margins;
    // the outer one keeps room for a line when the text is empty.
    return std::max(16, m_strEvaluateTextL->sizeThatFits(std::max(1, width - 2 * kItemSide)).height());
}

void LeaderEvaluateTeachInfoDetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The step is 15, so the stars start at x = 18, 33, 48, 63 and 78.
    for (int i = 0; i < m_stars.size(); ++i) m_stars[i]->setGeometry(kItemSide + i * (kItemStar + 5), 10, kItemStar, kItemStar);
    const int textH = textHeight(w);
    m_strEvaluateTextL->setGeometry(kItemSide, kItemTextTop, w - 2 * kItemSide, textH);
    m_personL->setGeometry(kItemSide, kItemTextTop + textH + 6, w - 2 * kItemSide, kItemPersonHeight);
}

int LeaderEvaluateTeachInfoDetailTableViewCell::heightForWidth(int width) const
{
    // With a text of the minimum height this is 28 + 16 + 6 + 16 + 10 = 76.
    return kItemTextTop + textHeight(width) + 6 + kItemPersonHeight + 10;
}

#include "moc_LeaderEvaluateTeachInfoDetailTableViewCell.cpp"
