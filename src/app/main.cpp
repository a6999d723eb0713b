/*
 * Starts the process in a fixed order: what must precede the application object, then settings,
 * the app delegate's launch step, and the window with its first screen. The event loop then runs
 * until the application quits, and background work is finished before the exit code is returned.
 */
#include "app/AppDelegate.h"
#include "foundation/store/AppConfig.h"
#include "login/ui/ViewController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/MediaPicker.h"
#include "platform/start/ProcessStart.h"
#include "platform/ui/UIWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    ProcessStart::prepareWebEngine();
    QApplication app(argc, argv);
    ProcessStart::loadQtTranslations();
    QApplication::setApplicationName(QStringLiteral("student-affairs"));
    QApplication::setOrganizationName(QStringLiteral("StudentAffairs"));
    AppConfig::instance().applyArguments(QApplication::arguments());
    MediaPicker::loadSettings(AppConfig::instance().configPath());

    AppDelegate::getInstance().didFinishLaunchingWithOptions();
    UIWindow window;
    window.setWindowTitle(QStringLiteral("学生事务"));
    window.setRootViewController(new ViewController());
    window.makeKeyAndVisible();
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        // Every state except active counts, so merely losing the focus also takes this path, and
        // it can run many times in one session.
        if (state != Qt::ApplicationActive) {
            AppDelegate::getInstance().applicationDidEnterBackground();
        }
    });
    const int result = app.exec();
    // Runs while the window and the application object still exist, since both are locals
    // destroyed only when main returns.
    Dispatch::finishBackgroundWork();
    return result;
}
