/*
 * Builds the table rows of the leader's evaluation screens: two kinds of course row, a search
 * result, a single evaluation and a teacher row. Constructors create the views and fixed captions,
 * while layoutSubviews computes the frames from the content view's current width and height.
 * Setters fill in the values, and stars are delegated to EvaluationScreens so that all rows treat
 * levels alike. The two course rows share a base class and differ in their third line and in the
 * delegate that hears the button. Rows leave a strip free at the top, where the content view's
 * background shows as a divider.
 */
#include "evaluation/LeaderEvaluateCells.h"
#include "evaluation/EvaluationResources.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QStringList>
#include <algorithm>

namespace {
constexpr int kLeaderGap = 10;     // grey above each row's panels
// Left and right margin of the content inside a panel.
constexpr int kLeaderSide = 15;
// Height of a text line; smaller items such as stars and captions are centred within it.
constexpr int kLeaderLine = 20;
constexpr int kLeaderStar = 14;
// Height of the upper panel, which holds the course name and the stars; the lower panel takes what
// is left of the row.
constexpr int kLeaderUpper = 60;

UIImageView* leaderIcon(const QString& name, QWidget* parent)
{
    // Registering comes first, since the icon's picture is looked up on the next line.
    EvaluationResources::ensureLoaded();
    auto* icon = new UIImageView(UIImage::imageNamed(name), parent);
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    return icon;
}

// Gives the rows one shared panel colour, so a change here reaches each of them.
QWidget* leaderPanel(QWidget* parent)
{
    auto* panel = ViewUtil::panel(parent, Palette::panel());
    return panel;
}
} // namespace

// ---- the two course rows

LeaderCourseRowCell::LeaderCourseRowCell(const QString& thirdCaption, const QString& thirdIcon,
                                         const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    // This colour shows wherever the panels leave the content view uncovered: the gap on top and
    // the thin line between the two panels.
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    m_shangBackView = leaderPanel(contentView());
    m_xiaBackView = leaderPanel(contentView());
    m_currentNameL = ViewUtil::label(m_shangBackView, Palette::kFontTitle, Palette::textDark());
    m_stars = EvaluationScreens::makeStars(m_shangBackView);
    // The caption gets its size from its text here; layoutSubviews only moves it and uses its
    // width to place the score.
    m_scoreNumL = ViewUtil::label(m_shangBackView, Palette::kFontDetail, Palette::textDark(),
                                  QStringLiteral("评分："), {.sizedToFit = true});
    m_scoreNumTextL = ViewUtil::label(m_shangBackView, Palette::kFontDetail, Palette::textDark());
    // Captions and icons are matched by index, so both lists must keep the same length and order.
    // Only the third entry varies between the subclasses.
    const QStringList captions{QStringLiteral("授课教师："), QStringLiteral("课程编号："), thirdCaption};
    const QStringList icons{EvaluationResources::kTeacher, EvaluationResources::kCourseCode, thirdIcon};
    for (int i = 0; i < captions.size(); ++i) {
        m_icons << leaderIcon(icons[i], m_xiaBackView);
        m_captions << ViewUtil::label(m_xiaBackView, Palette::kFontDetail, Palette::textLight(),
                                      captions[i], {.sizedToFit = true});
        m_texts << ViewUtil::label(m_xiaBackView, Palette::kFontDetail, Palette::textLight());
    }
    m_showButton = new UIButton(QStringLiteral("查看详情"), m_xiaBackView);
    m_showButton->setTitleFont(Palette::font(Palette::kFontDetail));
    m_showButton->setTitleColor(Palette::textDark());
    m_showButton->setCornerRadius(5);
    m_showButton->setBorder(0.5, Palette::textDark());
}

void LeaderCourseRowCell::setNumEvaluate(const std::optional<double>& level)
{
    // Whole stars only: a level of 4.5 fills four, while the score label can still show the exact
    // number.
    EvaluationScreens::setNumEvaluate(m_stars, level);
}

