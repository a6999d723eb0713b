#pragma once
// Full-screen editor of several lines (a signature, a group introduction, feedback, an
// address). Either the caller puts its own right item on the navigation item before showing
// it and reads editTextView()'s text, or it sets a delegate and leaves the right item empty:
// then "完成" hands the text to doneEdit() once and closes the editor. "取消" closes it and
// hands nothing back. cacheObj tells apart the fields that one caller edits with it.
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UILabel.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QVariant>

class EditorTextLimiter;

class MultiTextEditViewDelegate {
public:
    virtual ~MultiTextEditViewDelegate() = default;
    virtual void doneEdit(const QString& text) = 0;
};

class MultiTextEditViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kDefaultMaxLength = 30;

    explicit MultiTextEditViewController(QObject* parent = nullptr);

    // Not retained; a delegate that is a QObject counts as gone once destroyed.
    MultiTextEditViewDelegate* delegate() const { return m_delegateIsObject && !m_delegateGuard ? nullptr : m_delegate; }
    void setDelegate(MultiTextEditViewDelegate* delegate);
    QPlainTextEdit* editTextView() const { return m_editTextView; }
    UILabel* promptLabel() const { return m_promptLabel; }
    QVariant cacheObj() const { return m_cacheObj; }
    void setCacheObj(const QVariant& obj) { m_cacheObj = obj; }
    // 0 or less: 30.
    int inputMaxLength() const { return m_inputMaxLength; }
    void setInputMaxLength(int length) { m_inputMaxLength = length; }
    QString content() const { return m_content; }
    void setContent(const QString& text) { m_content = text; }

    void viewDidLoad() override;

private:
    void done();
    void placeCounter(const QString& counter);

    MultiTextEditViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
    QPointer<QPlainTextEdit> m_editTextView;
    QPointer<UILabel> m_promptLabel;
    EditorTextLimiter* m_limiter = nullptr;
    QVariant m_cacheObj;
    int m_inputMaxLength = 0;
    QString m_content;
    bool m_handedBack = false;
};
