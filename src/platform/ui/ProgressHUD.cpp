/*
 * Covers a view with a child widget that paints a dark rounded box holding a spinner, a progress
 * ring or a custom view, with up to two texts below. Changes of mode, text or custom view go
 * through relayout(), which computes the box that paintEvent() fills. Hiding, at once or after a
 * fade, ends in finishHide(), which passes the queued actions to the main queue, deletes the
 * overlay if so asked and calls the completion. A toast joins these steps: it sets the contents,
 * shows the overlay if needed and schedules its hiding.
 */
#include "platform/ui/ProgressHUD.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <utility>

namespace {
constexpr int kFadeMs = 300;
constexpr int kMargin = 20;
} // namespace

ProgressHUD::ProgressHUD(QWidget* view) : QWidget(view), m_target(view)
{
    setObjectName(QStringLiteral("ProgressHUD"));
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(UIFont::boldSystemFontOfSize(16));
    m_details = new QLabel(this);
    m_details->setAlignment(Qt::AlignCenter);
    m_details->setWordWrap(true);
    m_details->setFont(UIFont::boldSystemFontOfSize(12));
    for (QLabel* l : {m_label, m_details}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        // Presses on the text fall through to the overlay, which accepts them in
        // mousePressEvent().
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
    }
    m_spinTimer = new QTimer(this);
    m_spinTimer->setInterval(80);
    connect(m_spinTimer, &QTimer::timeout, this, [this] {
        m_spin = (m_spin + 1) % 12;
        update(m_box);
    });
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setTimerType(Qt::PreciseTimer);   // toasts promise their 0.75 s
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1.0);
    m_effect->setEnabled(false);
    setGraphicsEffect(m_effect);
    if (view) {
        setGeometry(view->rect());
        view->installEventFilter(this);
    }
    // Qualified because the class has a hide() of its own that takes a delay and an action.
    QWidget::hide();
}

ProgressHUD::~ProgressHUD()
{
    if (m_target)
        m_target->removeEventFilter(this);
    // Gone before it finished hiding (its view closed): the actions promised still run once.
    runAfterHide();
}

ProgressHUD* ProgressHUD::showHUDAddedTo(QWidget* view, bool animated)
{
    if (!view)
        return nullptr;
    auto* hud = new ProgressHUD(view);
    hud->showAnimated(animated);
    return hud;
}

ProgressHUD* ProgressHUD::HUDForView(QWidget* view)
{
    if (!view)
        return nullptr;
    // Only direct children count, so an overlay on a nested view is not found. The scan runs from
    // the back because raise() in showAnimated() moves an overlay to the end of its parent's
    // children: the topmost one wins. One that is fading out has m_showing false and is passed
    // over.
    const auto huds = view->findChildren<ProgressHUD*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = int(huds.size()) - 1; i >= 0; --i)
        if (huds[i]->m_showing)
            return huds[i];
    return nullptr;
}

bool ProgressHUD::hideHUDForView(QWidget* view, bool animated)
{
    ProgressHUD* hud = HUDForView(view);
    if (!hud)
        return false;
    // This has to come first: without animation, hideAnimated() runs finishHide() before it
    // returns.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hideAnimated(animated);
    return true;
}

bool ProgressHUD::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_target && e->type() == QEvent::Resize)
        setGeometry(m_target->rect());
    return QWidget::eventFilter(watched, e);
}

void ProgressHUD::setOpacity(double o)
{
    m_opacity = o;
    // At full opacity the effect is off, so the overlay paints directly and not through it.
    m_effect->setEnabled(o < 0.999);
    m_effect->setOpacity(o);
}

void ProgressHUD::showAnimated(bool animated)
{
    // A hide still pending from an earlier toast would otherwise close the overlay just shown.
    m_hideTimer->stop();
    m_showing = true;
    setGeometry(m_target ? m_target->rect() : rect());
    show();
    raise();
    // Needs the geometry set above, since the text wraps to the overlay's width and the box is
    // centred in it.
    relayout();
    if (m_mode == ProgressHUDMode::Indeterminate)
        m_spinTimer->start();
    if (animated)
        UIAnimation::animate(this, "opacity", 0.0, 1.0, kFadeMs);
    else
        setOpacity(1.0);
}

void ProgressHUD::hideAnimated(bool animated)
{
    m_hideTimer->stop();
    if (!m_showing) {
        // Already hidden (or never shown): nothing fades, so the actions are due now; while a
        // fade is still running they wait for its end.
        if (isHidden())
            runAfterHide();
        return;
    }
    // Cleared before the fade starts, so that a second hide call returns early and finishHide()
    // can tell whether the overlay was shown again in between.
    m_showing = false;
    m_hideAnimated = animated;
    // The view may be closed during the fade and take the overlay with it; the guarded pointer
    // keeps the callback from touching a deleted object.
    QPointer<ProgressHUD> self(this);
    if (animated)
        UIAnimation::animate(this, "opacity", m_opacity, 0.0, kFadeMs, [self] {
            if (self)
                self->finishHide();
        });
    else
        finishHide();
}

