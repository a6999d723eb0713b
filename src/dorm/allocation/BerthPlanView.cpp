/*
 * Creates the widgets of a room plan once and places them again whenever the size or the prompt
 * changes. The constructor decides from the type and the texts which widgets exist; relayout()
 * computes a fresh BerthPlan for the current frame and matches marks by fixture and berths by
 * index. Both steps rely on make() giving the same parts in the same order for one type, whatever
 * the size. Berth looks are set from outside through applyLook(), which also stores the look on
 * the button for lookOf().
 */
#include "dorm/allocation/BerthPlanView.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

#include <QResizeEvent>

using namespace BerthPlanMetrics;

namespace {
// Dynamic property written by applyLook() and read by lookOf(); both must use the same name.
const char* kLookProperty = "berthLook";

QWidget* swatch(QWidget* parent, const QColor& fill, bool bordered)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("berthSwatch"));
    // Lets a plain QWidget paint the whole style sheet box, including the rounded corners and the
    // border. The object name in the selector keeps the rule to the swatch itself.
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("QWidget#berthSwatch { background-color: %1; border-radius: 4px; %2 }")
                         .arg(fill.name(), bordered ? QStringLiteral("border: 1px solid %1;").arg(Palette::textLight().name())
                                                    : QString()));
    w->resize(kSwatch, kSwatch);
    return w;
}

UIButton* markView(QWidget* parent, const QString& text, const QColor& fill, const QColor& textColor, bool bordered)
{
    auto* m = new UIButton(text, parent);
    m->setTitleFont(Palette::font(Palette::kFontDetail));
    m->setTitleColor(textColor);
    m->setBackgroundColor(fill);
    if (bordered) m->setBorder(0.5, Palette::textLight());
    // A mark is a button used only as a caption: mouse events pass through it, and without a focus
    // policy the Tab key skips it.
    m->setAttribute(Qt::WA_TransparentForMouseEvents);
    m->setFocusPolicy(Qt::NoFocus);
    m->setCursor(Qt::ArrowCursor);
    return m;
}
} // namespace

