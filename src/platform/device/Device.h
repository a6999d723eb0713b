#pragma once
#include <QSize>
#include <QString>

// What the app may know of the device it runs on.
namespace Device {
// A UUID made on the first run and kept in the app's data folder (the vendor identifier).
QString identifierForVendor();
QString systemName();     // the operating system's name
QString systemVersion();
QString model();          // the machine's model or host description
QString name();           // the machine's name
// The screen size in pixels of the current screen mode (the window's size times its scale).
QSize screenModeSize();
} // namespace Device
