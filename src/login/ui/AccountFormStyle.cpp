/*
 * Builds the white input field and the theme-coloured button that the account screens share. Both
 * are children of the given parent but have no geometry and no action yet; the caller supplies
 * these.
 */
#include "AccountFormStyle.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

#include <QWidget>

namespace AccountFormStyle {

UITextField* textField(QWidget* parent, const QString& placeholder, int margin, bool secure)
{
    auto* field = new UITextField(parent);
    field->setFont(UIFont::systemFontOfSize(15));
    field->setTextColor(Palette::textDark());
    field->setPlaceholder(placeholder);
    field->setBorderStyle(UITextBorderStyle::None);
    // The text colour is named again here because a colour in a Qt style sheet wins over the
    // palette.
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; color: %1; }").arg(Palette::textDark().name()));
    field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    field->setSecureTextEntry(secure);
    // A margin of 0 sets none, which leaves the caller to set uneven ones afterwards.
    if (margin > 0) {
        field->setTextMargins(margin, 0, margin, 0);
    }
    return field;
}

UIButton* themeButton(QWidget* parent, const QString& title)
{
    auto* button = new UIButton(title, parent);
    button->setBackgroundColor(Palette::theme());
    button->setCornerRadius(4);
    button->setTitleColor(Qt::white);
    button->setTitleFont(UIFont::systemFontOfSize(16));
    return button;
}

} // namespace AccountFormStyle
