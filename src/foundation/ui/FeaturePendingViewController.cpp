/*
 * Shows a fixed notice on an otherwise empty screen. The label is created when the view loads and
 * sized by the layout method, which viewDidLoad() also calls itself so that the label has a frame
 * at once.
 */
#include "FeaturePendingViewController.h"
#include "foundation/ui/ViewUtil.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

const QString FeaturePendingViewController::kPendingText = QStringLiteral("该功能暂未开放");

FeaturePendingViewController::FeaturePendingViewController(const QString& defaultTitle, QObject* parent)
    : BaseViewController(parent), m_defaultTitle(defaultTitle)
{
}

void FeaturePendingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The router may have titled the screen already; that title wins.
    if (title().isEmpty()) {
        setTitle(m_defaultTitle);
    }
    ViewUtil::setBackgroundColor(view(), Palette::background());
    m_label = new UILabel(kPendingText, view());
    m_label->setTextAlignment(Qt::AlignCenter);
    m_label->setFont(UIFont::systemFontOfSize(15));
    m_label->setTextColor(QColor(QStringLiteral("#999999")));
    viewWillLayoutSubviews();
}

void FeaturePendingViewController::viewWillLayoutSubviews()
{
    // Layout may be asked for before viewDidLoad() has made the label.
    if (m_label) {
        // The label covers the upper half: in a view 600 high its centre is at 150.
        m_label->setGeometry(0, 0, view()->width(), view()->height() / 2);
    }
}

#include "moc_FeaturePendingViewController.cpp"
