// The messages tab and the six notice conversations (school, dormitory, trial sign, activity,
// course, leave): the time helpers, every card's texts and colours (filled again on the same
// cell, as a reused row is), the heights by object name, the tab's routing and badge, and the
// screens driven against the in-process chat relay: reached from the tab, their cards, the
// back title, the tab bar on return, and what each tap opens through the router.
#include "ChatTestWorld.h"

#include "chat/ActNotificationConversationController.h"
#include "chat/ActivityNoticeCells.h"
#include "chat/ConversationListViewController.h"
#include "chat/ConversationViewController.h"
#include "chat/CourseNoticeCells.h"
#include "chat/CourseNotificationConversationController.h"
#include "chat/DormNoticeCells.h"
#include "chat/DormNotificationConversationController.h"
#include "chat/FriendNotificationConversationController.h"
#include "chat/GroupNotificationConversationController.h"
#include "chat/LeaveNotificationConversationController.h"
#include "chat/LeaveReqCommonMessageCell.h"
#include "chat/NoticeTimeText.h"
#include "chat/SchoolNoticeCell.h"
#include "chat/SchoolNoticeConversationController.h"
#include "chat/TestSignResultCell.h"
#include "chat/TestSignResultConversationController.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/web/CommonWebController.h"
#include "platform/im/ui/IMMessageCells.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonDocument>

using namespace ChatTestWorld;

namespace {

// Records what the cards ask the router to open; answers a plain screen, or nothing.
class NoticeRouter : public ScreenRouter {
public:
    // One entry per screen asked for, in order. Tests compare the whole list, so an extra or
    // repeated call fails them as surely as a wrong one; init() empties it between data rows.
    QStringList calls;
    // With this set, opened() still records the call but hands back no screen, so a test can tell
    // "asked and got nothing" from "never asked".
    bool answerNothing = false;
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    // Nothing pushes the controller here, so this override takes it over and deletes it; a caller
    // must not use it afterwards.
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
    // The call text is also the screen's title, so a test can check with one string both that the
    // router was asked and that its answer was pushed, for example "activity 501" for activity
    // 501.
    UIViewController* opened(const QString& call)
    {
        calls << call;
        if (answerNothing) {
            return nullptr;
        }
        auto* vc = new UIViewController;
        vc->setTitle(call);
        return vc;
    }
    UIViewController* makeCourseEvaluation(qint64 stdPlanId, const QString& courseName) override
    {
        return opened(QStringLiteral("evaluation %1 %2").arg(stdPlanId).arg(courseName));
    }
    UIViewController* makeDormitorySign(qint64 userId, qint64 schoolId, qint64 termId) override
    {
        return opened(QStringLiteral("dormitory %1 %2 %3").arg(userId).arg(schoolId).arg(termId));
    }
    UIViewController* makeActivityDetail(qint64 activityId) override
    {
        return opened(QStringLiteral("activity %1").arg(activityId));
    }
    // The course name is filled in last. Chained arg() calls replace the lowest-numbered marker in
    // the text built so far, so a name containing something like %3 would be altered if another
    // value were filled in after it.
    UIViewController* makeLessonList(qint64 teamId, qint64 courseId, const QString& courseName) override
    {
        return opened(QStringLiteral("lessons %1 %2 %3").arg(teamId).arg(courseId).arg(courseName));
    }
    UIViewController* makeStudentLeaveDetail(qint64 leaveId) override
    {
        return opened(QStringLiteral("own leave %1").arg(leaveId));
    }
    // The order in the text is request, student, step; approverOpensARequest() builds its expected
    // string in the same order from the notice's own body.
    UIViewController* makeApproverLeaveDetail(qint64 leaveId, qint64 stdId, qint64 curNoteId) override
    {
        return opened(QStringLiteral("approve leave %1 %2 %3").arg(leaveId).arg(stdId).arg(curNoteId));
    }
};

// An empty body is passed on as no bytes at all, not as "{}". The "payload absent" rows that give
// QJsonObject() depend on this, and so does heights(), which needs models that carry only an
// object name.
IMMessageModel noticeModel(const QString& objectName, const QJsonObject& body, qint64 messageId = 1)
{
    IMMessage message;
    message.objectName = objectName;
    message.messageId = messageId;
    message.content = IMContentRegistry::getInstance().decode(
        objectName, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
    return IMMessageModel(message);
}

// Text that does not parse, or is not an object, comes back as an empty object without any
// message. noticeModel() then treats it as a missing payload, so a slip in one of the literals
// below shows up as a card with blank labels, not as a parse error.
QJsonObject jsonOf(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// A label's text when it shows, "-" when hidden.
QString shownText(const UILabel* label)
{
    // Hidden and empty are kept apart: "-" is a hidden label, "" one that shows without text.
    // isHidden() is used because a QWidget's isVisible() stays false while its window is not
    // shown, and the cells read here are not put in a window.
    return label->isHidden() ? QStringLiteral("-") : label->text();
}

// What a card shows, label by label, and its one coloured mark (tag, badge or status).
struct CardReading {
    QStringList texts;
    // Stays empty for cards without a coloured mark and for those whose mark is hidden.
    QString colour;
};

// Finds the card's type by trying one cast after another, then copies its labels in the order the
// expected lists use. The two re-sign cells have no branch of their own: they are read through
// NoticeReSignCardCell, which gives title, state, time and person. A cell that matches no branch,
// or a null one, gives an empty reading, which then fails the comparison of the texts.
CardReading readCard(IMMessageBaseCell* cell)
{
    CardReading r;
    const auto name = [](const QColor& c) { return c.name(); };
    if (auto* c = dynamic_cast<SchoolNoticeCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), c->contentLabel()->text(), c->promptLabel()->text()};
    } else if (auto* c = dynamic_cast<TestSignResultCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), c->contentLabel()->text()};
    } else if (auto* c = dynamic_cast<DormCommonMsgCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), c->secLineLabel()->text(), c->thirdLineLabel()->text(), shownText(c->tagLabel())};
        // For a tag or a badge the colour is the fill behind the text; for the status labels of
        // the sign results further down it is the colour of the text itself.
        r.colour = c->tagLabel()->isHidden() ? QString() : name(c->tagLabel()->fillColor());
    } else if (auto* c = dynamic_cast<NoticeReSignCardCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), shownText(c->stateLabel()), c->timeLabel()->text(), c->personLabel()->text()};
        r.colour = c->stateLabel()->isHidden() ? QString() : name(c->stateLabel()->fillColor());
    } else if (auto* c = dynamic_cast<DormSignFaceResultMsgCell*>(cell)) {
        // These labels are read without shownText(), so a blank card gives "" in each place and
        // still reports a text colour. The "dorm result other class" row expects just that: five
        // empty strings and the dark colour.
        r.texts = {c->titleLabel()->text(), c->secLineLabel()->text(), c->thirdLineLabel()->text(), c->tagLabel()->text(),
                   c->stateLabel()->text()};
        r.colour = name(c->stateLabel()->textColor());
    } else if (auto* c = dynamic_cast<ActivityCommonMsgCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), c->secLineLabel()->text(), c->thirdLineLabel()->text(), shownText(c->tagLabel())};
        r.colour = c->tagLabel()->isHidden() ? QString() : name(c->tagLabel()->fillColor());
    } else if (auto* c = dynamic_cast<ActivitySignFaceResultMsgCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), c->secLineLabel()->text(), c->thirdLineLabel()->text(), shownText(c->tagLabel()),
                   c->stateLabel()->text()};
        r.colour = name(c->stateLabel()->textColor());
    } else if (auto* c = dynamic_cast<CourseSignResultNotificationCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), c->secLineLabel()->text(), c->thirdLineLabel()->text(), shownText(c->statusLabel())};
        r.colour = c->statusLabel()->isHidden() ? QString() : name(c->statusLabel()->textColor());
    } else if (auto* c = dynamic_cast<LeaveReqCommonMessageCell*>(cell)) {
        r.texts = {c->titleLabel()->text(), c->secLineLabel()->text(), c->thirdLineLabel()->text()};
    }
    return r;
}

// The names are the values of the "cell" column in cardTexts_data(). A new kind needs a line here,
// and a branch in readCard() unless an existing one covers its base class. The caller owns the new
// cell, and an unlisted name gives null, which the callers do not expect.
IMMessageBaseCell* makeNoticeCell(const QString& kind)
{
    if (kind == "school") return new SchoolNoticeCell;
    if (kind == "trial") return new TestSignResultCell;
    if (kind == "dorm") return new DormCommonMsgCell;
    if (kind == "dorm resign") return new CounselorReqAgainSignMessageCell;
    if (kind == "dorm result") return new DormSignFaceResultMsgCell;
    if (kind == "activity") return new ActivityCommonMsgCell;
    if (kind == "activity result") return new ActivitySignFaceResultMsgCell;
    if (kind == "course") return new CourseSignResultNotificationCell;
    if (kind == "course resign") return new TchReqAgainSignMessageCell;
    if (kind == "leave") return new LeaveReqCommonMessageCell;
    return nullptr;
}

