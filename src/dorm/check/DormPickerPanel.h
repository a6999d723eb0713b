#pragma once
// The wheel panel of the staff's dormitory forms (the list filter's dates, the publish form's date
// and times): 260 points high at the bottom of the screen, a gray frame around a strip with
// "确定" at its right and the wheel below it. Hidden until open(); "确定" calls onSure (the screen
// hides the panel and reads the wheel). The screen stays the wheel's data source and delegate;
// its rows are rowLabel()s.
#include "foundation/ui/pickers/WheelPickerView.h"

#include <QWidget>
#include <functional>

class UIButton;

class DormPickerPanel : public QWidget {
public:
    static constexpr int kHeight = 260;

    DormPickerPanel(QWidget* screenView, WheelPickerDataSource* dataSource, WheelPickerDelegate* delegate,
                    std::function<void()> onSure);

    WheelPickerView* picker() const { return m_picker; }
    UIButton* sureButton() const { return m_sureButton; }
    bool isShown() const { return isVisible(); }
    // Reloads the wheel and shows the panel over everything else on the screen.
    void open();
    // Full width at the bottom of the screen's view.
    void placeAtBottom();

    // A wheel row: `title` in 15 points, centred (`reusingView` again when it is such a label).
    static QWidget* rowLabel(QWidget* reusingView, const QString& title);

private:
    QWidget* m_upper;
    QWidget* m_lower;
    UIButton* m_sureButton;
    WheelPickerView* m_picker;
};