void ProgressHUD::hideAnimated(bool animated, double afterDelaySeconds)
{
    m_hideTimer->stop();
    // Each call connects a new lambda. Without this the earlier ones would stay connected and fire
    // too, with their old `animated` value.
    disconnect(m_hideTimer, nullptr, this, nullptr);
    connect(m_hideTimer, &QTimer::timeout, this, [this, animated] { hideAnimated(animated); });
    // 0.75 s becomes 750 ms; a negative delay counts as 0 and fires from the event loop, not
    // within this call.
    m_hideTimer->start(qMax(0, int(afterDelaySeconds * 1000)));
}

void ProgressHUD::finishHide()
{
    // The queued actions stay in m_afterHide and wait for the next hide.
    if (m_showing)
        return;   // shown again meanwhile
    m_spinTimer->stop();
    QWidget::hide();
    // Called through a copy, so a completion that replaces or clears m_completion does not destroy
    // the function while it runs.
    auto completion = m_completion;
    runAfterHide();
    // Deletion waits for the event loop, so the object outlives the rest of this method and the
    // fade callback that may have called it.
    if (m_removeOnHide)
        deleteLater();
    if (completion)
        completion();
}

void ProgressHUD::runAfterHide()
{
    // After the current work, as the main queue runs it; the overlay is gone by then. An
    // overlay that went at once (no fade) keeps its action 0.1 s more, as the phone does.
    const int afterMs = m_hideAnimated ? 0 : 100;
    // The list is emptied before anything is dispatched, so the second call from the destructor
    // finds nothing left and no action runs twice.
    for (auto& action : std::exchange(m_afterHide, {})) {
        if (afterMs > 0)
            Dispatch::mainAfter(afterMs, std::move(action));
        else
            Dispatch::mainAsync(std::move(action));
    }
}

void ProgressHUD::setMode(ProgressHUDMode mode)
{
    m_mode = mode;
    // The spinner ticks only while showing; a mode set earlier is picked up by showAnimated().
    if (mode == ProgressHUDMode::Indeterminate && m_showing)
        m_spinTimer->start();
    else
        m_spinTimer->stop();
    relayout();
}

QString ProgressHUD::labelText() const { return m_label->text(); }

void ProgressHUD::setLabelText(const QString& text)
{
    m_label->setText(text);
    relayout();
}

QString ProgressHUD::detailsLabelText() const { return m_details->text(); }

void ProgressHUD::setDetailsLabelText(const QString& text)
{
    m_details->setText(text);
    relayout();
}

void ProgressHUD::setCustomView(QWidget* view)
{
    // The overlay owns its custom view: a replaced one is deleted, and passing null removes the
    // current one. Setting the same view again keeps it.
    if (m_customView && m_customView != view)
        m_customView->deleteLater();
    m_customView = view;
    if (view) {
        view->setParent(this);
        // relayout() takes the view's size as it is, so a view without one gets its size hint
        // first.
        if (view->size().isEmpty())
            view->resize(view->sizeHint());
    }
    relayout();
}

void ProgressHUD::setProgress(double p)
{
    m_progress = qBound(0.0, p, 1.0);
    update(m_box);
}

// Sizes the box around the indicator and the non-empty texts, then places them from the top down.
// In a 375x667 overlay without offset, a 37x37 spinner and a 100x20 label give content of 100x65
// (37 + 8 + 20) and a box of 140x105 at (117, 281). The label then starts at y = 281 + 20 + 37 + 8
// = 346.
void ProgressHUD::relayout()
{
    // Leaves a margin outside and inside the box on both sides, so a width of 375 gives 295 for
    // text; the floor of 40 keeps a very narrow view from yielding a zero or negative width.
    const int maxTextWidth = qMax(40, width() - 4 * kMargin);
    int contentW = 0, contentH = 0;
    QSize indicator(0, 0);
    if (m_mode == ProgressHUDMode::Indeterminate || m_mode == ProgressHUDMode::Determinate)
        indicator = QSize(37, 37);
    else if (m_mode == ProgressHUDMode::CustomView && m_customView)
        indicator = m_customView->size();
    if (m_customView)
        m_customView->setVisible(m_mode == ProgressHUDMode::CustomView);
    contentW = indicator.width();
    contentH = indicator.height();
    auto measure = [&](QLabel* l) {
        if (l->text().isEmpty()) {
            l->hide();
            return QSize();
        }
        const QRect r = l->fontMetrics().boundingRect(QRect(0, 0, maxTextWidth, 2000), Qt::TextWordWrap, l->text());
        l->show();
        return r.size() + QSize(2, 0);
    };
    const QSize ls = measure(m_label), ds = measure(m_details);
    if (!ls.isEmpty()) {
        contentW = qMax(contentW, ls.width());
        // The gap is added only when something stands above the text.
        contentH += (contentH ? 8 : 0) + ls.height();
    }
    if (!ds.isEmpty()) {
        contentW = qMax(contentW, ds.width());
        contentH += (contentH ? 4 : 0) + ds.height();
    }
    QSize box(contentW + 2 * kMargin, contentH + 2 * kMargin);
    // With a 50-wide label in the example above, the box would be 90x105 and is widened to
    // 105x105. A text-only box keeps its shape.
    if (indicator.width() && box.width() < box.height())
        box.setWidth(box.height());   // square boxes for a spinner or a picture
    m_box = QRect(QPoint((width() - box.width()) / 2 + m_offset.x(), (height() - box.height()) / 2 + m_offset.y()), box);
    int y = m_box.y() + kMargin;
    if (indicator.height()) {
        if (m_customView && m_mode == ProgressHUDMode::CustomView)
            m_customView->move(m_box.center().x() - indicator.width() / 2 + 1, y);
        y += indicator.height() + 8;
    }
    if (!ls.isEmpty()) {
        m_label->setGeometry(m_box.x() + kMargin, y, m_box.width() - 2 * kMargin, ls.height());
        y += ls.height() + 4;
    }
    if (!ds.isEmpty())
        m_details->setGeometry(m_box.x() + kMargin, y, m_box.width() - 2 * kMargin, ds.height());
    update();
}

