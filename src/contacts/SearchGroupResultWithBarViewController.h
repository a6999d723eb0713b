#pragma once
// Stands in for the search of a group by its number until it is built. The real screen has a
// search bar of its own in place of the navigation bar, which its opener hides; so that the
// user is not left without a way back, the stand-in offers that screen's "取消", which shows
// the navigation bar again and goes back.
#include "foundation/ui/FeaturePendingViewController.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"

#include <QPointer>

class SearchGroupResultWithBarViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit SearchGroupResultWithBarViewController(QObject* parent = nullptr) : FeaturePendingViewController(QString(), parent) {}
    void viewDidLoad() override
    {
        FeaturePendingViewController::viewDidLoad();
        m_cancel = new UIButton(QStringLiteral("取消"), view());
        m_cancel->setTitleColor(Palette::theme());
        m_cancel->setTitleFont(UIFont::systemFontOfSize(16));
        m_cancel->addTarget(this, [this] {
            if (UINavigationController* nav = navigationController()) {
                nav->setNavigationBarHidden(false, true);
                nav->popViewControllerAnimated(true);
            }
        });
        m_cancel->show();
        viewWillLayoutSubviews();
    }
    void viewWillLayoutSubviews() override
    {
        FeaturePendingViewController::viewWillLayoutSubviews();
        if (m_cancel) m_cancel->setGeometry(view()->width() - 60, 20, 60, 44);
    }

private:
    QPointer<UIButton> m_cancel;
};
