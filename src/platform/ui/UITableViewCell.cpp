/*
 * Builds a table row from labels, a picture and an accessory, places them by hand according to the
 * cell style, and turns mouse input into taps reported to the enclosing table. Layout runs in two
 * steps: the accessory first decides how wide the content view may be, then the labels and picture
 * are placed inside that width. Anything that changes the accessory or the cell's size must run
 * both steps in that order. The table is looked up through the parent chain at the moment it is
 * needed, so a cell outside a table still paints and lays out, and its taps go nowhere.
 */
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kAccessoryWidth = 33;   // 15 margin + picture + gap

// Mouse events pass through the mark, so a press on it reaches the cell and counts as a tap on the
// row.
class AccessoryMark : public QWidget {
public:
    AccessoryMark(UITableViewCellAccessoryType t, QWidget* parent) : QWidget(parent), m_type(t)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(14, 24);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        if (m_type == UITableViewCellAccessoryType::Checkmark) {
            p.setPen(QPen(QColor(0, 122, 255), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            path.moveTo(1, 12);
            path.lineTo(5, 17);
            path.lineTo(13, 6);
        } else {
            // Every type other than Checkmark gets this grey chevron; None does not come here,
            // because setAccessoryType builds no mark for it.
            p.setPen(QPen(QColor(0xc7, 0xc7, 0xcc), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            path.moveTo(4, 6);
            path.lineTo(10, 12);
            path.lineTo(4, 18);
        }
        p.drawPath(path);
    }
    UITableViewCellAccessoryType m_type;
};
} // namespace

UITableViewCell::UITableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseId(reuseIdentifier), m_style(style)
{
    resize(UIMetrics::kScreenWidth, 44);
    m_contentView = new QWidget(this);
    m_contentView->setGeometry(rect());
    // Labels and picture are children of the content view, so their layout requests arrive there
    // and not at the cell; the filter lets the cell see them.
    m_contentView->installEventFilter(this);
    m_separator = new QWidget(this);
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator->setAutoFillBackground(true);
    m_separator->hide();
}

UITableViewCell::~UITableViewCell() = default;

// Created on first use, so a cell that fills its content view itself pays for no label. The layout
// pass at creation matters: without it the new label would keep its initial geometry until the
// next resize or text change.
UILabel* UITableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new UILabel(m_contentView);
        m_textLabel->setFont(UIFont::systemFontOfSize(m_style == UITableViewCellStyle::Value2 ? 15 : 17));
        if (m_style == UITableViewCellStyle::Value2) {
            m_textLabel->setTextColor(QColor(0, 122, 255));
            m_textLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        m_textLabel->show();
        layoutSubviews();
    }
    return m_textLabel;
}

UILabel* UITableViewCell::detailTextLabel()
{
    if (!m_detailLabel) {
        m_detailLabel = new UILabel(m_contentView);
        switch (m_style) {
        case UITableViewCellStyle::Value1:
            m_detailLabel->setFont(UIFont::systemFontOfSize(17));
            m_detailLabel->setTextColor(QColor(0x8e, 0x8e, 0x93));
            m_detailLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case UITableViewCellStyle::Subtitle:
            m_detailLabel->setFont(UIFont::systemFontOfSize(12));
            break;
        default:
            m_detailLabel->setFont(UIFont::systemFontOfSize(15));
            break;
        }
        // In the Default style the label exists but stays hidden, so callers can set its text
        // without checking the style or for null.
        m_detailLabel->setVisible(m_style != UITableViewCellStyle::Default);
        layoutSubviews();
    }
    return m_detailLabel;
}

UIImageView* UITableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new UIImageView(m_contentView);
        m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_imageView->show();
        layoutSubviews();
    }
    return m_imageView;
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType t)
{
    m_accessoryType = t;
    delete m_builtinAccessory;
    m_builtinAccessory = nullptr;
    if (t != UITableViewCellAccessoryType::None) {
        m_builtinAccessory = new AccessoryMark(t, this);
        m_builtinAccessory->show();
    }
    // The content view's width must be settled first, since layoutSubviews reads it. Resizing the
    // content view does not place the labels by itself, so both calls are needed.
    layoutAccessory();
    layoutSubviews();
}

// The cell becomes the view's parent and so its owner. A replaced view is deleted later, not at
// once, so it may be swapped from within its own signal handler; passing the same view again keeps
// it. Null removes the custom view and the built-in mark, if there is one, sets the width again.
void UITableViewCell::setAccessoryView(QWidget* view)
{
    if (m_accessoryView && m_accessoryView != view)
        m_accessoryView->deleteLater();
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        if (view->size().isEmpty())
            view->resize(view->sizeHint());
        view->show();
    }
    layoutAccessory();
    layoutSubviews();
}

