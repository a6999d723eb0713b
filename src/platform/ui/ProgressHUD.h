#pragma once
// The progress overlay: covers a view (taking its taps) with a dark rounded box in the middle.
//
//   ProgressHUD* hud = ProgressHUD::showHUDAddedTo(view(), true);   // spinner while a call runs
//   hud->setLabelText("加载中...");
//   // in the call's callback:
//   hud->hideAnimated(true);                        // success
//   hud->showFailure(message);                      // failure toast: "ErrorMark" + text, hides after 0.75 s
//   hud->showSuccess("保存成功", [self] { if (self) self->goBack(); });   // action once the toast is gone
//   ProgressHUD::hideHUDForView(view(), true);
// Modes: Indeterminate (spinner), Determinate (ring, setProgress 0..1), CustomView (a widget,
// e.g. a picture, above the text), Text (the text alone).
// Toast timing: hide(animated, delay, action) starts hiding after `delay` seconds, fades for
// 0.3 s when animated, and runs `action` on the main queue once the overlay has gone (0.1 s
// later when it went without a fade; a toast's action 1.05 s after it appeared). An overlay
// destroyed before it hid still runs it, once.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QTimer;
class QGraphicsOpacityEffect;

enum class ProgressHUDMode { Indeterminate, Determinate, CustomView, Text };

class ProgressHUD : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit ProgressHUD(QWidget* view);
    ~ProgressHUD() override;

    static ProgressHUD* showHUDAddedTo(QWidget* view, bool animated);
    static bool hideHUDForView(QWidget* view, bool animated);
    static ProgressHUD* HUDForView(QWidget* view);

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAnimated(bool animated, double afterDelaySeconds);

    ProgressHUDMode mode() const { return m_mode; }
    void setMode(ProgressHUDMode mode);
    QString labelText() const;
    void setLabelText(const QString& text);
    QString detailsLabelText() const;
    void setDetailsLabelText(const QString& text);
    QWidget* customView() const { return m_customView; }
    void setCustomView(QWidget* view);   // owned by the overlay
    double progress() const { return m_progress; }
    void setProgress(double p);
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool r) { m_removeOnHide = r; }
    void setCompletionBlock(std::function<void()> block) { m_completion = std::move(block); }
    // Taps pass through to the view below when false (default: the overlay takes them).
    void setUserInteractionEnabled(bool e) { setAttribute(Qt::WA_TransparentForMouseEvents, !e); }
    // Offset of the box from the centre.
    void setOffset(const QPoint& p) { m_offset = p; relayout(); }

    // On screen and not hiding.
    bool isShowing() const { return m_showing; }

    // Result toasts.
    // How long a toast stands before it goes (a success toast may ask for longer: a text to read).
    static constexpr double kToastSeconds = 0.75;
    void showSuccess(const QString& text, std::function<void()> action = {}, double seconds = kToastSeconds);
    void showFailure(const QString& text, std::function<void()> action = {});
    void showOnlyText(const QString& text, std::function<void()> action = {});
    void hide(bool animated, double delaySeconds, std::function<void()> action = {});

    double opacity() const { return m_opacity; }
    void setOpacity(double o);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void relayout();
    void finishHide();
    void runAfterHide();
    void showToast(const QString& pictureName, const QString& text, std::function<void()> action, bool runAction,
                   double seconds = kToastSeconds);
    QPointer<QWidget> m_target;
    ProgressHUDMode m_mode = ProgressHUDMode::Indeterminate;
    QLabel* m_label = nullptr;
    QLabel* m_details = nullptr;
    QPointer<QWidget> m_customView;
    QRect m_box;
    double m_progress = 0;
    int m_spin = 0;
    QTimer* m_spinTimer = nullptr;
    QTimer* m_hideTimer = nullptr;
    bool m_removeOnHide = true;
    bool m_showing = false;
    double m_opacity = 1.0;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QPoint m_offset;
    std::function<void()> m_completion;
    std::vector<std::function<void()>> m_afterHide;   // hide()'s actions, run once hidden
    bool m_hideAnimated = true;                        // the last hiding faded
};
