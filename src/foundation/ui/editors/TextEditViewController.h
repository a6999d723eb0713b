#pragma once
// Full-screen editor of one line (a nickname, a telephone number, a group name, a remark).
// The caller sets the title and the properties, gives its own right bar item (for instance
// "保存") whose action reads editTextField()->text(), checks and saves it and closes the
// editor; "取消" closes the editor and hands nothing back. A counter shows the characters
// still allowed; the text is cut at the limit once no input method is composing.
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITextField.h"

#include <QPointer>
#include <QVariant>

class EditorTextLimiter;

class TextEditViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kDefaultMaxLength = 10;

    explicit TextEditViewController(QObject* parent = nullptr);

    UITextField* editTextField() const { return m_editTextField; }
    UILabel* promptLabel() const { return m_promptLabel; }
    UIBarButtonItem* rightBarButtonItem() const { return m_rightBarButtonItem; }
    // The item becomes the navigation item's (which owns it) when the view loads.
    void setRightBarButtonItem(UIBarButtonItem* item) { m_rightBarButtonItem = item; }
    QVariant cacheObj() const { return m_cacheObj; }
    void setCacheObj(const QVariant& obj) { m_cacheObj = obj; }
    // 0 or less: 10.
    int inputMaxLength() const { return m_inputMaxLength; }
    void setInputMaxLength(int length) { m_inputMaxLength = length; }
    QString textPlaceHolder() const { return m_textPlaceHolder; }
    void setTextPlaceHolder(const QString& text) { m_textPlaceHolder = text; }
    UIKeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(UIKeyboardType type) { m_keyboardType = type; }
    QString contentString() const { return m_contentString; }
    void setContentString(const QString& text) { m_contentString = text; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<UITextField> m_editTextField;
    QPointer<UILabel> m_promptLabel;
    QPointer<UIBarButtonItem> m_rightBarButtonItem;
    EditorTextLimiter* m_limiter = nullptr;
    QVariant m_cacheObj;
    int m_inputMaxLength = 0;
    QString m_textPlaceHolder;
    UIKeyboardType m_keyboardType = UIKeyboardType::Default;
    QString m_contentString;
};
