#pragma once
// Pieces the contacts lists share: the section title band of the friend and group lists, and the
// push of a screen that covers the tab bar.
#include <QString>

class QWidget;
class UIViewController;

namespace ContactsListParts {
// A section's title on the grey band `height` points high: 13-point black text, `left` points
// in, centred vertically (the label's object name is "sectionTitle").
QWidget* sectionHeader(const QString& title, int height, int left = 18);
// Pushes `screen`, animated, on the navigation stack of `from` with the tab bar hidden for it
// (the tab bar comes back when the user returns); without a stack the screen is deleted.
void pushWithoutTabBar(UIViewController* from, UIViewController* screen);
} // namespace ContactsListParts
