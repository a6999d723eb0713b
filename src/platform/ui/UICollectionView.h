/*
 * Declares a grid whose view holds layout, frames and selection, while cells turn presses into
 * taps and two interfaces supply the content and the reactions. The counts and frames that the
 * view reports come from its last measurement, not from a fresh question to the data source. The
 * cells in view live in one map inside the reuse pool, which the view and the pool share. After a
 * change in the data, reloadData() has to be called before the new counts show.
 */
#pragma once
// A grid of tiles (flow layout, vertical scrolling) that creates widgets only for tiles in view.
//
//   auto* layout = UICollectionViewFlowLayout{};
//   layout.itemSize = QSizeF(93, 93); layout.minimumLineSpacing = 1; layout.minimumInteritemSpacing = 1;
//   auto* grid = new UICollectionView(layout, parent);
//   grid->registerClass<MenuTile>("tile");
//   grid->setDataSource(this); grid->setDelegate(this);
//   UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override {
//       auto* tile = cv->dequeueReusableCell<MenuTile>("tile", ip); ...; return tile; }
//   void didSelectItemAtIndexPath(UICollectionView*, const NSIndexPath& ip) override { open(ip.item()); }
// Section headers: layout.headerReferenceSize and viewForHeaderInSection (a new view each time).
#include "platform/ui/ScrollGesture.h"
#include "platform/ui/UIReusePool.h"
#include "platform/ui/UIScrollView.h"
#include <QHash>
#include <functional>
#include <vector>

class UICollectionView;

// The two minimum spacings are used as exact gaps: rows are packed from the left and spare width
// stays at the right. Of the header and footer sizes, the height alone counts.
struct UICollectionViewFlowLayout {
    QSizeF itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    UIEdgeInsets sectionInset;
    QSizeF headerReferenceSize{0, 0};
    QSizeF footerReferenceSize{0, 0};
};

class UICollectionViewCell : public QWidget, public UITouchCancellable {
    Q_OBJECT
public:
    explicit UICollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    QString reuseIdentifier() const { return m_reuseId; }
    QWidget* contentView() const { return m_contentView; }
    bool isSelected() const { return m_selected; }
    // The base cell paints no difference for this state; a subclass overrides the setter to show
    // it.
    virtual void setSelected(bool s) { m_selected = s; update(); }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool h) { m_highlighted = h; update(); }
    virtual void prepareForReuse() {}
    virtual void layoutSubviews() {}
    void setBackgroundColor(const QColor& c) { m_background = c; update(); }
    void cancelTouch() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_reuseId;
    QWidget* m_contentView;
    // m_pressed alone decides whether a release is a tap, so setHighlighted() can be called from
    // outside without faking a press.
    bool m_selected = false, m_highlighted = false, m_pressed = false;
    QColor m_background = Qt::transparent;
};

class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    // This count and the item count are read while measuring; a negative answer is taken as 0.
    virtual int numberOfSectionsInCollectionView(UICollectionView*) { return 1; }
    virtual int numberOfItemsInSection(UICollectionView* cv, int section) = 0;
    // Asked for an item in view that has no cell yet. The view becomes the parent of the result,
    // and null gives a plain, empty cell.
    virtual UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) = 0;
    // The view deletes the returned widget when the header leaves the visible area or the grid is
    // measured again, so a pointer kept by the source would dangle.
    virtual QWidget* viewForHeaderInSection(UICollectionView* cv, int section) { return nullptr; }
};

class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    // Default: the layout's itemSize.
    virtual QSizeF sizeForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip);
    // Follows taps, after the selection has changed; selectItemAtIndexPath() does not call it.
    virtual void didSelectItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) {}
    // Returning false drops the tap altogether, including one that would deselect an item in
    // multiple selection.
    virtual bool shouldSelectItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) { return true; }
};

class UICollectionView : public UIScrollView {
    Q_OBJECT
public:
    explicit UICollectionView(const UICollectionViewFlowLayout& layout = {}, QWidget* parent = nullptr);
    ~UICollectionView() override;
    UICollectionViewFlowLayout layout() const { return m_layout; }
    void setCollectionViewLayout(const UICollectionViewFlowLayout& layout);
    void setDataSource(UICollectionViewDataSource* ds);
    UICollectionViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDelegate(UICollectionViewDelegate* d);
    UICollectionViewDelegate* collectionDelegate() const { return m_cvDelegate.get(); }

    // Cell needs a constructor that takes the identifier. The factory holds its own copy of the
    // string because it outlives this call.
    template <class Cell>
    void registerClass(const QString& identifier)
    {
        m_reuse.registerFactory(identifier, [identifier] { return new Cell(identifier); });
    }
    UICollectionViewCell* dequeueReusableCellWithIdentifier(const QString& identifier, const NSIndexPath& ip);
    // The cast is unchecked, so Cell must be the class registered for this identifier or a base of
    // it. Without a pooled or registered cell, a new one is made.
    template <class Cell>
    Cell* dequeueReusableCell(const QString& identifier, const NSIndexPath& ip)
    {
        UICollectionViewCell* c = dequeueReusableCellWithIdentifier(identifier, ip);
        return static_cast<Cell*>(c ? c : new Cell(identifier));
    }

    void reloadData();
    void reloadItemsAtIndexPaths(const QList<NSIndexPath>& paths);
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfItemsInSection(int section) const;
    UICollectionViewCell* cellForItemAtIndexPath(const NSIndexPath& ip) const { return m_reuse.inView.value(ip); }
    QList<UICollectionViewCell*> visibleCells() const;
    QList<NSIndexPath> indexPathsForVisibleItems() const;
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell* cell) const;
    QRectF frameForItemAtIndexPath(const NSIndexPath& ip) const;   // content coordinates
    void scrollToItemAtIndexPath(const NSIndexPath& ip, bool animated);
    int liveCellCount() const;

    bool allowsMultipleSelection() const { return m_multi; }
    void setAllowsMultipleSelection(bool m) { m_multi = m; }
    void selectItemAtIndexPath(const NSIndexPath& ip);
    void deselectItemAtIndexPath(const NSIndexPath& ip);
    QList<NSIndexPath> indexPathsForSelectedItems() const { return m_selection; }

    void cellTapped(UICollectionViewCell* cell);

protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent*) override;

private:
    // Sections touch: each starts where the one before ends. With top 100, a header of 30 and a
    // top inset of 10, the first row lies at 140.
    struct Section {
        double top = 0, headerHeight = 0, bottom = 0;
        std::vector<QRectF> frames;   // content coordinates, in item order (rows go down)
    };
    void rebuild();
    void recycle(UICollectionViewCell* c);
    UICollectionViewFlowLayout m_layout;
    // Neither interface is owned. The pointer turns null by itself only if the object is a
    // QObject; any other implementer must be unset before it is destroyed.
    WeakInterface<UICollectionViewDataSource> m_dataSource;
    WeakInterface<UICollectionViewDelegate> m_cvDelegate;
    UIReusePool<UICollectionViewCell> m_reuse;
    // Another name for the pool's map, not a copy, so a change here shows at once in
    // cellForItemAtIndexPath(). It must stay declared after m_reuse, because members are
    // initialized in order of declaration.
    QHash<NSIndexPath, UICollectionViewCell*>& m_cells = m_reuse.inView;
    QHash<int, QWidget*> m_headers;
    std::vector<Section> m_sections;
    // Paths in the order they were selected, including items out of view. Scrolling and resizing
    // keep them; reloadData() clears them.
    QList<NSIndexPath> m_selection;
    bool m_multi = false;
    bool m_needsRebuild = true;
    bool m_inLayout = false;
};
