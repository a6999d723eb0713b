#pragma once
// What a process of the app decides before and just after its QApplication exists. The app's
// main and the test programs' main call the same functions, so the tests start the way the app
// does.
//
//   int main(int argc, char* argv[])
//   {
//       ProcessStart::prepareWebEngine();      // before QApplication
//       QApplication app(argc, argv);
//       ProcessStart::loadQtTranslations();    // Qt's own dialogs and menus in Chinese
//       ...
//   }
#include <cstdio>

namespace ProcessStart {

// The web engine refuses to start its sandbox as root and ends the whole process the moment
// the first page opens. Run by root (effective user id 0) the app turns the sandbox off and
// says so in one line on the console; run by any other user the sandbox stays on. Must run
// before the QApplication exists (the engine reads its settings when it starts). Returns
// whether it turned the sandbox off.
bool prepareWebEngine();
// The same decision for the effective user id `euid`, with the line written to `console`.
bool prepareWebEngineFor(unsigned euid, std::FILE* console);
// The line written when the sandbox is turned off.
const char* sandboxOffLine();

// Loads Qt's own Chinese translations (the texts of file dialogs, context menus, the web
// engine's menus) into the running application. Returns how many catalogues were loaded;
// 0 when the Qt translations are not installed (the dialogs then stay in English).
int loadQtTranslations();

} // namespace ProcessStart