void UITableViewCell::setBackgroundColor(const QColor& c)
{
    m_background = c;
    update();
}

void UITableViewCell::setSelected(bool selected, bool animated)
{
    m_selected = selected;
    update();
}

void UITableViewCell::setEditing(bool editing, bool animated)
{
    m_editing = editing;
    update();
}

void UITableViewCell::setIndentationLevel(int level)
{
    m_indentationLevel = qMax(0, level);
    layoutSubviews();
    update();
}

void UITableViewCell::setIndentationWidth(int width)
{
    m_indentationWidth = qMax(0, width);
    layoutSubviews();
    update();
}

void UITableViewCell::setHighlighted(bool highlighted, bool animated)
{
    m_highlighted = highlighted;
    update();
}

void UITableViewCell::setSeparator(bool visible, const QColor& color, int leftInset, int rightInset)
{
    // The insets are kept because resizeEvent places the line again from them.
    m_sepLeft = leftInset;
    m_sepRight = rightInset;
    QPalette pal = m_separator->palette();
    pal.setColor(QPalette::Window, color);
    m_separator->setPalette(pal);
    m_separator->setVisible(visible);
    m_separator->setGeometry(m_sepLeft, height() - 1, qMax(0, width() - m_sepLeft - m_sepRight), 1);
    m_separator->raise();
}

UITableView* UITableViewCell::tableView() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* tv = qobject_cast<UITableView*>(w))
            return tv;
    return nullptr;
}

void UITableViewCell::layoutAccessory()
{
    // A custom view takes precedence over the built-in mark. In a cell 320 wide, the 14 wide mark
    // sits at x = 291 and the content view ends at 287; without an accessory it takes the full
    // 320.
    QWidget* acc = m_accessoryView ? m_accessoryView.data() : m_builtinAccessory;
    int right = width();
    if (acc) {
        acc->move(width() - 15 - acc->width(), (height() - acc->height()) / 2);
        right = acc->x() - (m_accessoryView ? 8 : 4);
    }
    m_contentView->setGeometry(0, 0, qMax(0, right), height());
}

void UITableViewCell::layoutSubviews()
{
    const int w = m_contentView->width(), h = m_contentView->height();
    const int indent = m_indentationLevel * m_indentationWidth;
    int x = 15 + indent;
    if (m_imageView && !m_imageView->image().isNull()) {
        QSize is = m_imageView->image().deviceIndependentSize().toSize();
        // Taller pictures are fitted into a square 8 less than the row height: in a 44 high row a
        // 100 x 50 picture becomes 36 x 18. One that is low enough keeps its size, however wide.
        if (is.height() > h - 8)
            is.scale(QSize(h - 8, h - 8), Qt::KeepAspectRatio);
        m_imageView->setGeometry(15 + indent, (h - is.height()) / 2, is.width(), is.height());
        x = 15 + indent + is.width() + 15;
    } else if (m_imageView) {
        m_imageView->setGeometry(0, 0, 0, 0);
    }
    const int right = w - 15;
    switch (m_style) {
    case UITableViewCellStyle::Default:
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, qMax(0, right - x), h);
        break;
    case UITableViewCellStyle::Value1: {
        int dw = 0;
        if (m_detailLabel) {
            // The detail text takes its natural width up to a cap, so a long value cannot squeeze
            // out the title. With w = 320 and x = 15 the cap is 290 / 2 + 40 = 185, which leaves
            // the title 290 - 185 - 8 = 97.
            dw = qMin(m_detailLabel->sizeThatFits(0).width(), (right - x) / 2 + 40);
            m_detailLabel->setGeometry(right - dw, 0, dw, h);
        }
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, qMax(0, right - x - dw - 8), h);
        break;
    }
    case UITableViewCellStyle::Value2:
        if (m_textLabel)
            m_textLabel->setGeometry(x, 0, 91, h);
        if (m_detailLabel)
            m_detailLabel->setGeometry(x + 97, 0, qMax(0, right - x - 97), h);
        break;
    case UITableViewCellStyle::Subtitle: {
        const int th = m_textLabel ? m_textLabel->sizeThatFits(0).height() : 0;
        const int dh = m_detailLabel ? m_detailLabel->sizeThatFits(0).height() : 0;
        // Centres both lines and the gap of 2 as one block: with h = 44, th = 20 and dh = 14, the
        // title starts at 4 and the detail at 26.
        const int top = (h - th - dh - 2) / 2;
        if (m_textLabel)
            m_textLabel->setGeometry(x, top, qMax(0, right - x), th);
        if (m_detailLabel)
            m_detailLabel->setGeometry(x, top + th + 2, qMax(0, right - x), dh);
        break;
    }
    }
}

