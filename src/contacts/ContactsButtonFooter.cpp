/*
 * Lends buttons to a short-lived table footer: the constructor moves them in, the destructor hands
 * them on to the holder, and one helper keeps their visibility in both directions. The pointers
 * are weak, so a button deleted elsewhere just drops out of layout and return.
 */
#include "contacts/ContactsButtonFooter.h"

#include "platform/ui/UILabel.h"

#include <algorithm>

namespace {
// Moves a button to another parent keeping whether it was hidden (a new parent hides it); a
// button that had no parent yet is shown.
void moveButton(UIButton* b, QWidget* parent)
{
    // Read before setParent(), after which isHidden() would be true for any button.
    const bool hidden = b->parentWidget() && b->isHidden();
    b->setParent(parent);
    b->setVisible(!hidden);
}
} // namespace

UIButton* ContactsButtonFooter::makeButton(const QString& title, const QColor& colour, QWidget* parent)
{
    auto* button = new UIButton(title, parent);
    button->setTitleColor(Qt::white);
    button->setTitleFont(UIFont::systemFontOfSize(16));
    button->setBackgroundColor(colour);
    button->setCornerRadius(4);
    return button;
}

ContactsButtonFooter::ContactsButtonFooter(UIButton* first, UIButton* second, QWidget* holder)
    : m_first(first), m_second(second), m_holder(holder)
{
    for (UIButton* b : {first, second}) {
        if (b) moveButton(b, this);
    }
}

ContactsButtonFooter::~ContactsButtonFooter()
{
    for (const QPointer<UIButton>& b : {m_first, m_second}) {
        // A button already taken by a newer footer has another parent and must stay there.
        if (b && b->parentWidget() == this && m_holder) moveButton(b, m_holder);
    }
}

void ContactsButtonFooter::resizeEvent(QResizeEvent*)
{
    layoutButtons();
}

void ContactsButtonFooter::layoutButtons()
{
    // A width of 320 gives 300; a footer narrower than 20 gives 0, not a negative width.
    const int w = std::max(0, width() - 2 * kButtonSide);
    if (m_first) m_first->setGeometry(kButtonSide, kButtonTop, w, kButtonHeight);
    if (m_second) m_second->setGeometry(kButtonSide, kButtonTop + kButtonHeight + kButtonGap, w, kButtonHeight);
}
