/*
 * Builds two one-row summary cells and places their views by hand. A data call creates child views
 * of the content view, appends them to the cell's lists and then calls layoutSubviews, which
 * computes each column from the head label's right edge and the view's index. In the member cell a
 * name and its portrait share one index, so both lists must grow together.
 */
#include "contacts/GroupSurveyCells.h"
#include "platform/ui/LabelElision.h"
#include "contacts/ContactsResources.h"
#include "foundation/store/EnumResService.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "session/service/WholeUserInfoService.h"

namespace {
// Serves both as the head's left margin and as the gap between the head and the first column.
constexpr int kSurveyLeft = 18;
constexpr int kSurveyMemberHeadWidth = 60;
// A 47 wide name plus a gap of 16 to the next one.
constexpr int kSurveyMemberStep = 63;
constexpr int kSurveyMemberNameWidth = 47;
constexpr int kSurveyPortraitSide = 37;
constexpr int kSurveyTagStep = 76;
constexpr int kSurveyShown = 3;

// Centres the head vertically at the left margin. A width of 0 means the text's own width,
// otherwise the given width is kept whatever the text: in a cell 44 high, a label 20 high gets y =
// 12.
void placeSurveyHead(UILabel* label, int width, int cellHeight)
{
    const QSize size = label->sizeThatFits(0);
    label->setGeometry(kSurveyLeft, (cellHeight - size.height()) / 2, width > 0 ? width : size.width(), size.height());
}
} // namespace

// ---- members ----

GroupMemberSurveyCell::GroupMemberSurveyCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    ContactsResources::ensureLoaded();
    headLabel = ViewUtil::label(contentView(), Palette::kFontBody, Qt::black, QStringLiteral("头部"), {.sizedToFit = true});
}

// An empty text counts as missing at each step, so a friend with a blank remark falls through to
// the card name. Without a nick name the result is an empty string.
QString GroupMemberSurveyCell::memberName(const GroupUserInfoBO& member)
{
    const auto& friends = WholeUserInfoService::getInstance().curUserFriendDict();
    // The friend table itself may be null; a member without an id is looked up as 0.
    if (friends) {
        if (const FriendInfoPtr friendInfo = friends->value(member.userId.value_or(0))) {
            const QString remark = friendInfo->friendsDesc.value_or(QString());
            if (!remark.isEmpty()) return remark;
        }
    }
    const QString card = member.groupUserDesc.value_or(QString());
    return !card.isEmpty() ? card : member.userNickName.value_or(QString());
}

void GroupMemberSurveyCell::setDataWithDict(const GroupInfoBO::MemberDict& members)
{
    setDataWithArray(members.values());
}

void GroupMemberSurveyCell::setDataWithArray(const QList<std::shared_ptr<GroupUserInfoBO>>& members)
{
    const QPixmap placeholder = UIImage::imageNamed(ContactsResources::kDefaultUserPortrait);
    // The limit counts positions in the list, not views made. A null entry uses up one of the
    // three, and the columns close up: A, null, B, C shows A and B side by side.
    for (int i = 0; i < members.size() && i < kSurveyShown; ++i) {
        const std::shared_ptr<GroupUserInfoBO>& member = members.at(i);
        if (!member) continue;
        auto* name = new UILabel(memberName(*member), contentView());
        name->setTextAlignment(Qt::AlignCenter);
        name->setFont(UIFont::systemFontOfSize(8));
        name->setTextColor(Palette::textDark());
        // A name under its portrait has the portrait's width: a longer one is cut with "…".
        LabelElision::allow(name);
        // Qt keeps a child hidden when it is added to a parent already on screen, so each new view
        // is shown explicitly.
        name->show();
        auto* portrait = new UIImageView(placeholder, contentView());
        portrait->setContentMode(UIViewContentMode::ScaleToFill);
        portrait->setCornerRadius(4);
        const QString url = member->userPortrait.value_or(QString());
        if (!url.isEmpty()) portrait->setImageWithURL(QUrl(url), placeholder);
        portrait->show();
        // Appended as a pair, because layoutSubviews reads portraitViews with the index of
        // nameLabels.
        nameLabels << name;
        portraitViews << portrait;
    }
    layoutSubviews();
}

void GroupMemberSurveyCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int h = height();
    placeSurveyHead(headLabel, kSurveyMemberHeadWidth, h);
    const int headRight = headLabel->geometry().x() + headLabel->width();
    for (int i = 0; i < nameLabels.size(); ++i) {
        UILabel* name = nameLabels.at(i);
        const int nameHeight = name->sizeThatFits(kSurveyMemberNameWidth).height();
        // The head ends at 18 + 60 = 78, so the columns start at 96, 159 and 222.
        const int left = headRight + kSurveyLeft + kSurveyMemberStep * i;
        // The name hangs from the bottom, 8 above the edge, while the portrait starts 8 below the
        // top and is inset by (47 - 37) / 2 = 5 to sit centred over it.
        name->setGeometry(left, h - 8 - nameHeight, kSurveyMemberNameWidth, nameHeight);
        portraitViews.at(i)->setGeometry(left + (kSurveyMemberNameWidth - kSurveyPortraitSide) / 2, 8, kSurveyPortraitSide,
                                         kSurveyPortraitSide);
    }
}

// ---- tags ----

GroupTagSurveyCell::GroupTagSurveyCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    headLabel = ViewUtil::label(contentView(), Palette::kFontBody, Qt::black, QStringLiteral("头部"), {.sizedToFit = true});
}

// A key without an enumeration entry still gets a label, with no text, so the later tags keep
// their columns.
void GroupTagSurveyCell::setData(const QList<qint64>& tagKeys)
{
    for (int i = 0; i < tagKeys.size() && i < kSurveyShown; ++i) {
        const auto entry = EnumResService::getInstance().getGroupTagByKey(tagKeys.at(i));
        auto* tag = new UILabel(entry ? entry->enumValue : QString(), contentView());
        tag->setTextAlignment(Qt::AlignCenter);
        tag->setBackgroundColor(Palette::background());
        tag->setFont(UIFont::systemFontOfSize(13));
        tag->setTextColor(Palette::textDark());
        tag->show();
        tagLabels << tag;
    }
    layoutSubviews();
}

void GroupTagSurveyCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int h = height();
    // The head takes its text's width here, so the tag columns move with the text; a head text
    // changed later needs another layout pass.
    placeSurveyHead(headLabel, 0, h);
    const int headRight = headLabel->geometry().x() + headLabel->width();
    for (int i = 0; i < tagLabels.size(); ++i) {
        // Each tag is 68 wide, which leaves 8 between neighbours at a step of 76.
        tagLabels.at(i)->setGeometry(headRight + kSurveyLeft + kSurveyTagStep * i, (h - 25) / 2, 68, 25);
    }
}

#include "moc_GroupSurveyCells.cpp"
