// The content registry and the message store: round trips of contents, unknown contents, and
// the store's queries and unread accounting.
#include "support/TestSupport.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMMessageStore.h"
#include "platform/time/PlatformClock.h"
#include "platform/store/AppPaths.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A custom type as the features declare theirs.
class NoticeTestMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("QV:NoticeTestMsg", IMMessagePersistentCounted)
public:
    QByteArray encode() const override
    {
        return payload ? QJsonDocument(*payload).toJson(QJsonDocument::Compact) : QByteArray();
    }
    void decodeWithData(const QByteArray& data) override
    {
        const QJsonDocument doc = QJsonDocument::fromJson(data);
        payload = doc.isObject() && doc.object().contains(QLatin1String("title")) ? std::optional(doc.object())
                                                                                  : std::nullopt;
    }
    QString conversationDigest() const override
    {
        return payload ? payload->value(QLatin1String("title")).toString() : QString();
    }
    std::optional<QJsonObject> payload;
};

class DataOnlyTestMessage : public NoticeTestMessage {
    IM_MESSAGE_CONTENT_TYPE("QV:DataOnlyTestMsg", IMMessagePersistentNone)
};

class KeptTestMessage : public NoticeTestMessage {
    IM_MESSAGE_CONTENT_TYPE("QV:KeptTestMsg", IMMessagePersistentPersisted)
};

IMMessage received(int type, const QString& target, IMMessageContentPtr content, const QString& uid = {})
{
    IMMessage m;
    m.conversationType = type;
    m.targetId = target;
    m.senderUserId = target;
    m.messageDirection = IMMessageDirectionReceive;
    m.content = std::move(content);
    m.messageUId = uid;
    m.sentTime = PlatformClock::systemNow().toMSecsSinceEpoch();
    return m;
}

IMMessageContentPtr text(const QString& s)
{
    return IMTextMessage::messageWithContent(s);
}

} // namespace

class TstImStore : public QObject {
    Q_OBJECT
    std::unique_ptr<IMMessageStore> store;

    qint64 add(int type, const QString& target, IMMessageContentPtr content, qint64 sentTime = 0,
               int direction = IMMessageDirectionReceive)
    {
        IMMessage m = received(type, target, std::move(content));
        m.messageDirection = direction;
        if (sentTime) {
            m.sentTime = sentTime;
        }
        if (!store->insertMessage(m)) {
            return -1;
        }
        return m.messageId;
    }

private slots:
    void initTestCase()
    {
        IMContentRegistry::getInstance().registerType<NoticeTestMessage>();
        IMContentRegistry::getInstance().registerType<DataOnlyTestMessage>();
        IMContentRegistry::getInstance().registerType<KeptTestMessage>();
    }

