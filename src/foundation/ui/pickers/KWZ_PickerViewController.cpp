/*
 * Shows a modal sheet with a confirm button over a wheel, and adapts the wheel's own protocols to
 * those of a caller. The wheel asks this screen for columns, rows, titles, views and heights; each
 * question goes on to the caller's data source or delegate, and gets an empty answer when that is
 * gone. Both the button and a tap above the sheet dismiss the screen, but only the button reports
 * to the delegate. A screen created with a parent survives its dismissal: it returns to that
 * parent and swallows the deletion that follows.
 */
#include "foundation/ui/pickers/KWZ_PickerViewController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UILabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

KWZ_PickerViewController::KWZ_PickerViewController(QObject* parent)
    : BaseViewController(parent), m_owner(parent)
{
    // A caller that made the picker with itself as parent keeps it between presentations.
    m_keepAfterDismiss = parent != nullptr;
    setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
}

namespace {
// The largest point size up to 15 at which `text` fits `width`.
QFont fittingFont(const QString& text, int width)
{
    // A width of 0 or less means the column is not measurable yet, so the title keeps the body
    // font. Otherwise the size steps down until the text fits; a text too long even for the last
    // step keeps that smallest size.
    QFont font = Palette::font(Palette::kFontBody);
    if (width <= 0) return font;
    for (double size = Palette::kFontBody; size > 8; size -= 0.5) {
        font.setPointSizeF(size);
        font.setPixelSize(int(size));
        if (QFontMetrics(font).horizontalAdvance(text) <= width) break;
    }
    return font;
}
} // namespace

QWidget* KWZ_PickerViewController::fittingRowLabel(WheelPickerView* pickerView, const QString& title, QWidget* reusingView)
{
    // The cast gives null both for no view and for a view of another kind; in either case a fresh
    // label without a parent is returned.
    auto* label = qobject_cast<UILabel*>(reusingView);
    if (!label) {
        label = new UILabel;
        label->setTextAlignment(Qt::AlignCenter);
        label->setBackgroundColor(Qt::transparent);
    }
    // One column's share of the wheel less 8 points of air: a wheel 375 wide with two columns
    // gives 375 / 2 - 8 = 179. Without a wheel, or with one still 0 wide, the result is not
    // positive and nothing shrinks.
    const int columns = pickerView ? qMax(1, pickerView->numberOfComponents()) : 1;
    const int width = pickerView ? pickerView->width() / columns - 8 : 0;
    // Set on every call, because a reused label may still carry the small font of a longer title.
    label->setFont(fittingFont(title, width));
    label->setText(title);
    return label;
}

KWZ_PickerViewController::~KWZ_PickerViewController()
{
    // The wheel asks this screen while it goes; it must go first.
    delete m_kwzPickerView;
    m_kwzPickerView = nullptr;
}

void KWZ_PickerViewController::setDelegate(KWZ_PickerViewDelegate* delegate)
{
    m_delegate = delegate;
    // The delegate interface is no QObject, so the cross-cast finds out whether the object behind
    // it is one. If so, the guard turns null when it is destroyed. m_delegateIsObject remembers
    // that a guard was set, so delegate() can tell a destroyed object from one that never was a
    // QObject and is returned unguarded.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
    if (m_kwzPickerView) {
        m_kwzPickerView->reloadAllComponents();
    }
}

void KWZ_PickerViewController::setDataSource(KWZ_PickerViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    // Guarded in the same way as the delegate; a null argument leaves guard and flag empty, and
    // dataSource() then returns null.
    m_dataSourceGuard = dynamic_cast<QObject*>(dataSource);
    m_dataSourceIsObject = m_dataSourceGuard != nullptr;
    if (m_kwzPickerView) {
        m_kwzPickerView->reloadAllComponents();
    }
}

void KWZ_PickerViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setAttribute(Qt::WA_TranslucentBackground, true);
    view()->setAutoFillBackground(false);

    m_touchView = new QWidget(view());
    m_touchView->setObjectName(QStringLiteral("touchView"));
    m_touchView->setAttribute(Qt::WA_NoSystemBackground, true);
    // The area is a plain widget without a tap signal, so its mouse events are caught in
    // eventFilter().
    m_touchView->installEventFilter(this);

    m_backView = ViewUtil::panel(view(), Palette::pickerFrame());
    m_selectBtnBackView = ViewUtil::panel(m_backView, Palette::background());
    m_pickerBackView = ViewUtil::panel(m_backView, Palette::background());
    m_selectBtn = new UIButton(m_selectBtnBackView);
    m_selectBtn->setTitle(QStringLiteral("确定"));
    m_selectBtn->setTitleColor(Palette::theme());
    m_selectBtn->setTitleFont(UIFont::systemFontOfSize(17));
    m_selectBtn->addTarget(this, [this](UIButton* sender) { clickedBtnSelectPickerView(sender); });

    // The member is assigned before the data source and delegate are attached, because the
    // forwarding methods hand m_kwzPickerView, not their own argument, to the caller.
    m_kwzPickerView = new WheelPickerView(m_pickerBackView);
    m_kwzPickerView->setDataSource(this);
    m_kwzPickerView->setDelegate(this);
    layoutSheet();
}

void KWZ_PickerViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    layoutSheet();
}

