// The section index: the strip of titles along the table's right edge and the section a
// touch on it brings to the top.
#include "platform/ui/UITableView.h"
#include "platform/ui/UILabel.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
// The strip of the section index along the table's right edge.
class TableSectionIndexStrip : public QWidget, public UIDrawnTextSource {
public:
    static constexpr int kWidth = 16;
    static constexpr int kEntryHeight = 15;
    explicit TableSectionIndexStrip(UITableView* table) : QWidget(table), m_table(table)
    {
        setObjectName(QStringLiteral("sectionIndex"));
    }
    QStringList titles;
    QColor color, background;

    int top() const { return (height() - int(titles.size()) * kEntryHeight) / 2; }
    int entryAt(int y) const
    {
        if (titles.isEmpty())
            return -1;
        return qBound(0, (y - top()) / kEntryHeight, int(titles.size()) - 1);
    }
    // The titles as paintEvent draws them.
    QList<UIDrawnTextRun> drawnTextRuns() const override
    {
        QFont f = UIFont::systemFontOfSize(11);
        f.setBold(true);
        QList<UIDrawnTextRun> runs;
        for (int i = 0; i < titles.size(); ++i) {
            UIDrawnTextRun run;
            run.text = run.whole = titles.at(i);
            run.font = f;
            run.rect = QRect(0, top() + i * kEntryHeight, width(), kEntryHeight);
            run.flags = Qt::AlignCenter;
            run.clip = rect();
            run.ownSize = true;
            runs << run;
        }
        return runs;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (background.alpha() > 0)
            p.fillRect(rect(), background);
        p.setPen(color);
        for (const UIDrawnTextRun& title : drawnTextRuns()) {
            p.setFont(title.font);
            p.drawText(title.rect, title.flags, title.text);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { touch(e); }
    void mouseMoveEvent(QMouseEvent* e) override { touch(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }

private:
    void touch(QMouseEvent* e)
    {
        e->accept();
        const bool press = e->type() == QEvent::MouseButtonPress;
        const int i = entryAt(int(e->position().y()));
        if (i >= 0 && i != m_last) {
            m_last = i;
            // The data source may reload the table meanwhile, which can take the strip away.
            QPointer<TableSectionIndexStrip> self(this);
            m_table->sectionIndexTouched(i);
            if (!self)
                return;
        }
        if (press)
            m_last = -1;
    }
    UITableView* m_table;
    int m_last = -1;
};
} // namespace

void UITableView::setSectionIndexColor(const QColor& c)
{
    m_indexColor = c;
    if (auto* strip = static_cast<TableSectionIndexStrip*>(m_indexView)) {
        strip->color = c;
        strip->update();
    }
}

void UITableView::setSectionIndexBackgroundColor(const QColor& c)
{
    m_indexBackground = c;
    if (auto* strip = static_cast<TableSectionIndexStrip*>(m_indexView)) {
        strip->background = c;
        strip->update();
    }
}

void UITableView::refreshSectionIndex()
{
    UITableViewDataSource* ds = dataSource();
    m_indexTitles = ds ? ds->sectionIndexTitlesForTableView(this) : QStringList();
    if (m_indexTitles.isEmpty()) {
        // Later: this may run while the strip handles a touch (a reload from the data source).
        if (m_indexView) {
            m_indexView->hide();
            m_indexView->deleteLater();
        }
        m_indexView = nullptr;
        return;
    }
    auto* strip = static_cast<TableSectionIndexStrip*>(m_indexView);
    if (!strip) {
        strip = new TableSectionIndexStrip(this);
        m_indexView = strip;
    }
    strip->titles = m_indexTitles;
    strip->color = m_indexColor;
    strip->background = m_indexBackground;
    strip->update();
}

void UITableView::placeSectionIndex()
{
    if (!m_indexView)
        return;
    // Beside the rows: below the table's header while it is in view.
    const int top = m_tableHeader ? qBound(0, int(m_tableHeader->height() - contentOffset().y()), height()) : 0;
    m_indexView->setGeometry(width() - TableSectionIndexStrip::kWidth, top, TableSectionIndexStrip::kWidth, height() - top);
    m_indexView->show();
    m_indexView->raise();
}

void UITableView::sectionIndexTouched(int index)
{
    UITableViewDataSource* ds = dataSource();
    if (!ds || index < 0 || index >= m_indexTitles.size())
        return;
    if (m_needsRebuild)
        layoutContent();
    // The rebuild may have changed the titles.
    if (index >= m_indexTitles.size())
        return;
    const int section = ds->sectionForSectionIndexTitle(this, m_indexTitles.at(index), index);
    if (section < 0 || section >= int(m_sections.size()))
        return;
    const double y = qBound(minContentOffset().y(), m_sections[size_t(section)].top, maxContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), false);
}
