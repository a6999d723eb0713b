#pragma once
// A row of a table. Subclass it for custom rows; add widgets to contentView() (or to the cell
// itself) and place them in layoutSubviews(), which runs whenever the cell changes size.
//
//   class MyCell : public UITableViewCell {
//   public:
//       MyCell(const QString& reuseId) : UITableViewCell(UITableViewCellStyle::Default, reuseId) {
//           name = new UILabel(contentView());
//       }
//       void layoutSubviews() override { name->setGeometry(18, 0, contentView()->width() - 36, height()); }
//       UILabel* name;
//   };
// Built-in styles give textLabel()/detailTextLabel()/imageView() laid out as on the phone:
// Default (picture, text), Value1 (text left, detail right in grey), Value2, Subtitle (detail
// under the text).
#include "platform/ui/ScrollGesture.h"
#include <QPointer>
#include <QWidget>

class UILabel;
class UIImageView;
class UITableView;

enum class UITableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class UITableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class UITableViewCellEditingStyle { None, Delete, Insert };

class UITableViewCell : public QWidget, public UITouchCancellable {
    Q_OBJECT
public:
    explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    ~UITableViewCell() override;

    QString reuseIdentifier() const { return m_reuseId; }
    UITableViewCellStyle style() const { return m_style; }
    QWidget* contentView() const { return m_contentView; }
    UILabel* textLabel();
    UILabel* detailTextLabel();
    UIImageView* imageView();

    UITableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(UITableViewCellAccessoryType t);
    QWidget* accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget* view);   // owned by the cell
    UITableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(UITableViewCellSelectionStyle s) { m_selectionStyle = s; }
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& c);
    void setSelectedBackgroundColor(const QColor& c) { m_selectedBackground = c; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    // Told by the table when editing starts or ends; a subclass may move its content aside
    // (call the base). Cells coming into view get the table's state with animated false.
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated);
    // Whether the table moves the whole row aside for the check circle while it edits with
    // multiple selection (the default). A cell that moves its own content aside in setEditing
    // answers false and keeps the row's full width, the circle drawn over its left edge.
    virtual bool movesAsideWhileEditing() const { return true; }
    // Background of a ticked row while the table edits with multiple selection (invalid: none).
    void setMultipleSelectionBackgroundColor(const QColor& c) { m_multiSelectionBackground = c; update(); }
    QColor multipleSelectionBackgroundColor() const { return m_multiSelectionBackground; }
    // Indentation of the built-in labels and picture: level × width points.
    int indentationLevel() const { return m_indentationLevel; }
    void setIndentationLevel(int level);
    int indentationWidth() const { return m_indentationWidth; }
    void setIndentationWidth(int width);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    // Called before the table hands the cell out again from its reuse pool.
    virtual void prepareForReuse() {}
    // Place children here; called on every size change, when a label of the cell (or of its
    // contentView) changes its text, and by the table each time it hands the cell out for a row.
    virtual void layoutSubviews();
    // Height the cell needs at `width` (used by tables with automatic row heights): the
    // contentView layout's height-for-width, else the built-in labels, at least 44.
    virtual int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // Separator drawn along the bottom edge (set by the table).
    void setSeparator(bool visible, const QColor& color, int leftInset, int rightInset = 0);
    UITableView* tableView() const;

    void cancelTouch() override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void layoutAccessory();
    QString m_reuseId;
    UITableViewCellStyle m_style;
    QWidget* m_contentView = nullptr;
    UILabel* m_textLabel = nullptr;
    UILabel* m_detailLabel = nullptr;
    UIImageView* m_imageView = nullptr;
    UITableViewCellAccessoryType m_accessoryType = UITableViewCellAccessoryType::None;
    QPointer<QWidget> m_accessoryView;
    QWidget* m_builtinAccessory = nullptr;
    QWidget* m_separator = nullptr;
    UITableViewCellSelectionStyle m_selectionStyle = UITableViewCellSelectionStyle::Default;
    QColor m_background = Qt::white;
    QColor m_selectedBackground = QColor(0xd9, 0xd9, 0xd9);
    bool m_selected = false, m_highlighted = false, m_pressed = false, m_editing = false;
    QColor m_multiSelectionBackground;
    int m_indentationLevel = 0, m_indentationWidth = 10;
    int m_sepLeft = 15, m_sepRight = 0;
};