// "Now" for the dormitory tags: 2026-12-14 22:00.
const QDateTime kDormNow(QDate(2026, 12, 14), QTime(22, 0));

// A notice class that derives from a listed one: the tab tests the exact class.
class DerivedSchoolNotice : public SchoolNoticeMessage {};

} // namespace

class TstNoticeScreens : public QObject {
    Q_OBJECT
    DevServer addressServer;   // the server whose paths the relay's notices name
    ChatRelay relay;
    // Members are destroyed in reverse order, so the client goes before the relay it is connected
    // to. IMKit is given only a plain pointer to it, which cleanupTestCase() withdraws while the
    // client still exists.
    std::unique_ptr<IMClient> me;
    NoticeRouter router;
    // One cell per kind, filled row after row as a reused cell is.
    std::map<QString, std::unique_ptr<IMMessageBaseCell>> cells;

    // Empties and removes the client's conversations of the listed types, so that what one data
    // row received cannot reach the next. Tests count on it: the badge must be exactly 6 and the
    // tab must list exactly one, two or three conversations.
    void clearConversations()
    {
        for (const IMConversation& conversation : me->getConversationList({1, 2, 3, 5, 6, 7, 8})) {
            me->clearMessages(conversation.conversationType, conversation.targetId);
            me->removeConversation(conversation.conversationType, conversation.targetId);
        }
    }

    // Readdresses a copy of the notice to the connected user, sends it and waits until the count
    // of the sender's conversation has grown. The count has to be taken before sending, or a quick
    // delivery would already be in it and the wait would fail. Because each call waits for its own
    // notice, notices sent one after another also arrive in that order.
    bool noticeToMe(const ChatNotice& base)
    {
        ChatNotice notice = base;
        notice.toUserId = kMe.toLongLong();
        const QString from = notice.senderId;
        const int before = me->getMessageCount(IMConversationTypePrivate, from);
        QString error;
        if (!relay.sendNotice(notice, &error)) {
            qWarning() << error;
            return false;
        }
        return TestSupport::waitFor([&] { return me->getMessageCount(IMConversationTypePrivate, from) > before; });
    }

    // The sender is replaced because it decides which conversation the notice lands in: the tests
    // look the row up by this id, such as 103 for the dormitory notices. A name may carry a
    // variant after a slash, as in QV:CourseSignResultMsg/end-late.
    bool demoToMe(const QString& name, const QString& from)
    {
        std::optional<ChatNotice> notice = DemoNotices::notice(name, kMe.toLongLong());
        if (!notice) {
            qWarning() << "no demo notice" << name;
            return false;
        }
        notice->senderId = from;
        return noticeToMe(*notice);
    }

    // Replaces the session's user, type, school and term together, as the cards and taps read them
    // from the shared service. A student gets type 1 and the other readers type 3. The school and
    // term turn up again in expected router calls: "dormitory 10001 1001 7" is the user, school
    // and term set here.
    void setStudent(bool student, qint64 userId = 10001)
    {
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        session.setCurUserId(userId);
        SysUserInfoBO sys;
        sys.userType = student ? 1 : 3;
        session.setSysUserInfo(sys);
        auto user = std::make_shared<BaseUserInfoBO>();
        user->userId = userId;
        user->userSchoolId = 1001;
        session.setCurUserInfo(user);
        TermInfoBO term;
        term.termId = 7;
        session.setCurTerm(term);
    }