void ProgressHUD::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 204));
    p.drawRoundedRect(m_box, 5, 5);
    const QRectF ind(m_box.center().x() - 18, m_box.y() + kMargin, 37, 37);
    if (m_mode == ProgressHUDMode::Indeterminate) {
        p.translate(ind.center());
        for (int i = 0; i < 12; ++i) {
            QColor c = Qt::white;
            // Adding 12 keeps the remainder from going negative. With m_spin at 3, spoke 3 is
            // faintest (0.25) and spoke 2 brightest (1.0), the others fading out behind it. Each
            // 80 ms tick moves the pattern one spoke clockwise, a full turn in 960 ms.
            c.setAlphaF(0.25 + 0.75 * (((i - m_spin + 12) % 12) / 11.0));
            p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -9), QPointF(0, -16));
            p.rotate(30);
        }
        p.resetTransform();
    } else if (m_mode == ProgressHUDMode::Determinate) {
        p.setPen(QPen(QColor(255, 255, 255, 80), 2));
        p.drawEllipse(ind.adjusted(2, 2, -2, -2));
        p.setPen(QPen(Qt::white, 2));
        // Angles are in sixteenths of a degree: the arc starts at twelve o'clock and a negative
        // span runs clockwise, so a progress of 0.25 spans -1440, a quarter turn.
        p.drawArc(ind.adjusted(2, 2, -2, -2), 90 * 16, -int(m_progress * 360 * 16));
    }
}

// An accepted press is not passed on to the parent, so the covered view gets no clicks through the
// overlay.
void ProgressHUD::mousePressEvent(QMouseEvent* e) { e->accept(); }

void ProgressHUD::showToast(const QString& pictureName, const QString& text, std::function<void()> action,
                            bool runAction, double seconds)
{
    if (!pictureName.isEmpty()) {
        auto* iv = new UIImageView(UIImage::imageNamed(pictureName));
        iv->setObjectName(pictureName);
        iv->resize(37, 37);
        setCustomView(iv);
    } else {
        // With no custom view the indicator has no size in CustomView mode, which leaves a box of
        // text alone.
        setCustomView(nullptr);
    }
    setMode(ProgressHUDMode::CustomView);
    setLabelText(text);
    // An overlay already up, such as a running spinner, turns into the toast in place.
    if (!m_showing)
        showAnimated(false);
    // When runAction is false the action is dropped: hide() does not queue an empty function.
    hide(true, seconds, runAction ? std::move(action) : std::function<void()>());
}

void ProgressHUD::showSuccess(const QString& text, std::function<void()> action, double seconds)
{
    showToast(QStringLiteral("CheckMark"), text, std::move(action), true, seconds);
}

void ProgressHUD::showFailure(const QString& text, std::function<void()> action)
{
    showToast(QStringLiteral("ErrorMark"), text, std::move(action), true);
}

void ProgressHUD::showOnlyText(const QString& text, std::function<void()> action)
{
    // Text-only toasts run their action too, like the picture toasts.
    showToast(QString(), text, std::move(action), true);
}

void ProgressHUD::hide(bool animated, double delaySeconds, std::function<void()> action)
{
    // The action waits for the overlay itself to be gone (after the delay and the 0.3 s fade),
    // not for a clock of its own that a slow fade could outrun.
    if (action)
        m_afterHide.push_back(std::move(action));
    // There is one hide timer, so a second toast replaces the first one's end time, and the
    // actions of both run after that later hide.
    hideAnimated(animated, delaySeconds);
}

#include "moc_ProgressHUD.cpp"
