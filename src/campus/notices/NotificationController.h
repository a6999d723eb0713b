#pragma once
// "校园通知" for users who may publish notices: the tabs "全部通知" and "我发布的" over the
// school's notices and the user's own, and "发布", which opens the publish form for a new
// notice. A tab's list asks the server for nothing until the tab is first chosen; switching
// tabs reloads nothing.
#include "foundation/ui/BaseViewController.h"

class AllNotificationView;
class MyNotificationView;
class UIButton;

class NotificationController : public BaseViewController {
    Q_OBJECT
public:
    explicit NotificationController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void showAllView();
    void showMineView();
    void gotoPublishController();

    AllNotificationView* allNtfView() const { return m_allNtfView; }
    MyNotificationView* myNtfView() const { return m_myNtfView; }
    QWidget* tabLine() const { return m_tabLine; }
    UIButton* allNtfBtn() const { return m_allNtfBtn; }
    UIButton* myNtfBtn() const { return m_myNtfBtn; }

private:
    // The underline's centre at `fraction` of the tab bar's width, slid there in 0.2 s.
    void moveTabLine(double fraction);
    void place();
    QWidget* m_tabBarBkgView = nullptr;
    UIButton* m_allNtfBtn = nullptr;
    UIButton* m_myNtfBtn = nullptr;
    QWidget* m_tabLine = nullptr;
    AllNotificationView* m_allNtfView = nullptr;
    MyNotificationView* m_myNtfView = nullptr;
    double m_lineFraction = 0.25;
};
