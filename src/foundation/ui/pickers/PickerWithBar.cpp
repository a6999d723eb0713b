/*
 * Builds a bottom sheet with a done button over a one-column wheel, feeds the wheel from a list of
 * texts and slides the sheet in and out of a parent view. The parent view must be set before a
 * slide is asked for; without it the request is ignored. Showing and dismissing share one
 * animation, which a new slide takes over from the running one. The state flags change when a
 * slide ends, just before animationDidStop is emitted, so a receiver reads the new state.
 */
#include "foundation/ui/pickers/PickerWithBar.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace {
const QColor kSheetColor(0xf8, 0xf9, 0xfa);
const QColor kLineColor(0xc0, 0xbf, 0xc5);

QWidget* plainView(QWidget* parent, const QColor& color)
{
    auto* v = ViewUtil::panel(parent, color);
    return v;
}
} // namespace

PickerWithBar::PickerWithBar(QWidget* parent)
    : QWidget(parent)
{
    // The content is made at once (not when first drawn), so that the caller can attach its
    // action to the done button right after creating the sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    m_topLine = plainView(this, kLineColor);
    m_pickerBarView = plainView(this, kSheetColor);
    m_barLine = plainView(this, kLineColor);
    m_doneButton = new UIButton(this);
    m_doneButton->setTitle(QStringLiteral("确定"));
    m_doneButton->setTitleColor(Palette::theme());
    m_doneButton->setTitleFont(UIFont::systemFontOfSize(15));
    m_pickerView = new WheelPickerView(this);
    m_pickerView->setBackgroundColor(kSheetColor);
    m_pickerView->setDataSource(this);
    // The wheel may ask for rows from here on; m_dataSource is still empty, so the answer is 0
    // until setDataSource() brings texts and reloads.
    m_pickerView->setDelegate(this);

    m_animation = new QPropertyAnimation(this, "pos", this);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    resize(parent ? parent->width() : UIMetrics::kScreenWidth, kHeight);
    // Called directly because a widget that is not yet shown gets its resize event only when it is
    // shown, and the children need their places before that.
    layoutContent();
}

PickerWithBar::~PickerWithBar()
{
    // The animation moves this very widget, so it is halted before anything is taken apart.
    m_animation->stop();
    // The wheel asks this object while it goes; it must go first.
    delete m_pickerView;
    m_pickerView = nullptr;
}

void PickerWithBar::setDataSource(const QList<QStringList>& dataSource)
{
    m_dataSource = dataSource;
    m_pickerView->reloadAllComponents();
}

void PickerWithBar::showPickerView()
{
    if (!m_parentView) {
        return;
    }
    // A centre half the sheet's height above the parent's bottom edge puts the sheet flush with
    // that edge: with a parent 667 high and a sheet of 210 the centre is 562 and the top 562 - 105
    // = 457.
    slide(kShowAnimation, m_parentView->height() - height() / 2);
}

void PickerWithBar::dismissPickerView()
{
    if (!m_parentView) {
        return;
    }
    // The mirror case: the centre lies half a height below the edge, at 772 for a parent of 667,
    // so the top comes to 667 and the sheet is just out of view.
    slide(kDismissAnimation, m_parentView->height() + height() / 2);
}

void PickerWithBar::slide(const QString& name, int centreY)
{
    m_isAnimFinished = false;
    // The sheet's centre goes to the middle of the parent's width at `centreY`; its top-left
    // corner, in the coordinates of the widget it lies in:
    QPoint target((m_parentView->width() - width()) / 2, centreY - height() / 2);
    // move() and the "pos" property count in the coordinates of the direct parent widget, which
    // need not be m_parentView.
    if (parentWidget() && parentWidget() != m_parentView.data()) {
        target = parentWidget()->mapFrom(m_parentView.data(), target);
    }
    // A slide started while another runs takes over from where the sheet is.
    m_animation->stop();
    // Each slide connects its own end handler with its name. Without removing the earlier one, a
    // dismiss after a show would run both handlers and report both names. A slide that is cut
    // short therefore never reports its end.
    m_animation->disconnect(this);
    const int ms = UIAnimation::duration(kSlideMs);
    // With no duration the sheet jumps to its place and the end handler runs at once, so
    // animationDidStop is emitted before showPickerView() or dismissPickerView() returns.
    if (ms <= 0) {
        move(target);
        animationDidStopHandler(name);
        return;
    }
    m_animation->setDuration(ms);
    m_animation->setStartValue(pos());
    m_animation->setEndValue(target);
    connect(m_animation, &QPropertyAnimation::finished, this, [this, name] { animationDidStopHandler(name); });
    m_animation->start();
}

