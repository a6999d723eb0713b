#pragma once
// Alerts and action sheets, presented over the current screen.
//
//   auto* alert = UIAlertController::alertControllerWithTitle("提示", "确定删除吗？",
//                                                             UIAlertControllerStyle::Alert);
//   alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default,
//                                                   [this](UIAlertAction*) { remove(); }));
//   alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
//   alert->addTextFieldWithConfigurationHandler([](UITextField* f) { f->setPlaceholder("理由"); });
//   presentViewController(alert, true);
// Buttons keep the order they were added in (an action sheet puts its Cancel action last,
// apart). A tap dismisses the alert first, then runs the action's handler, unless the screen
// that asked for the alert has left meanwhile (popped, dismissed, deleted): its choices would act
// on a screen that is gone, so the tap only closes the alert.
#include "platform/ui/UIViewController.h"
#include <functional>

class UITextField;
class UIAlertAction;

enum class UIAlertControllerStyle { Alert, ActionSheet };
enum class UIAlertActionStyle { Default, Cancel, Destructive };

class UIAlertAction : public QObject {
    Q_OBJECT
public:
    static UIAlertAction* actionWithTitle(const QString& title, UIAlertActionStyle style,
                                          std::function<void(UIAlertAction*)> handler = {});
    QString title() const { return m_title; }
    UIAlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; emit changed(); }
    std::function<void(UIAlertAction*)> handler() const { return m_handler; }
signals:
    void changed();

private:
    UIAlertAction() = default;
    QString m_title;
    UIAlertActionStyle m_style = UIAlertActionStyle::Default;
    std::function<void(UIAlertAction*)> m_handler;
    bool m_enabled = true;
};

class UIAlertController : public UIViewController {
    Q_OBJECT
public:
    static UIAlertController* alertControllerWithTitle(const QString& title, const QString& message,
                                                       UIAlertControllerStyle style);
    QString message() const { return m_message; }
    void setMessage(const QString& m) { m_message = m; }
    UIAlertControllerStyle preferredStyle() const { return m_style; }
    void addAction(UIAlertAction* action);
    QList<UIAlertAction*> actions() const { return m_actions; }
    void addTextFieldWithConfigurationHandler(std::function<void(UITextField*)> configure = {});
    QList<UITextField*> textFields() const { return m_textFields; }
    // What a tap on the action's button does.
    void tapAction(UIAlertAction* action);

    void loadView() override;

private:
    friend class UIViewController;
    UIAlertController();
    ~UIAlertController() override;
    QString m_message;
    UIAlertControllerStyle m_style = UIAlertControllerStyle::Alert;
    QList<UIAlertAction*> m_actions;
    QList<UITextField*> m_textFields;
    QList<std::function<void(UITextField*)>> m_fieldConfigs;
    bool m_tapped = false;
    // The screen the alert was shown for (none when shown for the whole app, over whatever is on top).
    QPointer<UIViewController> m_askedBy;
    bool m_hasAsker = false;
};
