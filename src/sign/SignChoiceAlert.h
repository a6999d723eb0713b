#pragma once
// The sign screens' questions with two ways on, titled "提示": "确定" runs one action and
// "取消" another (AlertUtil's "取消" only closes). Neither runs once the screen has left.
//
//   SignChoiceAlert::ask(this, "答题错误是否进行人脸识别", [this] { takePhoto(); }, [this] { backToList(); });
#include <QString>
#include <functional>

class UIViewController;

namespace SignChoiceAlert {
void ask(UIViewController* screen, const QString& message, std::function<void()> onConfirm,
         std::function<void()> onCancel);
// The same question under another title (an empty one for a bare question).
void ask(UIViewController* screen, const QString& title, const QString& message, std::function<void()> onConfirm,
         std::function<void()> onCancel);
} // namespace SignChoiceAlert
