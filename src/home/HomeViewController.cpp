#include "HomeViewController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "foundation/ui/web/CommonWebController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

#include <QMouseEvent>
#include <cmath>

namespace {
QRect toRect(const QRectF& r) { return r.toRect(); }
} // namespace

// ---- HomeTileLayout ----

HomeTileLayout HomeTileLayout::make(double screenWidth, double scrollViewWidth, int entries)
{
    HomeTileLayout l;
    l.screenWidth = screenWidth;
    l.carouselHeight = screenWidth * 9.0 / 16.0;
    l.bandTop = l.carouselHeight;
    l.tileWidth = float((scrollViewWidth - 4.0) / 3.0);
    l.tileHeight = float(0.75 * l.tileWidth);
    l.rows = entries > 0 ? (entries + 2) / 3 : 0;
    l.contentHeight = l.carouselHeight + l.bandHeight;
    if (l.rows > 0) {
        l.contentHeight += l.rows * double(l.tileHeight) + (l.rows - 1) * 2.0;
    }
    return l;
}

QRectF HomeTileLayout::tileRect(int index) const
{
    const int column = index % 3;
    const int row = index / 3;
    const double bandBottom = bandTop + bandHeight;
    return QRectF(column * (double(tileWidth) + 2.0), bandBottom + row * (double(tileHeight) + 2.0), tileWidth,
                  tileHeight);
}

// ---- HomeViewController ----

HomeViewController::HomeViewController(QObject* parent) : BaseViewController(parent)
{
    ShellResources::ensureLoaded();
}

HomeViewController::~HomeViewController() = default;

double HomeViewController::screenWidth() const
{
    if (UIWindow* window = UIWindow::keyWindow()) {
        if (window->width() > 0) {
            return window->width();
        }
    }
    return UIMetrics::kScreenWidth;
}

void HomeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("Tarnelo"));
    m_schoolId = AppSessionValues::getInstance().schoolId();

    const double W = screenWidth();
    QWidget* v = view();
    if (v->width() < int(W)) {
        v->resize(int(W), v->height());
    }
    m_scrollView = new UIScrollView(v);
    m_scrollView->setGeometry(v->rect());
    m_scrollView->setBackgroundColor(Palette::background());
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setContentOffset(QPointF(0, 0));
    m_scrollView->setContentSize(QSizeF(W, W * 9.0 / 16.0 + 30));

    QWidget* content = m_scrollView->contentView();
    m_bannerView = new BannerCarouselView(content);
    m_bannerView->setGeometry(toRect(QRectF(0, 0, W, W * 9.0 / 16.0)));
    m_bannerView->setDelegate(this);
    m_bannerView->setPlaceholderImage(UIImage::imageNamed(QStringLiteral("PlaceHolder")));
    m_bannerView->setCurrentPageDotColor(Palette::theme());

    m_titleBkgView = new QWidget(content);
    m_titleBkgView->setGeometry(m_bannerView->geometry().left(), m_bannerView->geometry().bottom() + 1,
                                m_scrollView->width(), 30);
    auto* caption = new UILabel(QStringLiteral("校园服务"), m_titleBkgView);
    caption->setFont(UIFont::systemFontOfSize(15));
    caption->setBackgroundColor(Palette::captionBackground());
    caption->sizeToFit();
    caption->move(15, (30 - caption->height()) / 2);
}

void HomeViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_scrollView && isViewLoaded()) {
        m_scrollView->setGeometry(view()->rect());
    }
}

void HomeViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (UINavigationController* nav = navigationController()) {
        nav->navigationBar()->setTranslucent(true);
    }
    QPointer<HomeViewController> self(this);
    CommonCacheService::getInstance().getSysBannerListwithSchoolId(
        m_schoolId,
        [self](const GetSysBannerListResult& result) {
            if (self) self->reloadBannerView(result.sysBannerList);
        },
        [](qint64, const QString&) {});
    CommonCacheService::getInstance().getSysMenu(
        [self](const std::optional<MenuItemBO>& root) {
            if (self) self->reloadMenuViews(root);
        },
        [](qint64, const QString&) {});
}

