#pragma once
// The footer under the last section of the person and group screens: one or two full-width
// buttons, the first 20 points below the footer's top and the second 13 points below the first,
// each 42 points high with 10 points free on either side.
//
//   auto* first = ContactsButtonFooter::makeButton("发消息", Palette::theme(), nullptr);
//   return new ContactsButtonFooter(first, second);       // in viewForFooterInSection
//
// The table deletes its section views on reload and when they scroll away. Buttons that the
// screen keeps across footers wait in a hidden `holder`: a footer gives the buttons it still
// holds back to the holder before it goes. Without a holder the buttons belong to the footer.
#include "platform/ui/UIButton.h"

#include <QPointer>
#include <QWidget>

class ContactsButtonFooter : public QWidget {
public:
    static constexpr int kButtonTop = 20;
    static constexpr int kButtonGap = 13;
    static constexpr int kButtonHeight = 42;
    static constexpr int kButtonSide = 10;
    // The footer of two buttons holds both whole, with the top's margin below the second.
    static constexpr double kTwoButtonHeight = kButtonTop + kButtonHeight + kButtonGap + kButtonHeight + kButtonTop;

    // A button of the footers: white title of system font 16 on `colour`, corner radius 4.
    static UIButton* makeButton(const QString& title, const QColor& colour, QWidget* parent);

    ContactsButtonFooter(UIButton* first, UIButton* second, QWidget* holder = nullptr);
    ~ContactsButtonFooter() override;
    // Places the buttons for the footer's width (done on every resize; a footer sized before it
    // is shown calls it itself).
    void layoutButtons();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<UIButton> m_first;
    QPointer<UIButton> m_second;
    QPointer<QWidget> m_holder;
};
