/*
 * Shows columns of rows side by side and turns user input into one selected row per column. The
 * picker asks the data source how many columns to make and lays them out; each column keeps a
 * scroll offset in pixels, from which the place of its rows follows. Dragging, gliding and
 * reloading all pass through setOffset(), which lays the rows out afresh, while scrollToRow()
 * brings the offset to rest on a row and records the selection. Row views that leave sight go into
 * a pool and are offered to the delegate again.
 */
#include "foundation/ui/pickers/WheelPickerView.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr int kSettleMs = 200;
// Vertical pixels before a press becomes a drag: a move of 5 is still a tap, 6 is a drag.
constexpr int kTapSlop = 6;
// Dynamic property marking the labels made here, so that a QLabel supplied by the delegate is not
// taken for one and given a title.
const char* const kTitleLabelTag = "wheelPickerTitleLabel";
} // namespace

// ---- WheelPickerView ----

WheelPickerView::WheelPickerView(QWidget* parent)
    : QWidget(parent)
{
    resize(parent ? parent->width() : 320, kDefaultHeight);
}

WheelPickerView::~WheelPickerView() = default;

// The source is not owned, and reloads call it through this plain pointer, so it must stay alive
// while it is set.
void WheelPickerView::setDataSource(WheelPickerDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadAllComponents();
}

void WheelPickerView::setDelegate(WheelPickerDelegate* delegate)
{
    m_delegate = delegate;
    reloadAllComponents();
}

int WheelPickerView::numberOfComponents() const
{
    return int(m_columns.size());
}

// Answers from the count cached at the column's last reload, without asking the data source.
int WheelPickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < m_columns.size() ? m_columns[component]->rowCount() : 0;
}

// With an unchanged number of columns the selections survive, clamped to the new row counts. A
// different number rebuilds the columns, and their selections start again at row 0.
void WheelPickerView::reloadAllComponents()
{
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    if (count != m_columns.size()) {
        rebuildColumns();
        return;
    }
    for (auto* column : m_columns) {
        column->reload();
    }
    update();
}

void WheelPickerView::reloadComponent(int component)
{
    if (component >= 0 && component < m_columns.size()) {
        m_columns[component]->reload();
        update();
    }
}

void WheelPickerView::selectRow(int row, int component, bool animated)
{
    if (component >= 0 && component < m_columns.size()) {
        m_columns[component]->selectRow(row, animated);
    }
}

int WheelPickerView::selectedRowInComponent(int component) const
{
    return component >= 0 && component < m_columns.size() ? m_columns[component]->selectedRow() : -1;
}

QWidget* WheelPickerView::viewForRow(int row, int component) const
{
    return component >= 0 && component < m_columns.size() ? m_columns[component]->viewForRow(row) : nullptr;
}

QRect WheelPickerView::rectForRow(int row, int component) const
{
    if (component < 0 || component >= m_columns.size()) {
        return {};
    }
    // The column answers in its own coordinates; adding its position gives the picker's.
    const QRect r = m_columns[component]->rectForRow(row);
    return r.isEmpty() ? QRect() : r.translated(m_columns[component]->pos());
}

void WheelPickerView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void WheelPickerView::rebuildColumns()
{
    qDeleteAll(m_columns);
    m_columns.clear();
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(this)) : 0;
    for (int c = 0; c < count; ++c) {
        auto* column = new WheelPickerColumn(this, c);
        m_columns.append(column);
    }
    // Geometry must come before reload(), which places the rows by the column's height.
    layoutColumns();
    for (auto* column : m_columns) {
        column->reload();
        // A child added to a parent that is already visible stays hidden until it is shown.
        column->show();
    }
    update();
}

void WheelPickerView::layoutColumns()
{
    const int count = int(m_columns.size());
    if (count == 0) {
        return;
    }
    const int margin = 8;
    const int usable = std::max(0, width() - 2 * margin);
    for (int c = 0; c < count; ++c) {
        // Both edges come from the same formula, so neighbours meet without gaps and rounding is
        // spread out: a width of 320 with three columns gives edges 8, 109, 210 and 312.
        const int x0 = margin + usable * c / count;
        const int x1 = margin + usable * (c + 1) / count;
        m_columns[c]->setGeometry(x0, 0, x1 - x0, height());
    }
}

void WheelPickerView::columnDidSelect(WheelPickerColumn* column, int row)
{
    if (m_delegate) {
        m_delegate->pickerViewDidSelectRow(this, row, column->component());
    }
}

void WheelPickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
}

void WheelPickerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_background.alpha() > 0) {
        p.fillRect(rect(), m_background);
    }
    // The middle band: the selection of every column stands between these lines.
    const int rowHeight = m_columns.isEmpty() ? kDefaultRowHeight : m_columns.first()->rowHeight();
    // At height 216 with rows of 32 the lines stand at 92 and 124, where rectForRow() puts a row
    // at rest. The first column's row height sets the band for the whole picker.
    const int top = height() / 2 - rowHeight / 2;
    p.setPen(Palette::pickerFrame());
    p.drawLine(0, top, width(), top);
    p.drawLine(0, top + rowHeight, width(), top + rowHeight);
}

// ---- WheelPickerColumn ----

WheelPickerColumn::WheelPickerColumn(WheelPickerView* picker, int component)
    : QWidget(picker), m_picker(picker), m_component(component)
{
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOffset(v.toDouble()); });
}

WheelPickerColumn::~WheelPickerColumn() = default;

void WheelPickerColumn::reload()
{
    // Stopping midway emits no finished(), so the row an interrupted glide was heading for is
    // never recorded as selected.
    m_animation->stop();
    auto* ds = m_picker->dataSource();
    auto* delegate = m_picker->delegate();
    m_rows = ds ? std::max(0, ds->pickerViewNumberOfRowsInComponent(m_picker, m_component)) : 0;
    const double h = delegate ? delegate->pickerViewRowHeightForComponent(m_picker, m_component) : 0;
    m_rowHeight = h > 0 ? int(std::lround(h)) : WheelPickerView::kDefaultRowHeight;
    // If row 9 was selected and 5 rows remain, row 4 is taken. With no rows this holds 0, and
    // selectedRow() reports -1.
    m_selected = std::clamp(m_selected, 0, std::max(0, m_rows - 1));
    // Every row view is asked again: the rows may have changed.
    for (QWidget* view : std::as_const(m_visible)) {
        view->hide();
        m_reusable.append(view);
    }
    m_visible.clear();
    // Since m_visible is now empty, this also fetches a view for each row in sight.
    setOffset(double(m_selected) * m_rowHeight);
}

void WheelPickerColumn::selectRow(int row, bool animated)
{
    if (m_rows <= 0) {
        return;
    }
    scrollToRow(row, animated, false);
}

QRect WheelPickerColumn::rectForRow(int row) const
{
    if (row < 0 || row >= m_rows) {
        return {};
    }
    // In a column 216 high at offset 96, row 4 of 32-pixel rows has its centre at 108 + 128 - 96 =
    // 140 and its top at 124.
    const double centre = height() / 2.0 + row * double(m_rowHeight) - m_offset;
    const QRect r(0, int(std::lround(centre - m_rowHeight / 2.0)), width(), m_rowHeight);
    return r.intersects(rect()) ? r : QRect();
}

void WheelPickerColumn::setOffset(double offset)
{
    m_offset = offset;
    layoutRows();
}