// A layout on the content view decides first, then one on the cell, and label measurement is the
// fallback. There the text wraps at the width less 15 on each side, and 22 is added as padding: a
// text 40 high gives 62, while one 20 high gives 42 and is raised to the minimum of 44.
int UITableViewCell::heightForWidth(int width) const
{
    if (QLayout* l = m_contentView->layout()) {
        const int h = l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
        return qMax(44, h);
    }
    if (QLayout* l = layout()) {
        const int h = l->hasHeightForWidth() ? l->totalHeightForWidth(width) : l->totalSizeHint().height();
        return qMax(44, h);
    }
    int h = 0;
    if (m_textLabel)
        h += m_textLabel->sizeThatFits(width - 30).height();
    if (m_detailLabel && m_style == UITableViewCellStyle::Subtitle)
        h += m_detailLabel->sizeThatFits(width - 30).height() + 2;
    return qMax(44, h + 22);
}

void UITableViewCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool showSel = (m_selected || m_highlighted) && m_selectionStyle != UITableViewCellSelectionStyle::None;
    UITableView* tv = tableView();
    const bool multiEditing = tv && tv->isEditing() && tv->allowsMultipleSelectionDuringEditing();
    // A ticked row has its own colour, painted over the normal background so that a translucent
    // colour blends with it. While the finger is down the ordinary highlight below wins.
    if (multiEditing && m_selected && m_multiSelectionBackground.isValid() && !m_highlighted) {
        p.fillRect(rect(), m_background);
        p.fillRect(rect(), m_multiSelectionBackground);
        return;
    }
    // During multiple selection editing a ticked row without a valid colour of its own keeps the
    // plain background, and the selected colour shows just while it is pressed.
    p.fillRect(rect(), showSel && !(multiEditing && !m_highlighted) ? m_selectedBackground : m_background);
}

bool UITableViewCell::event(QEvent* e)
{
    // A child whose text (and so its size hint) changed asks its parent for a layout: a reused
    // cell that gets a new text keeps its size, and only this pass places its labels anew.
    if (e->type() == QEvent::LayoutRequest && !layout())
        layoutSubviews();
    return QWidget::event(e);
}

bool UITableViewCell::eventFilter(QObject* watched, QEvent* e)
{
    // Steps aside when either widget has a real layout, which would otherwise compete with the
    // manual placement. The event still goes on to the content view.
    if (watched == m_contentView && e->type() == QEvent::LayoutRequest && !m_contentView->layout() && !layout())
        layoutSubviews();
    return QWidget::eventFilter(watched, e);
}

void UITableViewCell::resizeEvent(QResizeEvent*)
{
    layoutAccessory();
    m_separator->setGeometry(m_sepLeft, height() - 1, qMax(0, width() - m_sepLeft - m_sepRight), 1);
    m_separator->raise();
    layoutSubviews();
}

// Other buttons are ignored so that the event can travel on to the parent. The press is remembered
// even when the table refuses the highlight, so such a row still reports its tap.
void UITableViewCell::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_pressed = true;
    if (UITableView* tv = tableView(); tv && tv->shouldHighlightCell(this))
        setHighlighted(true);
    e->accept();
}

void UITableViewCell::mouseReleaseEvent(QMouseEvent* e)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (m_highlighted)
        setHighlighted(false);
    // A tap needs a press that was not cancelled and a release inside the cell. Pressed state and
    // highlight are cleared beforehand, so the table's handler finds the cell at rest.
    if (wasPressed && rect().contains(e->position().toPoint()))
        if (UITableView* tv = tableView())
            tv->cellTapped(this);
    e->accept();
}

void UITableViewCell::contextMenuEvent(QContextMenuEvent* e)
{
    if (UITableView* tv = tableView())
        tv->cellMenuRequested(this);
    e->accept();
}

// Ends the touch without a tap: with the pressed flag cleared, the release that follows does not
// reach cellTapped.
void UITableViewCell::cancelTouch()
{
    m_pressed = false;
    if (m_highlighted)
        setHighlighted(false);
}

#include "moc_UITableViewCell.cpp"
