/*
 * Draws one row at fixed offsets and passes a tap on its button to a delegate. The owner fills the
 * labels through the getters, and must set cellKind before calling setTheState, because the
 * badge's text and colour depend on both. Badge looks and time texts come from shared helpers, so
 * the cell itself only places and paints. The delegate is held as a plain pointer beside a guard
 * that notices when a QObject delegate is destroyed.
 */
#include "coursesign/resign/StuAgainSignNowTableViewCell.h"

#include "coursesign/student/CourseSignResources.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/RoundedPanel.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "sign/resign/ReSignStates.h"
#include "sign/resign/ReSignTimeText.h"

namespace {
constexpr int kNowLineX = 35;        // the time line through the kind icons
constexpr int kNowTextLeft = 62;
constexpr int kNowButtonWidth = 64;
} // namespace

StuAgainSignNowTableViewCell::StuAgainSignNowTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                           QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    CourseSignResources::ensureLoaded();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_shuLineView = ViewUtil::panel(contentView(), Palette::separator());
    m_stateImgv = new UIImageView(contentView());
    m_stateImgv->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_courseLabel = ViewUtil::label(contentView(), Palette::kFontTitle, Palette::textDark());
    m_stateBackView = new RoundedPanel(Palette::panel(), Palette::kButtonRadius, contentView());
    m_stateLabel = ViewUtil::label(m_stateBackView, Palette::kFontCaption, Qt::white);
    m_stateLabel->setTextAlignment(Qt::AlignCenter);
    m_timeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_personLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_againSignBtn = new UIButton(QStringLiteral("补签"), contentView());
    m_againSignBtn->setTitleColor(Qt::white);
    m_againSignBtn->setTitleFont(Palette::font(Palette::kFontDetail));
    m_againSignBtn->setBackgroundColor(Palette::theme());
    m_againSignBtn->setCornerRadius(Palette::kButtonRadius);
    // The delegate is looked up at the tap, not here, so it can be set or changed after the cell
    // is built.
    m_againSignBtn->addTarget(this, [this](UIButton* b) { clickedBtnOnCell(b); });
}

ButtonJumpAgainSignDelegate* StuAgainSignNowTableViewCell::delegate() const
{
    // A QObject delegate that has been destroyed leaves the guard null while the flag is still
    // true, which gives null. A delegate that is no QObject has no guard and is returned as
    // stored, so it must outlive the cell or be reset.
    return m_delegateIsObject && !m_delegateGuard ? nullptr : m_delegate;
}

void StuAgainSignNowTableViewCell::setDelegate(ButtonJumpAgainSignDelegate* delegate)
{
    m_delegate = delegate;
    // The interface does not derive from QObject, so the cast looks at the whole object behind it.
    // A null delegate leaves guard and flag unset, and delegate() then returns null.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void StuAgainSignNowTableViewCell::setTheState(std::optional<qint64> code)
{
    // The kind is read at this moment; changing cellKind later does not repaint the badge.
    const ReSignStates::Look look = ReSignStates::badge(code, ReSignStates::kindOf(cellKind));
    m_stateLabel->setText(look.text);
    m_stateBackView->setColor(look.color);
}

void StuAgainSignNowTableViewCell::getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin,
                                                                 const std::optional<QString>& end)
{
    m_timeLabel->setText(ReSignTimeText::listLine(begin, end));
}

void StuAgainSignNowTableViewCell::clickedBtnOnCell(UIButton* button)
{
    if (ButtonJumpAgainSignDelegate* d = delegate()) {
        d->choseCellJumb(button);
    }
}

void StuAgainSignNowTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_shuLineView->setGeometry(kNowLineX, 0, 1, h);
    // The icon is 28 wide and starts 14 left of the line, from 21 to 49, so the line at 35 runs
    // through its middle.
    m_stateImgv->setGeometry(kNowLineX - 14, 14, 28, 28);
    // For a width of 375 this leaves 375 - 62 - 64 = 249 less two margins; a very narrow row gives
    // 0.
    const int textWidth = qMax(0, w - kNowTextLeft - kNowButtonWidth - 2 * Palette::kMargin);
    m_courseLabel->setGeometry(kNowTextLeft, 12, textWidth, 22);
    m_stateBackView->setGeometry(kNowTextLeft, 38, 46, 18);
    // The label is a child of the badge panel, so its origin is the panel's corner, not the row's.
    m_stateLabel->setGeometry(0, 0, 46, 18);
    // The badge is 46 wide and 8 more are left as a gap, hence 54 in both the offset and the
    // width.
    m_timeLabel->setGeometry(kNowTextLeft + 54, 37, qMax(0, textWidth - 54), 20);
    m_personLabel->setGeometry(kNowTextLeft, 60, textWidth, 18);
    // The button sits on the time's line: centred on the row it stood its title a few pixels
    // off the time's baseline beside it.
    const QRect time = m_timeLabel->geometry();
    // With the time at y 37 and 20 high, the button gets y 37 + (20 - 30) / 2 = 32 and shares its
    // middle at 47.
    m_againSignBtn->setGeometry(w - Palette::kMargin - kNowButtonWidth, time.y() + (time.height() - 30) / 2, kNowButtonWidth, 30);
}

#include "moc_StuAgainSignNowTableViewCell.cpp"