BerthPlanView::BerthPlanView(qint64 type, const Texts& texts, QWidget* parent)
    : QWidget(parent), m_type(type)
{
    // Header band: title, counts, the action button.
    m_header = ViewUtil::panel(this, Palette::panel());
    m_roomTitle = ViewUtil::label(m_header, Palette::kFontBody, Palette::textDark(),
                                  texts.roomTitle, {.sizedToFit = true});
    for (const QString& count : texts.counts) {
        m_counts << ViewUtil::label(m_header, Palette::kFontDetail, Palette::textLight(), count, {.sizedToFit = true});
    }
    // Gets its size and font here but no title or action; the screen that owns the plan sets
    // those.
    m_operateButton = new ButtonWithObj(m_header);
    m_operateButton->resize(kButtonWidth, kButtonHeight);
    m_operateButton->setTitleFont(Palette::font(Palette::kFontBody));
    m_operateButton->setCornerRadius(Palette::kButtonRadius);

    // Legend band: "可选", the screen's second item, its additions, its prompt.
    m_legend = ViewUtil::panel(this, Palette::panel());
    // The chain must alternate swatch and label, because relayout() picks the gap after an item
    // from its even or odd position.
    m_legendChain << swatch(m_legend, Palette::panel(), true)
                  << ViewUtil::label(m_legend, Palette::kFontDetail, Palette::textLight(),
                                     QStringLiteral("可选"), {.sizedToFit = true})
                  << swatch(m_legend, Palette::alarm(), false)
                  << ViewUtil::label(m_legend, Palette::kFontDetail, Palette::textLight(),
                                     texts.secondLegend, {.sizedToFit = true});
    for (const LegendItem& item : texts.legendAdditions)
        m_legendChain << swatch(m_legend, item.fill, false)
                      << ViewUtil::label(m_legend, Palette::kFontDetail, Palette::textLight(),
                                         item.label, {.sizedToFit = true});
    // Kept out of the chain and empty at first; it stays nullptr when the screen asks for no
    // prompt.
    if (texts.promptText) m_prompt = ViewUtil::label(m_legend, Palette::kFontDetail, Palette::textMedium(),
                                                     QString(), {.sizedToFit = true});

    // Room frame: aisle, window, door, the columns, the type's marks and the berths.
    m_frame = ViewUtil::panel(this, Palette::panel());
    m_aisle = ViewUtil::label(m_frame, Palette::kFontBody, Palette::textMedium(),
                              QStringLiteral("过\n\n\n道"), {.sizedToFit = true});
    m_aisle->setNumberOfLines(0);
    m_aisle->setTextAlignment(Qt::AlignCenter);
    // Measured again because the line limit was lifted after the label was first sized.
    m_aisle->sizeToFit();
    m_marks << qMakePair(BerthPlan::Fixture::Window,
                         markView(m_frame, QStringLiteral("窗户"), Palette::markBlue(), Qt::white, false))
            << qMakePair(BerthPlan::Fixture::Door,
                         markView(m_frame, QStringLiteral("门"), Palette::markOrange(), Qt::white, false));
    // The size of 100 x 100 is arbitrary: only the presence of columns, the marks and the titles
    // are read here, not the rectangles.
    const BerthPlan plan = BerthPlan::make(type, QSizeF(100, 100));
    if (plan.leftColumn) {
        m_leftColumn = ViewUtil::panel(m_frame, Palette::panel());
        m_rightColumn = ViewUtil::panel(m_frame, Palette::panel());
    }
    for (const BerthPlan::Mark& mark : plan.marks) {
        // The window and door already exist with their own colours; a second pair would never be
        // placed, since mark() returns the first match.
        if (mark.kind == BerthPlan::Fixture::Window || mark.kind == BerthPlan::Fixture::Door) continue;
        m_marks << qMakePair(mark.kind, markView(m_frame, mark.text, Palette::panel(), Palette::textLight(), true));
    }
    for (int index = 0; index < plan.berths.size(); ++index) {
        // Must split the berths as make() does: three per column for type 3, otherwise the first
        // four on the left. The column is the button's parent, so its geometry is relative to that
        // column.
        QWidget* column = index < (type == 3 ? 3 : 4) ? m_leftColumn : m_rightColumn;
        auto* berth = new ButtonWithObj(column);
        berth->setExtra(QVariant::fromValue<qint64>(index + 1));
        berth->setTitleFont(Palette::font(Palette::kFontDetail));
        berth->setTitleNumberOfLines(0);
        berth->setBorder(0.5, Palette::textLight());
        berth->setObjectName(QStringLiteral("berth%1").arg(index + 1));
        applyLook(berth, BerthLook::Free, plan.berths.at(index).title);
        m_berths << berth;
    }
    if (parent) resize(parent->size());
    // Qt holds back the resize event of a widget that is not yet visible, so the first layout is
    // called directly.
    relayout();
}

UIButton* BerthPlanView::mark(BerthPlan::Fixture kind) const
{
    // Returns nullptr for a fixture the type lacks, such as the toilet in type 1.
    for (const auto& m : m_marks)
        if (m.first == kind) return m.second;
    return nullptr;
}

void BerthPlanView::setPromptText(const QString& text)
{
    if (!m_prompt) return;
    m_prompt->setText(text);
    // The label is sized to its text, so new text needs a new layout.
    relayout();
}

void BerthPlanView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

QRect BerthPlanView::berthRectInFrame(int index) const
{
    if (index < 0 || index >= m_berths.size()) return QRect();
    const ButtonWithObj* b = m_berths.at(index);
    // The button's geometry is relative to its column; adding the column's position gives frame
    // coordinates.
    return b->geometry().translated(b->parentWidget()->pos());
}