void HomeViewController::reloadBannerView(const std::optional<QList<SysBannerBO>>& banners)
{
    if (!banners || banners->isEmpty()) {
        return;
    }
    m_bannerArray = *banners;
    QStringList urls;
    for (const SysBannerBO& banner : m_bannerArray) {
        urls.append(banner.imgUrl.value_or(QString()));
    }
    m_bannerView->setImageURLStringsGroup(urls);
}

void HomeViewController::reloadMenuViews(const std::optional<MenuItemBO>& root)
{
    if (!root) {
        return;
    }
    // The cache hands out copies, so "the same menu" is the same content.
    if (m_menuItemBO && m_menuItemBO->toJsonObject() == root->toJsonObject()) {
        return;
    }
    m_menuItemBO = root;
    for (ViewWithObj* tile : std::as_const(m_menuViewArray)) {
        tile->deleteLater();
        tile->hide();
    }
    m_menuViewArray.clear();

    const QList<MenuItemBO> entries = root->nextLevelList.value_or(QList<MenuItemBO>());
    const int n = int(entries.size());
    const double W = screenWidth();
    const HomeTileLayout layout = HomeTileLayout::make(W, m_scrollView->width(), n);
    m_scrollView->setContentSize(QSizeF(W, layout.contentHeight));

    QWidget* content = m_scrollView->contentView();
    for (int i = 0; i < 3 * layout.rows; ++i) {
        auto* tile = new ViewWithObj(content);
        ViewUtil::setBackgroundColor(tile, Qt::white);
        tile->setGeometry(toRect(layout.tileRect(i)));
        m_menuViewArray.append(tile);
        if (i < n) {
            const MenuItemBO& entry = entries.at(i);
            tile->setExtra(QVariant::fromValue(entry));
            auto* band = new QWidget(tile);
            band->setGeometry(0, (tile->height() - 48) / 2, tile->width(), 48);
            band->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* icon = new UIImageView(band);
            icon->setGeometry((tile->width() - 20) / 2, 0, 20, 20);
            icon->setContentMode(UIViewContentMode::ScaleAspectFit);
            icon->setImageWithURL(QUrl(entry.menuIcon.value_or(QString())),
                                  UIImage::imageNamed(QStringLiteral("PlaceHolder")));
            auto* title = new UILabel(entry.menuName.value_or(QString()), band);
            title->setFont(UIFont::systemFontOfSize(13));
            title->setTextColor(Palette::textDark());
            title->sizeToFit();
            title->move((tile->width() - title->width()) / 2, 48 - title->height());
            tile->installEventFilter(this);
        }
        tile->show();
    }
}

bool HomeViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Take the press so that the release comes back to the tile (a drag still scrolls).
        auto* tile = dynamic_cast<ViewWithObj*>(watched);
        if (tile && m_menuViewArray.contains(tile)) {
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* tile = dynamic_cast<ViewWithObj*>(watched);
        if (tile && m_menuViewArray.contains(tile)) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (tile->rect().contains(me->position().toPoint())) {
                menuTapped(tile);
                return true;
            }
        }
    }
    return BaseViewController::eventFilter(watched, event);
}

void HomeViewController::menuTapped(ViewWithObj* tile)
{
    if (!tile || !tile->extra().canConvert<MenuItemBO>()) {
        return;
    }
    ScreenRouter::current().jumpByMenuItemBO(tile->extra().value<MenuItemBO>(), this);
}

void HomeViewController::carouselDidSelectItemAtIndex(BannerCarouselView*, int index)
{
    if (index < 0 || index >= m_bannerArray.size() || !navigationController()) {
        return;
    }
    auto* web = new CommonWebController();
    web->setLoadUrl(m_bannerArray.at(index).bannerUrl.value_or(QString()));
    // The web page shows without the tab bar; the tab bar is back on return.
    web->setHidesBottomBarWhenPushed(true);
    showViewController(web, true);
}

#include "moc_HomeViewController.cpp"
