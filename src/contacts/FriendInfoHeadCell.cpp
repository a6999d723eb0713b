/*
 * Shows a person or a group as one head row with hand-computed positions. The constructor builds
 * the subviews with sample content, then setPerson() or setGroup() fills them, and setRemark()
 * adds the friend's remark. layoutSubviews() measures the texts and places everything; it runs
 * directly after person data or a remark is set, and through the event filter when the content
 * view receives a layout request.
 */
#include "contacts/FriendInfoHeadCell.h"

#include "contacts/ContactsResources.h"
#include "foundation/store/EnumResService.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"

#include <QEvent>

FriendInfoHeadCell::FriendInfoHeadCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    ShellResources::ensureLoaded();
    QWidget* content = contentView();
    portraitImageView = new UIImageView(UIImage::imageNamed(QStringLiteral("default_user_portrait")), content);
    portraitImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    portraitImageView->setCornerRadius(4);
    nameLabel = new UILabel(QStringLiteral("昵称"), content);
    nameLabel->setFont(UIFont::systemFontOfSize(15));
    nameLabel->setTextColor(Qt::black);
    sexImageView = new UIImageView(UIImage::imageNamed(QStringLiteral("male_flag")), content);
    sexImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    idLabel = new UILabel(QStringLiteral("10000"), content);
    remarkNameLabel = new UILabel(QStringLiteral("备注"), content);
    for (UILabel* label : {idLabel, remarkNameLabel}) {
        label->setFont(UIFont::systemFontOfSize(13));
        label->setTextColor(Palette::textFaint());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{portraitImageView, nameLabel, sexImageView, idLabel, remarkNameLabel}) {
        // Mouse events pass through these children, so a tap on the portrait or a label still
        // reaches the row.
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->show();
    }
    // A label whose text changed asks its parent for a new layout: the sizes follow the texts.
    content->installEventFilter(this);
    layoutSubviews();
}

QString FriendInfoHeadCell::sexFlagName(const std::optional<qint64>& userSex)
{
    return userSex.value_or(0) == 1 ? QStringLiteral("male_flag") : QStringLiteral("female_flag");
}

// Absent fields become empty texts, so a reused cell does not keep the previous person's values.
// The remark is cleared as well, which is why setRemark() has to be called after this and not
// before.
void FriendInfoHeadCell::setPerson(const BaseUserInfoBO& user)
{
    ViewUtil::setImageWithAddress(portraitImageView, user.userPortrait.value_or(QString()),
                                  UIImage::imageNamed(QStringLiteral("default_user_portrait")));
    sexImageView->setImage(UIImage::imageNamed(sexFlagName(user.userSex)));
    nameLabel->setText(user.userNickName.value_or(QString()));
    idLabel->setText(user.userId ? QString::number(*user.userId) : QString());
    remarkNameLabel->setText(QString());
    remarkNameLabel->hide();
    layoutSubviews();
}

// Group 12 of a type named X gives "12(X)"; without an id or a known type the text is "()". Both
// values go into a single arg() call, so a type name that happens to contain "%1" is not
// substituted again.
QString FriendInfoHeadCell::groupIdText(const BaseGroupInfo& group)
{
    const auto type = group.groupType ? EnumResService::getInstance().getGroupTypeByKey(*group.groupType) : std::nullopt;
    return QStringLiteral("%1(%2)").arg(group.groupId ? QString::number(*group.groupId) : QString(),
                                        type ? type->enumValue : QString());
}

// Does not call layoutSubviews() itself: the new texts lead to it through the content view's
// layout request.
void FriendInfoHeadCell::setGroup(const BaseGroupInfo& group)
{
    ViewUtil::setImageWithAddress(portraitImageView, group.groupFlag.value_or(QString()),
                                  UIImage::imageNamed(ContactsResources::kDefaultGroupPortrait));
    nameLabel->setText(group.groupName.value_or(QString()));
    idLabel->setText(groupIdText(group));
    sexImageView->hide();
    remarkNameLabel->hide();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void FriendInfoHeadCell::setRemark(const std::optional<QString>& remark)
{
    remarkNameLabel->setText(remark.value_or(QString()));
    remarkNameLabel->setVisible(remark.has_value());
    layoutSubviews();
}

void FriendInfoHeadCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The content view may not have a height yet, in which case the cell's own is used to centre
    // the portrait.
    const int h = contentView()->height() > 0 ? contentView()->height() : height();
    portraitImageView->setGeometry(18, (h - kPortraitSide) / 2, kPortraitSide, kPortraitSide);
    const int left = 18 + kPortraitSide + 18;
    // With a cell 320 wide, left is 18 + 66 + 18 = 102 and room is 320 - 102 - 18 = 200.
    const int room = std::max(0, width() - left - 18);
    const QSize name = nameLabel->sizeThatFits(0);
    // Keeps 14 points for the gap of 4 and the flag of 10. With a room of 200 a name 250 wide is
    // cut to 186, and the flag then ends exactly at the right margin.
    const int nameWidth = std::min(name.width(), std::max(0, room - 14));
    nameLabel->setGeometry(left, 14, nameWidth, name.height());
    sexImageView->setGeometry(left + nameWidth + 4, 14 + (name.height() - 10) / 2, 10, 10);
    const QSize id = idLabel->sizeThatFits(0);
    // QRect::bottom() is top + height - 1, so the + 1 restores the real edge before the gap of 6.
    // A name 18 high at y = 14 has its bottom at 31, which puts the id at 38.
    idLabel->setGeometry(left, nameLabel->geometry().bottom() + 1 + 6, std::min(id.width(), room), id.height());
    const QSize remark = remarkNameLabel->sizeThatFits(0);
    remarkNameLabel->setGeometry(left, idLabel->geometry().bottom() + 1 + 6, std::min(remark.width(), room),
                                 remark.height());
}

bool FriendInfoHeadCell::eventFilter(QObject* watched, QEvent* event)
{
    // Only observes: the event still goes on to the base class, so normal handling is not cut
    // short.
    if (watched == contentView() && event->type() == QEvent::LayoutRequest) {
        layoutSubviews();
    }
    return UITableViewCell::eventFilter(watched, event);
}

#include "moc_FriendInfoHeadCell.cpp"
