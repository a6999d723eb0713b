#pragma once
// A screen's load answered by the server's failure, held back until the test lets it go, so
// that something may happen to the screen's loading overlay meanwhile (another piece takes it
// away, say). Whatever the overlay did, the failure's text must then show, on one toast:
//
//   HeldFailure failing(server, kListPath, QStringLiteral("服务器开小差了"));
//   openScreen(screen);
//   QVERIFY(failing.shownOnce(screen->view(), /*takeOverlayAway*/ true));
#include "devserver/DevServer.h"
#include "platform/ui/ProgressHUD.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QSet>
#include <QTest>

class HeldFailure {
public:
    HeldFailure(DevServer& server, const QString& path, QString message) : m_message(std::move(message))
    {
        server.setHandler(path, [gate = m_gate, message = m_message](const DevRequest&) {
            DevReply reply = DevReply::failure(500, message);
            reply.gate = gate;
            return reply;
        });
    }

    // The table of a case: each of `screens` (the column "screen", its index; none: one screen)
    // with the overlay up and with it gone (the column "overlayTakenAway").
    static void addRows(const QStringList& screens = {})
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("overlayTakenAway");
        const QStringList names = screens.isEmpty() ? QStringList{QString()} : screens;
        for (int i = 0; i < names.size(); ++i) {
            for (const bool gone : {false, true}) {
                const QString row = names[i] + (names[i].isEmpty() ? QString() : QStringLiteral(", "))
                                    + (gone ? QStringLiteral("the overlay gone") : QStringLiteral("the overlay up"));
                QTest::newRow(qPrintable(row)) << i << gone;
            }
        }
    }

    // Waits for the load's spinner over `view`, hides it first when `takeOverlayAway`, lets the
    // failure go and watches every overlay of `view` until the text has come and gone: true when
    // it showed on exactly one overlay and no spinner was left behind.
    bool shownOnce(QWidget* view, bool takeOverlayAway)
    {
        const QPointer<QWidget> watched(view);
        if (!TestSupport::waitFor([&] { return watched && spinning(watched); })) return false;
        if (takeOverlayAway) {
            // Gone for good: hidden, then deleted as a hidden overlay is.
            ProgressHUD::hideHUDForView(watched, false);
            const auto gone = [&] { return watched && watched->findChildren<ProgressHUD*>().isEmpty(); };
            if (!TestSupport::waitFor(gone, TestSupport::kPatienceMs, true)) return false;
        }
        m_gate->open();
        QSet<const ProgressHUD*> toasts;
        const auto look = [&] {
            bool up = false;
            if (!watched) return false;
            for (const ProgressHUD* hud : watched->findChildren<ProgressHUD*>()) {
                if (!hud->isShowing() || hud->labelText() != m_message) continue;
                toasts.insert(hud);
                up = true;
            }
            return up;
        };
        if (!TestSupport::waitFor(look)) return false;
        if (!TestSupport::waitFor([&] { return !look(); })) return false;
        if (!TestSupport::settle()) return false;
        look();
        return toasts.size() == 1 && watched && !spinning(watched);
    }

private:
    static bool spinning(QWidget* view)
    {
        for (const ProgressHUD* hud : view->findChildren<ProgressHUD*>()) {
            if (hud->isShowing() && hud->mode() == ProgressHUDMode::Indeterminate) return true;
        }
        return false;
    }

    std::shared_ptr<DevReplyGate> m_gate = std::make_shared<DevReplyGate>();
    QString m_message;
};
