/*
 * Fetches the news columns of one school and turns each into a page of a tab pager. viewDidLoad()
 * starts the request behind a cover widget; a good reply takes the cover away, stores the columns
 * in m_arrData and has addCloseCard() build the pager from them. A failed one takes the cover away
 * too, then the screen is left. The school id must be set before the view loads, since the request
 * is sent from there.
 */
#include "campus/news/SchoolNewsMainViewController.h"

#include "campus/net/SchoolNewsServiceTool.h"
#include "campus/news/SchoolNewsArticleListViewController.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabPagerController.h"

#include <QPalette>

namespace {
// The cover of the first load starts this far below the top.
constexpr int kNewsCoverTop = 40;
} // namespace

SchoolNewsMainViewController::SchoolNewsMainViewController(QObject* parent) : UIViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

SchoolNewsMainViewController::~SchoolNewsMainViewController() = default;

UITabPagerController* SchoolNewsMainViewController::pager() const
{
    return m_pager;
}

void SchoolNewsMainViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    ViewUtil::setBackgroundColor(view(), Palette::panel());
    QPointer<SchoolNewsMainViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
        if (self) self->backButtonAboutSelfBar();
    }));
    setTitle(QStringLiteral("校园新闻"));
    getSchoolNewsColumn();
}

void SchoolNewsMainViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // qMax keeps the height from going negative in a very low view: at 30 points high, 30 - 40
    // gives 0 rather than -10.
    if (m_cover) m_cover->setGeometry(0, kNewsCoverTop, view()->width(), qMax(0, view()->height() - kNewsCoverTop));
    // addCloseCard() sets m_pager before it first uses the pager's view, so a layout pass in
    // between finds a pager without a view and skips it.
    if (m_pager && m_pager->isViewLoaded()) m_pager->view()->setGeometry(view()->rect());
}

void SchoolNewsMainViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

void SchoolNewsMainViewController::removeCover()
{
    // deleteLater() leaves the widget alive until control returns to the event loop, so m_cover is
    // cleared at once to keep layout passes from touching it.
    if (m_cover) m_cover->deleteLater();
    m_cover = nullptr;
}

void SchoolNewsMainViewController::getSchoolNewsColumn()
{
    QWidget* cover = ViewUtil::panel(view(), Palette::panel());
    cover->setGeometry(0, kNewsCoverTop, view()->width(), qMax(0, view()->height() - kNewsCoverTop));
    cover->show();
    m_cover = cover;
    const ScreenLoad load(*this, "新闻栏目", ScreenLoad::Overlay::Own, cover);
    SchoolNewsServiceTool::shareManagerHttpTool().getNewsColumnsWithSchoolId(
        m_schoolId,
        load.done([this](const SchoolNewsTitleList& columns) {
            removeCover();
            // A reply without a list counts as a school without columns: the pager is still built,
            // with no pages.
            m_arrData = columns.newsColumnsList.value_or(QList<SchoolNewsTitleDetail>());
            addCloseCard();
        }),
        load.alertThenLeave([this] { removeCover(); }));
}

void SchoolNewsMainViewController::addCloseCard()
{
    // One pager per screen; a second call would stack another over the first.
    if (m_pager) return;
    QList<UIViewController*> pages;
    for (const SchoolNewsTitleDetail& column : m_arrData) {
        // Title and column id go in before the pager receives the page, because the page's view
        // loads then and asks for its column.
        auto* list = new SchoolNewsArticleListViewController();
        list->setTitle(column.columnsName.value_or(QString()));
        list->setColumnsId(column.columnsId);
        pages.append(list);
    }
    auto* pager = new UITabPagerController();
    m_pager = pager;
    pager->setBarBackgroundColor(Palette::panel());
    pager->setTitleColor(Qt::black);
    pager->setSelectedTitleColor(Palette::theme());
    pager->setIndicatorColor(Palette::theme());
    addChildViewController(pager);
    pager->view()->setParent(view());
    pager->view()->setGeometry(view()->rect());
    pager->view()->show();
    // Every page's view loads here, so every column asks for its first page together.
    pager->setViewControllers(pages);
}

#include "moc_SchoolNewsMainViewController.cpp"
