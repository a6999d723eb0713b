#pragma once
// The application's look of navigation bars: white bold titles of size 19, white bar buttons,
// the theme colour for the bar (Palette::theme()), and no hairline under any bar (an empty shadow picture on the bars'
// shared appearance: the green bars run straight into green headers, tab pagers and pages all
// over the app). The platform sets it once for the whole app; here every navigation controller
// that the shell makes (the tabs, the modal account screens) gets it when made, and the shared
// part holds from the first for every bar.
class UINavigationController;

namespace NavigationBarStyle {
void apply(UINavigationController* navigationController);
} // namespace NavigationBarStyle
