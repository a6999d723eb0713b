#pragma once
// The first tab "主页": in one vertical scroll view the school's banner carousel, the caption
// band "校园服务" and a grid of tiles, one for each first-level entry of the user's menu tree.
// A banner opens its web page; a tile hands its menu entry to the router. Each time the page
// comes on screen it asks the common cache for the banners and the menu; it rebuilds the grid
// only when the menu differs from the one on display. Failures leave the page as it was.
#include "foundation/model/BannerModels.h"
#include "foundation/model/MenuModels.h"
#include "foundation/ui/BaseViewController.h"
#include "home/BannerCarouselView.h"

#include <QRectF>
#include <optional>

class UIScrollView;
class ViewWithObj;

// Where the page puts its parts for a screen W points wide (sizes in points).
struct HomeTileLayout {
    double screenWidth = 0;
    double carouselHeight = 0;      // W * 9 / 16
    double bandTop = 0, bandHeight = 30;
    float tileWidth = 0;            // (scroll view width - 4) / 3, held as a 32-bit float
    float tileHeight = 0;           // 0.75 * tileWidth, likewise
    int rows = 0;                   // ceil(entries / 3)
    double contentHeight = 0;

    static HomeTileLayout make(double screenWidth, double scrollViewWidth, int entries);
    // Tile i: column i mod 3, row i / 3, 2-point gaps, no side margins.
    QRectF tileRect(int index) const;
};

class HomeViewController : public BaseViewController, public BannerCarouselViewDelegate {
    Q_OBJECT
public:
    explicit HomeViewController(QObject* parent = nullptr);
    ~HomeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void reloadBannerView(const std::optional<QList<SysBannerBO>>& banners);
    void reloadMenuViews(const std::optional<MenuItemBO>& root);
    void menuTapped(ViewWithObj* tile);
    void carouselDidSelectItemAtIndex(BannerCarouselView* carousel, int index) override;

    qint64 schoolId() const { return m_schoolId; }
    BannerCarouselView* bannerView() const { return m_bannerView; }
    const QList<SysBannerBO>& bannerArray() const { return m_bannerArray; }
    UIScrollView* scrollView() const { return m_scrollView; }
    const QList<ViewWithObj*>& menuViewArray() const { return m_menuViewArray; }
    QWidget* titleBkgView() const { return m_titleBkgView; }
    const std::optional<MenuItemBO>& menuItemBO() const { return m_menuItemBO; }
    // The width W of the page's screen.
    double screenWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 m_schoolId = 0;
    BannerCarouselView* m_bannerView = nullptr;
    QList<SysBannerBO> m_bannerArray;
    UIScrollView* m_scrollView = nullptr;
    QList<ViewWithObj*> m_menuViewArray;
    QWidget* m_titleBkgView = nullptr;
    std::optional<MenuItemBO> m_menuItemBO;
};
