#include "platform/start/ProcessStart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

namespace ProcessStart {

const char* sandboxOffLine()
{
    return "student-affairs: running as root, so the web engine's sandbox is off "
           "(it cannot run sandboxed as root); run as another user to keep it on.\n";
}

bool prepareWebEngineFor(unsigned euid, std::FILE* console)
{
    if (euid != 0) {
        return false;
    }
    // Read by the engine when it starts; other engine flags of the environment stay as set.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (console) {
        std::fputs(sandboxOffLine(), console);
        std::fflush(console);
    }
    return true;
}

bool prepareWebEngine()
{
    return prepareWebEngineFor(unsigned(::geteuid()), stderr);
}

int loadQtTranslations()
{
    auto* app = QCoreApplication::instance();
    if (!app) {
        return 0;
    }
    // The app speaks Chinese whatever the machine's locale: so do Qt's own texts.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    int loaded = 0;
    // "qt" gathers qtbase and the other modules' catalogues; the web engine has its own.
    for (const char* catalogue : {"qt", "qtwebengine"}) {
        auto* translator = new QTranslator(app);
        if (translator->load(chinese, QLatin1String(catalogue), QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator)) {
            ++loaded;
        } else {
            delete translator;
        }
    }
    return loaded;
}

} // namespace ProcessStart
