#pragma once
// The one-shot load of a screen that cannot do without what it asks for: the loading overlay
// covers the screen while one call runs; the reply takes the overlay away and fills the screen;
// a failure shows the server's text and the screen closes (ScreenLeave's rule: only while it is
// on top, so a screen pushed over it meanwhile stays, and so does the one under it). A failure
// that comes while the screen is covered (a screen pushed over it, a full-screen page presented
// over it) shows its text (toast or alert) once the screen is on top again, and the screen closes
// then, unless the screen has run the same load again meanwhile (its viewWillAppear, say): the
// newer run says what is true, and the older one's text is dropped with its overlay (the screen
// layer's queue, UIViewController::whenOnTopUnlessReloaded). What another load of the screen
// held back stays. The rule is ScreenAnswer's, which a save follows too. A reply that comes
// after the screen has gone reaches nothing, neither the screen nor its overlay.
// A load is named by what it loads ("班级 12", "接站统计"): a newer run is a load of that name
// made again for the screen, wherever in the code it is made (an appearance and a pull to
// refresh run one load), and loads of other names keep what they held back; a helper that makes
// several loads names each. There is no load without a name.
// A load is made with its screen and its name, by their types: the screen is a reference (a
// screen that may not be set yet is asked first, where it is kept), and the name a LoadName,
// written in the code and never empty; so a load that would show, apply and tell nothing cannot
// be written.
//
//   const ScreenLoad load(*this, "详情");                          // the overlay shows now
//   Tool::getDetail(id, load.done([this](const Detail& d) { fill(d); }), load.toastThenLeave());
//   Tool::getList(id, load.done([this](const List& l) { show(l); }),
//                 load.alertThenLeave([this] { emit listLoaded(false); }));   // "确定" goes back
//
// `done`'s function runs only while the screen is there, so it may use `this` directly. A step
// between two calls of one load asks `isLive()` first, and takes the first reply without `done`,
// so that the spinner stays up until the last call's reply. Copies of a load are the same load: what
// is set on one (droppedWhen) holds for the endings made before it too.
#include "foundation/ui/ScreenLeave.h"

#include <QPointer>
#include <QWidget>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

class ProgressHUD;
class UIViewController;

