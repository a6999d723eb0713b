#pragma once
// A wheel picker: one or more columns of rows that the user turns (drag, wheel, or a tap on a
// row above or below the middle); the row standing in the middle band of a column is its
// selection. Columns and rows come from a data source, titles or row views and row heights
// from a delegate, as the phone's picker asks for them.
//
//   auto* picker = new WheelPickerView(parent);
//   picker->setDataSource(this);   // numberOfComponents / numberOfRowsInComponent
//   picker->setDelegate(this);     // titleForRow or viewForRow, rowHeight, didSelectRow
//   picker->selectRow(3, 0, false);
//   int row = picker->selectedRowInComponent(0);
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class WheelPickerView;
class QVariantAnimation;

class WheelPickerDataSource {
public:
    virtual ~WheelPickerDataSource() = default;
    virtual int numberOfComponentsInPickerView(WheelPickerView* pickerView) = 0;
    virtual int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) = 0;
};

class WheelPickerDelegate {
public:
    virtual ~WheelPickerDelegate() = default;
    virtual QString pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) { return {}; }
    // The row's view; `reusingView` is a view of a row that went out of sight, or nullptr.
    // nullptr: the wheel shows the row's title.
    virtual QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView)
    {
        return nullptr;
    }
    // 0 or less: the default row height.
    virtual double pickerViewRowHeightForComponent(WheelPickerView* pickerView, int component) { return 0; }
    // The user turned a column to a new row (not sent for selectRow()).
    virtual void pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) {}
};

class WheelPickerColumn;

class WheelPickerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 216;
    static constexpr int kDefaultRowHeight = 32;

    explicit WheelPickerView(QWidget* parent = nullptr);
    ~WheelPickerView() override;

    void setDataSource(WheelPickerDataSource* dataSource);
    void setDelegate(WheelPickerDelegate* delegate);
    WheelPickerDataSource* dataSource() const { return m_dataSource; }
    WheelPickerDelegate* delegate() const { return m_delegate; }

    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);

    void selectRow(int row, int component, bool animated);
    // -1 when the column has no rows or does not exist.
    int selectedRowInComponent(int component) const;
    // The view shown for a row while it is in sight, else nullptr.
    QWidget* viewForRow(int row, int component) const;
    // Where a row of a column is drawn now (in this view's coordinates); empty when out of sight.
    QRect rectForRow(int row, int component) const;

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class WheelPickerColumn;
    void rebuildColumns();
    void layoutColumns();
    void columnDidSelect(WheelPickerColumn* column, int row);

    WheelPickerDataSource* m_dataSource = nullptr;
    WheelPickerDelegate* m_delegate = nullptr;
    QList<WheelPickerColumn*> m_columns;
    QColor m_background = Qt::transparent;
};

// One column of the wheel (internal to the picker).
class WheelPickerColumn : public QWidget {
    Q_OBJECT
public:
    WheelPickerColumn(WheelPickerView* picker, int component);
    ~WheelPickerColumn() override;

    int component() const { return m_component; }
    int rowCount() const { return m_rows; }
    int rowHeight() const { return m_rowHeight; }
    int selectedRow() const { return m_rows > 0 ? m_selected : -1; }
    void reload();
    void selectRow(int row, bool animated);
    QWidget* viewForRow(int row) const { return m_visible.value(row); }
    QRect rectForRow(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void setOffset(double offset);
    void scrollToRow(int row, bool animated, bool byUser);
    void settle(bool byUser);
    void layoutRows();
    QWidget* makeRowView(int row, QWidget* reusing);
    double maxOffset() const { return m_rows > 0 ? double(m_rows - 1) * m_rowHeight : 0.0; }

    WheelPickerView* m_picker;
    int m_component;
    int m_rows = 0;
    int m_rowHeight = WheelPickerView::kDefaultRowHeight;
    int m_selected = 0;
    double m_offset = 0;        // offset of the middle line from row 0's centre
    QHash<int, QWidget*> m_visible;
    QList<QWidget*> m_reusable;
    QVariantAnimation* m_animation = nullptr;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    double m_pressOffset = 0;
    double m_wheelAccum = 0;
};
