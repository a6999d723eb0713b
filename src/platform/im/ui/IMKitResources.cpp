/*
 * Serves the chat screens' pictures and fallback portraits by name through UIImage. Every lookup
 * that reads UIImage registers the imkit_ui resources first, so callers need no setup step. The
 * portrait helpers try one name, then a second.
 */
#include "platform/im/ui/IMKitResources.h"

#include "platform/im/IMMessage.h"
#include "platform/ui/UIImage.h"

static void initKitResources()
{
    // The static's initializer runs once, on the first call, even when threads race.
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stay at global
    // scope.
    static const bool done = [] {
        Q_INIT_RESOURCE(imkit_ui);
        return true;
    }();
    Q_UNUSED(done);
}

QPixmap IMKitResources::image(const QString& name, QSize size)
{
    initKitResources();
    return UIImage::imageNamed(name, size);
}

QPixmap IMKitResources::defaultUserPortrait()
{
    initKitResources();
    return UIImage::exists(QStringLiteral("default_user_portrait")) ? UIImage::imageNamed(QStringLiteral("default_user_portrait"))
                                                                    : UIImage::imageNamed(QStringLiteral("IMKitDefaultPortrait"));
}

QPixmap IMKitResources::defaultGroupPortrait()
{
    initKitResources();
    return UIImage::exists(QStringLiteral("default_group_portrait")) ? UIImage::imageNamed(QStringLiteral("default_group_portrait"))
                                                                     : UIImage::imageNamed(QStringLiteral("IMKitGroupPortrait"));
}

QPixmap IMKitResources::defaultPortraitFor(int conversationType)
{
    return conversationType == IMConversationTypeGroup || conversationType == IMConversationTypeDiscussion
               ? defaultGroupPortrait()
               : defaultUserPortrait();
}