// Common end of selectRow(), taps, drags and wheel steps. The row is clamped, so a step past
// either end stops at the last or first row. During a glide m_selected keeps the old row until the
// end is reached.
void WheelPickerColumn::scrollToRow(int row, bool animated, bool byUser)
{
    row = std::clamp(row, 0, std::max(0, m_rows - 1));
    const double target = double(row) * m_rowHeight;
    m_animation->stop();
    const auto finish = [this, row, byUser] {
        const bool changed = row != m_selected;
        // Stored before the delegate is told, so that selectedRowInComponent() already gives the
        // new row inside its callback.
        m_selected = row;
        if (byUser && changed) {
            m_picker->columnDidSelect(this, row);
        }
    };
    const int ms = animated ? UIAnimation::duration(kSettleMs) : 0;
    // qFuzzyCompare() is unfit for comparing with 0, the target of row 0, hence the 1 added to
    // both sides.
    if (ms <= 0 || qFuzzyCompare(target + 1, m_offset + 1)) {
        setOffset(target);
        finish();
        return;
    }
    // Removes the finish handler of an earlier glide, which would record its own row. The
    // valueChanged link goes with it and is made again below.
    m_animation->disconnect(this, nullptr);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { setOffset(v.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, finish);
    m_animation->setDuration(ms);
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->start();
}

void WheelPickerColumn::settle(bool byUser)
{
    // Offset 75 with rows of 32 gives 2.34 and so row 2. A drag pulled to -16 rounds to -1, which
    // scrollToRow() clamps to 0.
    const int row = m_rowHeight > 0 ? int(std::lround(m_offset / m_rowHeight)) : 0;
    scrollToRow(row, true, byUser);
}

void WheelPickerColumn::layoutRows()
{
    // Rows out of sight give their views back for reuse.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (rectForRow(it.key()).isEmpty()) {
            it.value()->hide();
            m_reusable.append(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    if (m_rows > 0) {
        // A generous range that the rectangle test below trims: at offset 96, height 216 and rows
        // of 32 it runs from 0 to 7, and row 7, with its top at 220, is skipped.
        const int first = std::max(0, int(std::floor((m_offset - height() / 2.0) / m_rowHeight)));
        const int last = std::min(m_rows - 1, int(std::ceil((m_offset + height() / 2.0) / m_rowHeight)));
        for (int row = first; row <= last; ++row) {
            const QRect r = rectForRow(row);
            if (r.isEmpty()) {
                continue;
            }
            QWidget* view = m_visible.value(row);
            if (!view) {
                // The view leaves the pool before the delegate sees it, so it cannot be handed out
                // for two rows. Rows still in sight keep their view and are only moved.
                view = makeRowView(row, m_reusable.isEmpty() ? nullptr : m_reusable.takeLast());
                m_visible.insert(row, view);
            }
            view->setGeometry(r);
            view->show();
        }
    }
    update();
}

// The delegate's view comes first; without one a title label is used, recycled if the offered view
// is such a label and newly made otherwise.
QWidget* WheelPickerColumn::makeRowView(int row, QWidget* reusing)
{
    auto* delegate = m_picker->delegate();
    QWidget* view = delegate ? delegate->pickerViewViewForRow(m_picker, row, m_component, reusing) : nullptr;
    if (!view) {
        auto* label = qobject_cast<QLabel*>(reusing);
        if (!label || !label->property(kTitleLabelTag).toBool()) {
            label = new QLabel(this);
            label->setProperty(kTitleLabelTag, true);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(UIFont::systemFontOfSize(20));
        }
        label->setText(delegate ? delegate->pickerViewTitleForRow(m_picker, row, m_component) : QString());
        view = label;
    }
    // The offered view was not taken up. It is already out of the pool, so it is deleted here
    // instead of lingering as a hidden child.
    if (reusing && reusing != view) {
        m_reusable.removeAll(reusing);
        reusing->deleteLater();
    }
    // The column becomes the owner, so the view is destroyed with it. Changing the parent hides a
    // widget, which is why layoutRows() calls show() afterwards.
    view->setParent(this);
    // Taps and drags on a row turn the wheel.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return view;
}

void WheelPickerColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutRows();
}

// Draws nothing, leaving the picker's background and band lines visible behind the rows.
void WheelPickerColumn::paintEvent(QPaintEvent*)
{
}

void WheelPickerColumn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_rows <= 0) {
        return;
    }
    // Catches a gliding wheel where it is; the release then decides where it comes to rest.
    m_animation->stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    m_pressOffset = m_offset;
}

void WheelPickerColumn::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        return;
    }
    const int dy = event->position().toPoint().y() - m_pressPos.y();
    if (!m_dragging && std::abs(dy) < kTapSlop) {
        return;
    }
    m_dragging = true;
    const double slack = m_rowHeight / 2.0;
    // Moving down lowers the offset, towards row 0. The wheel can be pulled half a row past either
    // end: five rows of 32 allow -16 to 144.
    setOffset(std::clamp(m_pressOffset - dy, -slack, maxOffset() + slack));
}

void WheelPickerColumn::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        return;
    }
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        settle(true);
        return;
    }
    // A tap on a row above or below the middle turns that row into the middle.
    const double y = event->position().y();
    // Inverse of rectForRow(): at height 216 and offset 96, a tap at y 130 gives (130 - 108 + 96 +
    // 16) / 32 = 4.19, so row 4.
    const int row = int(std::floor((y - height() / 2.0 + m_offset + m_rowHeight / 2.0) / m_rowHeight));
    if (row >= 0 && row < m_rows) {
        scrollToRow(row, true, true);
    } else {
        settle(true);
    }
}

void WheelPickerColumn::wheelEvent(QWheelEvent* event)
{
    if (m_rows <= 0) {
        return;
    }
    m_wheelAccum += event->angleDelta().y();
    // A usual mouse notch is 120; finer devices send less, so the remainder is carried over. Three
    // deltas of 50 make one step and leave 30.
    const int steps = int(m_wheelAccum / 120);
    if (steps != 0) {
        m_wheelAccum -= steps * 120;
        // During a glide, steps count from its target, because m_selected is still the old row.
        // Two quick notches down from row 3 thus reach row 5, not 4.
        const int base = m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toInt() / m_rowHeight
                                                                              : m_selected;
        scrollToRow(base - steps, true, true);
    }
    event->accept();
}

#include "moc_WheelPickerView.cpp"