    // Opens the tab, taps the row titled `title`, and answers the screen pushed.
    UIViewController* openRow(MessagesTab& tab, ScreenDriver& ui, const QString& rowText)
    {
        if (!ui.waitForText(rowText)) {
            qWarning() << "no row" << rowText << ui.visibleTexts();
            return nullptr;
        }
        ui.tap(ui.findCell(rowText));
        if (!TestSupport::waitFor([&] { return tab.nav->viewControllers().size() == 2; })) {
            return nullptr;
        }
        TestSupport::settle();
        return tab.nav->topViewController();
    }

private slots:
    // The order matters. Message types are registered before anything is decoded, the relay
    // listens before the client connects to it, and the client is handed to IMKit before any test
    // builds a tab. The address server is running before its routes and absolute addresses are
    // used in notices.
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        registerCustomMessageTypes();
        QVERIFY(relay.listen() != 0);
        addressServer.setAbsoluteAddresses(true);
        QVERIFY(addressServer.listen() != 0);
        relay.installRoutes(addressServer);
        me = connectedClient(relay, kMe, nullptr);
        me->setShowUnknownMessage(true);
        QCOMPARE(me->getConnectionStatus(), int(IMConnectionStatusConnected));
        IMKit::getInstance().useClient(me.get());
        ScreenRouter::install(&router);
        setStudent(true);
    }

    // The kit and the router hook hold plain pointers to members of this object, so both are
    // cleared here, before those members are destroyed. The reused cells go first, while the rest
    // of the setup is still in place.
    void cleanupTestCase()
    {
        cells.clear();
        ScreenRouter::install(nullptr);
        IMKit::getInstance().useClient(nullptr);
        AppClock::clearOverride();
    }

    // Runs before every data row. The session is set again because leaveCards() and
    // approverOpensARequest() switch to an approver, and the router flag because
    // tapsThatOpenNothing() leaves it on.
    void init()
    {
        clearConversations();
        router.calls.clear();
        router.answerNothing = false;
        setStudent(true);
    }

    // A failing QCOMPARE returns from the test at once, so the clock is released here and not at
    // the end of the test that set it; otherwise one failure would leave later tests at a fixed
    // time.
    void cleanup() { AppClock::clearOverride(); }

    // ---- time helpers ----------------------------------------------------------------------

    void periods_data()
    {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("dorm");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("lesson");
        // The three formats differ in how much of the date they show. The dormitory card gives the
        // full date and repeats it for the end only when the day changes; the sign results do the
        // same with month and day; the lesson never repeats it. So 23:00 to 00:30 ends in
        // "2016-09-13 00:30", "09-13 00:30" and plain "00:30".
        QTest::newRow("same day") << "2016-09-12 21:00:00" << "2016-09-12 22:30:00" << "2016-09-12 21:00-22:30"
                                  << "09-12 21:00-22:30" << "09-12 21:00-22:30";
        QTest::newRow("over midnight") << "2016-09-12 23:00:00" << "2016-09-13 00:30:00"
                                       << "2016-09-12 23:00-2016-09-13 00:30" << "09-12 23:00-09-13 00:30"
                                       << "09-12 23:00-00:30";
        // One unreadable time is enough to leave the whole period blank; the readable begin is not
        // shown by itself.
        QTest::newRow("unreadable end") << "2016-09-12 23:00:00" << "tonight" << "" << "" << "";
        QTest::newRow("absent") << "" << "" << "" << "" << "";
    }
    void periods()
    {
        QFETCH(QString, begin);
        QFETCH(QString, end);
        QFETCH(QString, dorm);
        QFETCH(QString, result);
        QFETCH(QString, lesson);
        // Turns an empty column into a missing value, so the "absent" row tests times that are not
        // there, not times that are empty strings.
        const auto opt = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };
        QCOMPARE(DormCommonMsgCell::getSignPeriodDesc(opt(begin), opt(end)), dorm);
        QCOMPARE(DormSignFaceResultMsgCell::getSignPeriodDesc(opt(begin), opt(end)), result);
        QCOMPARE(ActivitySignFaceResultMsgCell::getSignPeriodDesc(opt(begin), opt(end)), result);
        QCOMPARE(CourseSignResultNotificationCell::getPeriodString(opt(begin), opt(end)), lesson);
    }

    void halfDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("line");
        // The half-day word is the Chinese one under both the English and the Chinese locale, and
        // it follows the begin time alone: 08:00-22:30 is still 上午. Noon already counts as 下午.
        QTest::newRow("english evening") << "en_US" << "2016-09-12 21:00:00" << "签到时间:  下午 21:00-22:30";
        QTest::newRow("chinese evening") << "zh_CN" << "2016-09-12 21:00:00" << "签到时间:  下午 21:00-22:30";
        QTest::newRow("chinese morning") << "zh_CN" << "2016-09-12 08:00:00" << "签到时间:  上午 08:00-22:30";
        QTest::newRow("english noon") << "en_US" << "2016-09-12 12:00:00" << "签到时间:  下午 12:00-22:30";
        // Under this locale no half-day word is found, and only the word is dropped: the blanks on
        // both sides of it stay, which is why three blanks precede 21:00 here.
        QTest::newRow("korean") << "ko_KR" << "2016-09-12 21:00:00" << "签到时间:   21:00-22:30";
        QTest::newRow("unreadable begin") << "zh_CN" << "21:00" << "";
    }
    // The locale is handed to the helper, so the result does not depend on the default locale that
    // cardTexts() changes. The end is the same in every row; only the begin and the locale vary.
    void halfDay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, begin);
        QFETCH(QString, line);
        QCOMPARE(NoticeTimeText::resignTimeLine(begin, QStringLiteral("2016-09-12 22:30:00"), QLocale(locale)), line);
    }

    // ---- card texts ------------------------------------------------------------------------

    void cardTexts_data()
    {
        // The order of the rows is part of the test. Rows with the same "cell" value fill one and
        // the same cell in turn, so a blank expectation after a filled card checks that the old
        // texts, tag and colour are cleared, not merely that a new cell starts empty.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("colour");

        const QString green = "#00bb9c", red = "#eb4f38", grey = "#a9b7b7", dark = "#353535";

        // School notices.
        QTest::newRow("school with link") << "school" << "QV:SchoolNoticeMsg"
            << jsonOf("{\"title\":\"停电通知\",\"content\":\"今晚检修\",\"url\":\"http://127.0.0.1/a.html\"}")
            << QStringList{"停电通知", "今晚检修", "点击进入详情>>"} << "";
        QTest::newRow("school without link") << "school" << "QV:SchoolNoticeMsg"
            << jsonOf("{\"title\":\"放假通知\",\"content\":\"元旦放假三天\",\"url\":\"\"}")
            << QStringList{"放假通知", "元旦放假三天", ""} << "";
        // A notice of another kind must blank the card, including the texts the two rows before it
        // left there.
        QTest::newRow("school other class") << "school" << "QV:TestSignResult"
            << jsonOf("{\"isSuccess\":true,\"dealMsg\":\"x\"}") << QStringList{"", "", ""} << "";

        // Trial signs.
        QTest::newRow("trial success") << "trial" << "QV:TestSignResult"
            << jsonOf("{\"isSuccess\":true,\"dealMsg\":\"模拟签到成功\"}") << QStringList{"模拟签到结果通知", "签到成功 模拟签到成功"} << "";
        QTest::newRow("trial failure") << "trial" << "QV:TestSignResult"
            << jsonOf("{\"isSuccess\":false,\"dealMsg\":\"不在范围内\"}") << QStringList{"模拟签到结果通知", "签到失败 不在范围内"} << "";
        // dealMsg is present but isSuccess is not, and the card must then show nothing at all. The
        // dormitory and activity results treat the same gap differently: without isSuccess they
        // read as a success.
        QTest::newRow("trial payload absent") << "trial" << "QV:TestSignResult" << jsonOf("{\"dealMsg\":\"x\"}")
            << QStringList{"", ""} << "";

        // Dormitory checks; now is 2026-12-14 22:00.
        const char* now = "{\"dormDetail\":{\"beginTime\":\"2026-12-14 21:30:00\",\"endTime\":\"2026-12-14 22:30:00\",\"staffName\":\"王老师\"}}";
        // Begins exactly at the fixed "now" of 22:00 and is expected as 未开始, while the next one
        // ends exactly then and is expected as 已结束. A check therefore reads 进行中 only strictly
        // between its two times, as 21:30-22:30 does.
        const char* future = "{\"dormDetail\":{\"beginTime\":\"2026-12-14 22:00:00\",\"endTime\":\"2026-12-14 23:00:00\",\"staffName\":\"王老师\"}}";
        const char* past = "{\"dormDetail\":{\"beginTime\":\"2026-12-14 20:00:00\",\"endTime\":\"2026-12-14 22:00:00\",\"staffName\":\"王老师\"}}";
        const char* midnight = "{\"dormDetail\":{\"beginTime\":\"2026-12-14 23:00:00\",\"endTime\":\"2026-12-15 00:30:00\"}}";
        QTest::newRow("dorm new running") << "dorm" << "QV:DormAddMsg" << jsonOf(now)
            << QStringList{"[新]查寝签到", "签到时间2026-12-14 21:30-22:30", "操作人:王老师", "进行中"} << red;
        QTest::newRow("dorm changed, starts now") << "dorm" << "QV:DormUpdateMsg" << jsonOf(future)
            << QStringList{"查寝签到", "签到时间2026-12-14 22:00-23:00", "签到时间、范围发生变更，点击查看详情", "未开始"} << green;
        QTest::newRow("dorm new, ends now") << "dorm" << "QV:DormAddMsg" << jsonOf(past)
            << QStringList{"[新]查寝签到", "签到时间2026-12-14 20:00-22:00", "操作人:王老师", "已结束"} << grey;
        // The times are those of the running check, yet the tag must be the grey 已取消: for a cancel
        // the kind of notice decides, not the clock. The state change below gets the same tag for
        // a check that has not even begun.
        QTest::newRow("dorm cancel") << "dorm" << "QV:DormCancelMsg" << jsonOf(now)
            << QStringList{"查寝签到", "签到时间2026-12-14 21:30-22:30", "操作人:王老师", "已取消"} << grey;
        QTest::newRow("dorm state change") << "dorm" << "QV:DormStatusUpdateMsg" << jsonOf(midnight)
            << QStringList{"查寝签到", "签到时间2026-12-14 23:00-2026-12-15 00:30", "您的签到状态发生变化，点击查看详情", "已取消"} << grey;
        // The begin is unreadable and the end missing. The line keeps its caption with nothing
        // after it, and the tag is hidden because no state can be worked out, while the operator
        // is still shown.
        QTest::newRow("dorm unreadable times") << "dorm" << "QV:DormAddMsg"
            << jsonOf("{\"dormDetail\":{\"beginTime\":\"soon\",\"staffName\":\"王老师\"}}")
            << QStringList{"[新]查寝签到", "签到时间", "操作人:王老师", "-"} << "";
        QTest::newRow("dorm other class") << "dorm" << "QV:SchoolNoticeMsg" << jsonOf("{\"title\":\"x\"}")
            << QStringList{"", "", "", "-"} << "";

        // Dormitory re-sign results.
        QTest::newRow("dorm resign agreed") << "dorm resign" << "QV:DormSignReqMsg"
            << jsonOf("{\"dormDetail\":{\"dealStatusName\":\"已同意\",\"dealUserName\":\"王老师\",\"beginTime\":\"2026-12-14 21:00:00\",\"endTime\":\"2026-12-14 22:30:00\"}}")
            << QStringList{"[新]寝室补签通知", "已同意", "签到时间:  下午 21:00-22:30", "处理人:   王老师"} << green;
        // An unreadable time empties only the time line; title, state and handler stay. The
        // state's text comes from the payload, and its colour goes with it: green for 已同意, red for
        // 已拒绝.
        QTest::newRow("dorm resign refused") << "dorm resign" << "QV:DormSignReqMsg"
            << jsonOf("{\"dormDetail\":{\"dealStatusName\":\"已拒绝\",\"dealUserName\":\"李老师\",\"beginTime\":\"bad\"}}")
            << QStringList{"[新]寝室补签通知", "已拒绝", "", "处理人:   李老师"} << red;
        QTest::newRow("dorm resign payload absent") << "dorm resign" << "QV:DormSignReqMsg" << QJsonObject()
            << QStringList{"", "-", "", ""} << "";

        // Dormitory sign results.
        QTest::newRow("dorm result failed with reason") << "dorm result" << "QV:DormSignResultMsg"
            << jsonOf("{\"isSuccess\":0,\"dealMsg\":\"人脸不匹配\",\"signDorDetail\":{\"beginTime\":\"2016-09-12 23:00:00\",\"endTime\":\"2016-09-13 00:30:00\",\"staffName\":\"王老师\"}}")
            << QStringList{"查寝签到通知", "发起签到时间:09-12 23:00-09-13 00:30", "失败原因:人脸不匹配", "王老师发起", "签到失败"} << dark;
        // An empty reason must read the same as a missing one would, as 未知, so the line never ends
        // at the colon.
        QTest::newRow("dorm result failed, no reason") << "dorm result" << "QV:DormSignResultMsg"
            << jsonOf("{\"isSuccess\":0,\"dealMsg\":\"\",\"signDorDetail\":{\"staffName\":\"王老师\"}}")
            << QStringList{"查寝签到通知", "发起签到时间:", "失败原因:未知", "王老师发起", "签到失败"} << dark;
        // Without isSuccess the result counts as a success, and the third line then holds the time
        // of signing in place of the reason for failing.
        QTest::newRow("dorm result without isSuccess") << "dorm result" << "QV:DormSignResultMsg"
            << jsonOf("{\"signDorDetail\":{\"beginTime\":\"2016-09-12 21:00:00\",\"endTime\":\"2016-09-12 22:00:00\",\"staffName\":\"王老师\",\"signDorTime\":\"2016-09-12 21:05:00\"}}")
            << QStringList{"查寝签到通知", "发起签到时间:09-12 21:00-22:00", "签到时间:2016-09-12 21:05:00", "王老师发起", "签到成功"} << dark;
        QTest::newRow("dorm result other class") << "dorm result" << "QV:DormAddMsg" << jsonOf(now)
            << QStringList{"", "", "", "", ""} << dark;

        // Activity changes.
        const char* points = "{\"msg\":\"改在周六\",\"activityDetail\":{\"activityId\":501,\"activityName\":\"歌手大赛\",\"activityDesc\":\"展示歌喉\",\"crtUserName\":\"王老师\",\"isPoints\":1,\"pointsTypeName\":\"文体分\",\"pointsNum\":2}}";
        // The counterpart of the payload above in two ways: an empty msg, which brings out the
        // cards' own sentences where they have one, and isPoints 0, which must hide the points
        // tag.
        const char* noPoints = "{\"msg\":\"\",\"activityDetail\":{\"activityId\":502,\"activityName\":\"讲座\",\"crtUserName\":\"李老师\",\"isPoints\":0}}";
        QTest::newRow("activity common") << "activity" << "QV:ActivityCommonMsg" << jsonOf(points)
            << QStringList{"歌手大赛", "改在周六", "操作人:王老师", "文体分 2"} << green;
        QTest::newRow("activity added") << "activity" << "QV:ActivityAddMsg" << jsonOf(noPoints)
            << QStringList{"[新]讲座", "", "操作人:李老师", "-"} << "";
        // The payload does carry a msg (改在周六), but for being added, and for being removed further
        // down, the card has a fixed sentence that takes its place.
        QTest::newRow("activity student added") << "activity" << "QV:ActivityAddStdMsg" << jsonOf(points)
            << QStringList{"歌手大赛", "您已被添加到此活动当中", "操作人:王老师", "文体分 2"} << green;
        // A cancel shows its msg when there is one and the fixed sentence only when it is empty;
        // the next row, with 改在周六, is the other half of the pair. Both expect 已取消 as the tag, even
        // where the activity gives points.
        QTest::newRow("activity cancel, empty message") << "activity" << "QV:ActivityCancelMsg" << jsonOf(noPoints)
            << QStringList{"讲座", "此活动已被取消", "操作人:李老师", "已取消"} << grey;
        QTest::newRow("activity cancel with points") << "activity" << "QV:ActivityCancelMsg" << jsonOf(points)
            << QStringList{"歌手大赛", "改在周六", "操作人:王老师", "已取消"} << grey;
        QTest::newRow("activity kicked") << "activity" << "QV:ActivityKickStdMsg" << jsonOf(points)
            << QStringList{"歌手大赛", "您参与此活动资格被取消", "操作人:王老师", "文体分 2"} << green;
        QTest::newRow("activity updated, no points") << "activity" << "QV:ActivityUpdateMsg" << jsonOf(noPoints)
            << QStringList{"讲座", "活动信息已发生变更，请注意查看", "操作人:李老师", "-"} << "";
        QTest::newRow("activity payload absent") << "activity" << "QV:ActivityUpdateMsg" << QJsonObject()
            << QStringList{"", "", "", "-"} << "";

        // Activity sign results.
        const char* window = "\"stdSignDetail\":{\"actBeginTime\":\"2016-09-12 18:30:00\",\"actEndTime\":\"2016-09-12 19:10:00\"}";
        // Wraps the given fields and the shared sign window into one JSON object, so each row
        // spells out only what it varies. The fields must not be empty, as a comma always follows
        // them. The joined text is a temporary that lives until jsonOf() has returned.
        const auto result = [&](const char* fields) {
            return jsonOf(QByteArray("{") .append(fields).append(",").append(window).append("}").constData());
        };
        QTest::newRow("activity start failed") << "activity result" << "QV:ActivitySignResultMsg"
            << result("\"isSuccess\":0,\"signType\":1,\"dealMsg\":\"不在范围\"")
            << QStringList{"活动签到通知", "发起签到时间:09-12 18:30-19:10", "活动开始签到失败:不在范围", "-", "签到失败"} << dark;
        QTest::newRow("activity start failed, no reason") << "activity result" << "QV:ActivitySignResultMsg"
            << result("\"isSuccess\":0,\"signType\":1")
            << QStringList{"活动签到通知", "发起签到时间:09-12 18:30-19:10", "活动开始签到失败:未知", "-", "签到失败"} << dark;
        QTest::newRow("activity end failed") << "activity result" << "QV:ActivitySignResultMsg"
            << result("\"isSuccess\":0,\"signType\":2,\"dealMsg\":\"超时\"")
            << QStringList{"活动签到通知", "发起签到时间:09-12 18:30-19:10", "活动结束签到失败:超时", "-", "签到失败"} << dark;
        // signType is missing here, and the card is expected to speak of the end of the activity:
        // only type 1 reads as the start in these rows.
        QTest::newRow("activity end failed, no reason") << "activity result" << "QV:ActivitySignResultMsg"
            << result("\"isSuccess\":0,\"dealMsg\":\"\"")
            << QStringList{"活动签到通知", "发起签到时间:09-12 18:30-19:10", "活动结束签到失败:未知", "-", "签到失败"} << dark;
        QTest::newRow("activity start success") << "activity result" << "QV:ActivitySignResultMsg"
            << result("\"isSuccess\":1,\"signType\":1")
            << QStringList{"活动签到通知", "发起签到时间:09-12 18:30-19:10", "活动开始签到成功", "-", "签到成功"} << dark;
        // A missing isSuccess counts as a success here too, so a failure needs an explicit 0.
        QTest::newRow("activity end, no isSuccess") << "activity result" << "QV:ActivitySignResultMsg"
            << result("\"signType\":2")
            << QStringList{"活动签到通知", "发起签到时间:09-12 18:30-19:10", "活动结束签到成功", "-", "签到成功"} << dark;

        // Course sign results and state changes.
        const auto course = [](const char* fields, bool firstSign) {
            // Builds a sign result for one lesson, over midnight, with or without the time of the
            // start-of-class sign. That time alone separates the "evaluation" row from the "late"
            // row below.
            QJsonObject detail = jsonOf("{\"courseName\":\"数据结构\",\"stdPlanId\":4001,\"beginTime\":\"2016-09-12 23:00:00\",\"endTime\":\"2016-09-13 00:40:00\"}");
            if (firstSign) detail.insert("firstSignTime", "2016-09-12 22:58:00");
            QJsonObject body = jsonOf(QByteArray("{").append(fields).append("}").constData());
            body.insert("stdSignDetail", detail);
            return body;
        };
        // A successful end-of-class sign offers the evaluation only when the lesson was also
        // signed at its start. Without that first sign the next row reads 迟到 and has no link, but
        // the colour stays green, since the sign itself succeeded.
        QTest::newRow("course end, evaluation") << "course" << "QV:CourseSignResultMsg"
            << course("\"isSuccess\":true,\"signType\":2", true)
            << QStringList{"数据结构", "上课时间:09-12 23:00-00:40", "下课签到成功 点击进入评教>>", "签到成功"} << green;
        QTest::newRow("course end, late") << "course" << "QV:CourseSignResultMsg"
            << course("\"isSuccess\":true,\"signType\":2", false)
            << QStringList{"数据结构", "上课时间:09-12 23:00-00:40", "下课签到成功", "迟到"} << green;
        // For a start-of-class sign the status label is shown but has no text, so "" is expected
        // with a colour, not "-".
        QTest::newRow("course start success") << "course" << "QV:CourseSignResultMsg"
            << course("\"isSuccess\":true,\"signType\":1", true)
            << QStringList{"数据结构", "上课时间:09-12 23:00-00:40", "上课签到成功", ""} << green;
        QTest::newRow("course end failed") << "course" << "QV:CourseSignResultMsg"
            << course("\"isSuccess\":false,\"signType\":2,\"dealMsg\":\"不在教室\"", true)
            << QStringList{"数据结构", "上课时间:09-12 23:00-00:40", "下课签到失败 :不在教室", "签到失败"} << red;
        QTest::newRow("course start failed") << "course" << "QV:CourseSignResultMsg"
            << course("\"isSuccess\":false,\"signType\":1,\"dealMsg\":\"超时\"", false)
            << QStringList{"数据结构", "上课时间:09-12 23:00-00:40", "上课签到失败 :超时", ""} << red;
        // A sign type other than 1 and 2 leaves the third line blank and hides the status, while
        // the lesson's name and time still show.
        QTest::newRow("course other sign type") << "course" << "QV:CourseSignResultMsg"
            << course("\"isSuccess\":true,\"signType\":3", true)
            << QStringList{"数据结构", "上课时间:09-12 23:00-00:40", "", "-"} << "";
        // This kind keeps the lesson under updBefore together with the old state, while the new
        // state lies beside it, so the sentence 由 迟到 变更为 已签到 draws on both levels.
        QTest::newRow("course state change") << "course" << "QV:ModifyCourseSignStatusMsg"
            << jsonOf("{\"updAfterStatus\":\"已签到\",\"updBefore\":{\"courseId\":301,\"courseName\":\"数据结构\",\"beginTime\":\"2016-09-12 08:00:00\",\"endTime\":\"2016-09-12 09:40:00\",\"signStatusName\":\"迟到\"}}")
            << QStringList{"数据结构", "上课时间:09-12 08:00-09:40", "签到状态由 迟到 变更为 已签到", "-"} << "";

        // Course re-sign results.
        QTest::newRow("course resign agreed") << "course resign" << "QV:CourseSignReqMsg"
            << jsonOf("{\"dealStatusName\":\"已同意\",\"dealUserName\":\"王老师\",\"beginTime\":\"2016-09-12 08:00:00\",\"endTime\":\"2016-09-12 09:40:00\"}")
            << QStringList{"[新]上课补签通知", "已同意", "签到时间:  上午 08:00-09:40", "处理人:   王老师"} << green;
        QTest::newRow("course resign refused") << "course resign" << "QV:CourseSignReqMsg"
            << jsonOf("{\"dealStatusName\":\"已拒绝\",\"dealUserName\":\"王老师\"}")
            << QStringList{"[新]上课补签通知", "已拒绝", "", "处理人:   王老师"} << red;
    }
    // Fills the one cell kept for this kind and compares all its labels at once. Both outside
    // influences are fixed before filling: the locale, which the half-day word needs, and the
    // clock, on which the dormitory tags depend.
    void cardTexts()
    {
        QFETCH(QString, cell);
        QFETCH(QString, object);
        QFETCH(QJsonObject, body);
        QFETCH(QStringList, texts);
        QFETCH(QString, colour);
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        AppClock::setOverride(kDormNow);
        // A reference into the map, so a cell made now is found again by the next row of the same
        // kind. operator[] adds an empty pointer for a new name, which the check below turns into
        // a cell.
        std::unique_ptr<IMMessageBaseCell>& c = cells[cell];
        if (!c) {
            c.reset(makeNoticeCell(cell));
            c->resize(375, 80);
        }
        // Static, so it goes on counting across data rows and each fill brings a message with an
        // id of its own, as reused rows do.
        static qint64 id = 0;
        c->setDataModel(noticeModel(object, body, ++id));
        const CardReading r = readCard(c.get());
        QCOMPARE(r.texts, texts);
        QCOMPARE(r.colour, colour);
        QLocale::setDefault(QLocale::c());
    }

    // The decision card's third line depends on who reads it.
    void leaveCards_data()
    {
        // The same decision reads in three ways. A student sees the outcome (2 agreed, 3 refused)
        // with an invitation to open it; the approver who decided, 20001, sees what they did;
        // another approver, 20002, gets an empty third line. dealStatus -1 stands for a notice
        // without a payload.
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("student");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<int>("dealStatus");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("request") << "QV:LeaveRequestMsg" << false << qint64(20001) << 1
                                 << QStringList{"李晓明 软件2301", "事假2天 回家办理身份证", "点击查看详情"};
        QTest::newRow("student, agreed") << "QV:LeaveReqDealResultMsg" << true << qint64(10001) << 2
                                         << QStringList{"处理结果通知", "事假2天 回家办理身份证", "该申请已通过,点击查看详情"};
        QTest::newRow("student, refused") << "QV:LeaveReqDealResultMsg" << true << qint64(10001) << 3
                                          << QStringList{"处理结果通知", "事假2天 回家办理身份证", "该申请已拒绝,点击查看详情"};
        QTest::newRow("approver agreed") << "QV:LeaveReqDealResultMsg" << false << qint64(20001) << 2
                                         << QStringList{"处理结果通知", "事假2天 回家办理身份证", "您已经成功同意该请求"};
        QTest::newRow("approver refused") << "QV:LeaveReqDealResultMsg" << false << qint64(20001) << 3
                                          << QStringList{"处理结果通知", "事假2天 回家办理身份证", "您已拒绝该请求"};
        QTest::newRow("another approver") << "QV:LeaveReqDealResultMsg" << false << qint64(20002) << 2
                                          << QStringList{"处理结果通知", "事假2天 回家办理身份证", ""};
        QTest::newRow("payload absent") << "QV:LeaveReqDealResultMsg" << false << qint64(20001) << -1
                                        << QStringList{"", "", ""};
    }
    void leaveCards()
    {
        QFETCH(QString, object);
        QFETCH(bool, student);
        QFETCH(qint64, userId);
        QFETCH(int, dealStatus);
        QFETCH(QStringList, texts);
        // Has to come before the card is filled, since the card compares the payload's decider
        // with the session's user at that time.
        setStudent(student, userId);
        QJsonObject body;
        if (dealStatus >= 0) {
            // The decider's id arrives as text: compared by value.
            body = jsonOf("{\"leaveApplication\":{\"leaveId\":601,\"stdId\":3001,\"stdName\":\"李晓明\",\"className\":\"软件2301\",\"leaveTypeName\":\"事假\",\"leaveDays\":2,\"leaveContent\":\"回家办理身份证\"}, \"curNoteInfo\":{\"leaveId\":601,\"leaveNoteId\":6011,\"dealUserId\":\"20001\"}}");
            // Qt's JSON objects are values: toObject() gives a copy, so the changed step must be
            // put back into the body or the status would be lost.
            QJsonObject step = body.value("curNoteInfo").toObject();
            step.insert("dealStatusId", dealStatus);
            body.insert("curNoteInfo", step);
        }
        std::unique_ptr<IMMessageBaseCell>& c = cells[QStringLiteral("leave")];
        if (!c) {
            c.reset(makeNoticeCell(QStringLiteral("leave")));
            c->resize(375, 80);
        }
        static qint64 id = 0;
        c->setDataModel(noticeModel(object, body, ++id));
        QCOMPARE(readCard(c.get()).texts, texts);
    }

    // ---- heights by object name ------------------------------------------------------------

    void heights()
    {
        // Puts models straight into the screen's repository, without relay or store. They have no
        // payload, so a height can follow only from the object name.
        const auto rows = [](IMConversationViewController* screen, const QStringList& names) {
            screen->conversationDataRepository().clear();
            for (const QString& name : names) {
                screen->conversationDataRepository() << noticeModel(name, QJsonObject());
            }
        };
        const double width = 375;
        // Asks the screen the way its message list would: rows of an unregistered kind through the
        // unknown-message size, all others through the custom one. The heights are gathered as
        // whole numbers, so one comparison covers the whole list in order.
        auto heightsOf = [&](IMConversationViewController* screen) {
            QList<int> out;
            for (int row = 0; row < screen->conversationDataRepository().size(); ++row) {
                const NSIndexPath path{0, row};
                out << (screen->conversationDataRepository().at(row).isUnknown()
                            ? screen->sizeForUnknownMessageAtIndexPath(path, width).height()
                            : screen->sizeForCustomMessageAtIndexPath(path, width).height());
            }
            return out;
        };
        DormNotificationConversationController dorm;
        rows(&dorm, {"QV:DormAddMsg", "QV:DormSignReqMsg", "QV:DormSignResultMsg", "QV:SchoolNoticeMsg", "QV:NoSuchMsg"});
        // Only the re-sign result, second in the list, is taller at 90; the foreign school notice
        // still gets 80, and the unregistered name gets the kit's unknown-message height of 66.
        QCOMPARE(heightsOf(&dorm), (QList<int>{80, 90, 80, 80, 66}));
        CourseNotificationConversationController course;
        rows(&course, {"QV:CourseSignResultMsg", "QV:CourseSignReqMsg", "QV:ModifyCourseSignStatusMsg", "QV:NoSuchMsg"});
        QCOMPARE(heightsOf(&course), (QList<int>{80, 90, 80, 66}));
        for (IMConversationViewController* screen :
             std::initializer_list<IMConversationViewController*>{new ActNotificationConversationController, new LeaveNotificationConversationController,
                                                                  new TestSignResultConversationController, new SchoolNoticeConversationController}) {
            // The dormitory re-sign notice is included to show that the taller row belongs to the
            // dormitory screen: in these four screens the same object name gets 80.
            rows(screen, {"QV:ActivitySignResultMsg", "QV:LeaveRequestMsg", "QV:DormSignReqMsg", "QV:NoSuchMsg"});
            QCOMPARE(heightsOf(screen), (QList<int>{80, 80, 80, 66}));
            delete screen;
        }
    }

    // ---- the tab's routing -----------------------------------------------------------------

    void routing_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("screen");
        const QList<QPair<QString, QString>> classes{
            {"QV:JoinGroupRequestMsg", "GroupNotificationConversationController"},
            {"QV:GroupDismissedMsg", "GroupNotificationConversationController"},
            {"QV:GroupKickMemberMsg", "GroupNotificationConversationController"},
            {"QV:AddFriendRequestMsg", "FriendNotificationConversationController"},
            {"QV:AddFriendRequestResultMsg", "FriendNotificationConversationController"},
            {"QV:ActivityAddMsg", "ActNotificationConversationController"},
            {"QV:ActivitySignResultMsg", "ActNotificationConversationController"},
            {"QV:DormAddMsg", "DormNotificationConversationController"},
            {"QV:DormSignReqMsg", "DormNotificationConversationController"},
            {"QV:DormSignResultMsg", "DormNotificationConversationController"},
            {"QV:CourseSignResultMsg", "CourseNotificationConversationController"},
            {"QV:ModifyCourseSignStatusMsg", "CourseNotificationConversationController"},
            {"QV:CourseSignReqMsg", "CourseNotificationConversationController"},
            {"QV:LeaveRequestMsg", "LeaveNotificationConversationController"},
            {"QV:LeaveReqDealResultMsg", "LeaveNotificationConversationController"},
            {"QV:TestSignResult", "TestSignResultConversationController"},
            {"QV:SchoolNoticeMsg", "SchoolNoticeConversationController"},
            {"QV:BindEmailMsg", "ConversationViewController"},
            {"RC:TxtMsg", "ConversationViewController"},
            {"QV:NoSuchMsg", "ConversationViewController"},
        };
        // Every kind is tried with the same target, 103, so the screen can be chosen only by the
        // class of the latest message and not by which account sent it. Kinds without a screen of
        // their own fall back to the plain conversation.
        for (const auto& [object, screen] : classes) {
            QTest::newRow(qPrintable(object)) << object << 1 << "103" << screen;
        }
        QTest::newRow("derived class") << "derived" << 1 << "103" << "ConversationViewController";
        QTest::newRow("no latest message") << "" << 1 << "103" << "ConversationViewController";
        // The class alone is not enough: the target must also be a system account in a private
        // conversation. Among the rows here 103 and 9999 pass, while 0, 10002 and a target that is
        // no number fall back to the plain conversation, as does a conversation of type 3.
        QTest::newRow("a person's conversation") << "QV:DormAddMsg" << 1 << "10002" << "ConversationViewController";
        QTest::newRow("system id 0") << "QV:DormAddMsg" << 1 << "0" << "ConversationViewController";
        QTest::newRow("id that is no number") << "QV:SchoolNoticeMsg" << 1 << "school" << "ConversationViewController";
        QTest::newRow("group conversation") << "QV:GroupDismissedMsg" << 3 << "103" << "ConversationViewController";
        QTest::newRow("system account 9999") << "QV:LeaveRequestMsg" << 1 << "9999" << "LeaveNotificationConversationController";
    }
    void routing()
    {
        QFETCH(QString, object);
        QFETCH(int, type);
        QFETCH(QString, target);
        QFETCH(QString, screen);
        IMConversationModel row;
        row.conversationType = type;
        row.targetId = target;
        row.conversationTitle = QStringLiteral("通知");
        row.unreadMessageCount = 4;
        if (object == QLatin1String("derived")) {
            // Built directly, because a decoded notice would be of the listed class itself. A
            // dynamic_cast would accept this object, so the row fails if the tab stops comparing
            // exact classes.
            row.lastestMessage = std::make_shared<DerivedSchoolNotice>();
        } else if (!object.isEmpty()) {
            row.lastestMessage = IMContentRegistry::getInstance().decode(object, "{}");
            if (object == QLatin1String("RC:TxtMsg")) {
                row.lastestMessage = IMTextMessage::messageWithContent(QStringLiteral("你好"));
            }
        }
        ConversationListViewController list;
        // A collection row stands for no single conversation, so it must give no screen even
        // though the row itself is filled in.
        QVERIFY(!list.screenForRow(IMConversationModelTypeCollection, row));
        // The screen is not pushed on any stack here, so the test owns it and frees it.
        std::unique_ptr<UIViewController> vc(list.screenForRow(IMConversationModelTypeNormal, row));
        QVERIFY(vc);
        QCOMPARE(QString::fromLatin1(vc->metaObject()->className()), screen);
        QCOMPARE(vc->title(), QStringLiteral("通知"));
        // The group and friend lists are not kit conversation screens. They hold the target as a
        // number and have no unread or icon settings to check, so each gets its own branch; the
        // last branch compares the target as text and expects the row's unread count of 4 to be
        // handed over.
        if (auto* group = qobject_cast<GroupNotificationConversationController*>(vc.get())) {
            QCOMPARE(group->conversationType(), 1u);
            QCOMPARE(group->targetId(), target.toLongLong());
        } else if (auto* friends = qobject_cast<FriendNotificationConversationController*>(vc.get())) {
            QCOMPARE(friends->conversationType(), 1u);
            QCOMPARE(friends->targetId(), target.toLongLong());
        } else {
            auto* kit = qobject_cast<IMConversationViewController*>(vc.get());
            QVERIFY(kit);
            QCOMPARE(kit->conversationType(), type);
            QCOMPARE(kit->targetId(), target);
            QCOMPARE(kit->unReadMessage(), 4);
            QVERIFY(kit->enableNewComingMessageIcon());
            QVERIFY(kit->enableUnreadMessageIcon());
        }
    }

    // ---- the tab ---------------------------------------------------------------------------

    // The badge counts private, group and system conversations only; the empty view shows
    // while there is no conversation.
    void badgeAndEmptyView()
    {
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        // The empty view appears only once the first read of the list has found nothing, so it is
        // waited for before its geometry is measured.
        QVERIFY(TestSupport::waitFor([&] {
            QWidget* empty = tab.list->emptyConversationView();
            return empty && empty->isVisible();
        }));
        QWidget* empty = tab.list->emptyConversationView();
        QCOMPARE(empty->y(), 40);
        QCOMPARE(empty->width(), tab.list->view()->width());
        QCOMPARE(empty->geometry().bottom(), tab.list->view()->rect().bottom());
        auto* prompt = empty->findChild<QWidget*>(QStringLiteral("NoMessagePrompt"));
        QVERIFY(prompt);
        // Both centres are taken in the coordinates of the screen's own view, because the empty
        // view starts 40 below its top and has a different centre. Two points of slack allow for
        // rounding.
        const QPoint off = prompt->mapTo(tab.list->view(), QRect(QPoint(), prompt->size()).center()) - tab.list->view()->rect().center();
        QVERIFY2(off.manhattanLength() <= 2, "the prompt sits at the centre of the screen's view");
        QCOMPARE(tab.nav->tabBarItem()->badgeValue(), QString());
        ui.screenshot("messages_tab_empty");

        // These three types add up to 7 unread messages. They must take the empty view away, since
        // there are conversations now, but leave the badge without a value.
        QVERIFY(addUnread(*me, IMConversationTypeDiscussion, QStringLiteral("801"), 3));
        QVERIFY(addUnread(*me, IMConversationTypeAppService, QStringLiteral("802"), 2));
        QVERIFY(addUnread(*me, IMConversationTypePublicService, QStringLiteral("803"), 2));
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        QVERIFY(TestSupport::waitFor([&] { return !empty->isVisible(); }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(tab.nav->tabBarItem()->badgeValue(), QString());

        // The expected badge is 2 + 3 + 1 = 6; the 7 added before would make it 13 if they were
        // counted. The value is polled, as the tab may update after the notification has been
        // posted.
        QVERIFY(addUnread(*me, IMConversationTypePrivate, QStringLiteral("10002"), 2));
        QVERIFY(addUnread(*me, IMConversationTypeGroup, QStringLiteral("501"), 3));
        QVERIFY(addUnread(*me, IMConversationTypeSystem, QStringLiteral("100"), 1));
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        QTRY_COMPARE(tab.nav->tabBarItem()->badgeValue(), QStringLiteral("6"));
        QCOMPARE(tab.list->badgeCount(), 6);
        QCOMPARE(tab.list->conversationListTableView()->separatorColor(), QColor("#e9e9e9"));
        QCOMPARE(tab.list->displayConversationTypeArray(), (QList<int>{1, 2, 7, 8, 3, 6}));
    }

    // A contact notification of the kit leaves the list alone; a notice refreshes it.
    void receivedMessagesRefreshTheList()
    {
        // Looks for a refresh that must not happen and then for one that must. The tab has to
        // finish its first read beforehand: a read still under way could pick up the conversation
        // added next and be mistaken for a refresh caused by the contact message.
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        // The first read of the list has ended (the empty list shows its prompt).
        QVERIFY(TestSupport::waitFor([&] {
            QWidget* empty = tab.list->emptyConversationView();
            return empty && empty->isVisible() && !tab.list->isRefreshing();
        }));
        QVERIFY(TestSupport::settle());
        // Puts a conversation in the store that the open list does not know of yet. It works as a
        // marker: it turns up in the list as soon as anything makes the list read again.
        QVERIFY(addUnread(*me, IMConversationTypePrivate, QStringLiteral("10009"), 1));
        IMMessage contact;
        contact.content = std::make_shared<IMContactNotificationMessage>();
        contact.objectName = contact.content->objectName();
        NotificationCenter::defaultCenter().postNotificationName(kIMDispatchMessageNotification, QVariant::fromValue(contact));
        QVERIFY(TestSupport::settle());
        QVERIFY(TestSupport::settle());
        QCOMPARE(tab.list->conversationListDataSource().size(), 0);
        QVERIFY(demoToMe(QStringLiteral("QV:SchoolNoticeMsg"), QStringLiteral("108")));
        // Two rows: the marker conversation 10009, left out until now, and the notice's own
        // conversation 108.
        QTRY_COMPARE(tab.list->conversationListDataSource().size(), 2);
    }

    // Opening the tab reads the store once: the read begun as its view loads answers the types
    // the tab then sets and its first appearance too.
    void openingTheTabReadsTheStoreOnce()
    {
        QVERIFY(demoToMe(QStringLiteral("QV:SchoolNoticeMsg"), QStringLiteral("108")));
        QVERIFY(TestSupport::settle());
        // Taken after the notice has arrived and settled, so that reads made on its delivery are
        // not charged to the tab.
        const int before = me->messageStore().reads().total;
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        QVERIFY(TestSupport::waitFor([&] {
            return !tab.list->conversationListDataSource().isEmpty() && !tab.list->isRefreshing();
        }));
        // Settling once more gives a second, unwanted read time to happen before the difference is
        // compared with exactly 1.
        QVERIFY(TestSupport::settle());
        QCOMPARE(me->messageStore().reads().total - before, 1);
    }

    // ---- the six screens, reached from the tab ---------------------------------------------

    void screensFromTheTab_data()
    {
        // Each row sends its notices in the order listed and then taps the card showing tapText.
        // The "opened" column has three forms: "web" for the notice's page, an empty string when
        // nothing may open, and otherwise the exact router call, which is also the title of the
        // screen it pushes.
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("tapText");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("shot");
        QTest::newRow("school") << QStringList{"QV:SchoolNoticeMsg"} << "108" << "SchoolNoticeConversationController"
                                << "停电通知" << "web" << "notices_school";
        QTest::newRow("dormitory") << QStringList{"QV:DormSignReqMsg", "QV:DormSignResultMsg", "QV:DormAddMsg"} << "103"
                                   << "DormNotificationConversationController" << "[新]查寝签到" << "dormitory 10001 1001 7"
                                   << "notices_dorm";
        QTest::newRow("trial sign") << QStringList{"QV:TestSignResult"} << "107" << "TestSignResultConversationController"
                                    << "模拟签到结果通知" << "" << "notices_trial";
        // The activity and the lesson the notices name are the demo's live records for the student.
        const QJsonObject added = DemoNotices::notice(QStringLiteral("QV:ActivityAddMsg"), kMe.toLongLong())->content.toObject();
        // Names and ids are read from the demo notice itself, since it names live records that a
        // literal here could miss. The same name and user are used as in the notice sent later, so
        // the expected card and router call match what arrives.
        QTest::newRow("activity") << QStringList{"QV:ActivitySignResultMsg", "QV:ActivityCancelMsg", "QV:ActivityAddMsg"} << "106"
                                  << "ActNotificationConversationController"
                                  << QStringLiteral("[新]") + added["activityDetail"]["activityName"].toString()
                                  << QStringLiteral("activity %1").arg(added["activityDetail"]["activityId"].toInteger())
                                  << "notices_activity";
        const QJsonObject changed = DemoNotices::notice(QStringLiteral("QV:ModifyCourseSignStatusMsg"), kMe.toLongLong())->content.toObject();
        const QJsonObject before = changed["updBefore"].toObject();
        QTest::newRow("course") << QStringList{"QV:CourseSignReqMsg", "QV:CourseSignResultMsg", "QV:ModifyCourseSignStatusMsg"}
                                << "105" << "CourseNotificationConversationController"
                                << QStringLiteral("签到状态由 %1 变更为 %2").arg(before["signStatusName"].toString(), changed["updAfterStatus"].toString())
                                << QStringLiteral("lessons 7 %1 %2").arg(before["courseId"].toInteger()).arg(before["courseName"].toString())
                                << "notices_course";
        // The result names a request of the demo's leave world.
        const QJsonObject result = DemoNotices::notice(QStringLiteral("QV:LeaveReqDealResultMsg"), kMe.toLongLong())->content.toObject();
        QTest::newRow("leave, student") << QStringList{"QV:LeaveReqDealResultMsg"} << "104" << "LeaveNotificationConversationController"
                                        << "处理结果通知"
                                        << QStringLiteral("own leave %1").arg(result["leaveApplication"]["leaveId"].toInteger())
                                        << "notices_leave";
    }
    // Follows one notice conversation from the row in the tab to the card, the screen the card
    // opens, and back. Everything is sent before the tab is built, so the first read already holds
    // it.
    void screensFromTheTab()
    {
        QFETCH(QStringList, notices);
        QFETCH(QString, from);
        QFETCH(QString, screen);
        QFETCH(QString, tapText);
        QFETCH(QString, opened);
        QFETCH(QString, shot);
        for (const QString& name : notices) {
            QVERIFY(demoToMe(name, from));
        }
        // Unread elsewhere shows on the back item.
        QVERIFY(addUnread(*me, IMConversationTypeGroup, QStringLiteral("501"), 3));
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        // Two conversations: the account that sent the notices, and group 501 with its 3 unread
        // messages.
        QTRY_COMPARE(tab.list->conversationListDataSource().size(), 2);
        ui.screenshot("messages_tab");
        const IMConversationModel row = [&] {
            for (const IMConversationModel& m : tab.list->conversationListDataSource())
                if (m.targetId == from) return m;
            return IMConversationModel();
        }();
        // The row is found by its digest, the text of its latest message. If that text cannot be
        // tapped directly, the tap goes to the cell containing it.
        QVERIFY(ui.tapText(row.digest()) || ui.tap(ui.findCell(row.digest())));
        QVERIFY(TestSupport::waitFor([&] { return tab.nav->viewControllers().size() == 2; }));
        UIViewController* top = tab.nav->topViewController();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
        auto* conversation = qobject_cast<IMConversationViewController*>(top);
        QVERIFY(conversation);
        QVERIFY(tab.tabs->isTabBarHidden());
        QVERIFY(!conversation->chatSessionInputBarControl()->isVisible());
        QCOMPARE(conversation->conversationMessageCollectionView()->geometry(), conversation->view()->rect());
        // Only unread messages elsewhere count, here the 3 of group 501. The notices of the open
        // conversation are left out, although none had been opened before.
        QTRY_COMPARE(backTitle(conversation), QStringLiteral("返回(3)"));
        QVERIFY(ui.waitForText(tapText));
        QTRY_COMPARE(conversation->conversationDataRepository().size(), notices.size());
        ui.screenshot(shot);

        // The back title follows a new unread message elsewhere.
        QVERIFY(addUnread(*me, IMConversationTypePrivate, QStringLiteral("10002"), 1));
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        QTRY_COMPARE(backTitle(conversation), QStringLiteral("返回(4)"));

        QVERIFY(ui.tapText(tapText));
        QVERIFY(TestSupport::settle());
        if (opened == QLatin1String("web")) {
            QTRY_VERIFY(qobject_cast<CommonWebController*>(tab.nav->topViewController()));
            // The link is an address on the server that runs the relay: the notice's own page.
            QCOMPARE(static_cast<CommonWebController*>(tab.nav->topViewController())->loadUrl(),
                     addressServer.baseUrl() + QStringLiteral("static/news/power-outage.html"));
            // Returning to the conversation by code keeps the shared checks after the branches
            // valid: whichever branch ran, the conversation must be on top again before 返回 is
            // tapped.
            tab.nav->popViewControllerAnimated(false);
        } else if (!opened.isEmpty()) {
            // Comparing with a one-entry list also shows that a single tap asked the router only
            // once.
            QCOMPARE(router.calls, QStringList{opened});
            QTRY_COMPARE(tab.nav->topViewController()->title(), opened);
            QVERIFY(tab.tabs->isTabBarHidden());
            tab.nav->popViewControllerAnimated(false);
        } else {
            QCOMPARE(router.calls, QStringList());
            // For a card that opens nothing, both halves matter: the router was not asked, and no
            // screen was pushed by any other way.
            QCOMPARE(tab.nav->topViewController(), top);
        }
        QVERIFY(TestSupport::settle());
        QCOMPARE(tab.nav->topViewController(), top);

        // Back shows the tab bar again (the course screen leaves it to the stack, which shows it too).
        QVERIFY(ui.tapText(backTitle(conversation)));
        QTRY_COMPARE(tab.nav->viewControllers().size(), 1);
        QTRY_VERIFY(!tab.tabs->isTabBarHidden());
    }

    // Cards that open nothing, and a router that answers nothing.
    void tapsThatOpenNothing()
    {
        // Three conversations come out of these six notices: 103, 106 and 105. The activity notice
        // sent last is not tapped in the loop; it is kept for the second half, where the router is
        // asked but gives no screen.
        QVERIFY(demoToMe(QStringLiteral("QV:DormSignReqMsg"), QStringLiteral("103")));
        QVERIFY(demoToMe(QStringLiteral("QV:DormSignResultMsg"), QStringLiteral("103")));
        QVERIFY(demoToMe(QStringLiteral("QV:ActivitySignResultMsg"), QStringLiteral("106")));
        QVERIFY(demoToMe(QStringLiteral("QV:CourseSignResultMsg"), QStringLiteral("105")));   // a start-of-class sign
        QVERIFY(demoToMe(QStringLiteral("QV:CourseSignReqMsg"), QStringLiteral("105")));
        QVERIFY(demoToMe(QStringLiteral("QV:ActivityAddMsg"), QStringLiteral("106")));
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        QTRY_COMPARE(tab.list->conversationListDataSource().size(), 3);
        // Skips the tap on the row: it takes the conversation's model from the list, has the tab
        // make the screen and pushes that itself. The conversation must already be listed, since a
        // missing one yields an empty model and with it the wrong screen.
        const auto open = [&](const QString& target) -> IMConversationViewController* {
            auto* screen = qobject_cast<IMConversationViewController*>(
                tab.list->screenForRow(IMConversationModelTypeNormal, [&] {
                    for (const IMConversationModel& m : tab.list->conversationListDataSource())
                        if (m.targetId == target) return m;
                    return IMConversationModel();
                }()));
            tab.nav->pushViewController(screen, false);
            return screen;
        };
        for (const auto& [target, texts] : QList<QPair<QString, QStringList>>{
                 {"103", {"[新]寝室补签通知", "查寝签到通知"}},
                 {"106", {"活动签到通知"}},
                 {"105", {"[新]上课补签通知", "上课签到成功"}}}) {
            IMConversationViewController* screen = open(target);
            for (const QString& text : texts) {
                QVERIFY2(ui.waitForText(text), qPrintable(text));
                QVERIFY(ui.tapText(text));
                QVERIFY(TestSupport::settle());
                QCOMPARE(tab.nav->topViewController(), screen);
            }
            // Goes back to the tab after each conversation, so the next screen is pushed onto the
            // same short stack and the next text is not looked for on an old screen.
            tab.nav->popViewControllerAnimated(false);
            QVERIFY(TestSupport::settle());
        }
        QCOMPARE(router.calls, QStringList());

        // The router answers nothing: the card stays where it is.
        router.answerNothing = true;
        const QJsonObject added = DemoNotices::notice(QStringLiteral("QV:ActivityAddMsg"), kMe.toLongLong())->content.toObject();
        const QString card = QStringLiteral("[新]") + added["activityDetail"]["activityName"].toString();
        IMConversationViewController* activity = open(QStringLiteral("106"));
        QVERIFY(ui.waitForText(card));
        QVERIFY(ui.tapText(card));
        QVERIFY(TestSupport::settle());
        QCOMPARE(router.calls, QStringList{QStringLiteral("activity %1").arg(added["activityDetail"]["activityId"].toInteger())});
        QCOMPARE(tab.nav->topViewController(), activity);
    }

    // A successful end-of-class sign after a start-of-class sign opens the lesson's evaluation;
    // without the start-of-class sign ("迟到") it opens nothing.
    void endOfClassSignOpensTheEvaluation()
    {
        // Both results belong to conversation 105, so the tab lists one row and the two cards
        // stand in the same screen. They differ in their third line: the late one ends after
        // 下课签到成功, the other goes on with the link text.
        QVERIFY(demoToMe(QStringLiteral("QV:CourseSignResultMsg/end-late"), QStringLiteral("105")));
        QVERIFY(demoToMe(QStringLiteral("QV:CourseSignResultMsg/end-evaluation"), QStringLiteral("105")));
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        QTRY_COMPARE(tab.list->conversationListDataSource().size(), 1);
        QVERIFY(ui.tap(ui.findCell(tab.list->conversationListDataSource().first().digest())));
        QTRY_VERIFY(qobject_cast<CourseNotificationConversationController*>(tab.nav->topViewController()));
        UIViewController* course = tab.nav->topViewController();
        QVERIFY(ui.waitForText(QStringLiteral("下课签到成功")));
        QVERIFY(ui.tapText(QStringLiteral("下课签到成功")));
        QVERIFY(TestSupport::settle());
        // The late card is tapped first and must leave the course screen on top. The later
        // comparison with a single evaluation call would also catch a call made by this tap.
        QCOMPARE(tab.nav->topViewController(), course);
        QVERIFY(ui.tapText(QStringLiteral("下课签到成功 点击进入评教>>")));
        // The lesson the student signed at both ends, of the demo's course sign world.
        const QJsonObject lesson = DemoNotices::notice(QStringLiteral("QV:CourseSignResultMsg/end-evaluation"), kMe.toLongLong())
                                       ->content.toObject()["stdSignDetail"].toObject();
        const QString evaluation = QStringLiteral("evaluation %1 %2").arg(lesson["stdPlanId"].toInteger()).arg(lesson["courseName"].toString());
        QTRY_COMPARE(router.calls, QStringList{evaluation});
        QTRY_COMPARE(tab.nav->topViewController()->title(), evaluation);
        QVERIFY(tab.tabs->isTabBarHidden());
    }

    // The approver opens a request card: the approver's detail of the request's current step.
    void approverOpensARequest()
    {
        // The counselor: the approver of the class's requests (the teacher is in no request's chain).
        setStudent(false, 20002);
        // The notice is written for approver 20002, but noticeToMe() readdresses it to the
        // connected client's user. Only the session says that the reader is the counselor; the
        // connection stays the same for the whole suite.
        std::optional<ChatNotice> notice = DemoNotices::notice(QStringLiteral("QV:LeaveRequestMsg"), 20002);
        QVERIFY(notice);
        notice->senderId = QStringLiteral("104");
        QVERIFY(noticeToMe(*notice));
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        QTRY_COMPARE(tab.list->conversationListDataSource().size(), 1);
        QVERIFY(ui.tap(ui.findCell(tab.list->conversationListDataSource().first().digest())));
        QTRY_VERIFY(qobject_cast<LeaveNotificationConversationController*>(tab.nav->topViewController()));
        QVERIFY(ui.waitForText(QStringLiteral("点击查看详情")));
        ui.screenshot("notices_leave_approver");
        QVERIFY(ui.tapText(QStringLiteral("点击查看详情")));
        // The request and step the notice names, of the demo's leave world.
        const QJsonObject body = notice->content.toObject();
        // A missing key would turn into 0 both here and, possibly, in the screen, and the two
        // calls would then agree on nothing. Requiring a positive step id makes sure the
        // comparison below is about a real one.
        QVERIFY(body["curNoteInfo"]["leaveNoteId"].toInteger() > 0);
        QTRY_COMPARE(router.calls, QStringList{QStringLiteral("approve leave %1 %2 %3")
                                                   .arg(body["curNoteInfo"]["leaveId"].toInteger())
                                                   .arg(body["leaveApplication"]["stdId"].toInteger())
                                                   .arg(body["curNoteInfo"]["leaveNoteId"].toInteger())});
    }
};

SA_TEST_MAIN(TstNoticeScreens)
#include "tst_notice_screens.moc"
