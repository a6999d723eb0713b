/*
 * Builds and lays out the rows of the group and friend notice lists. The three cells share the
 * helpers below for the portrait, the button and the line height, and differ in their lines and in
 * how far the texts reach. Each constructor ends in reset(), so a new row and a reused one start
 * from the same state before the list fills them. The layout works from the content view's current
 * size and the labels' current heights.
 */
#include "chat/NotificationListCells.h"
#include "platform/ui/LabelElision.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
constexpr int noticeRowKPortraitSide = 52;
constexpr int noticeRowKPortraitLeft = 18;
constexpr int noticeRowKTextGap = 10;           // portrait to the texts
constexpr int noticeRowKButtonWidth = 50;
constexpr int noticeRowKButtonRight = 12;
constexpr int noticeRowKButtonHeight = 30;
constexpr double noticeRowKFontSize = 15;
constexpr int noticeRowKTop = 7;       // the group row's first line, and the room below its last
constexpr int noticeRowKLineGap = 5;   // between the group row's lines
// The third line's own grey, lighter than the palette's light text.
const QColor noticeRowKThirdLineColor = Palette::rgb(0xa6a6a6);

UIImageView* noticeRowMakePortrait(QWidget* parent)
{
    auto* view = new UIImageView(parent);
    view->setContentMode(UIViewContentMode::ScaleAspectFill);
    view->setCornerRadius(4);
    return view;
}

UIButton* noticeRowMakeButton(QWidget* parent)
{
    auto* button = new UIButton(QStringLiteral("处理"), parent);
    button->setTitleFont(UIFont::systemFontOfSize(noticeRowKFontSize));
    button->setTitleEdgeInsets(QMargins());
    return button;
}

int noticeRowLineHeight(UILabel* label)
{
    return label->sizeThatFits(0).height();
}

void noticeRowPlacePortrait(UIImageView* portrait, int cellHeight)
{
    // Centred by height: in a row of 78 the portrait's top is (78 - 52) / 2 = 13.
    portrait->setGeometry(noticeRowKPortraitLeft, (cellHeight - noticeRowKPortraitSide) / 2, noticeRowKPortraitSide, noticeRowKPortraitSide);
}

// The button's frame, centred on the right.
QRect noticeRowButtonFrame(int width, int height)
{
    // In a row of 320 x 78 the button starts at x = 320 - 12 - 50 = 258 and y = 24.
    return QRect(width - noticeRowKButtonRight - noticeRowKButtonWidth, (height - noticeRowKButtonHeight) / 2, noticeRowKButtonWidth, noticeRowKButtonHeight);
}

void noticeRowResetButton(UIButton* button)
{
    // Without this, a reused row would keep the action of the request it showed before and run it
    // along with the new one.
    button->removeAllTargets();
    button->setTitle(QStringLiteral("处理"));
    // Undoes what an answered request may have left on the button; the button then stays hidden
    // until the list shows it.
    button->setEnabled(true);
    button->hide();
}
} // namespace

GroupNotificationCell::GroupNotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    portraitView = noticeRowMakePortrait(content);
    nameLabel = ViewUtil::label(content, noticeRowKFontSize, Qt::black, {}, {.bold = true});
    secLabel = ViewUtil::label(content, noticeRowKFontSize, Qt::black);
    thirdLabel = ViewUtil::label(content, noticeRowKFontSize, noticeRowKThirdLineColor);
    // A request's reason stands on one line before the button: a longer one is cut with "…".
    LabelElision::allow(thirdLabel);
    processBtn = noticeRowMakeButton(content);
    reset();
}

void GroupNotificationCell::reset()
{
    portraitView->setImage(QPixmap());
    for (UILabel* label : {nameLabel, secLabel, thirdLabel}) label->setText(QString());
    // The row shown before may have hidden its third line, and setting a text alone would not
    // bring it back.
    thirdLabel->show();
    noticeRowResetButton(processBtn);
}

