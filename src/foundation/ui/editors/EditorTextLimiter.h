#pragma once
// The change handler of the editors: on every change of the edited text it updates the
// counter of characters still allowed and, once no input method is composing, cuts the text
// at the limit (a character across the limit stays whole). Writing the cut text back does not
// count as another change.
#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class InputComposition;

class EditorTextLimiter : public QObject {
    Q_OBJECT
public:
    using CounterSink = std::function<void(const QString& counterText)>;

    EditorTextLimiter(QLineEdit* field, int maxLength, CounterSink showCounter);
    EditorTextLimiter(QPlainTextEdit* view, int maxLength, CounterSink showCounter);

    int maxLength() const { return m_maxLength; }
    bool isComposing() const;
    QString text() const;
    // Updates the counter for the text as it is, without cutting (used when the editor opens).
    void refreshCounter();
    // The change handler; runs on every change of the text and when a composition ends.
    void textDidChange();

private:
    EditorTextLimiter(QWidget* widget, int maxLength, CounterSink showCounter);
    QPointer<QWidget> m_widget;
    InputComposition* m_composition = nullptr;
    std::function<QString()> m_read;
    std::function<void(const QString&)> m_write;
    CounterSink m_showCounter;
    int m_maxLength = 0;
    bool m_writing = false;
};