void BerthPlanView::relayout()
{
    const int w = width();
    m_header->setGeometry(0, 0, w, kHeaderHeight);
    m_roomTitle->sizeToFit();
    m_roomTitle->move(kSide, 10);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A title 20 high at y 10
    // has bottom 29, so the counts start at 37, 7 below its edge.
    const int countTop = m_roomTitle->geometry().bottom() + 1 + 7;
    int x = kSide;
    for (UILabel* count : m_counts) {
        count->sizeToFit();
        count->move(x, countTop);
        x = count->geometry().right() + 1 + 15;
    }
    m_operateButton->move(w - kSide - kButtonWidth, (kHeaderHeight - kButtonHeight) / 2);

    m_legend->setGeometry(0, kHeaderHeight + kLegendGap, w, kLegendHeight);
    x = kSide;
    for (int i = 0; i < m_legendChain.size(); ++i) {
        QWidget* item = m_legendChain.at(i);
        // Only labels are measured again; swatches keep their fixed 14 x 14.
        if (auto* l = qobject_cast<UILabel*>(item)) l->sizeToFit();
        item->move(x, (kLegendHeight - item->height()) / 2);
        // A label follows its swatch at 2, a swatch follows a label at 10.
        x = item->geometry().right() + 1 + (i % 2 == 0 ? 2 : 10);
    }
    // x now stands 10 past the last legend label, since the chain ends with a label.
    if (m_prompt) {
        m_prompt->sizeToFit();
        m_prompt->move(x, (kLegendHeight - m_prompt->height()) / 2);
    }

    const QRect frame = BerthPlan::frameRect(size());
    m_frame->setGeometry(frame);
    const BerthPlan plan = BerthPlan::make(m_type, QSizeF(frame.size()));
    m_aisle->sizeToFit();
    m_aisle->move((frame.width() - m_aisle->width()) / 2, (frame.height() - m_aisle->height()) / 2);
    for (const BerthPlan::Mark& mark : plan.marks)
        if (UIButton* view = this->mark(mark.kind)) view->setGeometry(BerthPlan::snapped(mark.rect));
    if (plan.leftColumn && m_leftColumn) {
        const QRect left = BerthPlan::snapped(*plan.leftColumn), right = BerthPlan::snapped(*plan.rightColumn);
        // The columns move before the berths, because the loop below subtracts each column's new
        // position.
        m_leftColumn->setGeometry(left);
        m_rightColumn->setGeometry(right);
        for (int i = 0; i < m_berths.size() && i < plan.berths.size(); ++i) {
            ButtonWithObj* b = m_berths.at(i);
            // Snapped in frame coordinates first and shifted afterwards, so berth and column edges
            // round alike. In a frame 339 wide, berth 6 of type 1 starts at 276.75, snaps to 277,
            // and less the column's 215 sits at 62.
            b->setGeometry(BerthPlan::snapped(plan.berths.at(i).rect).translated(-b->parentWidget()->pos()));
        }
    }
}

void BerthPlanView::applyLook(ButtonWithObj* berth, BerthLook look, const QString& title)
{
    // Chosen and Own share their colours, so the stored value is what tells them apart afterwards.
    berth->setProperty(kLookProperty, int(look));
    berth->setTitle(title);
    switch (look) {
    case BerthLook::Free:
        berth->setBackgroundColor(Palette::panel());
        berth->setTitleColor(Palette::textDark());
        break;
    case BerthLook::Taken:
        berth->setBackgroundColor(Palette::alarm());
        berth->setTitleColor(Qt::white);
        break;
    case BerthLook::Chosen:
    case BerthLook::Own:
        berth->setBackgroundColor(Palette::theme());
        berth->setTitleColor(Qt::white);
        break;
    }
}

BerthLook BerthPlanView::lookOf(const ButtonWithObj* berth)
{
    // A button that never went through applyLook() has no such property and reads as the look with
    // value 0.
    return BerthLook(berth->property(kLookProperty).toInt());
}

#include "moc_BerthPlanView.cpp"