// What a load loads: its name in the screen's queue. Made from a text written in the code ("详情";
// an empty one does not compile), with a number in it for a load of one of many
// (LoadName("专业%1的班级", majorId)).
class LoadName {
public:
    // Not explicit: a load is written ScreenLoad(*this, "详情").
    template <std::size_t N>
    LoadName(const char (&text)[N]) : m_text(QString::fromUtf8(text, N - 1))
    {
        static_assert(N > 1, "a load is named by what it loads");
    }
    template <std::size_t N>
    LoadName(const char (&text)[N], qint64 number) : m_text(QString::fromUtf8(text, N - 1).arg(number))
    {
        static_assert(N > 1, "a load is named by what it loads");
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

class ScreenLoad {
public:
    using Failure = std::function<void(qint64 code, const QString& message)>;

    enum class Overlay {
        Own,      // a new overlay for this load: overlapping loads each end their own
        Shared,   // the overlay already up over the screen, when there is one (one spinner however
                  // often the load starts again)
        None,     // no overlay while the call runs (a check the screen makes before its load); the
                  // endings are the same, a toast on an overlay of its own
    };

    // Shows the overlay over `screen`'s view, or over `over` (a part of it that waits for the
    // reply, such as a cover).
    ScreenLoad(UIViewController& screen, const LoadName& name, Overlay overlay = Overlay::Own, QWidget* over = nullptr);

    // A newer load that replaced this one: this load's reply is dropped (its own overlay goes
    // with it; a shared one stays up for the newer load). `replaced` is asked only while the
    // screen is there. It may be set before or after the endings are made.
    ScreenLoad& droppedWhen(std::function<bool()> replaced);
    // Only the newest run of this load counts (a screen that loads again each time it appears):
    // a run is replaced once a load of its name is made again for the screen (droppedWhen's rule).
    ScreenLoad& newestRunOnly();

    // The call's success: while the screen is there, the overlay goes and `apply` gets the reply.
    template <class Apply>
    auto done(Apply apply) const
    {
        return [load = *this, apply = std::move(apply)](auto&&... reply) {
            if (load.arrived()) apply(std::forward<decltype(reply)>(reply)...);
        };
    }
    // The call's failure: the overlay turns into the toast with the server's text and the screen
    // leaves once the toast has gone. `also` runs after the text shows, while the screen is there
    // (not for a failure that is dropped).
    Failure toastThenLeave(std::function<void()> also = {}) const;
    // The call's failure where the screen can do without the reply (a reload, a second look):
    // the overlay turns into the toast with the server's text and the screen stays.
    Failure toast(std::function<void()> also = {}) const;
    // The same, and `then` runs once the toast has gone (while the screen is there).
    Failure toastThen(std::function<void()> then) const;
    // The call's failure: the overlay goes, the alert shows the server's text and its button
    // ("确定", or "返回") closes the screen. `also` runs after, while the screen is there.
    Failure alertThenLeave(std::function<void()> also = {},
                           ScreenLeave::Button button = ScreenLeave::Button::Confirm) const;

    // The call's failure where the screen keeps what it shows (the next appearance asks again):
    // the overlay goes and the alert shows the server's text; the screen stays.
    Failure alert(std::function<void()> also = {}) const;

    // A reply that holds nothing to show: the overlay turns into the notice `text` (a toast of
    // its own when the overlay has gone; once the screen is on top again when it is covered) and
    // the screen stays; `then` runs once the notice has gone (while the screen is there).
    void notice(const QString& text, std::function<void()> then = {}) const;
    // The same, told by its text alone, without the success mark (a search that found nobody:
    // nothing succeeded, nothing failed).
    void plainNotice(const QString& text) const;
    // The same, told as a failure with the screen's own text (a reply without the record the
    // screen asked for): the failure toast, and the screen stays.
    void failureNotice(const QString& text) const;

    // The screen is there and this load has not been replaced.
    bool isLive() const;
    ProgressHUD* overlay() const;

private:
    // How the load's end shows: a failure's toast (then the screen leaves, or stays), a failure's
    // alert whose button closes the screen, a notice (with the success mark, or its text alone).
    enum class Ending { ToastThenLeave, Toast, ToastThen, AlertThenLeave, Alert, Notice, PlainNotice };
    // A reply came: false when it must reach nothing (the screen gone, the load replaced); the
    // overlay goes otherwise.
    bool arrived() const;
    // A failure came: the overlay to show its toast on, or nullptr when it must reach nothing.
    ProgressHUD* toastOverlay() const;
    // The load's end with `text`, now or, while the screen is covered, once it is on top again;
    // then `also`.
    void end(const QString& text, Ending ending, std::function<void()> also = {},
             ScreenLeave::Button button = ScreenLeave::Button::Confirm) const;
    // The end itself, once it is seen.
    void show(const QString& text, Ending ending, ScreenLeave::Button button, std::function<void()> afterToast) const;
    Failure failure(Ending ending, std::function<void()> also, ScreenLeave::Button button = ScreenLeave::Button::Confirm) const;
    // What every copy of the load shares.
    struct State {
        QPointer<UIViewController> screen;
        QString name;   // the load's name in the screen's queue (what it loads)
        qint64 run = 0;   // which run of that load this is, for the screen
        QPointer<QWidget> over;   // what the overlay covers (the screen's view, or a part of it)
        QPointer<ProgressHUD> overlay;
        Overlay overlayKind = Overlay::Own;
        std::function<bool()> replaced;
        bool sameTurn = true;   // still in the turn the load began
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
