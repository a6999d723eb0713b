#include "HomeLunBoReusableView.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

#include <cmath>

namespace {
QRect pointsRect(double x, double y, double w, double h)
{
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h)));
}
} // namespace

QSizeF HomeLunBoReusableView::mainScreenSize()
{
    if (UIWindow* window = UIWindow::keyWindow()) {
        if (window->width() > 0 && window->height() > 0) {
            return QSizeF(window->size());
        }
    }
    return QSizeF(UIMetrics::kScreenWidth, UIMetrics::kScreenHeight);
}

HomeLunBoReusableView::HomeLunBoReusableView(QWidget* parent) : HomeLunBoReusableView(mainScreenSize(), parent) {}

HomeLunBoReusableView::HomeLunBoReusableView(const QSizeF& screenSize, QWidget* parent) : QWidget(parent)
{
    const double W = screenSize.width();
    const double bannerHeight = screenSize.height() * 81.0 / 256.0;

    m_lunBoBackView = new QWidget(this);
    m_lunBoBackView->setGeometry(pointsRect(0, 0, W, bannerHeight));

    m_titleBackView = new QWidget(this);
    m_titleBackView->setGeometry(pointsRect(0, bannerHeight, W, 30));
    ViewUtil::setBackgroundColor(m_titleBackView, Palette::captionBackground());

    m_titleViewLabel = new UILabel(QStringLiteral("校园服务"), m_titleBackView);
    m_titleViewLabel->setFont(UIFont::systemFontOfSize(15));
    m_titleViewLabel->setGeometry(pointsRect(15, 0, W - 100, 30));

    resize(int(std::lround(W)), m_titleBackView->geometry().bottom() + 1);
}

#include "moc_HomeLunBoReusableView.cpp"
