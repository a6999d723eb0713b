#pragma once
// A tap on any view (a picture, a label): a press and a release of the left button inside the
// view run the action with the view. The recognizer belongs to the view and goes with it.
//
//   auto* star = new ImageViewWithObj(panel);
//   UITapGestureRecognizer::addTo(star, [this](QWidget* v) { changeStar(v); });
// A press that leaves the view before the release is no tap. The view takes the touches from
// then on (the widgets under it no longer get them).
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class UITapGestureRecognizer : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(QWidget* view)>;
    static UITapGestureRecognizer* addTo(QWidget* view, Action action);

    QWidget* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UITapGestureRecognizer(QWidget* view, Action action);
    QPointer<QWidget> m_view;
    Action m_action;
    bool m_pressed = false;
    bool m_enabled = true;
};
