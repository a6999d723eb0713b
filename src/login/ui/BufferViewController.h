#pragma once
// The launch screen of a resumed session: the server's launch picture while the session is
// loaded from the local files and database, then the main tab bar, never earlier than 3
// seconds after the screen loaded. A failed load shows its text and leads to the login screen.
#include "foundation/ui/BaseViewController.h"
#include "login/OnLoginListener.h"

class UIImageView;

class BufferViewController : public BaseViewController, public OnLoginListener {
    Q_OBJECT
public:
    // Path of the launch picture under the server's base URL.
    static const QString kLaunchPicturePath;   // "velmora-webapp/static/images/cover/app_buffer_bkg.jpg"
    static constexpr int kMinimumWaitMs = 3000;
    // The wait in use: kMinimumWaitMs, unless a benchmark of the start-up sets it aside.
    static int minimumWaitMs();
    static void setMinimumWaitMs(int ms);

    explicit BufferViewController(QObject* parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void onProgress(const QString& progress) override {}
    void onSuccess() override;
    void onFail(qint64 code, const QString& desc) override;

    bool loadFromLocalSuccess() const { return m_loadFromLocalSuccess; }
    bool isAfter3s() const { return m_isAfter3s; }
    UIImageView* launchImageView() const { return m_imageView; }
    // Main tab bars pushed by this screen (exactly one once both the wait and the load ended).
    int mainControllersShown() const { return m_mainShown; }

private:
    void waitEnded();
    void loadSucceeded();
    void showMainController();

    bool m_loadFromLocalSuccess = false;
    bool m_isAfter3s = false;
    int m_mainShown = 0;
    UIImageView* m_imageView = nullptr;
};