int LeaderCourseRowCell::shownFilledStars() const
{
    // Reads the pictures on screen instead of a stored level.
    return EvaluationScreens::shownFilledStars(m_stars);
}

void LeaderCourseRowCell::layoutSubviews()
{
    // The base class lays out first, so that the content view has its final size before it is
    // measured below.
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The extra point leaves a line of background between the panels: 10 + 60 + 1 puts the lower
    // panel at 71.
    const int lowerTop = kLeaderGap + kLeaderUpper + 1;
    m_shangBackView->setGeometry(0, kLeaderGap, w, kLeaderUpper);
    // A row lower than 71 points would give a negative height; it is held at 0.
    m_xiaBackView->setGeometry(0, lowerTop, w, std::max(0, contentView()->height() - lowerTop));
    m_currentNameL->setGeometry(kLeaderSide, 8, w - 2 * kLeaderSide, 22);
    const int starsY = 36;
    // Half the difference centres the stars in their line: 36 + (20 - 14) / 2 is 39.
    EvaluationScreens::placeStars(m_stars, kLeaderSide, starsY + (kLeaderLine - kLeaderStar) / 2, kLeaderStar, 4);
    // Start of the score caption: the margin, five stars, four gaps of 4 and 12 points of space
    // give 15 + 70 + 16 + 12 = 113. The star size and gap must match those passed to placeStars.
    const int scoreX = kLeaderSide + 5 * kLeaderStar + 4 * 4 + 12;
    m_scoreNumL->move(scoreX, starsY + (kLeaderLine - m_scoreNumL->height()) / 2);
    m_scoreNumTextL->setGeometry(scoreX + m_scoreNumL->width(), starsY, 80, kLeaderLine);

    const int buttonWidth = 80;
    // Right limit of the value texts, 10 points short of the button: at width 375 it is 375 - 15 -
    // 80 - 10 = 270.
    const int textRight = w - kLeaderSide - buttonWidth - 10;
    for (int i = 0; i < m_icons.size(); ++i) {
        // Lines start 27 points apart, at 8, 35 and 62 from the top of the lower panel.
        const int y = 8 + 27 * i;
        m_icons[i]->setGeometry(kLeaderSide, y + 2, 16, 16);
        m_captions[i]->move(kLeaderSide + 22, y + (kLeaderLine - m_captions[i]->height()) / 2);
        // The value begins where its caption ends, so the caption has to be moved before its
        // position is read.
        const int x = m_captions[i]->x() + m_captions[i]->width();
        // A narrow row could leave no space before the button; the width then becomes 0 instead of
        // negative.
        m_texts[i]->setGeometry(x, y, std::max(0, textRight - x), kLeaderLine);
    }
    // Its vertical extent, 30 to 60, overlaps the second line, which is why the texts stop at
    // textRight.
    m_showButton->setGeometry(w - kLeaderSide - buttonWidth, 30, buttonWidth, 30);
}

LeaderCheckEvaluateTeachMainTableViewCell::LeaderCheckEvaluateTeachMainTableViewCell(UITableViewCellStyle,
                                                                                     const QString& reuseIdentifier,
                                                                                     QWidget* parent)
    : LeaderCourseRowCell(QStringLiteral("上课时间："), EvaluationResources::kClock, reuseIdentifier, parent)
{
    // The button is wired once in the constructor; the delegate is looked up at each click, so it
    // may be set or changed later.
    showButton()->addTarget(this, [this](UIButton* b) { clickShowButtonAction(b); });
}

void LeaderCheckEvaluateTeachMainTableViewCell::clickShowButtonAction(UIButton* sender)
{
    // Without a delegate the click does nothing. The button itself is passed on, and
    // EvaluationScreens::rowOfButton can turn it into a row.
    if (LeaderCheckEvaluateTeachCellClickButtonDelegate* d = cellDelegate()) d->choseTheButton(sender);
}

