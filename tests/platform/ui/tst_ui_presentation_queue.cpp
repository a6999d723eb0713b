// The screen layer's one queue of presentations: the orders its rule gives, step by step, as a
// screen asks for alerts and failure texts while the user moves over it and the session ends.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QPointer>
#include <QTest>

namespace {
// The screen that asks; it may run a load again each time it appears, as the lists of the day do.
class AskingScreen : public UIViewController {
public:
    QString reloadsOnAppear;   // the load it runs again, or none
    void viewWillAppear(bool animated) override
    {
        UIViewController::viewWillAppear(animated);
        if (!reloadsOnAppear.isEmpty()) dropHeldBackByLoad(reloadsOnAppear);
    }
};

UIAlertController* alertSaying(const QString& text)
{
    auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), text, UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default));
    return alert;
}

// What the window shows over its screens: the alerts presented, from the bottom up ("A+B").
QString alertsShown(UIWindow& window)
{
    QStringList shown;
    for (UIViewController* vc = window.rootViewController()->presentedViewController(); vc; vc = vc->presentedViewController()) {
        if (auto* alert = qobject_cast<UIAlertController*>(vc)) shown << alert->message();
    }
    return shown.join(QLatin1Char('+'));
}

// Views filling the window over the root's: one per screen presented, none left behind.
int viewsOverTheRoot(UIWindow& window)
{
    int n = 0;
    for (QObject* o : window.children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && w->property(kFillsWindowProperty).toBool()
                                                 && w != window.rootViewController()->view())
            ++n;
    return n;
}
} // namespace

class TstUiPresentationQueue : public QObject {
    Q_OBJECT
private slots:
    void init() { UIAnimation::setEnabled(false); }

    // Each step, then what shows: the alerts up (bottom first) and, after "!", what ran for the
    // screen. Steps: "alert X" (the screen asks for an alert), "toast X" (an action for when it is
    // on top), "load X" (the same, the end of the screen's load X), "app X" (the app's alert,
    // asked from the top), "push"/"pop" (a screen over it), "page"/"close page" (a full-screen
    // page presented over it), "tap" (确定 on the alert on top), "leave" (the screen is popped
    // from under its cover), "reloads X" (from now on it runs load X again when it appears).
    void ordersOfTheQueue_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown");
        auto row = [](const char* name, QStringList steps, QStringList shown) {
            QTest::newRow(name) << steps << shown;
        };
        row("a second alert waits for the first", {"alert A", "alert B", "tap", "tap"}, {"A", "A", "B", ""});
        row("an alert of a screen pushed over waits", {"push", "alert A", "pop", "tap"}, {"", "", "A", ""});
        row("an alert under a full-screen page waits", {"page", "alert A", "close page", "tap"}, {"", "", "A", ""});
        row("a covered screen keeps its latest alert", {"push", "alert A", "alert B", "pop", "tap"},
            {"", "", "", "B", ""});
        row("a screen that left gets nothing", {"push", "alert A", "toast T", "leave"}, {"", "", "", "!dropped T"});
        row("an action runs at once on top", {"toast T"}, {"!T"});
        row("an action waits under a pushed screen", {"push", "toast T", "pop"}, {"", "", "!T"});
        row("an action waits under a full-screen page", {"page", "toast T", "close page"}, {"", "", "!T"});
        row("what a load held back plays when no newer load begins", {"push", "load L", "pop"}, {"", "", "!L"});
        row("a newer run of the load drops what the older held back", {"reloads L", "push", "load L", "alert A", "pop", "tap"},
            {"", "", "", "", "A!dropped L", ""});
        row("a newer run under a page drops it too", {"reloads L", "page", "load L", "close page"},
            {"", "", "", "!dropped L"});
        row("another load's run keeps what it held back", {"reloads M", "push", "load L", "pop"}, {"", "", "", "!L"});
        row("the app's alert takes the place of the alert up", {"alert A", "app X", "tap"}, {"A", "X", ""});
        row("the app's alert goes ahead of the line", {"alert A", "alert B", "app X", "tap", "tap"},
            {"A", "A", "X", "B", ""});
        row("an alert asked under the app's alert waits", {"app X", "alert A", "tap", "tap"}, {"X", "X", "A", ""});
        row("the app's alert over a page", {"page", "app X", "alert A", "tap", "close page", "tap"},
            {"", "X", "X", "", "A", ""});
        row("an action waits under the app's alert", {"app X", "toast T", "tap"}, {"X", "X", "!T"});
        row("a load's end waits under the app's alert", {"push", "load L", "app X", "pop", "tap"},
            {"", "", "X", "X", "!L"});
    }
    void ordersOfTheQueue()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        QCOMPARE(steps.size(), shown.size());
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        QPointer<AskingScreen> screen = new AskingScreen;
        nav->pushViewController(screen, false);
        QStringList ran;
        QPointer<UIViewController> page;
        for (int i = 0; i < steps.size(); ++i) {
            const QString step = steps.at(i);
            const QString arg = step.section(QLatin1Char(' '), 1);
            if (step.startsWith(QLatin1String("alert "))) {
                screen->presentViewController(alertSaying(arg), false);
            } else if (step.startsWith(QLatin1String("toast "))) {
                screen->whenOnTop([&ran, arg] { ran << arg; }, [&ran, arg] { ran << "dropped " + arg; });
            } else if (step.startsWith(QLatin1String("load "))) {
                screen->whenOnTopUnlessReloaded(arg, [&ran, arg] { ran << arg; }, [&ran, arg] { ran << "dropped " + arg; });
            } else if (step.startsWith(QLatin1String("app "))) {
                window.topViewController()->presentForApp(alertSaying(arg), false);
            } else if (step == QLatin1String("push")) {
                nav->pushViewController(new UIViewController, false);
            } else if (step == QLatin1String("pop")) {
                QVERIFY(nav->topViewController()->popIfOnTop(false));
            } else if (step == QLatin1String("page")) {
                page = new UINavigationController(new UIViewController);
                screen->presentViewController(page, false);
                QCOMPARE(nav->presentedViewController(), page.data());
            } else if (step == QLatin1String("close page")) {
                QVERIFY(page);
                page->dismissViewControllerAnimated(false);
            } else if (step == QLatin1String("tap")) {
                auto* alert = qobject_cast<UIAlertController*>(window.topViewController());
                QVERIFY2(alert, qPrintable(step));
                alert->tapAction(alert->actions().constFirst());
            } else if (step == QLatin1String("leave")) {
                nav->popToRootViewControllerAnimated(false);
            } else if (step.startsWith(QLatin1String("reloads "))) {
                screen->reloadsOnAppear = arg;
            } else {
                QFAIL(qPrintable("unknown step " + step));
            }
            QVERIFY(TestSupport::settle());
            QString now = alertsShown(window);
            if (!ran.isEmpty()) now += QLatin1Char('!') + ran.join(QLatin1Char(','));
            ran.clear();
            QVERIFY2(now == shown.at(i), qPrintable(QStringLiteral("after step %1 \"%2\": \"%3\", expected \"%4\"")
                                                        .arg(i + 1).arg(step, now, shown.at(i))));
            // What an alert replaced or closed leaves nothing behind (its dimming included).
            int presented = 0;
            for (UIViewController* vc = nav->presentedViewController(); vc; vc = vc->presentedViewController()) ++presented;
            QCOMPARE(viewsOverTheRoot(window), presented);
        }
    }
};

SA_TEST_MAIN(TstUiPresentationQueue)
#include "tst_ui_presentation_queue.moc"
