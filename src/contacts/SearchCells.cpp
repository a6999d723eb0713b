/*
 * Draws the two kinds of search result, group and person, and opens the screen that fits a chosen
 * person. Each cell builds its views once, takes its data in bind and ends there with
 * layoutSubviews, because positions depend on the measured texts. Missing fields become empty
 * text, so a reused cell does not keep a label from its former row. SearchPersonRow::open works
 * apart from the cells: it compares the person with the session's user and friends and takes one
 * of three routes.
 */
#include "contacts/SearchCells.h"
#include "platform/ui/LabelElision.h"
#include "contacts/ContactsResources.h"
#include "contacts/FriendInfoViewController.h"
#include "contacts/GroupFormCells.h"
#include "contacts/SearchQueries.h"
#include "contacts/StrangerViewController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/service/WholeUserInfoService.h"

#include <QPainter>
#include <QPointer>

namespace {
// Group row.
constexpr int kGroupPortraitSide = 71;
constexpr int kGroupPortraitLeft = 18;
constexpr int kGroupNameTop = 15;
constexpr int kGroupNameGap = 12;
constexpr int kGroupIdGap = 2;
constexpr int kGroupTypeWidth = 47;
constexpr int kGroupTypeGap = 4;
constexpr int kGroupIntroGap = 8;
constexpr int kGroupRight = 12;
// Person row.
constexpr int kPersonPortraitSide = 51;
constexpr int kPersonPortraitLeft = 18;
constexpr int kPersonNameTop = 15;
constexpr int kPersonNameGap = 12;
constexpr int kPersonIdGap = 2;
constexpr int kSexBadgeSide = 18;
constexpr int kSexBadgeGap = 5;
constexpr int kSexIconSide = 10;
constexpr int kSchoolGap = 7;
constexpr int kPersonRight = 12;

// The type badge of a group ("#82b7f7"), the sex badges, and the badge before a row is bound.
QColor groupTypeColor() { return Palette::rgb(0x82b7f7); }
QColor maleColor() { return Palette::rgb(0x18b4ed); }
QColor femaleColor() { return Palette::rgb(0xff9999); }
QColor unboundSexColor() { return Palette::rgb(0x1b84ed); }

// A filled square with rounded corners (the sex badge).
class BadgeView : public QWidget {
public:
    explicit BadgeView(QWidget* parent) : QWidget(parent) {}
    // A plain field: setting it does not repaint, so whoever changes it has to call update() as
    // well.
    QColor color = unboundSexColor();

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without this the painter's default pen would add a thin outline around the fill.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(rect(), 4, 4);
    }
};

QSize fitted(const UILabel* label)
{
    return label->sizeThatFits(0);
}
} // namespace

// ---- the group row ----

SearchGroupCell::SearchGroupCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // Done before bind asks for the default portrait by name.
    ContactsResources::ensureLoaded();
    setBackgroundColor(Qt::white);
    portraitImageView = new UIImageView(contentView());
    portraitImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    portraitImageView->setCornerRadius(4);
    nameLabel = new UILabel(contentView());
    nameLabel->setFont(UIFont::systemFontOfSize(15));
    nameLabel->setTextColor(Qt::black);
    idLabel = new UILabel(contentView());
    idLabel->setFont(UIFont::systemFontOfSize(15));
    idLabel->setTextColor(Palette::textLight());
    typeLabel = new RoundedLabel(QString(), contentView());
    typeLabel->setFont(UIFont::boldSystemFontOfSize(9));
    typeLabel->setTextColor(Qt::white);
    typeLabel->setTextAlignment(Qt::AlignCenter);
    typeLabel->setFillColor(groupTypeColor());
    // RoundedLabel serves here for its fill colour; the radius of 0 gives this badge square
    // corners.
    typeLabel->setCornerRadius(0);
    introduceLabel = new UILabel(contentView());
    introduceLabel->setFont(UIFont::systemFontOfSize(12));
    introduceLabel->setTextColor(Palette::textDark());
    // The introduction has one line in a result row: a longer one is cut with "…".
    LabelElision::allow(introduceLabel);
}

void SearchGroupCell::bind(const BaseGroupInfo& group)
{
    ViewUtil::setImageWithAddress(portraitImageView, group.groupFlag.value_or(QString()),
                                  UIImage::imageNamed(ContactsResources::kDefaultGroupPortrait));
    nameLabel->setText(group.groupName.value_or(QString()));
    // Id 1234 shows as "(1234)"; a group without an id shows "()".
    idLabel->setText(QStringLiteral("(%1)").arg(group.groupId ? QString::number(*group.groupId) : QString()));
    typeLabel->setText(group.groupTypeName.value_or(QString()));
    introduceLabel->setText(group.groupDesc.value_or(QString()));
    // The new texts have new sizes, so everything beside or below them has to be placed again.
    layoutSubviews();
}

void SearchGroupCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    portraitImageView->setGeometry(kGroupPortraitLeft, (h - kGroupPortraitSide) / 2, kGroupPortraitSide, kGroupPortraitSide);
    // The text column starts at 18 + 71 + 12 = 101.
    const int left = kGroupPortraitLeft + kGroupPortraitSide + kGroupNameGap;
    const QSize id = fitted(idLabel);
    const QSize name = fitted(nameLabel);
    // The name gives way to the number when both do not fit.
    const int nameWidth = qMax(0, qMin(name.width(), w - kGroupRight - left - kGroupIdGap - id.width()));
    // In a cell 320 wide with a number 50 wide, the name may take 320 - 12 - 101 - 2 - 50 = 155. A
    // name of 200 is cut to 155, and the number then runs from 258 to 308, right up to the margin
    // of 12.
    nameLabel->setGeometry(left, kGroupNameTop, nameWidth, name.height());
    // The number follows the width the name really got, not its text width, and is centred on the
    // name's height.
    idLabel->setGeometry(left + nameWidth + kGroupIdGap, kGroupNameTop + (name.height() - id.height()) / 2, id.width(),
                         id.height());
    const int typeTop = kGroupNameTop + name.height() + kGroupTypeGap;
    // The badge grows with the height of its text, but its width stays 47 whatever the type name.
    // With a name 18 high and a type text 11 high, the badge starts at 37, is 13 high, and the
    // introduction starts at 58.
    const int typeHeight = fitted(typeLabel).height() + 2;
    typeLabel->setGeometry(left, typeTop, kGroupTypeWidth, typeHeight);
    const int introTop = typeTop + typeHeight + kGroupIntroGap;
    introduceLabel->setGeometry(left, introTop, qMax(0, w - kGroupRight - left), fitted(introduceLabel).height());
}

// ---- the person row ----

SearchPersonCell::SexBadge SearchPersonCell::sexBadge(const std::optional<qint64>& userSex)
{
    // Only the value 1 gives the male badge. A missing value counts as 0 and gets the female one,
    // as does any other number.
    if (userSex.value_or(0) == 1) return {maleColor(), QStringLiteral("iconfont-male")};
    return {femaleColor(), QStringLiteral("iconfont-female")};
}

SearchPersonCell::SearchPersonCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    ContactsResources::ensureLoaded();
    setBackgroundColor(Qt::white);
    portraitImageView = new UIImageView(contentView());
    portraitImageView->setContentMode(UIViewContentMode::ScaleAspectFill);
    portraitImageView->setCornerRadius(4);
    nameLabel = new UILabel(contentView());
    nameLabel->setFont(UIFont::systemFontOfSize(13));
    nameLabel->setTextColor(Palette::textDark());
    idLabel = new UILabel(contentView());
    idLabel->setFont(UIFont::systemFontOfSize(13));
    idLabel->setTextColor(Palette::textLight());
    // The icon is a child of the badge, so it moves along with it and is placed in the badge's own
    // coordinates.
    sexBkgView = new BadgeView(contentView());
    sexImageView = new UIImageView(sexBkgView);
    sexImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    schoolLabel = new UILabel(contentView());
    schoolLabel->setFont(UIFont::systemFontOfSize(13));
    schoolLabel->setTextColor(Palette::textLight());
}

QColor SearchPersonCell::sexBkgColor() const
{
    // The cast holds because the constructor put a BadgeView there; bind relies on the same.
    return static_cast<BadgeView*>(sexBkgView)->color;
}

void SearchPersonCell::bind(const BaseUserInfoBO& user)
{
    ViewUtil::setImageWithAddress(portraitImageView, user.userPortrait.value_or(QString()),
                                  UIImage::imageNamed(ContactsResources::kDefaultUserPortrait));
    nameLabel->setText(user.userNickName.value_or(QString()));
    idLabel->setText(QStringLiteral("(%1)").arg(user.userId ? QString::number(*user.userId) : QString()));
    const SexBadge badge = sexBadge(user.userSex);
    static_cast<BadgeView*>(sexBkgView)->color = badge.color;
    // The colour is a plain field of the badge, so the repaint has to be asked for.
    sexBkgView->update();
    // The icon is requested at 10 by 10, the size layoutSubviews gives its view.
    sexImageView->setImage(UIImage::imageNamed(badge.icon, QSize(kSexIconSide, kSexIconSide)));
    schoolLabel->setText(user.userSchoolName.value_or(QString()));
    layoutSubviews();
}

void SearchPersonCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    portraitImageView->setGeometry(kPersonPortraitLeft, (h - kPersonPortraitSide) / 2, kPersonPortraitSide,
                                   kPersonPortraitSide);
    const int left = kPersonPortraitLeft + kPersonPortraitSide + kPersonNameGap;
    const QSize name = fitted(nameLabel);
    const QSize id = fitted(idLabel);
    // The same rule as in the group row: the number keeps its width and the name gives way. The
    // column starts at 18 + 51 + 12 = 81. In a cell 320 wide with a number 60 wide, up to 165 is
    // left, so a name of 90 keeps its width and the number starts at 173.
    const int nameWidth = qMax(0, qMin(name.width(), w - kPersonRight - left - kPersonIdGap - id.width()));
    nameLabel->setGeometry(left, kPersonNameTop, nameWidth, name.height());
    idLabel->setGeometry(left + nameWidth + kPersonIdGap, kPersonNameTop + (name.height() - id.height()) / 2, id.width(),
                         id.height());
    const int badgeTop = kPersonNameTop + name.height() + kSexBadgeGap;
    sexBkgView->setGeometry(left, badgeTop, kSexBadgeSide, kSexBadgeSide);
    // (18 - 10) / 2 = 4, which centres the icon in the badge both ways.
    const int iconAt = (kSexBadgeSide - kSexIconSide) / 2;
    sexImageView->setGeometry(iconAt, iconAt, kSexIconSide, kSexIconSide);
    const QSize school = fitted(schoolLabel);
    // The school starts at 81 + 18 + 7 = 106, which leaves 320 - 12 - 106 = 202 in a cell 320
    // wide. It is centred on the badge's height, not aligned with its top.
    const int schoolLeft = left + kSexBadgeSide + kSchoolGap;
    schoolLabel->setGeometry(schoolLeft, badgeTop + (kSexBadgeSide - school.height()) / 2,
                             qMax(0, w - kPersonRight - schoolLeft), school.height());
}

// ---- opening a found person ----

namespace SearchPersonRow {
// Works out who the person is to the session's user, lets personRoute choose, and opens the
// matching screen. backToSearch becomes the action of that screen's back button, so the caller
// decides how the user returns and what happens to the bars.
void open(UIViewController* from, const BaseUserInfoBO& user, std::function<void()> backToSearch)
{
    // A second tap (or a row of a list the user has left) opens nothing, and changes no bar.
    if (!from || !from->canShowViewController()) return;
    UINavigationController* nav = from->navigationController();
    WholeUserInfoService& session = WholeUserInfoService::getInstance();
    const qint64 userId = user.userId.value_or(0);
    // Stays empty when the session knows no user, which keeps "unknown" apart from an id of 0.
    std::optional<qint64> me;
    if (const UserInfoPtr info = session.curUserInfo(); info && info->userId) {
        me = *info->userId;
    } else if (session.curUserId() != 0) {
        // The bare id stands in while the full user record, or the id in it, is missing; 0 counts
        // as no id.
        me = session.curUserId();
    }
    FriendInfoPtr friendInfo;
    // The lookup gives null for a person who is not a friend, and personRoute is told just whether
    // an entry was found.
    if (const auto& friends = session.curUserFriendDict()) friendInfo = friends->value(userId);

    auto* back = new UIBarButtonItem(QStringLiteral("返回"), std::move(backToSearch));
    switch (SearchQueries::personRoute(userId, me, friendInfo != nullptr)) {
    case SearchQueries::PersonRoute::Own:
        // The own profile belongs to another feature: the router opens it for the session's user.
        ScreenRouter::current().jumpFrom(from, user, back, nullptr);
        // Whether the router opened a screen is read from the stack: if from is still on top, no
        // screen took the back button, and it is deleted here.
        if (nav->topViewController() == from) {
            delete back;   // no router: nothing opened
        } else {
            // Shown only after a screen has opened, so a jump that did nothing leaves the search
            // screen's bar as it was.
            nav->setNavigationBarHidden(false, true);
        }
        return;
    case SearchQueries::PersonRoute::Friend: {
        auto* screen = new FriendInfoViewController();
        screen->setFriendUserInfo(friendInfo);   // the session's object, with its remark
        // friendInfo is dereferenced without a check, so personRoute may answer Friend only when
        // its last argument is true.
        screen->setTitle(friendInfo->userNickName.value_or(QString()));
        screen->navigationItem()->setLeftBarButtonItem(back);
        screen->setHidesBottomBarWhenPushed(true);
        // The bar is brought back before the push, since it carries the back button set above.
        nav->setNavigationBarHidden(false, true);
        from->showViewController(screen, true);
        return;
    }
    case SearchQueries::PersonRoute::Stranger: {
        auto* screen = new StrangerViewController();
        // There is no friend entry to use on this route, so the screen gets the search result
        // itself.
        screen->setUserInfo(user);
        screen->setTitle(user.userNickName.value_or(QString()));
        screen->navigationItem()->setLeftBarButtonItem(back);
        screen->setHidesBottomBarWhenPushed(true);
        nav->setNavigationBarHidden(false, true);
        from->showViewController(screen, true);
        return;
    }
    }
}
} // namespace SearchPersonRow

#include "moc_SearchCells.cpp"
