#pragma once
// What the screen suites of the UI layer share: a log of the screens' appearance calls and a
// screen that writes to it, cleared before each case.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "support/UIQueueProbe.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QSignalSpy>

namespace {
QStringList g_log;

class LogScreen : public UIViewController {
public:
    explicit LogScreen(const QString& name) : m_name(name) { setTitle(name); }
    void viewDidLoad() override { g_log << m_name + ".load"; }
    void viewWillAppear(bool) override { g_log << m_name + ".willAppear"; }
    void viewDidAppear(bool) override { g_log << m_name + ".didAppear"; }
    void viewWillDisappear(bool) override { g_log << m_name + ".willDisappear"; }
    void viewDidDisappear(bool) override { g_log << m_name + ".didDisappear"; }
    ~LogScreen() override { g_log << m_name + ".deleted"; }
    QString m_name;
};
} // namespace

class UiScreensFixture : public QObject {
protected:
    // What the suites' own initTestCase, init, cleanup and cleanupTestCase slots run.
    void setUpCase()
    {
        g_log.clear();
        UIAnimation::setEnabled(false);
    }
};
