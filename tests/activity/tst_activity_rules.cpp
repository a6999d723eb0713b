// The activity rules that need no screen, as tables of cases with the present moment given and
// the time zone pinned (TZ=Asia/Shanghai): the sign window of a sign-in, the sign-up period of
// a role, the button of a role row, the row texts of the student's and the staff's role tables,
// the detail's texts and who gets "编辑".
#include "activity/ActivityDetailView.h"
#include "activity/ActivityDetailViewController.h"
#include "activity/ActivityRoleStdListTableViewController.h"
#include "activity/ActivitySignWindow.h"
#include "activity/StuActivitySignUpTableViewCell.h"
#include "foundation/ui/Palette.h"

#include <QTest>

using OptText = std::optional<QString>;
using OptNumber = std::optional<qint64>;
// QTest carries column values in a QVariant, so the enum has to be registered before `addColumn`
// and QFETCH can use it. The macro must stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(ActivitySignUpRows::Button)

namespace {
// "yyyy-MM-dd HH:mm:ss", with ".zzz" milliseconds where given.
QDateTime rulesAt(const char* text)
{
    // The dot alone picks the format, because `fromString` must match the whole text: "2026-06-01
    // 13:50:00.999" needs the `.zzz` part, and a text without milliseconds would not match it. The
    // result is in local time, which `initTestCase` checks. A mistyped time gives an invalid
    // QDateTime here, not a failure.
    const QString t = QString::fromLatin1(text);
    return QDateTime::fromString(t, t.contains(QLatin1Char('.')) ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                                 : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
// A null pointer gives a missing value, while "" gives a present but empty text. The tables keep
// the two apart because some rules treat them differently. Decoding is UTF-8, as the cases hold
// Chinese text.
OptText rulesText(const char* text)
{
    return text ? OptText(QString::fromUtf8(text)) : std::nullopt;
}
} // namespace

// Each `_data` slot fills a table, and QTest runs the slot of the same name once per row. The row
// slots build their model object afresh from the fetched columns, so no state passes from one case
// to the next and rows can be added or reordered freely.
class TstActivityRules : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before the other slots, and a failure here keeps them from running. A
    // QDateTime built without a zone takes the local one, so its offset shows whether the process
    // really runs at UTC+8 (28800 seconds).
    void initTestCase()
    {
        // The sign window reads times in the device's zone: this suite runs in Shanghai's.
        QCOMPARE(QDateTime(QDate(2026, 6, 1), QTime(8, 0)).offsetFromUtc(), 8 * 3600);
    }

    // ---- the sign window

    void signWindow_data()
    {
        // The values streamed into each row must follow this column order and have exactly these
        // types. That is why the rows spell out `qint64(1)` and `OptText()` instead of a plain
        // number or a bare null.
        QTest::addColumn<QString>("now");
        QTest::addColumn<OptText>("begin");
        QTest::addColumn<OptText>("end");
        QTest::addColumn<QStringList>("widths");   // begin before/after, end before/after; "-" missing
        QTest::addColumn<qint64>("signType");      // 0: none

        // With these widths and the times below, the start window runs from 13:50 to 14:30 and the
        // end window from 15:50 to 16:30. Both ends of both windows are excluded.
        const QStringList w10_30 = {"10", "30", "10", "30"};
        const OptText begin = rulesText("2026-06-01 14:00:00");
        const OptText end = rulesText("2026-06-01 16:00:00");
        QTest::newRow("start window opens after its first moment") << "2026-06-01 13:50:01" << begin << end << w10_30 << qint64(1);
        QTest::newRow("start window's first moment excluded") << "2026-06-01 13:50:00" << begin << end << w10_30 << qint64(0);
        // The milliseconds are dropped before comparing: 13:50:00.999 counts as 13:50:00, which is
        // the excluded first moment. The window therefore opens at 13:50:01.
        QTest::newRow("and its whole second, as the times count")
            << "2026-06-01 13:50:00.999" << begin << end << w10_30 << qint64(0);
        QTest::newRow("start window's last moment excluded") << "2026-06-01 14:30:00" << begin << end << w10_30 << qint64(0);
        QTest::newRow("inside the start window") << "2026-06-01 14:29:59" << begin << end << w10_30 << qint64(1);
        QTest::newRow("between the windows") << "2026-06-01 15:00:00" << begin << end << w10_30 << qint64(0);
        QTest::newRow("end window") << "2026-06-01 15:55:00" << begin << end << w10_30 << qint64(2);
        QTest::newRow("end window's last moment excluded") << "2026-06-01 16:30:00" << begin << end << w10_30 << qint64(0);
        QTest::newRow("overlapping windows: the start wins")
            << "2026-06-01 14:20:00" << begin << rulesText("2026-06-01 14:30:00") << w10_30 << qint64(1);
        // An end time of 14:30 gives an end window from 14:20 to 15:00. At 14:35 the start window
        // has closed at 14:30, so only the end window holds and the type is 2.
        QTest::newRow("overlap, past the start window")
            << "2026-06-01 14:35:00" << begin << rulesText("2026-06-01 14:30:00") << w10_30 << qint64(2);
        QTest::newRow("missing widths never hold") << "2026-06-01 14:00:00" << begin << end
                                                    << QStringList{"-", "-", "-", "-"} << qint64(0);
        // With widths of 0 the start window runs from 14:00:00 to 14:00:00. As both ends are
        // excluded it is empty, so even the begin time itself gives no sign type.
        QTest::newRow("non-numeric widths count 0") << "2026-06-01 14:00:00" << begin << end
                                                     << QStringList{"abc", "十", "x5", ""} << qint64(0);
        // Both texts read as 5: leading blanks and a plus sign are accepted, and whatever follows
        // the digits is ignored. The start window is then 13:55 to 14:05, which holds 14:04.
        QTest::newRow("leading integer with blanks and a tail") << "2026-06-01 14:04:00" << begin << end
                                                                 << QStringList{" +5min", "5分钟", "0", "0"} << qint64(1);
        // A width of -5 before the begin moves the opening to 14:05, so the window is 14:05 to
        // 14:30. 13:58 falls outside it, and 14:10 in the next row falls inside.
        QTest::newRow("negative width narrows the window") << "2026-06-01 13:58:00" << begin << end
                                                            << QStringList{"-5", "30", "0", "0"} << qint64(0);
        QTest::newRow("negative width, still inside") << "2026-06-01 14:10:00" << begin << end
                                                       << QStringList{"-5", "30", "0", "0"} << qint64(1);
        // The two windows are judged independently: a begin time with slashes and no seconds only
        // rules out the start window, and 16:00 still lies between 15:50 and 16:30.
        QTest::newRow("unreadable begin, the end window holds") << "2026-06-01 16:00:00" << rulesText("2026/06/01 14:00")
                                                                 << end << w10_30 << qint64(2);
        QTest::newRow("unreadable times") << "2026-06-01 14:00:00" << rulesText("tomorrow") << rulesText("")
                                          << w10_30 << qint64(0);
        QTest::newRow("missing times") << "2026-06-01 14:00:00" << OptText() << OptText() << w10_30 << qint64(0);
        // The first width is larger than a 64-bit integer can hold. It must still act as a very
        // wide opening and not wrap to a negative number, which would narrow the window; the close
        // stays at 14:01, so 14:00 is inside.
        QTest::newRow("huge width stays sound") << "2026-06-01 14:00:00" << begin << end
                                                << QStringList{"99999999999999999999", "1", "0", "0"} << qint64(1);
    }

    void signWindow()
    {
        QFETCH(QString, now);
        QFETCH(OptText, begin);
        QFETCH(OptText, end);
        QFETCH(QStringList, widths);
        QFETCH(qint64, signType);
        ActivityDetail detail;
        detail.beginTime = begin;
        detail.endTime = end;
        // Only "-" becomes a missing width. An empty string in the table stays a present, empty
        // text, so the two cases reach the rule as different inputs.
        const auto width = [&widths](int i) { return widths.at(i) == "-" ? OptText() : OptText(widths.at(i)); };
        detail.signActivityBeginBefore = width(0);
        detail.signActivityBeginAfter = width(1);
        detail.signActivityEndBefore = width(2);
        detail.signActivityEndAfter = width(3);
        const auto type = ActivitySignWindow::signType(detail, rulesAt(now.toLatin1().constData()));
        // An empty result is compared as 0, the table's mark for no sign type.
        QCOMPARE(type.value_or(0), signType);
    }

    // ---- the sign-up period and the button of a role

    void isNowCanEnroll_data()
    {
        QTest::addColumn<OptText>("begin");
        QTest::addColumn<OptText>("end");
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("open");
        const OptText begin = rulesText("2026-06-01 08:00:00");
        const OptText end = rulesText("2026-06-03 22:00:00");
        // The begin is excluded and the end included, so the period differs from the sign windows,
        // where both ends are excluded.
        QTest::newRow("at the begin: not yet") << begin << end << "2026-06-01 08:00:00" << false;
        QTest::newRow("just after the begin") << begin << end << "2026-06-01 08:00:01" << true;
        QTest::newRow("at the end: still open") << begin << end << "2026-06-03 22:00:00" << true;
        QTest::newRow("after the end") << begin << end << "2026-06-03 22:00:01" << false;
        // Without a readable end the period never closes, hence a moment months later. A begin
        // that is missing or unreadable works the other way and keeps the period shut.
        QTest::newRow("missing end: open") << begin << OptText() << "2027-01-01 00:00:00" << true;
        QTest::newRow("unreadable end: open") << begin << rulesText("--") << "2027-01-01 00:00:00" << true;
        QTest::newRow("missing begin") << OptText() << end << "2026-06-02 00:00:00" << false;
        // The month, day and hour lack their leading zeros and the seconds are absent, so the text
        // does not match the expected format.
        QTest::newRow("unreadable begin") << rulesText("2026-6-1 8:00") << end << "2026-06-02 00:00:00" << false;
    }

    void isNowCanEnroll()
    {
        QFETCH(OptText, begin);
        QFETCH(OptText, end);
        QFETCH(QString, now);
        QFETCH(bool, open);
        ActivityRole role;
        role.enrollBeginTime = begin;
        role.enrollEndTime = end;
        QCOMPARE(ActivitySignUpRows::isNowCanEnroll(role, rulesAt(now.toLatin1().constData())), open);
    }

    void button_data()
    {
        using B = ActivitySignUpRows::Button;
        // Taken together, the rows fix an order of rules. `isEnroll` 0 gives no button; then
        // `enrollAble` 1 with `isMust` 0 gives Enroll; then `isExist` 1 within the period gives
        // Withdraw; the rest gives Unable. A row that meets several conditions shows which one is
        // tested first.
        QTest::addColumn<OptNumber>("isEnroll");
        QTest::addColumn<OptNumber>("enrollAble");
        QTest::addColumn<OptNumber>("isExist");
        QTest::addColumn<OptText>("isMust");
        QTest::addColumn<bool>("inPeriod");
        QTest::addColumn<B>("button");
        const OptNumber none;
        QTest::newRow("no sign-up needed, whatever else") << OptNumber(0) << OptNumber(1) << OptNumber(1) << rulesText("0") << true << B::None;
        QTest::newRow("missing isEnroll is not 0") << none << OptNumber(1) << none << rulesText("0") << true << B::Enroll;
        // The period is over here, yet Enroll is still expected: this branch relies on
        // `enrollAble` and does not look at the times. Only withdrawing depends on the period.
        QTest::newRow("open: 报名") << OptNumber(1) << OptNumber(1) << OptNumber(0) << rulesText("0") << false << B::Enroll;
        QTest::newRow("报名 wins over 取消报名") << OptNumber(1) << OptNumber(1) << OptNumber(1) << rulesText("0") << true << B::Enroll;
        QTest::newRow("missing isMust counts 0") << OptNumber(1) << OptNumber(1) << OptNumber(0) << OptText() << true << B::Enroll;
        QTest::newRow("isMust 1: signed up, in period") << OptNumber(1) << OptNumber(1) << OptNumber(1) << rulesText("1") << true << B::Withdraw;
        QTest::newRow("isMust 1: signed up, out of period") << OptNumber(1) << OptNumber(1) << OptNumber(1) << rulesText("1") << false << B::Unable;
        // "2x" reads as 2, which is not 0, so Enroll is ruled out; with `isExist` 0 there is
        // nothing to withdraw either.
        QTest::newRow("isMust as text with a tail") << OptNumber(1) << OptNumber(1) << OptNumber(0) << rulesText("2x") << true << B::Unable;
        QTest::newRow("signed up in period") << OptNumber(1) << OptNumber(0) << OptNumber(1) << rulesText("0") << true << B::Withdraw;
        QTest::newRow("signed up out of period") << OptNumber(1) << OptNumber(0) << OptNumber(1) << rulesText("0") << false << B::Unable;
        QTest::newRow("closed and not in") << OptNumber(1) << OptNumber(0) << OptNumber(0) << rulesText("0") << true << B::Unable;
        QTest::newRow("all missing") << none << none << none << OptText() << false << B::Unable;
    }

    void button()
    {
        using B = ActivitySignUpRows::Button;
        QFETCH(OptNumber, isEnroll);
        QFETCH(OptNumber, enrollAble);
        QFETCH(OptNumber, isExist);
        QFETCH(OptText, isMust);
        QFETCH(bool, inPeriod);
        QFETCH(B, button);
        ActivityRole role;
        role.isEnroll = isEnroll;
        role.enrollAble = enrollAble;
        role.isExist = isExist;
        // Both times are fixed so that `inPeriod` can be set through the present moment alone:
        // June 2 lies between them, June 5 after the end.
        role.enrollBeginTime = QStringLiteral("2026-06-01 08:00:00");
        role.enrollEndTime = QStringLiteral("2026-06-03 22:00:00");
        const QDateTime now = rulesAt(inPeriod ? "2026-06-02 10:00:00" : "2026-06-05 10:00:00");
        QCOMPARE(ActivitySignUpRows::buttonFor(role, isMust, now), button);
        // Titles and colours as the rows show them.
        const QString titles[] = {QString(), QStringLiteral("报名"), QStringLiteral("取消报名"), QStringLiteral("无法报名")};
        // The array is indexed by the enum's value, so its order must follow the enumerators:
        // None, Enroll, Withdraw, Unable. Reordering the enum means reordering these titles.
        QCOMPARE(ActivitySignUpRows::buttonTitle(button), titles[int(button)]);
        if (button == B::Enroll) QCOMPARE(ActivitySignUpRows::buttonColour(button).name(), QStringLiteral("#00bb9c"));
        if (button == B::Withdraw) QCOMPARE(ActivitySignUpRows::buttonColour(button).name(), QStringLiteral("#eb4f38"));
        if (button == B::Unable) QCOMPARE(ActivitySignUpRows::buttonColour(button).name(), QStringLiteral("#9b9b9b"));
    }

    // ---- row texts: the student's table has two ASCII colons, the staff's none

    void rowTexts()
    {
        ActivityRole full;
        full.actRoleName = QStringLiteral("志愿者");
        full.limitNum = 8;
        full.pointsNum = QStringLiteral("4");
        full.rangeName = QStringLiteral("软件2301");
        full.enrollBeginTime = QStringLiteral("2026-06-01 08:00:00");
        full.enrollEndTime = QStringLiteral("2026-06-01 22:00:00");
        full.stdCnt = 3;
        const auto student = ActivitySignUpRows::studentTexts(full);
        QCOMPARE(student.name, QStringLiteral("志愿者"));
        // The colon is ASCII when a number is given but full-width in the "无限制" text further down.
        // The strings look alike, so copy them with care when editing.
        QCOMPARE(student.limit, QStringLiteral("限定人数:8"));
        QCOMPARE(student.points, QStringLiteral("是否加分：4"));
        QCOMPARE(student.range, QStringLiteral("报名范围：软件2301"));
        // Begin and end fall on the same day, so the end shows only its time. `detailTemplates`
        // covers a span over two days, where the end keeps its date.
        QCOMPARE(student.period, QStringLiteral("报名时间：06月01日08:00-22:00"));
        QCOMPARE(ActivitySignUpRows::countText(full), QStringLiteral("已有3报名"));
        const auto staff = ActivitySignUpRows::staffTexts(full);
        QCOMPARE(staff.limit, QStringLiteral("限定人数：8"));
        // The staff and student period texts agree when times are given; they differ only in the
        // colon of the "无需报名" text checked below.
        QCOMPARE(staff.period, student.period);

        ActivityRole empty;   // every field missing
        const auto studentEmpty = ActivitySignUpRows::studentTexts(empty);
        QCOMPARE(studentEmpty.name, QString());
        QCOMPARE(studentEmpty.limit, QStringLiteral("限定人数：无限制"));
        QCOMPARE(studentEmpty.points, QStringLiteral("是否加分：无加分"));
        QCOMPARE(studentEmpty.range, QStringLiteral("报名范围：不限制"));
        QCOMPARE(studentEmpty.period, QStringLiteral("报名时间:无需报名"));
        QCOMPARE(ActivitySignUpRows::staffTexts(empty).period, QStringLiteral("报名时间：无需报名"));
        // A missing count leaves nothing between the two words; it is not shown as 0.
        QCOMPARE(ActivitySignUpRows::countText(empty), QStringLiteral("已有报名"));

        // An empty text counts as present.
        ActivityRole blank;
        // Assigning even a null QString fills the optional, so the label is followed by nothing
        // instead of the default "无加分" or "不限制" of a missing field.
        blank.pointsNum = QString();
        blank.rangeName = QString();
        QCOMPARE(ActivitySignUpRows::studentTexts(blank).points, QStringLiteral("是否加分："));
        QCOMPARE(ActivitySignUpRows::studentTexts(blank).range, QStringLiteral("报名范围："));

        ActivityRoleStdDetail one;
        one.academyName = QStringLiteral("计算机科学与技术学院");
        one.className = QStringLiteral("软件2301");
        QCOMPARE(ActivityRoleStdListTableViewController::contentText(one), QStringLiteral("计算机科学与技术学院 软件2301"));
        // The separating space is kept even when both names are missing.
        QCOMPARE(ActivityRoleStdListTableViewController::contentText(ActivityRoleStdDetail()), QStringLiteral(" "));
    }

    // ---- the detail's texts

    void detailTexts_data()
    {
        QTest::addColumn<OptText>("desc");
        QTest::addColumn<OptText>("manager");
        QTest::addColumn<OptText>("tel");
        QTest::addColumn<OptText>("detailAddress");
        QTest::addColumn<QString>("descText");
        QTest::addColumn<QString>("managerText");
        QTest::addColumn<QString>("placeText");
        QTest::newRow("all given") << rulesText("一起来") << rulesText("王芳") << rulesText("13800001111") << rulesText("一楼")
                                   << "一起来" << "负责人:王芳  联系电话:13800001111" << "体育馆一楼";
        QTest::newRow("all missing") << OptText() << OptText() << OptText() << OptText() << "暂无活动介绍"
                                     << "负责人:未填写  联系电话:未填写" << "体育馆";
        // Here an empty text falls back to the same default as a missing one, unlike the points
        // and range of a role row.
        QTest::newRow("empty texts") << rulesText("") << rulesText("") << rulesText("") << rulesText("") << "暂无活动介绍"
                                     << "负责人:未填写  联系电话:未填写" << "体育馆";
        // Only truly empty texts count as not filled in. Blanks are neither trimmed nor replaced,
        // so the manager's single space plus the two separating ones leave three spaces before
        // "联系电话".
        QTest::newRow("blanks stay as they are") << rulesText("  ") << rulesText(" ") << rulesText("110") << rulesText(" 二楼")
                                                 << "  " << "负责人:   联系电话:110" << "体育馆 二楼";
    }

    void detailTexts()
    {
        QFETCH(OptText, desc);
        QFETCH(OptText, manager);
        QFETCH(OptText, tel);
        QFETCH(OptText, detailAddress);
        QFETCH(QString, descText);
        QFETCH(QString, managerText);
        QFETCH(QString, placeText);
        ActivityDetail d;
        d.addressName = QStringLiteral("体育馆");
        d.activityDesc = desc;
        d.actManager = manager;
        d.actManagerTel = tel;
        d.addressDetail = detailAddress;
        QCOMPARE(ActivityDetailView::descriptionText(d), descText);
        QCOMPARE(ActivityDetailView::managerText(d), managerText);
        QCOMPARE(ActivityDetailView::placeText(d), placeText);
    }

    void detailTemplates()
    {
        // Missing values read as empty text, never "(null)".
        ActivityDetail d;
        QCOMPARE(ActivityDetailView::hostText(d), QStringLiteral("主办方："));
        QCOMPARE(ActivityDetailView::levelText(d), QStringLiteral("级别："));
        QCOMPARE(ActivityDetailView::typeText(d), QStringLiteral("类型："));
        QCOMPARE(ActivityDetailView::placeText(d), QString());
        // With both times missing the period is wholly empty, without a lone dash.
        QCOMPARE(ActivityDetailView::periodText(d), QString());
        d.hostName = QStringLiteral("校团委");
        d.activityLevelName = QStringLiteral("校级");
        d.activityTypeName = QStringLiteral("志愿服务");
        d.beginTime = QStringLiteral("2026-06-01 08:00:00");
        d.endTime = QStringLiteral("2026-06-02 10:00:00");
        QCOMPARE(ActivityDetailView::hostText(d), QStringLiteral("主办方：校团委"));
        QCOMPARE(ActivityDetailView::levelText(d), QStringLiteral("级别：校级"));
        QCOMPARE(ActivityDetailView::typeText(d), QStringLiteral("类型：志愿服务"));
        QCOMPARE(ActivityDetailView::periodText(d), QStringLiteral("06月01日08:00-06月02日10:00"));
    }

    void editRule_data()
    {
        QTest::addColumn<qint64>("curUserId");
        QTest::addColumn<OptNumber>("crtUserId");
        QTest::addColumn<bool>("edit");
        QTest::newRow("creator") << qint64(20001) << OptNumber(20001) << true;
        QTest::newRow("another staff member") << qint64(20001) << OptNumber(20002) << false;
        QTest::newRow("no creator named") << qint64(20001) << OptNumber() << false;
        // A missing creator must not be read as 0: it would then equal the user id 0 and show the
        // edit button to nobody in particular.
        QTest::newRow("no user, no creator") << qint64(0) << OptNumber() << false;
    }

    void editRule()
    {
        QFETCH(qint64, curUserId);
        QFETCH(OptNumber, crtUserId);
        QFETCH(bool, edit);
        QCOMPARE(ActivityDetailViewController::showsEdit(curUserId, crtUserId), edit);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its generated meta-object code has to be included
// after it, as the next line does. Without that code the slots could not be found and the test
// would not link.
QTEST_MAIN(TstActivityRules)
#include "tst_activity_rules.moc"
