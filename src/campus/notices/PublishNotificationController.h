#pragma once
// The form for a school notice: "通知标题" (at most 30 UTF-16 units) and "通知内容" (at most
// 300), each with a counter of what is left, and one button. Without a notice it publishes a
// new one ("发布通知"); given one with setNotification() it changes that notice ("修改通知").
//
// While typing, the counter shows what is left ("0" rather than below), and a text over its
// limit is cut back to the whole characters that begin before the limit, never while an input
// method composes. In change mode the first counters are plain differences, so a stored text
// longer than its limit starts negative. Only emptiness is refused ("请输入通知标题" first, then
// "请输入通知内容"); texts go unchanged. On success every built notice list reloads and the
// form returns to the list: a new notice pops back to the notice screen, a change returns two
// screens down, past the detail screen that opened it.
#include "campus/net/CampusModels.h"
#include "foundation/ui/BaseViewController.h"

#include <optional>

class EditorTextLimiter;
class ProgressHUD;
class ScreenSave;
class QPlainTextEdit;
class UIButton;
class UILabel;

class PublishNotificationController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kTitleMaxLength = 30;
    static constexpr qint64 kContentMaxLength = 300;

    explicit PublishNotificationController(QObject* parent = nullptr);

    // Change mode; call before the screen is shown.
    void setNotification(const NotificationBO& notification) { m_notification = notification; }
    bool isChangeMode() const { return m_notification.has_value(); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void publish();
    void modify();

    QPlainTextEdit* titleTextView() const { return m_titleTextView; }
    QPlainTextEdit* contentTextView() const { return m_contentTextView; }
    UILabel* titlePromptLabel() const { return m_titlePromptLabel; }
    UILabel* contentPromptLabel() const { return m_contentPromptLabel; }
    UIButton* commitButton() const { return m_commitButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The texts checked; false (after the alert) when one is empty.
    bool checkTexts();
    // The save's success: the lists are told to reload, then the toast, then the screen leaves.
    std::function<void()> succeeded(const ScreenSave& save, const QString& text, bool change);
    void leaveAfterChange();
    void place();
    QPlainTextEdit* makeTextView();

    std::optional<NotificationBO> m_notification;
    qint64 m_schoolId = 0;
    qint64 m_curUserId = 0;
    UILabel* m_titleCaption = nullptr;
    UILabel* m_contentCaption = nullptr;
    QPlainTextEdit* m_titleTextView = nullptr;
    QPlainTextEdit* m_contentTextView = nullptr;
    UILabel* m_titlePromptLabel = nullptr;
    UILabel* m_contentPromptLabel = nullptr;
    UIButton* m_commitButton = nullptr;
    EditorTextLimiter* m_titleLimiter = nullptr;
    EditorTextLimiter* m_contentLimiter = nullptr;
};
