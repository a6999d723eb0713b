#include "platform/im/IMMessageContent.h"
#include "platform/im/IMBuiltinMessages.h"

#include <QHash>
#include <QReadWriteLock>

struct IMContentRegistry::Private {
    struct Entry {
        int flag = 0;
        Factory factory;
    };
    mutable QReadWriteLock lock;
    QHash<QString, Entry> types;
};

IMContentRegistry& IMContentRegistry::getInstance()
{
    static IMContentRegistry registry;
    return registry;
}

IMContentRegistry::IMContentRegistry() : d(std::make_unique<Private>())
{
    auto add = [this](const QString& name, int flag, Factory f) { d->types.insert(name, {flag, std::move(f)}); };
    add(IMTextMessage::getObjectName(), IMTextMessage::persistentFlag(), [] { return std::make_shared<IMTextMessage>(); });
    add(IMImageMessage::getObjectName(), IMImageMessage::persistentFlag(), [] { return std::make_shared<IMImageMessage>(); });
    add(IMLocationMessage::getObjectName(), IMLocationMessage::persistentFlag(),
        [] { return std::make_shared<IMLocationMessage>(); });
    add(IMContactNotificationMessage::getObjectName(), IMContactNotificationMessage::persistentFlag(),
        [] { return std::make_shared<IMContactNotificationMessage>(); });
}

void IMContentRegistry::registerType(const QString& objectName, int persistentFlag, Factory factory)
{
    QWriteLocker lock(&d->lock);
    d->types.insert(objectName, {persistentFlag, std::move(factory)});
}

bool IMContentRegistry::isRegistered(const QString& objectName) const
{
    QReadLocker lock(&d->lock);
    return d->types.contains(objectName);
}

int IMContentRegistry::persistentFlag(const QString& objectName) const
{
    QReadLocker lock(&d->lock);
    auto it = d->types.constFind(objectName);
    return it == d->types.cend() ? -1 : it->flag;
}

IMMessageContentPtr IMContentRegistry::decode(const QString& objectName, const QByteArray& data) const
{
    Factory factory;
    {
        QReadLocker lock(&d->lock);
        auto it = d->types.constFind(objectName);
        if (it != d->types.cend()) {
            factory = it->factory;
        }
    }
    if (factory) {
        if (IMMessageContentPtr content = factory()) {
            content->decodeWithData(data);
            return content;
        }
    }
    return std::make_shared<IMUnknownMessage>(objectName, data);
}
