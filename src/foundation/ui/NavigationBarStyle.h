#pragma once
// The application's look of navigation bars: white bold titles of size 19, white bar buttons,
// bar colour "#00bb9c". The platform sets it once for the whole app; here every navigation
// controller that the shell makes (the tabs, the modal account screens) gets it when made.
class UINavigationController;

namespace NavigationBarStyle {
void apply(UINavigationController* navigationController);
// No hairline under any navigation bar from now on (an empty shadow picture on the bars'
// shared appearance): screens whose bar runs straight into a green header or page call it.
void removeShadowLine();
} // namespace NavigationBarStyle
