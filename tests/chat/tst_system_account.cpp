// Who a relay user id names: the one rule behind the notice sender check, the messages tab's
// choice of a notice screen and the chat screen's read-only conversations.
#include "support/TestSupport.h"
#include "chat/ProcessCustomMsgService.h"
#include "chat/SystemAccount.h"
#include "platform/im/IMMessage.h"

#include <QTest>

Q_DECLARE_METATYPE(SystemAccount::Kind)

class TstSystemAccount : public QObject {
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<SystemAccount::Kind>("kind");
        using K = SystemAccount::Kind;
        QTest::newRow("first system account") << "1" << K::System;
        QTest::newRow("a notice sender") << "102" << K::System;
        QTest::newRow("last system account") << "9999" << K::System;
        QTest::newRow("first person") << "10000" << K::Person;
        QTest::newRow("the demo student") << "10001" << K::Person;
        QTest::newRow("zero") << "0" << K::NoOne;
        QTest::newRow("negative") << "-5" << K::NoOne;
        QTest::newRow("empty") << "" << K::NoOne;
        QTest::newRow("number then letters") << "102abc" << K::NoOne;
        QTest::newRow("no number at all") << "kefu" << K::NoOne;
    }

    void kinds()
    {
        QFETCH(QString, id);
        QFETCH(SystemAccount::Kind, kind);
        QCOMPARE(SystemAccount::kindOf(id), kind);

        // Notices count only from system accounts.
        IMMessage m;
        m.senderUserId = id;
        QCOMPARE(ProcessCustomMsgService::isFromSystemAccount(m), kind == SystemAccount::Kind::System);

        // A private conversation is written in only with a person; the notice screens show only
        // system accounts' conversations.
        QCOMPARE(SystemAccount::isReadOnlyConversation(IMConversationTypePrivate, id),
                 kind != SystemAccount::Kind::Person);
        QCOMPARE(SystemAccount::isSystemConversation(IMConversationTypePrivate, id), kind == SystemAccount::Kind::System);
        // Other conversation types are never a system account's, whatever their target.
        for (int type : {int(IMConversationTypeDiscussion), int(IMConversationTypeGroup)}) {
            QVERIFY(!SystemAccount::isReadOnlyConversation(type, id));
            QVERIFY(!SystemAccount::isSystemConversation(type, id));
        }
    }
};

SA_TEST_MAIN(TstSystemAccount)
#include "tst_system_account.moc"
