/*
 * Builds the activity detail body once, then refreshes it through two calls that may come in
 * either order. The constructor creates the widgets inside the scroll view's content, fill()
 * writes the texts of an ActivityDetail into them, and place() computes their geometry from top to
 * bottom with a running y. Because row heights depend on the wrapped texts, place() remembers its
 * rectangle and fill() runs it again once one is known. The static text functions turn optional
 * fields into display strings and touch no widget.
 */
#include "activity/ActivityDetailView.h"

#include "activity/ActivityResources.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

#include <QFontMetrics>

namespace {
namespace DetailMetrics {
constexpr int kDetailSide = 10;
constexpr int kPosterTop = 9;
// Both poster factors multiply the view's width, never its height, which keeps the box at 9:16. A
// width of 400 gives int(120.0) = 120 by int(213.3) = 213.
constexpr double kPosterWidth = 0.3;
constexpr double kPosterHeight = 8.0 / 15.0;
constexpr int kAfterPoster = 9;
constexpr int kBadgeTop = 22;
constexpr int kBadgeHeight = 16;
constexpr int kBadgePadding = 8;
constexpr int kAfterBadge = 5;
constexpr int kLinkHeight = 22;
constexpr int kDetailIcon = 18;
constexpr int kDetailIconGap = 5;
constexpr int kDetailRowGap = 5;
// Fixed, while the time caption is measured from its text; the place text starts right after these
// 40 pixels whatever the font gives.
constexpr int kPlaceCaptionWidth = 40;
constexpr int kHeadingGap = 20;
constexpr int kRuleGap = 5;
constexpr double kRuleWidth = 0.96;
constexpr int kBottomMargin = 20;
constexpr double kFontBadge = 9;
constexpr double kFontTitle = 15;
constexpr double kFontLink = 11;
constexpr double kFontText = 13;
} // namespace DetailMetrics

UIImageView* detailIcon(QWidget* parent, const QString& name)
{
    auto* icon = new UIImageView(UIImage::imageNamed(name), parent);
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    // Qt keeps a child hidden when it is added to a parent that is already visible, so it has to
    // be shown explicitly.
    icon->show();
    return icon;
}

// A missing value becomes empty text here, so a prefix such as "级别：" stands alone. Use
// processNilString() where the reader should see that nothing was filled in.
QString detailText(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// The height of a wrapping label at `width`, at least one line.
int detailHeightOf(const UILabel* label, int width)
{
    // The one-line minimum keeps an empty label's row open, so the rows below stay put when a text
    // is missing. The width is raised to at least 1 before measuring.
    return qMax(label->sizeThatFits(qMax(1, width)).height(), QFontMetrics(label->font()).height());
}

// Width of the text set on one line, without wrapping; place() uses it to put a value directly
// behind its caption.
int detailWidthOf(const UILabel* label)
{
    return QFontMetrics(label->font()).horizontalAdvance(label->text());
}
} // namespace

// The scroll view does not exist yet when the base class is constructed, so the object starts
// without a parent and is attached to the scroll view in the body. From then on, deleting the
// scroll view deletes this object too, and pointers to it must not outlive the view.
ActivityDetailView::ActivityDetailView(QWidget* parent) : QObject(nullptr)
{
    using namespace DetailMetrics;
    // Comes before the first imageNamed() call, since the placeholder and the row icons are looked
    // up by ActivityResources names.
    ActivityResources::ensureLoaded();
    m_scrollView = new UIScrollView(parent);
    setParent(m_scrollView);
    m_scrollView->setBackgroundColor(Palette::panel());
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    QWidget* content = m_scrollView->contentView();

    m_pictureView = new UIImageView(UIImage::imageNamed(ActivityResources::kPlaceHolder), content);
    // The poster's box is an upright 9:16 shape while posters are mostly wide: filling the box
    // would leave a strip of the poster's middle. The whole poster is shown, fitted.
    m_pictureView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_pictureView->show();
    m_statuBtn = new UIButton(content);
    m_statuBtn->setTitleFont(Palette::font(kFontBadge));
    m_statuBtn->setTitleColor(Qt::white);
    m_statuBtn->setBackgroundColor(Palette::theme());
    m_statuBtn->setCornerRadius(Palette::kButtonRadius);
    m_statuBtn->show();
    m_titleLabel = ViewUtil::label(content, kFontTitle, Palette::textDark(), {}, {.wraps = true});
    m_signUpButton = new UIButton(QStringLiteral("点此查看活动参加详情 >"), content);
    m_signUpButton->setTitleFont(Palette::font(kFontLink));
    m_signUpButton->setTitleColor(Palette::textDark());
    m_signUpButton->show();

    m_timeIcon = detailIcon(content, ActivityResources::kTime);
    // The caption is a label of its own so that a period wrapping onto a second line stays aligned
    // under its first line, not under the caption. The place row is split for the same reason.
    m_timeCaption = ViewUtil::label(content, kFontText, Palette::textLight(), QStringLiteral("时间："));
    m_timeLabel = ViewUtil::label(content, kFontText, Palette::textLight(), {}, {.wraps = true});
    m_hostIcon = detailIcon(content, ActivityResources::kHost);
    m_zhubanfangLabel = ViewUtil::label(content, kFontText, Palette::textLight());
    m_levelIcon = detailIcon(content, ActivityResources::kLevel);
    m_levelLabel = ViewUtil::label(content, kFontText, Palette::textLight());
    m_typeIcon = detailIcon(content, ActivityResources::kType);
    m_classLabel = ViewUtil::label(content, kFontText, Palette::textLight());
    m_placeIcon = detailIcon(content, ActivityResources::kAddress);
    m_placeCaption = ViewUtil::label(content, kFontText, Palette::textLight(), QStringLiteral("地点："));
    m_addressDetailLabel = ViewUtil::label(content, kFontText, Palette::textLight(), {}, {.wraps = true});

    m_heading = ViewUtil::label(content, kFontText, Palette::textLight(), QStringLiteral("活动详情"));
    m_rule = ViewUtil::panel(content, Palette::textLight());
    m_rule->show();
    m_detailLabel = ViewUtil::label(content, kFontText, Palette::textDark(), {}, {.wraps = true});
    m_ruleTwo = ViewUtil::panel(content, Palette::textLight());
    m_ruleTwo->show();
    m_startUser = ViewUtil::label(content, kFontText, Palette::textLight(), {}, {.wraps = true});
}

QString ActivityDetailView::processNilString(const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? *value : QStringLiteral("未填写");
}

QString ActivityDetailView::periodText(const ActivityDetail& detail)
{
    return DateUtil::formatPeriod(detailText(detail.beginTime), detailText(detail.endTime));
}

QString ActivityDetailView::hostText(const ActivityDetail& detail)
{
    return QStringLiteral("主办方：") + detailText(detail.hostName);
}

QString ActivityDetailView::levelText(const ActivityDetail& detail)
{
    return QStringLiteral("级别：") + detailText(detail.activityLevelName);
}

QString ActivityDetailView::typeText(const ActivityDetail& detail)
{
    return QStringLiteral("类型：") + detailText(detail.activityTypeName);
}

QString ActivityDetailView::placeText(const ActivityDetail& detail)
{
    // The two parts are joined with no separator: "图书馆" and "301" read "图书馆301". If one is
    // missing, the other stands alone.
    return detailText(detail.addressName) + detailText(detail.addressDetail);
}

QString ActivityDetailView::descriptionText(const ActivityDetail& detail)
{
    return detail.activityDesc && !detail.activityDesc->isEmpty() ? *detail.activityDesc : QStringLiteral("暂无活动介绍");
}

QString ActivityDetailView::managerText(const ActivityDetail& detail)
{
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside the manager's
    // name is not taken for the phone marker. With both values missing the line reads "负责人:未填写
    // 联系电话:未填写".
    return QStringLiteral("负责人:%1  联系电话:%2")
        .arg(processNilString(detail.actManager), processNilString(detail.actManagerTel));
}

void ActivityDetailView::fill(const ActivityDetail& detail)
{
    ViewUtil::setImageWithAddress(m_pictureView, detailText(detail.posterUrl),
                                  UIImage::imageNamed(ActivityResources::kPlaceHolder));
    // An empty status makes place() hide the badge and hand its width to the title.
    m_statuBtn->setTitle(detailText(detail.actStatusName));
    m_titleLabel->setText(detailText(detail.activityName));
    m_timeLabel->setText(periodText(detail));
    m_zhubanfangLabel->setText(hostText(detail));
    m_levelLabel->setText(levelText(detail));
    m_classLabel->setText(typeText(detail));
    m_addressDetailLabel->setText(placeText(detail));
    m_detailLabel->setText(descriptionText(detail));
    m_startUser->setText(managerText(detail));
    // The new texts can change line counts, so the layout is run again. Before the first place()
    // the default QRect is invalid and only the texts are stored; the later place() measures them.
    if (m_placedRect.isValid()) place(m_placedRect);
}

int ActivityDetailView::place(const QRect& rect)
{
    using namespace DetailMetrics;
    // Kept for fill(), which lays out again without being given a rectangle.
    m_placedRect = rect;
    m_scrollView->setGeometry(rect);
    const int width = rect.width();
    const int rightEdge = width - kDetailSide;

    const int posterWidth = int(width * kPosterWidth);
    const int posterHeight = int(width * kPosterHeight);
    m_pictureView->setGeometry(kDetailSide, kPosterTop, posterWidth, posterHeight);
    const int afterPoster = kDetailSide + posterWidth + kAfterPoster;

    const int badgeWidth = m_statuBtn->currentTitle().isEmpty()
                               ? 0
                               : QFontMetrics(m_statuBtn->font()).horizontalAdvance(m_statuBtn->currentTitle()) + kBadgePadding;
    m_statuBtn->setGeometry(afterPoster, kBadgeTop, badgeWidth, kBadgeHeight);
    m_statuBtn->setVisible(badgeWidth > 0);
    // With a width of 400 and a status text 27 wide, afterPoster is 10 + 120 + 9 = 139, the badge
    // is 35 wide and the title starts at 139 + 35 + 5 = 179, leaving 390 - 179 = 211.
    const int titleX = afterPoster + badgeWidth + kAfterBadge;
    const int titleWidth = qMax(1, rightEdge - titleX);
    const int titleHeight = detailHeightOf(m_titleLabel, titleWidth);
    // Centres the title on the badge's middle, 22 + 8 = 30: a title 20 high starts at 20. One 70
    // high would start at -5, so the top is held at 0 and the title grows downwards from there.
    const int titleTop = qMax(0, kBadgeTop + kBadgeHeight / 2 - titleHeight / 2);
    m_titleLabel->setGeometry(titleX, titleTop, titleWidth, titleHeight);

    const int linkTop = titleTop + titleHeight;
    // The link starts at the badge's left edge, not the title's, and is cut to the space left when
    // its preferred width is larger.
    m_signUpButton->setGeometry(afterPoster, linkTop, qMin(m_signUpButton->sizeHint().width(), qMax(1, rightEdge - afterPoster)),
                                kLinkHeight);

    // Time: the icon, the caption, then the period in what is left of the line.
    int y = linkTop + kLinkHeight;
    m_timeIcon->setGeometry(afterPoster, y, kDetailIcon, kDetailIcon);
    const int timeCaptionX = afterPoster + kDetailIcon + kDetailIconGap;
    // Measured once from the time caption and reused for the other single-line rows and the
    // heading, which share its font size. Changing one of those fonts means measuring it
    // separately.
    const int lineHeight = QFontMetrics(m_timeCaption->font()).height();
    m_timeCaption->setGeometry(timeCaptionX, y, detailWidthOf(m_timeCaption), lineHeight);
    const int timeX = timeCaptionX + detailWidthOf(m_timeCaption);
    const int timeWidth = qMax(1, rightEdge - timeX);
    const int timeHeight = detailHeightOf(m_timeLabel, timeWidth);
    m_timeLabel->setGeometry(timeX, y, timeWidth, timeHeight);
    y += qMax(timeHeight, lineHeight);

    // Host, level and type: one line each beside its icon.
    const int labelX = afterPoster + kDetailIcon + kDetailIconGap;
    const int labelWidth = qMax(1, rightEdge - labelX);
    // Captures y by reference, so each call moves the following rows down and the order of the
    // calls is the order on screen. QRect::bottom() is the last row inside the rectangle, hence
    // the + 1. From y = 100 with a line height of 16, the icon sits at 105, the label at 106, and
    // y becomes 122.
    const auto row = [&](UIImageView* icon, UILabel* label) {
        y += kDetailRowGap;
        icon->setGeometry(afterPoster, y, kDetailIcon, kDetailIcon);
        label->setGeometry(labelX, y + (kDetailIcon - lineHeight) / 2, labelWidth, lineHeight);
        y = label->geometry().bottom() + 1;
    };
    row(m_hostIcon, m_zhubanfangLabel);
    row(m_levelIcon, m_levelLabel);
    row(m_typeIcon, m_classLabel);

    // Place: the icon, "地点：" 40 wide, and the place in as many lines as it needs.
    y += kDetailRowGap;
    m_placeIcon->setGeometry(afterPoster, y, kDetailIcon, kDetailIcon);
    const int placeCaptionTop = y + (kDetailIcon - lineHeight) / 2;
    m_placeCaption->setGeometry(labelX, placeCaptionTop, kPlaceCaptionWidth, lineHeight);
    const int placeX = labelX + kPlaceCaptionWidth;
    const int placeWidth = qMax(1, rightEdge - placeX);
    const int placeHeight = detailHeightOf(m_addressDetailLabel, placeWidth);
    m_addressDetailLabel->setGeometry(placeX, placeCaptionTop, placeWidth, placeHeight);
    // A one-line place can end above the bottom of its icon, so the lower of the two edges counts.
    y = qMax(placeCaptionTop + placeHeight, y + kDetailIcon);

    // The heading below both the rows and the poster, the description between two rules.
    y = qMax(y, kPosterTop + posterHeight) + kHeadingGap;
    // With a width of 400 the poster ends at 9 + 213 = 222; if the rows end at 180, the heading
    // goes to 222 + 20 = 242.
    m_heading->setGeometry(kDetailSide, y, qMax(1, width - 2 * kDetailSide), lineHeight);
    y += lineHeight + kRuleGap;
    const int ruleWidth = int(width * kRuleWidth);
    m_rule->setGeometry((width - ruleWidth) / 2, y, ruleWidth, Palette::kSeparatorHeight);
    y += Palette::kSeparatorHeight + kRuleGap;
    const int bodyWidth = qMax(1, width - 2 * kDetailSide);
    const int detailHeight = detailHeightOf(m_detailLabel, bodyWidth);
    m_detailLabel->setGeometry(kDetailSide, y, bodyWidth, detailHeight);
    y += detailHeight + kRuleGap;
    m_ruleTwo->setGeometry((width - ruleWidth) / 2, y, ruleWidth, Palette::kSeparatorHeight);
    y += Palette::kSeparatorHeight + kRuleGap;
    // The person in charge keeps to the right edge.
    const int managerWidth = qMin(detailWidthOf(m_startUser) + 1, bodyWidth);
    const int managerHeight = detailHeightOf(m_startUser, managerWidth);
    // The extra pixel in managerWidth leaves slack so a text that fits does not wrap at its exact
    // measured width. At a width of 400, a text 150 wide gets 151 and starts at 390 - 151 = 239;
    // one wider than 380 is capped there, starts at the left margin and wraps.
    m_startUser->setGeometry(rightEdge - managerWidth, y, managerWidth, managerHeight);
    y += managerHeight + kBottomMargin;

    // Short content is stretched to the visible height. The content widget and the scroll range
    // below must get the same size, or the end of the body could not be scrolled to.
    const int contentHeight = qMax(y, rect.height());
    m_scrollView->contentView()->resize(width, contentHeight);
    m_scrollView->setContentSize(QSizeF(width, contentHeight));
    return contentHeight;
}

#include "moc_ActivityDetailView.cpp"
