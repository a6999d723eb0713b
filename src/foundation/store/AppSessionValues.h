#pragma once
// The running session's values that screens and services read from anywhere: who is logged
// in, at which school, the main tab bar on screen and the screen that appeared last. The app
// shell's delegate extends this holder; it keeps no widget types, so services can read it.
#include <QObject>
#include <QPointer>
#include <atomic>

class AppSessionValues {
public:
    static AppSessionValues& getInstance();
    AppSessionValues(const AppSessionValues&) = delete;
    AppSessionValues& operator=(const AppSessionValues&) = delete;

    // 0 until the first login; kept after a logout until the next login overwrites it.
    qint64 curUserId() const { return m_curUserId.load(); }
    void setCurUserId(qint64 userId) { m_curUserId.store(userId); }
    qint64 schoolId() const { return m_schoolId.load(); }
    void setSchoolId(qint64 schoolId) { m_schoolId.store(schoolId); }

    // The main tab bar last made (GUI thread only). The widget tree owns it; the holder
    // forgets it when it is destroyed.
    QObject* mainController() const { return m_mainController.data(); }
    void setMainController(QObject* controller) { m_mainController = controller; }
    // The screen that appeared last; empty once that screen is released (GUI thread only).
    QObject* curViewController() const { return m_curViewController.data(); }
    void setCurViewController(QObject* controller) { m_curViewController = controller; }

protected:
    AppSessionValues() = default;
    virtual ~AppSessionValues() = default;

private:
    std::atomic<qint64> m_curUserId{0};
    std::atomic<qint64> m_schoolId{0};
    QPointer<QObject> m_mainController;
    QPointer<QObject> m_curViewController;
};
