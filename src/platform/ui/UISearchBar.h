#pragma once
// A search field with a magnifier, an optional "取消" button and a flat background; usable
// anywhere a view goes, also as a table's header (it fills the width it is given).
//
//   auto* bar = new UISearchBar(parent);
//   bar->setPlaceholder("搜索");                 // setPlaceholder(QString()) shows none
//   bar->setBarTintColor(QColor("#efeff4"));     // flat background
//   bar->setTintColor(QColor("#00bb9c"));        // cursor and cancel button
//   bar->setDelegate(this);                      // UISearchBarDelegate, or the signals below
//   table->setTableHeaderView(bar);              // keeps the bar's height (44 by default)
//
// A screen that opens a search screen instead of searching in place vetoes editing:
//   bool searchBarShouldBeginEditing(UISearchBar* bar) override { push(new SearchScreen); return false; }
// A vetoed bar never takes the focus; the veto itself is how the tap is reported.
// Every change of the text is reported, an empty text too (as the empty string).
#include "platform/ui/UIDefs.h"
#include <QColor>
#include <QWidget>

class UITextField;
class UIButton;
class UISearchBar;

class UISearchBarDelegate {
public:
    virtual ~UISearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(UISearchBar* searchBar) { return true; }
    virtual void searchBarTextDidBeginEditing(UISearchBar* searchBar) {}
    virtual void searchBarTextDidEndEditing(UISearchBar* searchBar) {}
    virtual void searchBarTextDidChange(UISearchBar* searchBar, const QString& searchText) {}
    virtual void searchBarSearchButtonClicked(UISearchBar* searchBar) {}
    virtual void searchBarCancelButtonClicked(UISearchBar* searchBar) {}
};

class UISearchBar : public QWidget {
    Q_OBJECT
public:
    explicit UISearchBar(QWidget* parent = nullptr);
    ~UISearchBar() override;

    void setDelegate(UISearchBarDelegate* delegate) { m_delegate.set(delegate); }
    UISearchBarDelegate* delegate() const { return m_delegate.get(); }

    QString text() const;
    // Sets the text as a program change: reported as a text change like a typed one.
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& color);
    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool shows, bool animated = false);

    // Takes the focus (shows the keyboard) unless the delegate vetoes it; false when vetoed.
    bool becomeFirstResponder();
    // Gives the focus up (hides the keyboard); the text stays.
    void resignFirstResponder();
    bool isFirstResponder() const;

    UITextField* textField() const { return m_field; }
    UIButton* cancelButton() const { return m_cancel; }
    QSize sizeHint() const override { return QSize(UIMetrics::kScreenWidth, 44); }

    // What a finger on the field does (the field's own press handling and test drivers call it).
    bool fieldTapped();

signals:
    void shouldBeginEditingAsked(bool allowed);
    void textDidBeginEditing();
    void textDidEndEditing();
    void textDidChange(const QString& text);
    void searchButtonClicked();
    void cancelButtonClicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool askShouldBegin();
    void layoutParts();

    WeakInterface<UISearchBarDelegate> m_delegate;
    UITextField* m_field = nullptr;
    UIButton* m_cancel = nullptr;
    QColor m_tint = QColor(0, 122, 255);
    QColor m_barTint = QColor(0xc9, 0xc9, 0xce);
    bool m_showsCancel = false;
    bool m_focusGranted = false;
};
