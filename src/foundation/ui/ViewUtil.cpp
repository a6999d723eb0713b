/*
 * Builds and styles small widgets that screens share. Labels and panels become children of the
 * parent passed in, so Qt deletes them with it, and a panel gets its ground through
 * setBackgroundColor. Both tab strip functions end in tabStripWithRowAndLine, so their colours and
 * font are set in one place. Nothing is kept between calls.
 */
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabStrip.h"
#include "foundation/ui/Palette.h"

UIBarButtonItem* ViewUtil::getBackItemWithTitle(const QString& title, QObject* target, std::function<void()> action)
{
    // The chevron stands 10 points left of the title's button. A widget draws nothing outside
    // itself, so the button reaches 10 points further left and holds the chevron whole at its
    // own left edge, the title 22 points right of it (and the chevron answers taps too).
    constexpr int kChevronOverhang = 10;
    auto* button = new UIButton;
    button->setObjectName(QStringLiteral("backButton"));
    // The width grows by the same 10 points that the left edge moves, so the right edge stays at
    // 87 (-10 + 97).
    button->setGeometry(-kChevronOverhang, 6, 87 + kChevronOverhang, 23);
    auto* picture = new UIImageView(UIImage::imageNamed(QStringLiteral("navigator_btn_back")), button);
    picture->setGeometry(0, 0, 22, 22);
    // The picture and the title cover the button; both let mouse events through, since the action
    // hangs on the button alone.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* label = new UILabel(title, button);
    label->setGeometry(12 + kChevronOverhang, 0, 85, 22);
    label->setTextColor(Qt::white);
    label->setBackgroundColor(Qt::transparent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->addTarget(target, std::move(action));
    return new UIBarButtonItem(button);
}

UILabel* ViewUtil::label(QWidget* parent, double size, const QColor& color, const QString& text,
                         const LabelTraits& traits)
{
    auto* label = new UILabel(text, parent);
    label->setFont(traits.bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    label->setTextColor(color);
    if (traits.wraps) label->setNumberOfLines(0);
    if (traits.alignment != Qt::Alignment()) label->setTextAlignment(traits.alignment);
    if (traits.passesTaps) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (traits.background.isValid()) label->setBackgroundColor(traits.background);
    // The order matters from here: fitting needs the font already set, an explicit size then
    // overrides the fitted one, and the caption is centred last because it uses the final height.
    // In a parent 44 high, a label 18 high lands at y = 13. The parent's height is read only now,
    // so it must be set beforehand; a later resize does not centre the label again.
    if (traits.sizedToFit || traits.captionLeft >= 0) label->sizeToFit();
    if (traits.size.isValid()) label->resize(traits.size);
    if (traits.captionLeft >= 0 && parent) label->move(traits.captionLeft, (parent->height() - label->height()) / 2);
    return label;
}

QWidget* ViewUtil::panel(QWidget* parent, const QColor& color)
{
    auto* view = new QWidget(parent);
    setBackgroundColor(view, color);
    return view;
}

void ViewUtil::setBackgroundColor(QWidget* view, const QColor& color)
{
    view->setAutoFillBackground(true);
    // Starting from the view's current palette changes the Window colour alone and keeps the other
    // roles.
    QPalette p = view->palette();
    p.setColor(QPalette::Window, color);
    view->setPalette(p);
}

void ViewUtil::setImageWithAddress(UIImageView* view, const QString& address, const QPixmap& placeholder)
{
    if (address.isEmpty()) {
        view->setImage(placeholder);
    } else {
        view->setImageWithURL(QUrl(address), placeholder);
    }
}

UITabStripLook ViewUtil::tabStripWithLine(int lineHeight)
{
    // A default-made look supplies the row height, so a changed default in the struct carries over
    // here.
    return tabStripWithRowAndLine(UITabStripLook().tabHeight, lineHeight);
}

UITabStripLook ViewUtil::tabStripWithRowAndLine(int rowHeight, int lineHeight)
{
    UITabStripLook look;
    look.tabHeight = rowHeight;
    look.lineHeight = lineHeight;
    look.background = Palette::panel();
    look.titleColor = Palette::textDark();
    look.selectedTitleColor = Palette::theme();
    look.markColor = Palette::theme();
    look.lineColor = Palette::panelSeparator();
    look.font = Palette::font(Palette::kFontBody);
    return look;
}
