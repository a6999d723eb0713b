#pragma once
// A plain progress bar: a "#00bb9c" bar that grows over 0.3 s to `progress` percent of the width
// when the view is drawn.
//
//   auto* bar = new SimpleProgressView(parent);
//   bar->setGeometry(18, 40, 200, 6);
//   bar->setProgress(50);
#include <QPointer>
#include <QWidget>

class SimpleProgressView : public QWidget {
    Q_OBJECT
public:
    explicit SimpleProgressView(QWidget* parent = nullptr);
    int progress() const { return m_progress; }
    void setProgress(int percent);   // 0 .. 100
    QWidget* progressView() const { return m_progressView; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void drawBar();
    int m_progress = 0;
    QPointer<QWidget> m_progressView;
    bool m_drawn = false;
};