    void init()
    {
        store.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(AppPaths::documentPath(QStringLiteral("store-test.sqlite")) + QLatin1String(suffix));
        }
        store = std::make_unique<IMMessageStore>();
        QVERIFY(store->open(AppPaths::documentPath(QStringLiteral("store-test.sqlite"))));
    }

    void registryRoundTripOfCustomContent()
    {
        auto& registry = IMContentRegistry::getInstance();
        QCOMPARE(registry.persistentFlag(QStringLiteral("QV:NoticeTestMsg")), 3);
        QCOMPARE(registry.persistentFlag(QStringLiteral("QV:DataOnlyTestMsg")), 0);
        QCOMPARE(registry.persistentFlag(QStringLiteral("QV:Nope")), -1);

        NoticeTestMessage original;
        original.payload = QJsonObject{{QStringLiteral("title"), QStringLiteral("期末考试安排")}, {QStringLiteral("n"), 7}};
        const IMMessageContentPtr decoded = registry.decode(original.objectName(), original.encode());
        auto* notice = dynamic_cast<NoticeTestMessage*>(decoded.get());
        QVERIFY(notice);
        QCOMPARE(typeid(*decoded), typeid(NoticeTestMessage));   // exact class, not a base
        QCOMPARE(notice->payload, original.payload);
        QCOMPARE(decoded->conversationDigest(), QStringLiteral("期末考试安排"));

        // A body that lacks what the type needs leaves the payload empty; nothing fails.
        const IMMessageContentPtr bad = registry.decode(QStringLiteral("QV:NoticeTestMsg"), "[1,2");
        QVERIFY(!static_cast<NoticeTestMessage*>(bad.get())->payload);
    }

    void unknownContentKeepsItsBytes()
    {
        const QByteArray body = "{\"x\":\"\xE4\xB8\xAD\"}\x01\xFF";
        const IMMessageContentPtr content = IMContentRegistry::getInstance().decode(QStringLiteral("QV:FutureMsg"), body);
        auto* unknown = dynamic_cast<IMUnknownMessage*>(content.get());
        QVERIFY(unknown);
        QCOMPARE(unknown->objectName(), QStringLiteral("QV:FutureMsg"));
        QCOMPARE(unknown->encode(), body);

        // It survives the store unchanged, under its own name.
        IMMessage m = received(1, QStringLiteral("101"), content);
        QVERIFY(store->insertMessage(m));
        const auto back = store->message(m.messageId);
        QVERIFY(back);
        QCOMPARE(back->objectName, QStringLiteral("QV:FutureMsg"));
        QCOMPARE(back->content->encode(), body);
    }

    void builtinContents()
    {
        auto& registry = IMContentRegistry::getInstance();
        auto textMessage = IMTextMessage::messageWithContent(QStringLiteral("你好 \"quoted\""));
        auto textBack = registry.decode(textMessage->objectName(), textMessage->encode());
        QVERIFY(dynamic_cast<IMTextMessage*>(textBack.get()));
        QCOMPARE(static_cast<IMTextMessage*>(textBack.get())->content, QStringLiteral("你好 \"quoted\""));
        QCOMPARE(textBack->conversationDigest(), QStringLiteral("你好 \"quoted\""));

        QImage picture(2000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::red);
        auto image = IMImageMessage::messageWithImage(picture);
        QVERIFY(!image->originalImageData.isEmpty());
        QVERIFY(image->thumbnailImage.width() <= IMImageMessage::kThumbnailSide);
        auto imageBack = registry.decode(image->objectName(), image->encode());
        auto* img = dynamic_cast<IMImageMessage*>(imageBack.get());
        QVERIFY(img);
        QCOMPARE(QImage::fromData(img->originalImageData).size(), QSize(1600, 800));   // scaled down for sending
        QVERIFY(!img->thumbnailImage.isNull());
        QCOMPARE(img->conversationDigest(), QStringLiteral("[图片]"));
        // Stored, the picture moves into a file and the body keeps only its address.
        img->storeMediaIn(AppPaths::documentPath(QStringLiteral("media-test")), QStringLiteral("p1"));
        QVERIFY(img->originalImageData.isEmpty());
        QVERIFY(QFile::exists(QUrl(img->imageUri).toLocalFile()));
        QVERIFY(!img->encode().contains("imageData"));

        // Bytes that are not a picture are not kept as one.
        auto forged = registry.decode(image->objectName(), R"({"imageData":"bm90IGEgcGljdHVyZQ=="})");
        QVERIFY(static_cast<IMImageMessage*>(forged.get())->originalImageData.isEmpty());

        auto location = IMLocationMessage::messageWithLocationImage(picture, 30.5, 114.25, QStringLiteral("图书馆"));
        auto locationBack = registry.decode(location->objectName(), location->encode());
        auto* loc = dynamic_cast<IMLocationMessage*>(locationBack.get());
        QVERIFY(loc);
        QCOMPARE(loc->latitude, 30.5);
        QCOMPARE(loc->longitude, 114.25);
        QCOMPARE(loc->locationName, QStringLiteral("图书馆"));
        QVERIFY(!loc->thumbnailImage.isNull());
    }

    void conversationsNewestFirstAndPaging()
    {
        add(1, QStringLiteral("20001"), text(QStringLiteral("a")), 1000);
        add(3, QStringLiteral("501"), text(QStringLiteral("b")), 2000);
        add(1, QStringLiteral("101"), std::make_shared<NoticeTestMessage>(), 1500);
        QList<qint64> ids;
        for (int i = 0; i < 25; ++i) {
            ids << add(1, QStringLiteral("20001"), text(QString::number(i)), 3000 + i);
        }

        QList<IMConversation> list = store->conversationList({});
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].targetId, QStringLiteral("20001"));
        QCOMPARE(list[1].targetId, QStringLiteral("501"));
        QCOMPARE(list[2].targetId, QStringLiteral("101"));
        QVERIFY(list[0].hasLatestMessage);
        QCOMPARE(static_cast<IMTextMessage*>(list[0].latestMessage.content.get())->content, QStringLiteral("24"));
        QCOMPARE(list[2].objectName, QStringLiteral("QV:NoticeTestMsg"));
        QCOMPARE(store->conversationList({3}).size(), 1);

        QVERIFY(store->setConversationToTop(1, QStringLiteral("101"), true));
        QCOMPARE(store->conversationList({}).first().targetId, QStringLiteral("101"));

        QCOMPARE(store->messageCount(1, QStringLiteral("20001")), 26);
        const QList<IMMessage> latest = store->latestMessages(1, QStringLiteral("20001"), 10);
        QCOMPARE(latest.size(), 10);
        QCOMPARE(latest.first().messageId, ids.last());
        const QList<IMMessage> older = store->historyMessages(1, QStringLiteral("20001"), latest.last().messageId, 10);
        QCOMPARE(older.size(), 10);
        QVERIFY(older.first().messageId < latest.last().messageId);
        const QList<IMMessage> rest = store->historyMessages(1, QStringLiteral("20001"), older.last().messageId, 10);
        QCOMPARE(rest.size(), 6);
        QVERIFY(store->latestMessages(1, QStringLiteral("nobody"), 10).isEmpty());
    }

    // The relay's stamp on an own message moves its conversation in the list as a received
    // message's stamp does; a stamp older than the list's place, or none, moves nothing.
    void relaysStampPlacesTheConversation_data()
    {
        QTest::addColumn<qint64>("relayStamp");
        QTest::addColumn<QString>("first");
        QTest::newRow("later than the other chat") << qint64(3000) << "20001";
        QTest::newRow("earlier than the other chat") << qint64(1500) << "20002";
        QTest::newRow("no stamp") << qint64(0) << "20002";
    }
    void relaysStampPlacesTheConversation()
    {
        QFETCH(qint64, relayStamp);
        QFETCH(QString, first);
        const qint64 own = add(1, QStringLiteral("20001"), text(QStringLiteral("mine")), 1000, IMMessageDirectionSend);
        add(1, QStringLiteral("20002"), text(QStringLiteral("theirs")), 2000);
        QCOMPARE(store->conversationList({}).first().targetId, QStringLiteral("20002"));
        QVERIFY(store->updateSentStatus(own, IMSentStatusSent, QStringLiteral("uid-own"), relayStamp));
        const QList<IMConversation> list = store->conversationList({});
        QCOMPARE(list.first().targetId, first);
        QCOMPARE(store->message(own)->sentTime, relayStamp > 0 ? relayStamp : qint64(1000));
    }

    void unreadAccounting()
    {
        add(1, QStringLiteral("20001"), text(QStringLiteral("1")));
        add(1, QStringLiteral("20001"), text(QStringLiteral("2")));
        add(1, QStringLiteral("20001"), text(QStringLiteral("mine")), 0, IMMessageDirectionSend);
        add(3, QStringLiteral("501"), text(QStringLiteral("3")));
        add(6, QStringLiteral("1"), std::make_shared<NoticeTestMessage>());
        add(1, QStringLiteral("103"), std::make_shared<KeptTestMessage>());   // stored, never unread

        QCOMPARE(store->unreadCount(1, QStringLiteral("20001")), 2);
        QCOMPARE(store->unreadCount(1, QStringLiteral("103")), 0);
        QCOMPARE(store->messageCount(1, QStringLiteral("103")), 1);
        QCOMPARE(store->unreadCount(QList<int>{1, 3}), 3);
        QCOMPARE(store->unreadCount(QList<int>{1, 2, 7, 8, 3}), 3);
        QCOMPARE(store->unreadCount(QList<int>{1, 3, 6}), 4);
        QCOMPARE(store->unreadCount(QList<int>{}), 0);
        QCOMPARE(store->totalUnreadCount(), 4);
        QCOMPARE(store->conversation(1, QStringLiteral("20001"))->unreadMessageCount, 2);

        QVERIFY(store->clearMessagesUnreadStatus(1, QStringLiteral("20001")));
        QCOMPARE(store->unreadCount(1, QStringLiteral("20001")), 0);
        QCOMPARE(store->totalUnreadCount(), 2);

        // Deleting an unread message takes it out of the count.
        const QList<IMMessage> group = store->latestMessages(3, QStringLiteral("501"), 10);
        QVERIFY(store->deleteMessages({group.first().messageId}));
        QCOMPARE(store->unreadCount(QList<int>{3}), 0);
        QCOMPARE(store->messageCount(3, QStringLiteral("501")), 0);

        // A removed conversation leaves the list and the counts.
        QVERIFY(store->removeConversation(6, QStringLiteral("1")));
        QVERIFY(!store->conversation(6, QStringLiteral("1")));
        QCOMPARE(store->totalUnreadCount(), 0);
        QVERIFY(!store->removeConversation(6, QStringLiteral("1")));
        // A new message brings it back.
        add(6, QStringLiteral("1"), std::make_shared<NoticeTestMessage>());
        QCOMPARE(store->unreadCount(6, QStringLiteral("1")), 1);
    }

    // The unread counts are kept in memory beside the file: after every kind of write they
    // equal what a store opened afresh on the same file counts.
    void unreadCountsFollowEveryWrite()
    {
        const QString path = AppPaths::documentPath(QStringLiteral("store-test.sqlite"));
        const auto sameAsFile = [&](const char* step) {
            IMMessageStore fresh;
            if (!fresh.open(path)) {
                qWarning() << step << "cannot reopen";
                return false;
            }
            for (const QList<int>& types : {QList<int>{1}, QList<int>{3}, QList<int>{6}, QList<int>{1, 3, 6}}) {
                if (fresh.unreadCount(types) != store->unreadCount(types)) {
                    qWarning() << step << types << fresh.unreadCount(types) << store->unreadCount(types);
                    return false;
                }
            }
            for (const IMConversation& c : fresh.conversationList({})) {
                if (store->unreadCount(c.conversationType, c.targetId) != c.unreadMessageCount) {
                    qWarning() << step << c.targetId << c.unreadMessageCount;
                    return false;
                }
            }
            return fresh.totalUnreadCount() == store->totalUnreadCount();
        };
        for (int i = 0; i < 3; ++i) {
            add(1, QStringLiteral("20001"), text(QString::number(i)));
            add(3, QStringLiteral("501"), text(QString::number(i)));
        }
        add(6, QStringLiteral("1"), std::make_shared<NoticeTestMessage>());
        add(1, QStringLiteral("103"), std::make_shared<KeptTestMessage>());
        add(1, QStringLiteral("20001"), text(QStringLiteral("mine")), 0, IMMessageDirectionSend);
        IMMessage read = received(1, QStringLiteral("20002"), text(QStringLiteral("seen")));
        read.receivedStatus = IMReceivedStatusRead;
        QVERIFY(store->insertMessage(read));
        QCOMPARE(store->totalUnreadCount(), 7);
        QVERIFY(sameAsFile("inserts"));

        QVERIFY(store->clearMessagesUnreadStatus(3, QStringLiteral("501")));
        QCOMPARE(store->unreadCount(3, QStringLiteral("501")), 0);
        QVERIFY(sameAsFile("read"));

        const QList<IMMessage> chat = store->latestMessages(1, QStringLiteral("20001"), 10);
        QVERIFY(store->deleteMessages({chat[0].messageId, chat[1].messageId}));   // the sent one and an unread one
        QCOMPARE(store->unreadCount(1, QStringLiteral("20001")), 2);
        QVERIFY(sameAsFile("delete"));

        QVERIFY(store->clearMessages(1, QStringLiteral("20001")));
        QCOMPARE(store->unreadCount(1, QStringLiteral("20001")), 0);
        QVERIFY(sameAsFile("clear"));
        // The conversation stays, without a latest message.
        const auto emptied = store->conversation(1, QStringLiteral("20001"));
        QVERIFY(emptied);
        QVERIFY(!emptied->hasLatestMessage);
        QVERIFY(!emptied->latestMessage.content);

        QVERIFY(store->removeConversation(6, QStringLiteral("1")));
        QCOMPARE(store->totalUnreadCount(), 0);
        QVERIFY(sameAsFile("remove"));

        // A store opened on the file starts from the file's counts.
        add(1, QStringLiteral("20003"), text(QStringLiteral("new")));
        store = std::make_unique<IMMessageStore>();
        QVERIFY(store->open(path));
        QCOMPARE(store->unreadCount(1, QStringLiteral("20003")), 1);
        QCOMPARE(store->conversation(1, QStringLiteral("20003"))->unreadMessageCount, 1);
        store->close();
        QCOMPARE(store->unreadCount(1, QStringLiteral("20003")), 0);
    }

    // The write-ahead log beside the file is the owner's alone, as the file is.
    void logFilesAreOwnerOnly()
    {
        add(1, QStringLiteral("20001"), text(QStringLiteral("x")));
        const QString wal = store->path() + QStringLiteral("-wal");
        QVERIFY(QFile::exists(wal));
        QCOMPARE(QFile::permissions(wal) & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther | QFile::WriteGroup),
                 QFile::Permissions());
    }

    void secondDeliveryIsRefusedAndStoreSurvivesReopen()
    {
        IMMessage first = received(1, QStringLiteral("20001"), text(QStringLiteral("x")), QStringLiteral("uid-1"));
        QVERIFY(store->insertMessage(first));
        IMMessage again = received(1, QStringLiteral("20001"), text(QStringLiteral("x")), QStringLiteral("uid-1"));
        QVERIFY(!store->insertMessage(again));
        QVERIFY(store->containsMessageUId(QStringLiteral("uid-1")));
        QCOMPARE(store->messageCount(1, QStringLiteral("20001")), 1);
        // The failed insert left no conversation change behind (one transaction).
        QCOMPARE(store->conversationList({}).size(), 1);

        IMMessage sent = received(1, QStringLiteral("20001"), text(QStringLiteral("y")));
        sent.messageDirection = IMMessageDirectionSend;
        sent.sentStatus = IMSentStatusSending;
        QVERIFY(store->insertMessage(sent));
        QVERIFY(store->updateSentStatus(sent.messageId, IMSentStatusSent, QStringLiteral("uid-2"), 42));
        // One still sending when the store closes (the program ended before the relay answered).
        IMMessage unanswered = received(1, QStringLiteral("20001"), text(QStringLiteral("z")));
        unanswered.messageDirection = IMMessageDirectionSend;
        unanswered.sentStatus = IMSentStatusSending;
        QVERIFY(store->insertMessage(unanswered));

        store = std::make_unique<IMMessageStore>();
        QVERIFY(store->open(AppPaths::documentPath(QStringLiteral("store-test.sqlite"))));
        const auto back = store->message(sent.messageId);
        QVERIFY(back);
        QCOMPARE(back->sentStatus, int(IMSentStatusSent));
        QCOMPARE(back->messageUId, QStringLiteral("uid-2"));
        QCOMPARE(back->sentTime, 42);
        // It can never be answered now: it shows failed, to be sent again.
        QCOMPARE(store->message(unanswered.messageId)->sentStatus, int(IMSentStatusFailed));
        QCOMPARE(QFile::permissions(store->path()) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    // A burst goes in as one transaction: what the store refuses (a relay id already stored, a
    // message without content) is left out with id 0, the rest is stored with its ids, and the
    // unread counts and the conversation list follow what was stored.
    void aBurstIsStoredTogetherLeavingOutWhatIsRefused()
    {
        IMMessage before = received(1, QStringLiteral("20001"), text(QStringLiteral("a")), QStringLiteral("b-1"));
        QVERIFY(store->insertMessage(before));
        QList<IMMessage> burst{
            received(1, QStringLiteral("20001"), text(QStringLiteral("b")), QStringLiteral("b-2")),
            received(1, QStringLiteral("20001"), text(QStringLiteral("again")), QStringLiteral("b-1")),
            received(1, QStringLiteral("20002"), nullptr, QStringLiteral("b-3")),
            received(3, QStringLiteral("501"), text(QStringLiteral("c")), QStringLiteral("b-4")),
            received(1, QStringLiteral("20001"), std::make_shared<DataOnlyTestMessage>(), QStringLiteral("b-5")),
        };
        QCOMPARE(store->insertMessages(burst), 3);
        QVERIFY(burst[0].messageId > before.messageId);
        QCOMPARE(burst[1].messageId, 0);
        QCOMPARE(burst[2].messageId, 0);
        QVERIFY(burst[3].messageId > burst[0].messageId);
        QVERIFY(burst[4].messageId > burst[3].messageId);
        QCOMPARE(store->messageCount(1, QStringLiteral("20001")), 3);
        QCOMPARE(store->unreadCount(1, QStringLiteral("20001")), 2);   // the data-only one does not count
        QCOMPARE(store->unreadCount(3, QStringLiteral("501")), 1);
        QCOMPARE(store->totalUnreadCount(), 3);
        QVERIFY(!store->conversation(1, QStringLiteral("20002")));
        QCOMPARE(store->conversationList({}).size(), 2);
        // The counts kept in memory agree with the file's.
        store = std::make_unique<IMMessageStore>();
        QVERIFY(store->open(AppPaths::documentPath(QStringLiteral("store-test.sqlite"))));
        QCOMPARE(store->totalUnreadCount(), 3);
        QList<IMMessage> none;
        QCOMPARE(store->insertMessages(none), 0);
    }

    void closedStoreAnswersEmpty()
    {
        store->close();
        IMMessage m = received(1, QStringLiteral("1"), text(QStringLiteral("x")));
        QVERIFY(!store->insertMessage(m));
        QCOMPARE(store->totalUnreadCount(), 0);
        QVERIFY(store->conversationList({}).isEmpty());
        QVERIFY(!store->deleteMessages({1}));
    }
};

SA_TEST_MAIN(TstImStore)
#include "tst_im_store.moc"