void KWZ_PickerViewController::layoutSheet()
{
    // Layout can be asked for before viewDidLoad() has built the sheet. m_backView stands for all
    // the sheet's widgets here, as they are created together with no layout in between.
    if (!m_backView) {
        return;
    }
    const int w = view()->width();
    const int h = view()->height();
    // The extra 1 is a gap between button band and wheel through which the frame colour of
    // m_backView shows as a dividing line.
    const int sheet = kSelectBandHeight + 1 + kPickerHeight;
    m_touchView->setGeometry(0, 0, w, std::max(0, h - sheet));
    m_backView->setGeometry(0, h - sheet, w, sheet);
    m_selectBtnBackView->setGeometry(0, 0, w, kSelectBandHeight);
    m_selectBtn->sizeToFit();
    // At least 60 wide, so that a short title is still easy to hit: a fitted width of 34 gives 58
    // and is raised to 60. In a view 375 wide the button then starts at 375 - 60 - 4 = 311.
    const int bw = std::max(60, m_selectBtn->width() + 24);
    m_selectBtn->setGeometry(w - bw - 4, 0, bw, kSelectBandHeight);
    m_pickerBackView->setGeometry(0, kSelectBandHeight + 1, w, kPickerHeight);
    m_kwzPickerView->setGeometry(0, 0, w, m_pickerBackView->height());
}

void KWZ_PickerViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The sheet must stand at its final place first, since the slide below takes its end point
    // from the current position.
    layoutSheet();
    if (animated && m_backView) {
        // The sheet rises from the bottom edge; the calling screen stays visible above it.
        const QPoint end = m_backView->pos();
        UIAnimation::slide(m_backView, QPoint(end.x(), view()->height()), end, kSheetSlideMs);
    }
}

void KWZ_PickerViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    if (m_keepAfterDismiss) {
        // The presentation lets go of a dismissed screen; this one goes back to its caller.
        m_swallowDismissDelete = true;
        // Being presented may have changed the parent. Going back under the owner lets the owner's
        // destruction take this screen along.
        if (m_owner && parent() != m_owner) {
            setParent(m_owner);
        }
    }
}

bool KWZ_PickerViewController::event(QEvent* e)
{
    // deleteLater() arrives here as a DeferredDelete event, and returning true without passing it
    // on keeps the object alive. The flag is cleared first, so one disappearance swallows one
    // deletion at most. If the owner has died meanwhile, nobody keeps the screen and the deletion
    // goes through.
    if (e->type() == QEvent::DeferredDelete && m_swallowDismissDelete) {
        m_swallowDismissDelete = false;
        if (m_owner) {
            return true;
        }
    }
    return BaseViewController::event(e);
}

bool KWZ_PickerViewController::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_touchView) {
        // The press is consumed as well, so that it does not travel on to the view behind; the
        // decision falls on release.
        if (e->type() == QEvent::MouseButtonPress) {
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            // Only a left button released inside the area closes the sheet; dragging out of it
            // before letting go cancels the tap.
            if (me->button() == Qt::LeftButton && m_touchView->rect().contains(me->position().toPoint())) {
                dismissAboutTheVC();
            }
            return true;
        }
    }
    return BaseViewController::eventFilter(watched, e);
}

void KWZ_PickerViewController::clickedBtnSelectPickerView(UIButton* button)
{
    // The dismissal may destroy this screen, so the guard is checked before any member is touched
    // again. In that case the delegate is not told.
    QPointer<KWZ_PickerViewController> self(this);
    dismissViewControllerAnimated(true);
    if (!self) {
        return;
    }
    if (auto* d = delegate()) {
        d->kwz_pickerViewChoseClicked(button);
    }
}

void KWZ_PickerViewController::dismissAboutTheVC()
{
    dismissViewControllerAnimated(true);
}

int KWZ_PickerViewController::numberOfComponentsInPickerView(WheelPickerView* pickerView)
{
    // Without a data source the wheel has no columns.
    return dataSource() ? dataSource()->kwz_pickerViewNumberOfComponentsInPickerView(m_kwzPickerView) : 0;
}

int KWZ_PickerViewController::pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component)
{
    return dataSource() ? dataSource()->kwz_pickerViewNumberOfRowsInComponent(m_kwzPickerView, component) : 0;
}

QString KWZ_PickerViewController::pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component)
{
    return delegate() ? delegate()->kwz_pickerViewTitleForRow(m_kwzPickerView, row, component) : QString();
}

QWidget* KWZ_PickerViewController::pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView)
{
    // A null view, from the delegate or for lack of one, makes the wheel fall back to the row's
    // title.
    return delegate() ? delegate()->kwz_pickerViewViewForRow(m_kwzPickerView, row, component, reusingView) : nullptr;
}

double KWZ_PickerViewController::pickerViewRowHeightForComponent(WheelPickerView* pickerView, int component)
{
    return delegate() ? delegate()->kwz_pickerViewRowHeightForComponent(m_kwzPickerView, component) : 0;
}

void KWZ_PickerViewController::pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component)
{
    if (auto* d = delegate()) {
        d->kwz_pickerViewDidSelectRow(m_kwzPickerView, row, component);
    }
}

#include "moc_KWZ_PickerViewController.cpp"
