#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

UIBarButtonItem* ViewUtil::getBackItemWithTitle(const QString& title, QObject* target, std::function<void()> action)
{
    auto* button = new UIButton;
    button->setObjectName(QStringLiteral("backButton"));
    button->setGeometry(0, 6, 87, 23);
    auto* picture = new UIImageView(UIImage::imageNamed(QStringLiteral("navigator_btn_back")), button);
    picture->setGeometry(-10, 0, 22, 22);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new UILabel(title, button);
    label->setGeometry(12, 0, 85, 22);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::transparent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->addTarget(target, std::move(action));
    return new UIBarButtonItem(button);
}

QWidget* ViewUtil::panel(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    view->setAutoFillBackground(true);
    setPanelColor(view, color);
    return view;
}

void ViewUtil::setPanelColor(QWidget* panel, const QColor& color)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, color);
    panel->setPalette(p);
}

void ViewUtil::setImageWithAddress(UIImageView* view, const QString& address, const QPixmap& placeholder)
{
    if (address.isEmpty()) {
        view->setImage(placeholder);
    } else {
        view->setImageWithURL(QUrl(address), placeholder);
    }
}
