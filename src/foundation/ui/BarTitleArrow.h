#pragma once
// The title of a screen that drops a list down from its navigation bar (the floor picker, the week
// chooser): a holder 160 by 44 for the bar's title view, the title as a button in the bold bar
// font in white, centred (its centre one point above the holder's), and the "Triangle" arrow,
// 10 by 10, 3 points to its right. The arrow points down, and up (turned half a circle) while the
// list is open, when the screen says so with setOpen(). A tap on the title calls onTap.
//
//   m_title = new BarTitleArrow([this] { toggleList(); });
//   navigationItem()->setTitleView(m_title);
//   m_title->setTitle("3楼");
//   m_title->setOpen(true, 250);
#include <QWidget>
#include <functional>

class UIButton;

// The "Triangle" arrow, drawn turned by `rotation` degrees about its centre.
class TriangleArrowView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
public:
    explicit TriangleArrowView(QWidget* parent = nullptr);
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_rotation = 0;
};

class BarTitleArrow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 44;
    static constexpr int kArrowSide = 10;

    explicit BarTitleArrow(std::function<void()> onTap, QWidget* parent = nullptr);

    UIButton* titleButton() const { return m_titleButton; }
    TriangleArrowView* arrow() const { return m_arrow; }
    // Sets the title and places the title and the arrow again.
    void setTitle(const QString& title);
    void setArrowShown(bool shown);
    // The arrow up while the list is open: at once, or turning over `animationMs`.
    void setOpen(bool open, int animationMs = 0);

private:
    void place();

    UIButton* m_titleButton;
    TriangleArrowView* m_arrow;
};
