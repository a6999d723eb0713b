#pragma once
// The header of a home grid made as a collection view: the carousel's place on top
// (lunBoBackView) and under it the caption band "校园服务" (titleBackView with
// titleViewLabel). The home page itself lays these out in its scroll view; this header is for
// a grid that shows the menu as a collection view (its section header: viewForHeaderInSection).
#include <QSizeF>
#include <QWidget>

class UILabel;

class HomeLunBoReusableView : public QWidget {
    Q_OBJECT
public:
    // Sized for the main screen (the key window, or the phone screen before one is shown).
    explicit HomeLunBoReusableView(QWidget* parent = nullptr);
    // Sized for a main screen of `screenSize` points.
    HomeLunBoReusableView(const QSizeF& screenSize, QWidget* parent = nullptr);

    QWidget* lunBoBackView() const { return m_lunBoBackView; }
    QWidget* titleBackView() const { return m_titleBackView; }
    UILabel* titleViewLabel() const { return m_titleViewLabel; }

    // The main screen's size in points.
    static QSizeF mainScreenSize();

private:
    QWidget* m_lunBoBackView;
    QWidget* m_titleBackView;
    UILabel* m_titleViewLabel;
};
