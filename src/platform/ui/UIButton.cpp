/*
 * A push button that holds titles, colours, pictures and backgrounds per state and paints them
 * itself. currentState() reduces the button to one state, and a state without an entry of its own
 * falls back to the Normal one. Painting and drawnTextRuns() both take the title's text and place
 * from titleRun(), so what is reported matches what is drawn. Clicks and presses of the base class
 * become control events, which run the recorded actions in the order they were added.
 */
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include <QPainter>
#include <QPainterPath>

UIButton::UIButton(QWidget* parent) : QAbstractButton(parent)
{
    setFont(UIFont::systemFontOfSize(15));
    // Other states fall back to this entry, so a title has a colour even if none is ever set.
    m_colors[int(UIControlState::Normal)] = Qt::white;
    setCursor(Qt::PointingHandCursor);
    // The base class emits clicked when the button is released with the pointer inside it, which
    // is what TouchUpInside means.
    connect(this, &QAbstractButton::clicked, this,
            [this] { sendActionsForControlEvents(UIControlEvent::TouchUpInside); });
    connect(this, &QAbstractButton::pressed, this,
            [this] { sendActionsForControlEvents(UIControlEvent::TouchDown); });
    UIShowInParent(this);
}

UIButton::UIButton(const QString& title, QWidget* parent) : UIButton(parent) { setTitle(title); }

void UIButton::setTitle(const QString& title, UIControlState state)
{
    m_titles[int(state)] = title;
    // Only the Normal title is mirrored into the base class's text(). Titles of other states live
    // in the hash alone.
    if (state == UIControlState::Normal)
        setText(title);
    updateGeometry();
    update();
}

QString UIButton::titleForState(UIControlState state) const { return forState(m_titles, state); }
QString UIButton::currentTitle() const { return titleForState(currentState()); }

void UIButton::setTitleColor(const QColor& color, UIControlState state)
{
    m_colors[int(state)] = color;
    update();
}

QColor UIButton::titleColorForState(UIControlState state) const { return forState(m_colors, state); }

void UIButton::setImage(const QPixmap& image, UIControlState state)
{
    m_images[int(state)] = image;
    updateGeometry();
    update();
}

QPixmap UIButton::imageForState(UIControlState state) const { return forState(m_images, state); }

void UIButton::setBackgroundImage(const QPixmap& image, UIControlState state)
{
    m_backgrounds[int(state)] = image;
    update();
}

UIControlState UIButton::currentState() const
{
    // The order of the tests is the priority: disabled beats pressed, and pressed beats selected,
    // so a selected button held down shows its Highlighted looks.
    if (!isEnabled())
        return UIControlState::Disabled;
    if (isDown())
        return UIControlState::Highlighted;
    if (m_selected)
        return UIControlState::Selected;
    return UIControlState::Normal;
}

void UIButton::addTarget(QObject* target, std::function<void()> action, UIControlEvent event)
{
    if (!action)
        return;
    // The flag records whether a target was given. A destroyed target also reads as null, and
    // without the flag its action would look like one meant to run always.
    m_targets.push_back({target, target != nullptr, [action](UIButton*) { action(); }, event});
}

void UIButton::addTarget(QObject* target, std::function<void(UIButton*)> action, UIControlEvent event)
{
    if (!action)
        return;
    m_targets.push_back({target, target != nullptr, std::move(action), event});
}

void UIButton::sendActionsForControlEvents(UIControlEvent event)
{
    QPointer<UIButton> self(this);
    const auto targets = m_targets;   // an action may change the list or delete the button
    // Works on the copy, so actions added or removed by an action count from the next event on. If
    // an action deletes the button, the remaining ones are skipped.
    for (const Target& t : targets) {
        if (!self)
            return;
        if (t.event != event || (t.hasTarget && !t.target))
            continue;
        t.action(this);
    }
}

QSize UIButton::sizeHint() const
{
    const QPixmap img = imageForState(currentState());
    // Uses the logical size: a 40 x 40 picture with pixel ratio 2 counts as 20 x 20.
    const QSize is = img.isNull() ? QSize() : (m_imageSize.isValid() ? m_imageSize : img.deviceIndependentSize().toSize());
    const QFontMetrics fm(font());
    const QString t = currentTitle();
    if (m_titleLines != 1 && !t.isEmpty()) {
        // Measured without word wrap, so only line breaks in the title add height. titleRun()
        // wraps at the button's real width.
        const QRect br = fm.boundingRect(QRect(0, 0, 10000, 10000), int(m_titleAlign), t);
        return QSize(is.width() + br.width() + 12, qMax(is.height(), br.height()) + 12);
    }
    const int tw = t.isEmpty() ? 0 : fm.horizontalAdvance(t);
    // A 20 x 20 picture beside a title 40 wide and 16 high gives 20 + 40 + 12 = 72 by 20 + 12 =
    // 32.
    return QSize(is.width() + tw + 12, qMax(is.height(), fm.height()) + 12);
}

void UIButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const UIControlState st = currentState();
    // A stroke is centred on its path, so the path is inset by half the border. With width 2 the
    // inset is 1 and the stroke covers 0 to 2, inside the widget.
    const QRectF r = QRectF(rect()).adjusted(m_borderWidth / 2, m_borderWidth / 2, -m_borderWidth / 2,
                                             -m_borderWidth / 2);
    QPainterPath path;
    path.addRoundedRect(r, m_radius, m_radius);
    if (m_background.isValid() && m_background.alpha() > 0) {
        QColor bg = m_background;
        if (st == UIControlState::Highlighted)
            bg = bg.darker(115);
        p.fillPath(path, bg);
    }
    const QPixmap bgImage = forState(m_backgrounds, st);
    if (!bgImage.isNull()) {
        p.save();
        // Keeps the background picture within the rounded corners.
        p.setClipPath(path);
        p.drawPixmap(rect(), bgImage);
        p.restore();
    }
    if (m_borderWidth > 0) {
        p.setPen(QPen(m_borderColor, m_borderWidth));
        p.drawPath(path);
    }
    QSize is;
    const QPixmap img = shownImage(&is);
    const UIDrawnTextRun title = titleRun(is, !img.isNull());
    // Wrapped titles are drawn only without a picture; beside one, the title is a single line
    // whatever the line setting. The colour is used as it is here, without the pressed dimming
    // below.
    if (m_titleLines != 1 && img.isNull()) {
        if (!title.text.isEmpty()) {
            p.setPen(titleColorForState(st));
            p.setFont(font());
            p.drawText(title.rect, title.flags, title.text);
        }
        return;
    }
    if (!img.isNull()) {
        // The picture stands just left of the title's room.
        QRect ir(int(title.rect.x()) - m_titleInsets.left() - is.width(), (height() - is.height()) / 2, is.width(), is.height());
        // Insets shrink the rectangle the picture is scaled into. Opposite values, such as left 4
        // and right -4, move it by 4 without scaling.
        ir = ir.marginsRemoved(m_imageInsets);
        // Applies while pressed even if a Highlighted picture is set. It is put back to 1.0 so the
        // title is not faded too.
        p.setOpacity(st == UIControlState::Highlighted ? 0.6 : 1.0);
        p.drawPixmap(ir, img);
        p.setOpacity(1.0);
    }
    if (!title.text.isEmpty()) {
        QColor c = titleColorForState(st);
        // The title fades to half its alpha only if no Highlighted colour was set; a colour chosen
        // for that state is drawn unchanged.
        if (st == UIControlState::Highlighted && !m_colors.contains(int(UIControlState::Highlighted)))
            c.setAlphaF(c.alphaF() * 0.5);
        p.setPen(c);
        p.setFont(font());
        p.drawText(title.rect, title.flags, title.text);
    }
}

// Reports 0 x 0 when there is no picture, so titleRun() can add the width without a special case.
QPixmap UIButton::shownImage(QSize* size) const
{
    const QPixmap img = imageForState(currentState());
    *size = img.isNull() ? QSize(0, 0) : (m_imageSize.isValid() ? m_imageSize : img.deviceIndependentSize().toSize());
    return img;
}

UIDrawnTextRun UIButton::titleRun(const QSize& is, bool withImage) const
{
    UIDrawnTextRun run;
    run.whole = currentTitle();
    run.font = font();
    run.clip = rect();
    if (m_titleLines != 1 && !withImage) {
        run.text = run.whole;
        run.rect = rect().marginsRemoved(m_titleInsets);
        run.flags = int(m_titleAlign) | Qt::TextWordWrap;
        return run;
    }
    const QFontMetrics fm(font());
    const int tw = run.whole.isEmpty() ? 0 : qMin(fm.horizontalAdvance(run.whole), width());
    // Picture and title are placed as one block. At button width 100 with a picture 20 wide and a
    // title 40 wide, total is 60 and x is 20 when centred: the picture starts at 20 and the
    // title's room runs from 40 to the right edge, 60 wide.
    const int total = is.width() + tw;
    int x = (width() - total) / 2;
    if (m_hAlign & Qt::AlignLeft)
        x = 0;
    else if (m_hAlign & Qt::AlignRight)
        x = width() - total;
    const QRect tr = QRect(x + is.width(), 0, qMax(0, width() - x - is.width()), height()).marginsRemoved(m_titleInsets);
    run.rect = tr;
    run.flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // Shortened to the room left after the insets, so `text` can be shorter than `whole`, which
    // keeps the full title.
    run.text = run.whole.isEmpty() ? QString() : fm.elidedText(run.whole, Qt::ElideRight, tr.width());
    return run;
}

QList<UIDrawnTextRun> UIButton::drawnTextRuns() const
{
    QSize is;
    const QPixmap img = shownImage(&is);
    const UIDrawnTextRun title = titleRun(is, !img.isNull());
    if (title.text.isEmpty()) return {};
    return {title};
}

#include "moc_UIButton.cpp"
