#pragma once
// Pictures and pages of the development server, drawn by us: the launch picture, school
// emblems, home-page banners and their pages, menu icons, portraits, and the user guide and
// about pages. Files under <dir> are served at "static/<path>"; an SVG drawing also answers
// for the same name with ".png" or ".jpg", rendered to that format in a GUI application (as it
// is, SVG, in the console server program, whose fonts cannot draw text), and files under
// <dir>/site/ are served at the server's root ("site/aboutUs.html" at "aboutUs.html"). The
// launch picture is "static/images/cover/app_buffer_bkg.jpg", also served at
// "velmora-webapp/static/images/cover/app_buffer_bkg.jpg" where the client looks for it.
#include <QString>

class DevServer;

namespace StaticPictures {
// Registers a route for every file under `dir`; returns the number of paths served.
int install(DevServer& server, const QString& dir);
// The folder next to the fixture folder ("<fixtures>/../static").
QString defaultDirFor(const QString& fixtureDir);
} // namespace StaticPictures