LeaderEvaluateSeacherCourseListTableViewCell::LeaderEvaluateSeacherCourseListTableViewCell(UITableViewCellStyle,
                                                                                           const QString& reuseIdentifier,
                                                                                           QWidget* parent)
    : LeaderCourseRowCell(QStringLiteral("所属学院："), EvaluationResources::kAcademy, reuseIdentifier, parent)
{
    // Wired like the lesson row above, but this subclass reports to its own delegate type.
    showButton()->addTarget(this, [this](UIButton* b) { clickedChooseAndJumpDetailPage(b); });
}

void LeaderEvaluateSeacherCourseListTableViewCell::clickedChooseAndJumpDetailPage(UIButton* sender)
{
    // A click is ignored while no delegate is set.
    if (LeaderEvaluateSeacherCourseListCellDelagate* d = cellDelegate()) d->choseTheButton(sender);
}

// ---- a search result

LeaderEvaluateSearchListResultTableViewCell::LeaderEvaluateSearchListResultTableViewCell(UITableViewCellStyle,
                                                                                         const QString& reuseIdentifier,
                                                                                         QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent)
{
    // Selection style is left alone here, unlike in the course rows: this row has no button of its
    // own.
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    m_backView = leaderPanel(contentView());
    m_teacherNameL = ViewUtil::label(m_backView, Palette::kFontTitle, Palette::textDark());
    m_courseNameL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_academyL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_jianTouImgv = leaderIcon(EvaluationResources::kArrow, m_backView);
}

void LeaderEvaluateSearchListResultTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // Panel height after the top gap, held at 0 for very low rows; the arrow is centred with it
    // below.
    const int h = std::max(0, contentView()->height() - kLeaderGap);
    m_backView->setGeometry(0, kLeaderGap, w, h);
    // Keeps 24 points free for the arrow: at width 375 the texts end at 336 and the arrow starts
    // at 345.
    const int inner = w - 2 * kLeaderSide - 24;
    m_teacherNameL->setGeometry(kLeaderSide, 8, inner, 22);
    m_courseNameL->setGeometry(kLeaderSide, 33, inner, 18);
    m_academyL->setGeometry(kLeaderSide, 55, inner, 18);
    // The arrow's y is relative to the panel, so it uses the panel's height and not the row's.
    m_jianTouImgv->setGeometry(w - kLeaderSide - 15, (h - 15) / 2, 15, 15);
}

// ---- an evaluation of a course

LeaderEvaluateUseToTeachInfoDetailTableViewCell::LeaderEvaluateUseToTeachInfoDetailTableViewCell(
    UITableViewCellStyle, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    m_backView = leaderPanel(contentView());
    m_stars = EvaluationScreens::makeStars(m_backView);
    m_timeTextL = ViewUtil::label(m_backView, Palette::kFontCaption, Palette::textLight());
    // Right-aligned because the label spans half the row while its text should end at the right
    // margin.
    m_timeTextL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_strEvaluateTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textDark());
    // A fixed text for each row: this cell shows no name of the person who evaluated.
    m_personL = ViewUtil::label(m_backView, Palette::kFontCaption, Palette::textLight(),
                                QStringLiteral("匿名评价"), {.sizedToFit = true});
}

void LeaderEvaluateUseToTeachInfoDetailTableViewCell::setEvaluateTimeStr(const QString& value)
{
    // The received text is kept unchanged, since layoutSubviews formats it again; the label holds
    // the shortened form.
    m_evaluateTimeStr = value;
    m_timeTextL->setText(ServerTime::minute(m_evaluateTimeStr));
}

void LeaderEvaluateUseToTeachInfoDetailTableViewCell::setNumEvaluate(const std::optional<double>& level)
{
    // Same star rule as the course rows, so a level looks alike in the list and in its details.
    EvaluationScreens::setNumEvaluate(m_stars, level);
}

int LeaderEvaluateUseToTeachInfoDetailTableViewCell::shownFilledStars() const
{
    return EvaluationScreens::shownFilledStars(m_stars);
}

void LeaderEvaluateUseToTeachInfoDetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_backView->setGeometry(0, kLeaderGap, w, std::max(0, contentView()->height() - kLeaderGap));
    // The stars end at 15 + 5 * 14 + 4 * 4 = 101, left of the time, which starts at half the
    // width.
    EvaluationScreens::placeStars(m_stars, kLeaderSide, 12, kLeaderStar, 4);
    // The label is rewritten from the stored text at each layout, so a text set on it directly
    // would not last.
    m_timeTextL->setText(ServerTime::minute(m_evaluateTimeStr));
    m_timeTextL->setGeometry(w / 2, 9, w / 2 - kLeaderSide, kLeaderLine);
    // One line high: the evaluation text gets 20 points, and the person line follows at 60.
    m_strEvaluateTextL->setGeometry(kLeaderSide, 36, w - 2 * kLeaderSide, kLeaderLine);
    m_personL->setGeometry(kLeaderSide, 60, w - 2 * kLeaderSide, 18);
}

// ---- the sample teacher row

LeaderEvaluateSearchTeacherDetailTableViewCell::LeaderEvaluateSearchTeacherDetailTableViewCell(
    UITableViewCellStyle, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, reuseIdentifier, parent)
{
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    m_backView = leaderPanel(contentView());
    m_personImgv = leaderIcon(EvaluationResources::kPortrait, m_backView);
    // A placeholder name, sized to this text. Layout only moves the label, so a longer name needs
    // a new size as well.
    m_persnNameL = ViewUtil::label(m_backView, Palette::kFontTitle, Palette::textDark(),
                                   QStringLiteral("教师"), {.sizedToFit = true});
    m_stars = EvaluationScreens::makeStars(m_backView);
    m_scoreNumL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textDark(),
                                  QStringLiteral("评分："), {.sizedToFit = true});
    // Created without a text or fitted size; its frame is set in layoutSubviews beside the score
    // caption.
    m_scoreNumTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textDark());
    m_perRoleL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textDark(),
                                 QStringLiteral("授课教师"), {.sizedToFit = true});
    m_curCourseL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight(),
                                   QStringLiteral("所授课程："), {.sizedToFit = true});
    m_curCourseTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
}

void LeaderEvaluateSearchTeacherDetailTableViewCell::setNumEvaluate(const std::optional<double>& level)
{
    // Missing levels and those below 1 show five empty stars.
    EvaluationScreens::setNumEvaluate(m_stars, level);
}

int LeaderEvaluateSearchTeacherDetailTableViewCell::shownFilledStars() const
{
    return EvaluationScreens::shownFilledStars(m_stars);
}

void LeaderEvaluateSearchTeacherDetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_backView->setGeometry(0, kLeaderGap, w, std::max(0, contentView()->height() - kLeaderGap));
    m_personImgv->setGeometry(kLeaderSide, 12, 50, 50);
    // Left edge of the name and stars: margin, portrait and 12 points of space, 77 in total.
    const int x = kLeaderSide + 50 + 12;
    m_persnNameL->move(x, 12);
    // Placed from the right edge by its own width, so the text ends at the margin whatever its
    // length.
    m_perRoleL->move(w - kLeaderSide - m_perRoleL->width(), 14);
    EvaluationScreens::placeStars(m_stars, x, 42, kLeaderStar, 4);
    // The 16 stands for the four gaps of 4 between the stars; at x 77 the score caption starts at
    // 77 + 70 + 16 + 12 = 175.
    const int scoreX = x + 5 * kLeaderStar + 16 + 12;
    m_scoreNumL->move(scoreX, 40);
    // Takes its height from the caption, so both texts sit on the same line.
    m_scoreNumTextL->setGeometry(scoreX + m_scoreNumL->width(), 40, 60, m_scoreNumL->height());
    m_curCourseL->move(kLeaderSide, 76);
    // The course text fills the space from its caption to the right margin; a wider caption
    // shortens it by the same amount.
    m_curCourseTextL->setGeometry(kLeaderSide + m_curCourseL->width(), 76, w - 2 * kLeaderSide - m_curCourseL->width(),
                                  m_curCourseL->height());
}

#include "moc_LeaderEvaluateCells.cpp"
