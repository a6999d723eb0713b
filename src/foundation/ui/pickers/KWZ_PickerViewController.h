#pragma once
// A wheel picker presented over the calling screen: the sheet at the bottom holds "确定" and
// the wheel; a tap on the area above the sheet closes it without telling anyone. Columns and
// rows come from the data source, titles, row views and row heights from the delegate; the
// delegate hears of turned rows and of "确定" (with the tapped button, so that a screen with
// several pickers can tell them apart by their selectBtn).
//
//   m_sexPicker = new KWZ_PickerViewController(this);     // made once, kept by the caller
//   m_sexPicker->setDelegate(this);
//   m_sexPicker->setDataSource(this);
//   m_sexPicker->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
//   presentViewController(m_sexPicker, true, [this] { m_sexPicker->kwz_pickerView()->selectRow(1, 0, false); });
//   void kwz_pickerViewChoseClicked(UIButton* button) override {
//       if (button == m_sexPicker->selectBtn()) { int row = m_sexPicker->kwz_pickerView()->selectedRowInComponent(0); ... }
//   }
// The screen outlives its dismissal: the caller presents it again and it shows the last
// selection of its wheel.
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/ui/UIButton.h"

#include <QPointer>

class KWZ_PickerViewDataSource {
public:
    virtual ~KWZ_PickerViewDataSource() = default;
    virtual int kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* pickerView) = 0;
    virtual int kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) = 0;
};

class KWZ_PickerViewDelegate {
public:
    virtual ~KWZ_PickerViewDelegate() = default;
    virtual QString kwz_pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) = 0;
    // The row's view; nullptr shows the title.
    virtual QWidget* kwz_pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) = 0;
    virtual double kwz_pickerViewRowHeightForComponent(WheelPickerView* pickerView, int component) = 0;
    // Optional: a delegate that leaves these out is not told.
    virtual void kwz_pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) {}
    virtual void kwz_pickerViewChoseClicked(UIButton* button) {}
};

class KWZ_PickerViewController : public BaseViewController, public WheelPickerDataSource, public WheelPickerDelegate {
    Q_OBJECT
public:
    static constexpr int kSelectBandHeight = 44;
    static constexpr int kPickerHeight = WheelPickerView::kDefaultHeight;
    static constexpr int kSheetSlideMs = 300;

    explicit KWZ_PickerViewController(QObject* parent = nullptr);
    ~KWZ_PickerViewController() override;

    QWidget* touchView() const { return m_touchView; }
    QWidget* backView() const { return m_backView; }
    QWidget* selectBtnBackView() const { return m_selectBtnBackView; }
    UIButton* selectBtn() const { return m_selectBtn; }
    QWidget* pickerBackView() const { return m_pickerBackView; }
    // The wheel; it exists once the view has loaded.
    WheelPickerView* kwz_pickerView() const { return m_kwzPickerView; }

    // Not retained; a delegate or data source that is a QObject counts as gone once destroyed.
    KWZ_PickerViewDelegate* delegate() const { return m_delegateIsObject && !m_delegateGuard ? nullptr : m_delegate; }
    void setDelegate(KWZ_PickerViewDelegate* delegate);
    KWZ_PickerViewDataSource* dataSource() const
    {
        return m_dataSourceIsObject && !m_dataSourceGuard ? nullptr : m_dataSource;
    }
    void setDataSource(KWZ_PickerViewDataSource* dataSource);

    // The usual row view of a caller's viewForRow: a centred label on a clear background in the
    // system font of 15 that shrinks its text to fit one column of `pickerView`; reuses
    // `reusingView` when it is such a label.
    static QWidget* fittingRowLabel(WheelPickerView* pickerView, const QString& title, QWidget* reusingView);

    // "确定": close, then tell the delegate with the tapped button.
    void clickedBtnSelectPickerView(UIButton* button);
    // A tap above the sheet: close, tell nobody.
    void dismissAboutTheVC();

    // WheelPickerDataSource / WheelPickerDelegate: passed on to the caller's protocols.
    int numberOfComponentsInPickerView(WheelPickerView* pickerView) override;
    int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    double pickerViewRowHeightForComponent(WheelPickerView* pickerView, int component) override;
    void pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutSheet();

    QPointer<QObject> m_owner;   // the caller that keeps this screen between presentations
    QPointer<QObject> m_delegateGuard;
    QPointer<QObject> m_dataSourceGuard;
    KWZ_PickerViewDelegate* m_delegate = nullptr;
    KWZ_PickerViewDataSource* m_dataSource = nullptr;
    QWidget* m_touchView = nullptr;
    QWidget* m_backView = nullptr;
    QWidget* m_selectBtnBackView = nullptr;
    UIButton* m_selectBtn = nullptr;
    QWidget* m_pickerBackView = nullptr;
    WheelPickerView* m_kwzPickerView = nullptr;
    bool m_delegateIsObject = false;
    bool m_dataSourceIsObject = false;
    bool m_keepAfterDismiss = false;
    bool m_swallowDismissDelete = false;
};
