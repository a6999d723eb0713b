#pragma once
// The save of a screen (a submit, a change, a removal), as ScreenLoad is its load: the overlay
// covers the screen while one call runs, and the button that sent it stays disabled until the
// outcome. Success turns the overlay into the success toast with the screen's text, and once the
// toast has gone the screen goes on (`then`: leaves, reloads, opens the next step); a failure
// turns it into the failure toast with the server's text (or the screen's own), the button comes
// back and the screen stays. The outcome answers the user by the load's rule (ScreenAnswer): one
// that comes while the screen is covered waits, overlay and all, until the screen is on top
// again, and one that comes after the overlay has gone shows its toast on an overlay of its own.
// An outcome that comes after the screen has gone reaches nothing, neither the screen nor its
// overlay.
//
//   const ScreenSave save(this, m_submitButton);                  // the overlay shows now
//   Tool::revoke(id, save.succeeded(QStringLiteral("活动撤销成功"), save.leave()), save.failed());
//   Tool::remove(id, [save] { tellTheLists(); save.succeed(QStringLiteral("删除成功"), save.leave()); },
//                save.failed());
//   Tool::upload(photo, save.finished([this] { showOutcome(); }), save.failedThen(save.leave()));   // read, then away
//   ScreenSave upload(this);                                       // a newer pick replaces it
//   upload.droppedWhen([this, pick] { return pick != m_pick; });
//
// The functions given run only while the screen is there, so they may use the screen directly.
#include <QPointer>
#include <QString>
#include <functional>
#include <utility>

class ProgressHUD;
class QWidget;
class UIViewController;

class ScreenSave {
public:
    static constexpr double kToastSeconds = 0.75;   // ProgressHUD's
    using Failure = std::function<void(qint64 code, const QString& message)>;

    // Shows the overlay over `screen`'s view, or over `over` (a part of the screen, or the stack
    // it stands in), and disables `button` (when given) until the outcome.
    explicit ScreenSave(UIViewController* screen, QWidget* button = nullptr, QWidget* over = nullptr);

    // For a screen that stays for another change: the button comes back on success too.
    ScreenSave& buttonBackOnSuccess()
    {
        m_buttonBackOnSuccess = true;
        return *this;
    }
    // A newer save that replaced this one (a new pick of the pictures to upload): this save's
    // outcome only takes its overlay away, and its functions do not run. `replaced` is asked only
    // while the screen is there; set it before the outcomes are made (they copy the save).
    ScreenSave& droppedWhen(std::function<bool()> replaced)
    {
        m_replaced = std::move(replaced);
        return *this;
    }

    // The outcomes, for a reply the screen handles first. `seconds`: how long the success toast
    // stands (longer for a text the user must read and act on).
    void succeed(const QString& text, std::function<void()> then = {}, double seconds = kToastSeconds) const;
    void fail(const QString& message, std::function<void()> also = {}) const;
    // A failure told in an alert instead of the toast: the overlay goes, the alert says `text`.
    void failWithAlert(const QString& text, std::function<void()> also = {}) const;
    // A failure the screen goes on from once it has been read (leaves, tells what it held back):
    // the failure toast with `message`, and `then` once the toast has gone.
    void failThen(const QString& message, std::function<void()> then) const;

    // The call's success, whatever the reply carries: succeed(text, then, seconds).
    auto succeeded(const QString& text, std::function<void()> then = {}, double seconds = kToastSeconds) const
    {
        return [save = *this, text, then = std::move(then), seconds](auto&&...) { save.succeed(text, then, seconds); };
    }
    // The call's success with nothing to tell (the screen shows what changed): the overlay goes
    // and `then` runs.
    void finish(std::function<void()> then) const;
    auto finished(std::function<void()> then) const
    {
        return [save = *this, then = std::move(then)](auto&&...) { save.finish(then); };
    }
    // The call's failure with the server's text; `also` runs after, while the screen is there.
    Failure failed(std::function<void()> also = {}) const;
    // The call's failure with the screen's own text, whatever the server said.
    Failure failedSaying(const QString& text, std::function<void()> also = {}) const;
    // The call's failure in an alert with the screen's own text.
    Failure failedWithAlert(const QString& text, std::function<void()> also = {}) const;
    // The call's failure with the server's text, then `then` once its toast has gone.
    Failure failedThen(std::function<void()> then) const;

    // Closes the screen while it is on top (ScreenLeave's rule), for `then`.
    std::function<void()> leave() const;
    // The screen is there and this save has not been replaced.
    bool isLive() const { return !m_screen.isNull() && !(m_replaced && m_replaced()); }
    ProgressHUD* overlay() const;

private:
    // The outcome came: the button is back (on failure), and `answer` runs once it is seen
    // (ScreenAnswer::whenSeen), while the screen is there.
    void arrived(bool enableButton, std::function<void()> answer) const;
    // False while the screen is there and the save not replaced; else true, and a replaced
    // save's spinner goes.
    bool dropped() const;
    // The overlay to show the outcome's text on.
    ProgressHUD* textOverlay() const;
    // `then`, for a toast's action: it comes after the toast, and the screen may have gone by then.
    std::function<void()> afterToast(std::function<void()> then) const;
    QPointer<UIViewController> m_screen;
    QPointer<ProgressHUD> m_overlay;
    QPointer<QWidget> m_over;   // what the overlay covers
    QPointer<QWidget> m_button;
    bool m_buttonBackOnSuccess = false;
    std::function<bool()> m_replaced;
};
