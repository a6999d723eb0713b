/*
 * Builds and lays out the approver's detail cells for a leave request. The student cell owns its
 * labels and leaves filling them to its user through the accessors. Both request cells take their
 * measures from one shared look(), in drawing as well as in the static height calculation, so the
 * two must change together. In the picture cell, setModelOnCell stores the paths, layoutSubviews
 * puts the buttons over the strip, and a tap ends in clickButton, which hands the stored path to
 * the delegate.
 */
#include "leave/LeaderCheckAskDetailCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"


namespace {
constexpr int kApproverCardX = 10;
constexpr int kApproverCaptionX = 8;
constexpr int kApproverCaptionWidth = 58;
} // namespace

// ---- the student

StuAskDetailTableViewCell::StuAskDetailTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                     QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Qt then delivers no mouse events to this cell or its children, so a control added here would
    // get no taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_nameL = ViewUtil::label(m_backView, Palette::kFontBody, Palette::textLight());
    m_sexL = ViewUtil::label(m_backView, Palette::kFontBody, Palette::textLight());
    m_schoolClassL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_classNameTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
}

void StuAskDetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The card stops 5 short of the cell's bottom, so at the row height of 91 it is 86 high and a
    // strip of the cell's background separates it from the next row.
    m_backView->setGeometry(kApproverCardX, 0, w - 2 * kApproverCardX, contentView()->height() - 5);
    const int inner = m_backView->width();
    m_nameL->setGeometry(kApproverCaptionX + 8, 10, inner / 2, 22);
    // In a card 300 wide the name runs from 16 to 166 and the sex from 170 to 290, so the two
    // never overlap.
    m_sexL->setGeometry(inner / 2 + 20, 10, inner / 2 - 30, 22);
    m_schoolClassL->setGeometry(kApproverCaptionX + 8, 38, inner - 36, 18);
    m_classNameTextL->setGeometry(kApproverCaptionX + 8, 60, inner - 36, 18);
}

// ---- the request

LeaderCheckAskRequestCell::LeaderCheckAskRequestCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                     QWidget* parent)
    : LeaveRequestCardCell(look(), style, reuseIdentifier, parent)
{
}

// Static, because the constructor passes it to the base class before this object exists. The look
// is built on the first call, and the reference stays valid from then on. Values start at 8 + 58 +
// 2 = 68, just right of the captions.
const LeaveRequestCardLook& LeaderCheckAskRequestCell::look()
{
    static const LeaveRequestCardLook approver{
        .cardTop = 0,
        .captionX = kApproverCaptionX,
        .captionWidth = kApproverCaptionWidth,
        .valueX = kApproverCaptionX + kApproverCaptionWidth + 2,
        .valueInset = 90,
        .top = 8,
        .lineHeight = kLineHeight,
        .gap = 3,
        .dateFormat = LeaveDisplay::kChineseDate,
    };
    return approver;
}

QString LeaderCheckAskRequestCell::spanText(const StudentAskLeaveApplicationDetail& model)
{
    // The one-argument spanText hides the base's overload of the same name, so the call has to be
    // qualified.
    return LeaveRequestCardCell::spanText(model, LeaveDisplay::kChineseDate);
}

LeaderCheckAskDetailTableViewCell::LeaderCheckAskDetailTableViewCell(UITableViewCellStyle style,
                                                                     const QString& reuseIdentifier, QWidget* parent)
    : LeaderCheckAskRequestCell(style, reuseIdentifier, parent)
{
    // Set here and not in the shared base, because the picture cell's buttons need the taps.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double LeaderCheckAskDetailTableViewCell::heighForRow(const StudentAskLeaveApplicationDetail& request, int screenWidth)
{
    // A reason measuring 54 against a caption of 18 gives 54 − 18 + 91 = 127.
    return rowHeight(look(), request, screenWidth, 91);
}

// ---- the request with its pictures

LeaderCheckAskDetailAndCollectionViewTableViewCell::LeaderCheckAskDetailAndCollectionViewTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : LeaderCheckAskRequestCell(style, reuseIdentifier, parent)
{
    m_collection = new LeavePictureStrip(m_card);
    // The buttons above take the taps.
    m_collection->setAttribute(Qt::WA_TransparentForMouseEvents);
    // k counts from 1 as in btnClickImgp, so the tags are 101 to 103 while the array index is k −
    // 1.
    for (int k = 1; k <= kPlaces; ++k) {
        auto* button = new UIButton(m_card);
        button->setBackgroundColor(Qt::transparent);
        button->setProperty("tag", 100 + k);
        m_buttons[k - 1] = button;
    }
    // The handlers are wired one by one; a larger kPlaces would need further lines here, or the
    // added buttons would do nothing.
    m_buttons[0]->addTarget(this, [this](UIButton* b) { clickedTheFirstButton(b); });
    m_buttons[1]->addTarget(this, [this](UIButton* b) { clickTheSecondButton(b); });
    m_buttons[2]->addTarget(this, [this](UIButton* b) { clickedTheThirdButton(b); });
}

int LeaderCheckAskDetailAndCollectionViewTableViewCell::screenWidth() const
{
    // Before the first layout the width can be 0, which would make the item width W / 3 − 10
    // negative, hence the fallback to the screen's width.
    return contentView()->width() > 0 ? contentView()->width() : UIMetrics::kScreenWidth;
}

void LeaderCheckAskDetailAndCollectionViewTableViewCell::setModelOnCell(const StudentAskLeaveApplicationDetail& model)
{
    // Replaced on every call, so a reused cell never reports a picture of the request it showed
    // before.
    imagsComp = LeaveDisplay::picturePaths(model.leaveImages);
    m_collection->setPaths(imagsComp);
    LeaderCheckAskRequestCell::setModelOnCell(model);
}

double LeaderCheckAskDetailAndCollectionViewTableViewCell::heighForRow(const StudentAskLeaveApplicationDetail& request,
                                                                       int screenWidth)
{
    // The 139 more than in the cell without pictures hold the gap of 4 set in layoutSubviews, the
    // strip's 114 and 21 to spare.
    return rowHeight(look(), request, screenWidth, 230);
}

void LeaderCheckAskDetailAndCollectionViewTableViewCell::layoutSubviews()
{
    LeaderCheckAskRequestCell::layoutSubviews();
    const int y = layoutLabels() + 4;
    const int x = m_collection->placeIn(m_card->width(), y, screenWidth());
    const QSizeF item = itemSize(screenWidth());
    for (int i = 0; i < kPlaces; ++i) {
        // Each button follows the last at item width plus 1: on a screen 375 wide the items are
        // 115 wide and the buttons start at x, x + 116 and x + 232.
        m_buttons[i]->setGeometry(x + int(i * (item.width() + 1)), y, int(item.width()), int(kItemHeight));
        m_buttons[i]->raise();
    }
}

void LeaderCheckAskDetailAndCollectionViewTableViewCell::clickButton(UIButton* sender, int k)
{
    // Button k answers only when the request has picture k; the third wants exactly three.
    const bool has = k < kPlaces ? imagsComp.size() >= k : imagsComp.size() == kPlaces;
    // Past this check at(k - 1) is in range. With two paths, button 2 reports at(1) and button 3
    // stays silent, as do all of them without a delegate.
    if (!has || !delegate) return;
    delegate->choseTerm(sender, imagsComp.at(k - 1));
}

#include "moc_LeaderCheckAskDetailCells.cpp"
