#pragma once
// A horizontal progress bar: a track and, over its left part, the bar of the progress. The
// progress is a fraction pinned to 0..1 (NaN reads 0); the bar can grow or shrink to it over
// a short animation.
//
//   auto* bar = new UIProgressView(parent);
//   bar->setGeometry(68, 100, 187, 10);
//   bar->setTrackTintColor(QColor("#ededed"));  bar->setProgressTintColor(QColor("#00bb9c"));
//   bar->setProgress(0.75f);                  // at once
//   bar->setProgress(0.5f, true);             // animated (at once while animations are off)
//
// `progress()` is the value set, also while the bar still moves towards it; `shownProgress()`
// is what the bar draws now.
#include <QColor>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

class UIProgressView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 250;

    explicit UIProgressView(QWidget* parent = nullptr);

    float progress() const { return m_progress; }
    void setProgress(float progress, bool animated = false);
    float shownProgress() const { return m_shown; }

    QColor progressTintColor() const { return m_tint; }
    void setProgressTintColor(const QColor& color);
    QColor trackTintColor() const { return m_track; }
    void setTrackTintColor(const QColor& color);
    // The ground under the track (none by default).
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_background; }

    // The fraction `value` pinned to 0..1; NaN gives 0.
    static float pinned(float value);

    QSize sizeHint() const override { return QSize(150, 2); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    float m_progress = 0;
    float m_shown = 0;
    QColor m_tint = QColor(0, 122, 255);
    QColor m_track = QColor(0xb8, 0xb8, 0xb8);
    QColor m_background = Qt::transparent;
    QPointer<QVariantAnimation> m_animation;
};
