#pragma once
// "校园通知" for users who may publish notices: the tabs "全部通知" and "我发布的" over the
// school's notices and the user's own, and "发布", which opens the publish form for a new
// notice. A tab's list asks the server for nothing until the tab is first chosen; switching
// tabs reloads nothing.
#include "foundation/ui/BaseViewController.h"

class AllNotificationView;
class MyNotificationView;
class UIButton;
class UITabStrip;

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
    QWidget* tabLine() const;
    UIButton* allNtfBtn() const;
    UIButton* myNtfBtn() const;

private:
    void chooseTab(int tab);
    void place();
    UITabStrip* m_strip = nullptr;   // all left, the user's own right
    AllNotificationView* m_allNtfView = nullptr;
    MyNotificationView* m_myNtfView = nullptr;
};
