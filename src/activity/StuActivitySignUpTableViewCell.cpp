/*
 * Builds a row of stacked labels with a button, and turns a role into the texts and the button
 * state that such a row shows. The cell does its measuring and its placing in one routine,
 * arrange(), so the height it reports and the layout it applies cannot drift apart. The functions
 * in ActivitySignUpRows keep no state: a table gets its texts from studentTexts() or staffTexts()
 * and writes them with fillTexts(), while buttonFor() picks a state that buttonTitle() and
 * buttonColour() translate for display.
 */
#include "activity/StuActivitySignUpTableViewCell.h"

#include "foundation/model/LeadingInteger.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <QFontMetrics>

namespace {
namespace RowMetrics {
constexpr int kSide = 10;
constexpr int kTop = 6;
constexpr int kLineGap = 6;
constexpr int kLabelGap = 5;
constexpr int kCountGap = 10;
constexpr int kButtonWidth = 66;
constexpr int kButtonHeight = 22;
constexpr int kButtonRight = 18;
constexpr int kBandHeight = 24;
constexpr double kFontName = 15;
constexpr double kFontLine = 14;
constexpr double kFontButton = 13;
} // namespace RowMetrics


QString rowText(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// A missing number gives an empty string, so it stays distinct from a real 0, which gives "0".
QString rowNumber(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QString();
}
} // namespace

StuActivitySignUpTableViewCell::StuActivitySignUpTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                               QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setUpView();
}

void StuActivitySignUpTableViewCell::setUpView()
{
    using namespace RowMetrics;
    statusLabel = ViewUtil::label(this, kFontName, Palette::textDark());
    statusLabel->setNumberOfLines(0);
    m_line = ViewUtil::panel(this, Palette::separator());
    numberLabel = ViewUtil::label(this, kFontLine, Palette::textLight());
    numberLabelOne = ViewUtil::label(this, kFontLine, Palette::textLight());
    numberLabelTwo = ViewUtil::label(this, kFontLine, Palette::textLight());
    numberLabelThree = ViewUtil::label(this, kFontLine, Palette::textLight());
    m_lineTwo = ViewUtil::panel(this, Palette::separator());
    userNumberLabel = ViewUtil::label(this, kFontLine, Palette::textLight());
    stdSignUpBtn = new ButtonWithObj(this);
    stdSignUpBtn->setTitleFont(Palette::font(kFontButton));
    stdSignUpBtn->setCornerRadius(Palette::kButtonRadius);
    setButtonColour(Palette::theme());
    m_band = ViewUtil::panel(this, Palette::background());
}

void StuActivitySignUpTableViewCell::setButtonColour(const QColor& colour)
{
    stdSignUpBtn->setBorder(0.5, colour);
    stdSignUpBtn->setTitleColor(colour);
}

// Walks down the row with y and, when move is false, only adds up the height. With a name 20 high,
// text lines of 18 and separators of height s, the sum is 6+20+6, s+6, 4*(18+5), s+10, 18+10 and
// 25, which makes 193+2s. A new view must advance y in both modes, or heightForWidth() and
// layoutSubviews() disagree.
int StuActivitySignUpTableViewCell::arrange(int width, bool move) const
{
    using namespace RowMetrics;
    const int inner = qMax(1, width - 2 * kSide);
    const auto put = [move](QWidget* w, int x, int y, int wd, int h) {
        if (move) w->setGeometry(x, y, wd, h);
    };
    int y = kTop;
    // An empty name still takes the height of one text line, so the lines below it do not move up.
    const int nameHeight = qMax(statusLabel->sizeThatFits(inner).height(), QFontMetrics(statusLabel->font()).height());
    put(statusLabel, kSide, y, inner, nameHeight);
    y += nameHeight + kLineGap;
    put(m_line, kSide, y, width - kSide, Palette::kSeparatorHeight);
    y += Palette::kSeparatorHeight + kLineGap;
    const int lineHeight = QFontMetrics(numberLabel->font()).height();
    for (UILabel* label : {numberLabel, numberLabelOne, numberLabelTwo, numberLabelThree}) {
        put(label, kSide, y, inner, lineHeight);
        y += lineHeight + kLabelGap;
    }
    put(m_lineTwo, kSide, y, width - kSide, Palette::kSeparatorHeight);
    y += Palette::kSeparatorHeight + kCountGap;
    // The label stops short of the button. At width 320 it runs from 10 to 226 and the button
    // starts at 236.
    put(userNumberLabel, kSide, y, inner - kButtonWidth - kButtonRight, lineHeight);
    // The button is centred on the text line and may be taller than it: with a line of 18 the
    // offset is (18-22)/2 = -2, so it starts 2 above the line.
    put(stdSignUpBtn, width - kButtonRight - kButtonWidth, y + (lineHeight - kButtonHeight) / 2, kButtonWidth,
        kButtonHeight);
    y += lineHeight + kCountGap;
    // The grey band between rows reaches the row's last line too, the one a table's separator
    // runs along (from its inset on): no white line shows under the band, with or without
    // separators.
    put(m_band, 0, y, width, kBandHeight + 1);
    return y + kBandHeight + 1;
}

void StuActivitySignUpTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    arrange(width(), true);
}

int StuActivitySignUpTableViewCell::heightForWidth(int width) const
{
    return arrange(width, false);
}

namespace ActivitySignUpRows {

namespace {
Texts texts(const ActivityRole& role, const QChar limitColon, const QString& noPeriodColon)
{
    Texts t;
    t.name = rowText(role.actRoleName);
    // The caller's colon is used only before a number; the text for a role without a limit is the
    // same for both tables.
    t.limit = role.limitNum ? QStringLiteral("限定人数") + limitColon + QString::number(*role.limitNum)
                            : QStringLiteral("限定人数：无限制");
    t.points = role.pointsNum ? QStringLiteral("是否加分：") + *role.pointsNum : QStringLiteral("是否加分：无加分");
    t.range = role.rangeName ? QStringLiteral("报名范围：") + *role.rangeName : QStringLiteral("报名范围：不限制");
    // The begin time alone decides whether a period is shown. With a begin but no end, the
    // formatter receives an empty string as the end.
    t.period = role.enrollBeginTime
                   ? QStringLiteral("报名时间：") + DateUtil::formatPeriod(*role.enrollBeginTime, rowText(role.enrollEndTime))
                   : QStringLiteral("报名时间") + noPeriodColon + QStringLiteral("无需报名");
    return t;
}
} // namespace

Texts studentTexts(const ActivityRole& role)
{
    return texts(role, QLatin1Char(':'), QStringLiteral(":"));
}

Texts staffTexts(const ActivityRole& role)
{
    return texts(role, QChar(0xFF1A), QStringLiteral("："));
}

QString countText(const ActivityRole& role)
{
    return QStringLiteral("已有%1报名").arg(rowNumber(role.stdCnt));
}

bool needsNoSignUp(const ActivityRole& role)
{
    return role.isEnroll && *role.isEnroll == 0;
}

bool isNowCanEnroll(const ActivityRole& role, const QDateTime& now)
{
    const QDateTime begin = ServerTime::read(role.enrollBeginTime);
    // An invalid now closes the period as well. With a begin of 08:00, a now of exactly 08:00 is
    // still too early.
    if (!begin.isValid() || !now.isValid() || !(now > begin)) return false;
    const QDateTime end = ServerTime::read(role.enrollEndTime);
    // The end itself still counts as inside: with an end of 18:00, a now of exactly 18:00 returns
    // true.
    return !end.isValid() || !(now > end);
}

Button buttonFor(const ActivityRole& role, const std::optional<QString>& isMust, const QDateTime& now)
{
    if (needsNoSignUp(role)) return Button::None;
    // An activity without isMust is treated as 0, the value that permits signing up.
    const qint64 must = isMust ? LeadingInteger::read(*isMust).value : 0;
    // The order of the tests matters, since a role may meet several. With enrollAble 1, isMust "0"
    // and isExist 1 the result is Enroll, even while withdrawal is open. With isMust "1" the same
    // role falls through to the next test and gets Withdraw inside the period, Unable outside it.
    if (role.enrollAble.value_or(0) == 1 && must == 0) return Button::Enroll;
    if (isNowCanEnroll(role, now) && role.isExist.value_or(0) == 1) return Button::Withdraw;
    return Button::Unable;
}

QString buttonTitle(Button button)
{
    switch (button) {
    case Button::Enroll: return QStringLiteral("报名");
    case Button::Withdraw: return QStringLiteral("取消报名");
    case Button::Unable: return QStringLiteral("无法报名");
    case Button::None: break;
    }
    return QString();
}

QColor buttonColour(Button button)
{
    switch (button) {
    case Button::Enroll: return Palette::theme();
    case Button::Withdraw: return Palette::alarm();
    case Button::Unable:
    case Button::None: break;
    }
    // Unable and None share the grey colour; None has no title either.
    return Palette::textLight();
}

void fillTexts(StuActivitySignUpTableViewCell* cell, const Texts& texts)
{
    cell->statusLabel->setText(texts.name);
    cell->numberLabel->setText(texts.limit);
    cell->numberLabelOne->setText(texts.points);
    cell->numberLabelTwo->setText(texts.range);
    cell->numberLabelThree->setText(texts.period);
}
} // namespace ActivitySignUpRows

#include "moc_StuActivitySignUpTableViewCell.cpp"
