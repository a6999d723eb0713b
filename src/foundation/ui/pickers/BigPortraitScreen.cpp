/*
 * Shows one picture over the whole view and lets the user pick another. The "More" button opens
 * the sheet of a PhotoSourcePicker, whose onImage callback passes the picked picture to the
 * subclass through portraitPicked(). Picking does not change the picture shown here; that is left
 * to the subclass. The picker and the views exist from viewDidLoad() on.
 */
#include "foundation/ui/pickers/BigPortraitScreen.h"

#include "foundation/media/PhotoSourcePicker.h"
#include "foundation/ui/ShellResources.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationItem.h"

#include <QPointer>

BigPortraitScreen::BigPortraitScreen(const QString& title, QObject* parent)
    : BaseViewController(parent), m_title(title)
{
    ShellResources::ensureLoaded();
}

ImageCropViewController* BigPortraitScreen::cropController() const
{
    // Null before the view has loaded, as the picker is made there.
    return m_source ? m_source->cropController() : nullptr;
}

void BigPortraitScreen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_title);
    QPointer<BigPortraitScreen> self(this);
    m_moreButton = new UIButton();
    m_moreButton->setImage(UIImage::imageNamed(QStringLiteral("More")));
    m_moreButton->setImageSize(QSize(17, 17));
    m_moreButton->resize(17, 17);
    m_moreButton->addTarget(this, [self] {
        if (self) self->showActionSheet();
    });
    auto* more = new UIBarButtonItem(m_moreButton);
    more->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(more);

    m_source = new PhotoSourcePicker(this);
    // The callback may come long after the sheet was opened, so it checks that the screen still
    // exists.
    m_source->onImage = [self](const QImage& image) {
        if (self) self->portraitPicked(image);
    };

    m_bigImageView = new UIImageView(view());
    m_bigImageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_bigImageView->setBackgroundColor(Qt::white);
    m_bigImageView->setGeometry(view()->rect());
    m_bigImageView->show();
}

void BigPortraitScreen::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // The picture has no layout of its own and would keep its old size when the view's size
    // changes.
    if (m_bigImageView) m_bigImageView->setGeometry(view()->rect());
}

void BigPortraitScreen::showActionSheet()
{
    if (m_source) m_source->showSheet();
}

#include "moc_BigPortraitScreen.cpp"
