#include "chat/NotificationListCells.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr int kPortraitSide = 52;
constexpr int kPortraitLeft = 18;
constexpr int kTextGap = 10;           // portrait to the texts
constexpr int kButtonWidth = 50;
constexpr int kButtonRight = 12;
constexpr int kButtonHeight = 30;
constexpr double kFontSize = 15;
// The third line's own grey, lighter than the palette's light text.
const QColor kThirdLineColor = Palette::rgb(0xa6a6a6);

UIImageView* makePortrait(QWidget* parent)
{
    auto* view = new UIImageView(parent);
    view->setContentMode(UIViewContentMode::ScaleAspectFill);
    view->setCornerRadius(4);
    return view;
}

UILabel* makeLabel(QWidget* parent, bool bold, const QColor& colour = Qt::black)
{
    auto* label = new UILabel(parent);
    label->setFont(bold ? UIFont::boldSystemFontOfSize(kFontSize) : UIFont::systemFontOfSize(kFontSize));
    label->setTextColor(colour);
    label->setNumberOfLines(1);
    return label;
}

UIButton* makeButton(QWidget* parent)
{
    auto* button = new UIButton(QStringLiteral("处理"), parent);
    button->setTitleFont(UIFont::systemFontOfSize(kFontSize));
    button->setTitleEdgeInsets(QMargins());
    return button;
}

int lineHeight(UILabel* label)
{
    return label->sizeThatFits(0).height();
}

void placePortrait(UIImageView* portrait, int cellHeight)
{
    portrait->setGeometry(kPortraitLeft, (cellHeight - kPortraitSide) / 2, kPortraitSide, kPortraitSide);
}

// The button's frame, centred on the right.
QRect buttonFrame(int width, int height)
{
    return QRect(width - kButtonRight - kButtonWidth, (height - kButtonHeight) / 2, kButtonWidth, kButtonHeight);
}

void resetButton(UIButton* button)
{
    button->removeAllTargets();
    button->setTitle(QStringLiteral("处理"));
    button->setEnabled(true);
    button->hide();
}
} // namespace

GroupNotificationCell::GroupNotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    portraitView = makePortrait(content);
    nameLabel = makeLabel(content, true);
    secLabel = makeLabel(content, false);
    thirdLabel = makeLabel(content, false, kThirdLineColor);
    processBtn = makeButton(content);
    reset();
}

void GroupNotificationCell::reset()
{
    portraitView->setImage(QPixmap());
    for (UILabel* label : {nameLabel, secLabel, thirdLabel}) label->setText(QString());
    thirdLabel->show();
    resetButton(processBtn);
}

void GroupNotificationCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    placePortrait(portraitView, h);
    const QRect button = buttonFrame(w, h);
    processBtn->setGeometry(button);
    const int left = kPortraitLeft + kPortraitSide + kTextGap;
    const int right = button.left() - 4;
    const int width = qMax(0, right - left);
    int y = 7;
    for (UILabel* label : {nameLabel, secLabel, thirdLabel}) {
        const int lh = lineHeight(label);
        label->setGeometry(left, y, width, lh);
        y += lh + 5;
    }
}

GroupNotification2Cell::GroupNotification2Cell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    portraitView = makePortrait(content);
    nameLabel = makeLabel(content, true);
    secLabel = makeLabel(content, false);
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
    placePortrait(portraitView, h);
    const int left = kPortraitLeft + kPortraitSide + kTextGap;
    const int width = qMax(0, w - 36 - left);
    const int nameHeight = lineHeight(nameLabel);
    nameLabel->setGeometry(left, 14, width, nameHeight);
    secLabel->setGeometry(left, 14 + nameHeight + 11, width, lineHeight(secLabel));
}

FriendNotificationCell::FriendNotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    portraitView = makePortrait(content);
    nameLabel = makeLabel(content, true);
    secLabel = makeLabel(content, false);
    processBtn = makeButton(content);
    reset();
}

void FriendNotificationCell::reset()
{
    portraitView->setImage(QPixmap());
    nameLabel->setText(QString());
    secLabel->setText(QString());
    resetButton(processBtn);
}

void FriendNotificationCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    placePortrait(portraitView, h);
    const QRect button = buttonFrame(w, h);
    processBtn->setGeometry(button);
    // The lines reach under the button, as the layout gives them.
    const int left = kPortraitLeft + kPortraitSide + kTextGap;
    const int width = qMax(0, button.right() + 1 - 4 - left);
    const int nameHeight = lineHeight(nameLabel);
    nameLabel->setGeometry(left, 16, width, nameHeight);
    secLabel->setGeometry(left, 16 + nameHeight + 8, width, lineHeight(secLabel));
    processBtn->raise();
}

#include "moc_NotificationListCells.cpp"
