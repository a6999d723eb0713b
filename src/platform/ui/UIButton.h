#pragma once
// A button with per-state titles, colours and pictures, and target/action.
//
//   auto* b = new UIButton(parent);
//   b->setTitle("提交");                                  // state Normal
//   b->setTitleColor(Qt::white);
//   b->setTitleColor(QColor("#cccccc"), UIControlState::Disabled);
//   b->setBackgroundColor(QColor("#00bb9c"));  b->setCornerRadius(4);
//   b->setImage(UIImage::imageNamed("icon"));             // picture left of the title
//   b->addTarget(this, [this] { submit(); });             // touch-up-inside
//   b->addTarget(this, [this](UIButton* sender) { ... }); // with the sender
//   b->setSelected(true);                                 // shows the Selected state's looks
#include "platform/ui/UIDrawnText.h"
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <functional>

enum class UIControlState { Normal, Highlighted, Selected, Disabled };
enum class UIControlEvent { TouchUpInside, TouchDown, ValueChanged, EditingChanged };

class UIButton : public QAbstractButton, public UIDrawnTextSource {
    Q_OBJECT
    Q_PROPERTY(QString currentTitle READ currentTitle)
public:
    explicit UIButton(QWidget* parent = nullptr);
    UIButton(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title, UIControlState state = UIControlState::Normal);
    QString titleForState(UIControlState state = UIControlState::Normal) const;
    QString currentTitle() const;
    void setTitleColor(const QColor& color, UIControlState state = UIControlState::Normal);
    QColor titleColorForState(UIControlState state = UIControlState::Normal) const;
    void setImage(const QPixmap& image, UIControlState state = UIControlState::Normal);
    QPixmap imageForState(UIControlState state = UIControlState::Normal) const;
    void setBackgroundImage(const QPixmap& image, UIControlState state = UIControlState::Normal);
    void setBackgroundColor(const QColor& color) { m_background = color; update(); }
    QColor backgroundColor() const { return m_background; }
    void setTitleFont(const QFont& font) { setFont(font); updateGeometry(); update(); }
    void setCornerRadius(double r) { m_radius = r; update(); }
    void setBorder(double width, const QColor& color) { m_borderWidth = width; m_borderColor = color; update(); }
    // Picture size (default: the picture's own size).
    void setImageSize(const QSize& s) { m_imageSize = s; update(); }
    void setContentHorizontalAlignment(Qt::Alignment a) { m_hAlign = a; update(); }
    void setTitleEdgeInsets(const QMargins& m) { m_titleInsets = m; update(); }
    // Lines of the title: 1 (default) draws one elided line; 0 wraps and keeps every line break,
    // as many lines as the button holds, aligned by `titleTextAlignment` (centred by default).
    void setTitleNumberOfLines(int lines) { m_titleLines = lines; updateGeometry(); update(); }
    int titleNumberOfLines() const { return m_titleLines; }
    void setTitleTextAlignment(Qt::Alignment a) { m_titleAlign = a; update(); }
    Qt::Alignment titleTextAlignment() const { return m_titleAlign; }
    void setImageEdgeInsets(const QMargins& m) { m_imageInsets = m; update(); }

    bool isSelected() const { return m_selected; }
    void setSelected(bool s) { m_selected = s; update(); }
    UIControlState currentState() const;

    // Target/action: the action runs while `target` is alive (nullptr: always).
    void addTarget(QObject* target, std::function<void()> action,
                   UIControlEvent event = UIControlEvent::TouchUpInside);
    void addTarget(QObject* target, std::function<void(UIButton*)> action,
                   UIControlEvent event = UIControlEvent::TouchUpInside);
    void removeAllTargets() { m_targets.clear(); }
    void sendActionsForControlEvents(UIControlEvent event);

    QSize sizeHint() const override;
    void sizeToFit() { resize(sizeHint()); }
    // The title as paintEvent draws it (none while it is empty).
    QList<UIDrawnTextRun> drawnTextRuns() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The picture shown now and its size, and the title drawn beside it.
    QPixmap shownImage(QSize* size) const;
    UIDrawnTextRun titleRun(const QSize& imageSize, bool withImage) const;
    struct Target {
        QPointer<QObject> target;
        bool hasTarget;
        std::function<void(UIButton*)> action;
        UIControlEvent event;
    };
    template <class T>
    T forState(const QHash<int, T>& map, UIControlState s) const
    {
        if (map.contains(int(s)))
            return map.value(int(s));
        return map.value(int(UIControlState::Normal));
    }
    QHash<int, QString> m_titles;
    QHash<int, QColor> m_colors;
    QHash<int, QPixmap> m_images, m_backgrounds;
    QColor m_background;
    double m_radius = 0, m_borderWidth = 0;
    QColor m_borderColor;
    QSize m_imageSize;
    Qt::Alignment m_hAlign = Qt::AlignHCenter;
    QMargins m_titleInsets, m_imageInsets;
    int m_titleLines = 1;
    Qt::Alignment m_titleAlign = Qt::AlignCenter;
    bool m_selected = false;
    QList<Target> m_targets;
};
