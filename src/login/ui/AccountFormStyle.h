#pragma once
// The look shared by the account screens (password recovery and change, password check,
// e-mail binding): white input rows and the theme-coloured button.
#include <QColor>
#include <QString>

class QWidget;
class UITextField;
class UIButton;

namespace AccountFormStyle {
// A white text field of system font 15 in "#353535", with blank margins of `margin` points at
// both ends (always shown) and a clear button while editing.
UITextField* textField(QWidget* parent, const QString& placeholder, int margin, bool secure);
// "#00bb9c", corner radius 4, white title of system font 16.
UIButton* themeButton(QWidget* parent, const QString& title);
} // namespace AccountFormStyle
