// Section headers and footers: their heights, the views the delegate or a title gives them, and
// where they stand. Footers follow the same rules as headers: a view without a height of its
// own is as high as it says it needs, and both stand above the rows they border.
#include "platform/ui/UITableView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewPixels.h"

using namespace UITableViewPixels;

int UITableView::naturalHeight(const QWidget* view)
{
    // A view nobody sized (a bare `new QWidget`) still carries Qt's default size of 100 x 30 or,
    // made without a parent, 640 x 480: only what it asks for counts.
    if (!view)
        return 0;
    return view->testAttribute(Qt::WA_Resized) ? view->height() : qMax(0, view->sizeHint().height());
}

QWidget* UITableView::sectionViewFromDelegate(int section, bool header)
{
    UITableViewDelegate* d = tableDelegate();
    if (!d)
        return nullptr;
    QWidget* v = header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section);
    if (v) {
        v->setParent(this);
        v->hide();
        (header ? m_headerViews : m_footerViews).insert(section, v);
    }
    return v;
}

double UITableView::resolvedSectionViewHeight(int section, const QString& title, bool header)
{
    UITableViewDelegate* d = tableDelegate();
    const double h = !d                ? UITableViewAutomaticDimension
                     : header          ? d->heightForHeaderInSection(this, section)
                                       : d->heightForFooterInSection(this, section);
    if (h >= 0)
        return h;
    if (!title.isEmpty())
        return m_style == UITableViewStyle::Grouped ? 38 : 28;
    if (m_style == UITableViewStyle::Plain && d) {
        QWidget* v = (header ? m_headerViews : m_footerViews).value(section);
        if (!v)
            v = sectionViewFromDelegate(section, header);
        if (v)
            return naturalHeight(v);
    }
    return header ? m_sectionHeaderHeight : m_sectionFooterHeight;
}

void UITableView::clearSectionViews()
{
    // Hidden at once: a view waiting for its deletion must not show at its old place.
    for (QWidget* w : std::as_const(m_headerViews)) {
        w->hide();
        w->deleteLater();
    }
    for (QWidget* w : std::as_const(m_footerViews)) {
        w->hide();
        w->deleteLater();
    }
    m_headerViews.clear();
    m_footerViews.clear();
}

QWidget* UITableView::makeTitleView(const QString& title, bool header) const
{
    auto* w = new QWidget;
    if (m_style == UITableViewStyle::Plain) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, QColor(0xf7, 0xf7, 0xf7));
        w->setPalette(pal);
    }
    auto* l = new UILabel(title, w);
    l->setObjectName(QStringLiteral("titleLabel"));
    l->setFont(UIFont::systemFontOfSize(m_style == UITableViewStyle::Plain ? 15 : 13));
    l->setTextColor(QColor(0x6d, 0x6d, 0x72));
    l->setNumberOfLines(0);
    l->setTextAlignment(Qt::AlignLeft | (header ? Qt::AlignBottom : Qt::AlignTop));
    l->setContentsMargins(15, header ? 0 : 6, 15, header ? 6 : 0);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

void UITableView::placeSectionView(int section, bool header, double top, double height)
{
    QHash<int, QWidget*>& views = header ? m_headerViews : m_footerViews;
    QWidget* v = views.value(section);
    if (!v) {
        v = sectionViewFromDelegate(section, header);
        UITableViewDataSource* ds = dataSource();
        if (!v && ds) {
            const QString t = header ? ds->titleForHeaderInSection(this, section) : ds->titleForFooterInSection(this, section);
            if (!t.isEmpty()) {
                v = makeTitleView(t, header);
                v->setParent(this);
                views.insert(section, v);
            }
        }
    }
    if (!v)
        return;
    const double offY = contentOffset().y();
    v->setGeometry(pixelRect(int(-contentOffset().x()), top - offY, width(), top + height - offY));
    if (auto* l = v->findChild<UILabel*>(QStringLiteral("titleLabel")))
        l->setGeometry(v->rect());
    v->show();
    v->raise();
}

void UITableView::placeSectionViews()
{
    const double offY = contentOffset().y();
    const double top = offY, bottom = offY + height();
    QSet<int> headersWanted, footersWanted;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& sec = m_sections[size_t(s)];
        if (sec.bottom() <= top)
            continue;
        if (sec.top >= bottom)
            break;
        if (sec.headerHeight >= 1) {
            double hy = sec.top;
            if (m_style == UITableViewStyle::Plain) {
                // Plain tables keep the current section's header at the top while it scrolls.
                const double pinned = offY + contentInset().top;
                hy = qMax(sec.top, qMin(pinned, sec.bottom() - sec.footerHeight - sec.headerHeight));
            }
            if (hy < bottom && hy + sec.headerHeight > top) {
                headersWanted.insert(s);
                placeSectionView(s, true, hy, sec.headerHeight);
            }
        }
        if (sec.footerHeight >= 1) {
            const double fy = sec.bottom() - sec.footerHeight;
            if (fy < bottom && sec.bottom() > top) {
                footersWanted.insert(s);
                placeSectionView(s, false, fy, sec.footerHeight);
            }
        }
    }
    // Views out of view go; a view made only to learn its height (still hidden) waits for its place.
    for (auto* views : {&m_headerViews, &m_footerViews}) {
        const QSet<int>& wanted = views == &m_headerViews ? headersWanted : footersWanted;
        for (auto it = views->begin(); it != views->end();) {
            if (!wanted.contains(it.key()) && it.value()->isVisible()) {
                it.value()->deleteLater();
                it = views->erase(it);
            } else {
                ++it;
            }
        }
    }
}

QRectF UITableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= int(m_sections.size()))
        return {};
    const Section& sec = m_sections[size_t(section)];
    return QRectF(0, sec.top, width(), sec.headerHeight);
}
