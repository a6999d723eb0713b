#pragma once
// The interface's colours, fonts and metrics, named for their roles. Screens take their colours
// and standard fonts from here instead of writing hex texts and sizes of their own:
//
//   label->setTextColor(Palette::textDark());
//   label->setFont(Palette::font(Palette::kFontBody));
//   button->setBackgroundColor(Palette::theme());
//
// A colour that one screen draws once may stay a literal beside the code that draws it; a colour
// that a second screen needs moves here.
#include "platform/ui/UILabel.h"
#include <QColor>
#include <QFont>
#include <QList>

namespace Palette {

inline QColor rgb(unsigned value) { return QColor::fromRgb((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff); }

// The green of the navigation bar, buttons, selections and accents ("#00bb9c").
inline QColor theme() { return rgb(0x00bb9c); }
// A pressed or disabled theme button ("#9fd6cb").
inline QColor themeLight() { return rgb(0x9fd6cb); }
// Texts: titles and values ("#353535"), secondary texts ("#737373"), captions and hints ("#9b9b9b"),
// faint texts and placeholders ("#b0b0b0").
inline QColor textDark() { return rgb(0x353535); }
inline QColor textMedium() { return rgb(0x737373); }
inline QColor textLight() { return rgb(0x9b9b9b); }
inline QColor textFaint() { return rgb(0xb0b0b0); }
// The dark grey of a person's name in the friends' list ("#444444").
inline QColor textName() { return rgb(0x444444); }
// A prompt standing where a choice is still to be made ("#c7c7c7").
inline QColor textPrompt() { return rgb(0xc7c7c7); }
// Backgrounds: the grey behind lists and forms ("#f8f9fa"), white panels, the grey of grouped
// lists and search bars ("#efeff4"), the pale yellow of captions ("#f9f8f0").
inline QColor background() { return rgb(0xf8f9fa); }
inline QColor panel() { return rgb(0xffffff); }
inline QColor groupedBackground() { return rgb(0xefeff4); }
inline QColor captionBackground() { return rgb(0xf9f8f0); }
// Separators: between rows ("#e9e9e9"), between panels and behind them ("#ebeced"), borders of
// boxes ("#d9d9d9").
inline QColor separator() { return rgb(0xe9e9e9); }
inline QColor panelSeparator() { return rgb(0xebeced); }
inline QColor border() { return rgb(0xd9d9d9); }
// The grey frame of pickers and the lines of a wheel's selection band ("#c0bfc5").
inline QColor pickerFrame() { return rgb(0xc0bfc5); }
// The rule between a detail screen's heading and its body ("#cbcbcb").
inline QColor detailRule() { return rgb(0xcbcbcb); }
// States: the alarm red of refusals, late and absent ("#eb4f38"), the red of destructive buttons
// ("#fc6156"), the orange of waiting states ("#f5a623"), the blue of links ("#1f7bd8").
inline QColor alarm() { return rgb(0xeb4f38); }
inline QColor destructive() { return rgb(0xfc6156); }
inline QColor waiting() { return rgb(0xf5a623); }
inline QColor link() { return rgb(0x1f7bd8); }
// The platform's standard red, pure red: a refused request in the leaders' leave list.
inline QColor standardRed() { return rgb(0xff0000); }
// The grey of things over or called off: ended and cancelled tags of the notice cards ("#a9b7b7").
inline QColor stateEnded() { return rgb(0xa9b7b7); }
// The grey behind the sub-rows of expandable lists (red, green and blue 236).
inline QColor subRowBackground() { return rgb(0xececec); }
// The black shade at 0.3 that dims a screen under a panel sliding over it.
inline QColor shade() { return QColor::fromRgbF(0, 0, 0, 0.3f); }
// `color` at 0.4, for grounds and lines that let what lies behind show through.
inline QColor faint(QColor color)
{
    color.setAlpha(102);
    return color;
}
// Marks of plans and routes: the blue of windows and of a route's second step ("#56abe4"), the
// orange of doors and of its third ("#ea8010").
inline QColor markBlue() { return rgb(0x56abe4); }
inline QColor markOrange() { return rgb(0xea8010); }
// The badges of a group's owner ("#f4b846") and managers ("#7fd54f").
inline QColor badgeOwner() { return rgb(0xf4b846); }
inline QColor badgeManager() { return rgb(0x7fd54f); }
// Footnotes at the end of a list: no more places, a deadline ("#adadad").
inline QColor footnote() { return rgb(0xadadad); }
// Values that step back behind their captions: the platform's light grey ("#aaaaaa").
inline QColor textSoft() { return rgb(0xaaaaaa); }
// The grey where pictures are still to come ("#efefef"), the dots of the pages not shown
// ("#d3d3d3").
inline QColor pictureGround() { return rgb(0xefefef); }
inline QColor pageDot() { return rgb(0xd3d3d3); }
// The ground of record cards and the lines between their rows ("#e8e9eb").
inline QColor recordGround() { return rgb(0xe8e9eb); }
// The pale bar of a prompt over a list, before it is made faint ("#f2f2f2").
inline QColor promptBar() { return rgb(0xf2f2f2); }
// The grey of a text view's placeholder (0.702 of white: "#b3b3b3").
inline QColor placeholder() { return rgb(0xb3b3b3); }
// A title on the green bar while its button is off: white at 140 of 255.
inline QColor barTitleOff() { return QColor(255, 255, 255, 140); }
// The grid lines of a line chart: orange (red 1, green 0.5, blue 0).
inline QColor chartGrid() { return QColor::fromRgbF(1, 0.5, 0); }
// The nine flat colours that tell courses and chart series apart, in the timetable's order.
inline const QList<QColor>& flatColours()
{
    static const QList<QColor> colours{rgb(0x1abc9c), rgb(0x2ecc71), rgb(0x3498db), rgb(0x9b59b6), rgb(0x34495e),
                                       rgb(0xf1c40f), rgb(0xe67e22), rgb(0xe74c3c), rgb(0x95a5a6)};
    return colours;
}

// Font sizes (a point is a pixel at scale 1): bar titles 17, list titles 16, body 15, details 13,
// captions 12.
inline constexpr double kFontBarTitle = 17;
inline constexpr double kFontTitle = 16;
inline constexpr double kFontBody = 15;
inline constexpr double kFontDetail = 13;
inline constexpr double kFontCaption = 12;
inline QFont font(double pointSize, bool bold = false)
{
    return bold ? UIFont::boldSystemFontOfSize(pointSize) : UIFont::systemFontOfSize(pointSize);
}

// Metrics: the side margin of rows and forms, the standard row height, the separator width, the
// corner radius of buttons, the height of a full-width bottom button.
inline constexpr int kMargin = 15;
inline constexpr int kRowHeight = 44;
inline constexpr int kSeparatorHeight = 1;
inline constexpr int kButtonRadius = 4;
inline constexpr int kBottomButtonHeight = 44;

} // namespace Palette