void PickerWithBar::animationDidStopHandler(const QString& name)
{
    m_isAnimFinished = true;
    setEnabled(true);
    m_pickerBarView->setEnabled(true);
    m_doneButton->setEnabled(true);
    // The visible flag follows the slide that completed; during a slide it still holds the state
    // from before.
    if (name == kDismissAnimation) {
        m_isPickerViewShow = false;
    } else if (name == kShowAnimation) {
        m_isPickerViewShow = true;
    }
    emit animationDidStop(name);
}

void PickerWithBar::layoutContent()
{
    const int w = width();
    // Both position and stacking depend on the flag: hidden, the line lies at 0 beneath the bar,
    // which covers it; shown, it lies at 1 on top of the bar.
    m_topLine->setGeometry(0, m_topLineShown ? 1 : 0, w, 1);
    m_pickerBarView->setGeometry(0, 0, w, kBarHeight);
    if (m_topLineShown)
        m_topLine->raise();
    else
        m_topLine->lower();
    m_barLine->setGeometry(0, kBarHeight, w, 1);
    m_doneButton->sizeToFit();
    // 16 points from the right edge and centred in the bar: a button of 30 by 20 in a sheet 375
    // wide goes to x = 329, y = 12.
    m_doneButton->move(w - 16 - m_doneButton->width(), (kBarHeight - m_doneButton->height()) / 2);
    m_pickerView->setGeometry(0, kBarHeight + 1, w, kPickerHeight);
    // Raised last, since raising the top line puts that above all its siblings, the button
    // included.
    m_doneButton->raise();
}

void PickerWithBar::setTopLineShown(bool shown)
{
    m_topLineShown = shown;
    layoutContent();
}

void PickerWithBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void PickerWithBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kSheetColor);
}

int PickerWithBar::numberOfComponentsInPickerView(WheelPickerView*)
{
    return 1;
}

int PickerWithBar::pickerViewNumberOfRowsInComponent(WheelPickerView*, int component)
{
    // The wheel has one column, so only the first list is shown; with no list at all the count is
    // 0.
    return component >= 0 && component < m_dataSource.size() ? int(m_dataSource[component].size()) : 0;
}

QString PickerWithBar::pickerViewTitleForRow(WheelPickerView*, int row, int component)
{
    // Both indexes are checked, so a row left over from a longer list yields an empty title
    // instead of reading past the end.
    if (component < 0 || component >= m_dataSource.size() || row < 0 || row >= m_dataSource[component].size()) {
        return {};
    }
    return m_dataSource[component][row];
}

QWidget* PickerWithBar::pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView)
{
    return fittingRowLabel(pickerView, pickerViewTitleForRow(pickerView, row, component), reusingView);
}

QWidget* PickerWithBar::fittingRowLabel(WheelPickerView* pickerView, const QString& title, QWidget* reusingView)
{
    auto* label = qobject_cast<UILabel*>(reusingView);
    if (!label) {
        label = new UILabel;
        label->setTextAlignment(Qt::AlignCenter);
        label->setFont(UIFont::systemFontOfSize(15));
        label->setBackgroundColor(Qt::transparent);
    }
    // Long titles shrink to the width of a column.
    QFont font = UIFont::systemFontOfSize(15);
    // The column count comes from the wheel, not from this sheet, because other screens use this
    // helper for wheels with several columns. `pickerView` must not be null.
    const int columns = std::max(1, pickerView->numberOfComponents());
    // Two columns in a wheel 375 wide leave 187 - 16 = 171 points for the text. The lower bound of
    // 1 covers a wheel that has no width yet.
    const int room = std::max(1, pickerView->width() / columns - 16);
    // Shrinks one point at a time and stops at 8, even if the title is still too wide. It starts
    // from a new font each time, so a reused label grows back for a short title.
    while (font.pointSizeF() > 8 && QFontMetrics(font).horizontalAdvance(title) > room) {
        font.setPointSizeF(font.pointSizeF() - 1);
    }
    label->setFont(font);
    label->setText(title);
    return label;
}

#include "moc_PickerWithBar.cpp"
