#pragma once
// The system's alerts: title "提示", the text as message, buttons in the order given.
// Callable from any thread: the alert is always built and shown later on the main queue. It
// shows nothing (and the handler never runs) when the screen is gone or cannot present, and a
// button tapped after the screen has left only closes the alert.
//
//   AlertUtil::alert("保存成功", this);
//   AlertUtil::alert("用户令牌过期，请重新登录", this, [] { ... });          // "确定"
//   AlertUtil::alertWithCancel("确定退出吗？", this, [this] { logout(); });  // "确定", "取消"
//   AlertUtil::alertWithReturn("暂无数据", this, [this] { goBack(); });      // "返回"
#include <QString>
#include <functional>

class UIViewController;

class AlertUtil {
public:
    static void alert(const QString& message, UIViewController* inViewController);
    static void alert(const QString& message, UIViewController* inViewController, std::function<void()> withHandler);
    static void alertWithCancel(const QString& message, UIViewController* inViewController,
                                std::function<void()> withHandler);
    static void alertWithReturn(const QString& message, UIViewController* inViewController,
                                std::function<void()> withHandler);
};
