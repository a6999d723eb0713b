#pragma once
// A bottom sheet with a bar holding "确定" over a one-column wheel of texts. The calling screen
// adds it to its own view below the bottom edge, then slides it up and down (0.5 s each).
//
//   auto* sheet = new PickerWithBar;
//   sheet->setDataSource({{"男", "女"}});
//   sheet->setParentView(view());
//   sheet->setParent(view());
//   sheet->setGeometry(0, view()->height(), view()->width(), PickerWithBar::kHeight);
//   sheet->doneButton()->addTarget(this, [this] {
//       int row = sheet->pickerView()->selectedRowInComponent(0);
//       sheet->dismissPickerView();
//   });
//   sheet->showPickerView();
// isPickerViewShow() turns true when the show animation ends and false when the dismiss
// animation ends; isAnimFinished() is false while either runs.
#include "foundation/ui/pickers/WheelPickerView.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class UIButton;
class QPropertyAnimation;

class PickerWithBar : public QWidget, public WheelPickerDataSource, public WheelPickerDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 210;
    static constexpr int kBarHeight = 44;
    static constexpr int kPickerHeight = 166;
    static constexpr int kSlideMs = 500;
    // Animation names handed to the end handler.
    static inline const QString kShowAnimation = QStringLiteral("showPickerView");
    static inline const QString kDismissAnimation = QStringLiteral("dimissPickerView");

    explicit PickerWithBar(QWidget* parent = nullptr);
    ~PickerWithBar() override;

    QWidget* parentView() const { return m_parentView; }
    void setParentView(QWidget* view) { m_parentView = view; }
    QWidget* pickerBarView() const { return m_pickerBarView; }
    // The sheet's top line lies under the bar, out of sight; shown, it lies over the bar one
    // point below the sheet's top (the home-district sheet's look).
    void setTopLineShown(bool shown);
    QWidget* topLine() const { return m_topLine; }
    bool isPickerViewShow() const { return m_isPickerViewShow; }
    bool isAnimFinished() const { return m_isAnimFinished; }
    WheelPickerView* pickerView() const { return m_pickerView; }
    UIButton* doneButton() const { return m_doneButton; }
    // One list of row texts per column; the sheet shows the first.
    QList<QStringList> dataSource() const { return m_dataSource; }
    void setDataSource(const QList<QStringList>& dataSource);

    void showPickerView();
    void dismissPickerView();

    // WheelPickerDataSource / WheelPickerDelegate
    int numberOfComponentsInPickerView(WheelPickerView* pickerView) override;
    int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    // The row view of the sheet's wheels, for screens that feed the wheel themselves: a centred
    // 15-point label (`reusingView` when it is one) whose font shrinks until `title` fits the
    // width of one column.
    static QWidget* fittingRowLabel(WheelPickerView* pickerView, const QString& title, QWidget* reusingView);

signals:
    // After a slide ended, with its animation name.
    void animationDidStop(const QString& animationName);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void slide(const QString& name, int centreY);
    void animationDidStopHandler(const QString& name);
    void layoutContent();

    QPointer<QWidget> m_parentView;
    QWidget* m_topLine = nullptr;
    QWidget* m_pickerBarView = nullptr;
    QWidget* m_barLine = nullptr;
    bool m_topLineShown = false;
    UIButton* m_doneButton = nullptr;
    WheelPickerView* m_pickerView = nullptr;
    bool m_isPickerViewShow = false;
    bool m_isAnimFinished = true;
    QList<QStringList> m_dataSource;
    QPropertyAnimation* m_animation = nullptr;
};
