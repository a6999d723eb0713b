// The content decoding of a received chat message, for every type the app registers (the
// kit's own and the system's 38 notice types) and for names nobody registered. The input is
// "objectName\nbody". Decoding gives a content of the registered type (or one that keeps the
// unknown bytes), its digest, its stored media and its body written back never fail, and the
// written body decodes again.
#include "FuzzTargets.h"
#include "chat/message/CustomMessages.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMMessageContent.h"
#include "platform/store/AppPaths.h"

#include <QDir>

namespace FuzzTargets {

int messageContent(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        registerCustomMessageTypes();
        return true;
    }();
    Q_UNUSED(registered);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\n');
    const QString name = QString::fromUtf8(cut < 0 ? input : input.left(cut));
    const QByteArray body = cut < 0 ? QByteArray() : input.mid(cut + 1);

    const IMContentRegistry& registry = IMContentRegistry::getInstance();
    const IMMessageContentPtr content = registry.decode(name, body);
    FUZZ_CHECK(content != nullptr);
    if (registry.isRegistered(name)) {
        FUZZ_CHECK(content->objectName() == name);
        FUZZ_CHECK(content->messagePersistent() == registry.persistentFlag(name));
    } else {
        const auto* unknown = dynamic_cast<const IMUnknownMessage*>(content.get());
        FUZZ_CHECK(unknown != nullptr && unknown->rawData == body);
    }
    content->conversationDigest();
    if (content->messagePersistent() & IMMessagePersistentPersisted) {
        content->storeMediaIn(AppPaths::documentPath(QStringLiteral("fuzz-media")), QStringLiteral("received"));
    }
    const IMMessageContentPtr again = registry.decode(name, content->encode());
    FUZZ_CHECK(again != nullptr && again->objectName() == content->objectName());
    again->conversationDigest();
    return 0;
}

} // namespace FuzzTargets