double GroupNotificationCell::rowHeight()
{
    // The sample mixes Chinese and Latin letters, one with a descender, so that the measured
    // height takes in the fonts of both.
    const QString sample = QStringLiteral("处理人 Ag");
    const int name = UILabel::sizeOfText(sample, UIFont::boldSystemFontOfSize(noticeRowKFontSize), 0, 1).height();
    const int line = UILabel::sizeOfText(sample, UIFont::systemFontOfSize(noticeRowKFontSize), 0, 1).height();
    return std::max(78, noticeRowKTop + name + 2 * (noticeRowKLineGap + line) + noticeRowKTop);
}

void GroupNotificationCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    noticeRowPlacePortrait(portraitView, h);
    const QRect button = noticeRowButtonFrame(w, h);
    processBtn->setGeometry(button);
    const int left = noticeRowKPortraitLeft + noticeRowKPortraitSide + noticeRowKTextGap;
    const int right = button.left() - 4;
    // In a row 320 wide the texts start at 80 and end at 254, which makes them 174 wide. The room
    // for the button is kept even while it is hidden, and a very narrow row gives 0 instead of a
    // negative width.
    const int width = qMax(0, right - left);
    int y = noticeRowKTop;
    // The array's order is the order on screen: each line starts where the one above ends plus the
    // gap, so a taller name pushes the other two down.
    for (UILabel* label : {nameLabel, secLabel, thirdLabel}) {
        const int lh = noticeRowLineHeight(label);
        label->setGeometry(left, y, width, lh);
        y += lh + noticeRowKLineGap;
    }
}

GroupNotification2Cell::GroupNotification2Cell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    portraitView = noticeRowMakePortrait(content);
    nameLabel = ViewUtil::label(content, noticeRowKFontSize, Qt::black, {}, {.bold = true});
    secLabel = ViewUtil::label(content, noticeRowKFontSize, Qt::black);
    reset();
}

void GroupNotification2Cell::reset()
{
    portraitView->setImage(QPixmap());
    nameLabel->setText(QString());
    secLabel->setText(QString());
}

void GroupNotification2Cell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    noticeRowPlacePortrait(portraitView, h);
    const int left = noticeRowKPortraitLeft + noticeRowKPortraitSide + noticeRowKTextGap;
    // There is no button here, so the texts reach further than in GroupNotificationCell: 320 - 36
    // - 80 = 204 in a row 320 wide.
    const int width = qMax(0, w - 36 - left);
    const int nameHeight = noticeRowLineHeight(nameLabel);
    nameLabel->setGeometry(left, 14, width, nameHeight);
    secLabel->setGeometry(left, 14 + nameHeight + 11, width, noticeRowLineHeight(secLabel));
}

FriendNotificationCell::FriendNotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    portraitView = noticeRowMakePortrait(content);
    nameLabel = ViewUtil::label(content, noticeRowKFontSize, Qt::black, {}, {.bold = true});
    secLabel = ViewUtil::label(content, noticeRowKFontSize, Qt::black);
    processBtn = noticeRowMakeButton(content);
    reset();
}

void FriendNotificationCell::reset()
{
    portraitView->setImage(QPixmap());
    nameLabel->setText(QString());
    secLabel->setText(QString());
    noticeRowResetButton(processBtn);
}

void FriendNotificationCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    noticeRowPlacePortrait(portraitView, h);
    const QRect button = noticeRowButtonFrame(w, h);
    processBtn->setGeometry(button);
    // The lines reach under the button, as the layout gives them.
    const int left = noticeRowKPortraitLeft + noticeRowKPortraitSide + noticeRowKTextGap;
    // QRect::right() is the last column inside the button, one less than left plus width, hence
    // the + 1. In a row 320 wide the button runs from 258 to 308, so the texts end at 304 and are
    // 224 wide.
    const int width = qMax(0, button.right() + 1 - 4 - left);
    const int nameHeight = noticeRowLineHeight(nameLabel);
    nameLabel->setGeometry(left, 16, width, nameHeight);
    secLabel->setGeometry(left, 16 + nameHeight + 8, width, noticeRowLineHeight(secLabel));
    // The labels overlap the button, so it is raised above them; otherwise a label stacked higher
    // could cover its title and take its taps.
    processBtn->raise();
}

#include "moc_NotificationListCells.cpp"
