#pragma once
// Watches a text widget (QLineEdit, QPlainTextEdit, QTextEdit) for input-method composition:
// while an input method holds a pre-edit text (pinyin being typed, a character not yet
// chosen) the widget is composing. Length limits wait until the composition is committed.
#include <QObject>
#include <QPointer>
#include <QWidget>

class InputComposition : public QObject {
    Q_OBJECT
public:
    // Watches `widget`; the watcher is a child of it.
    explicit InputComposition(QWidget* widget);

    bool isComposing() const { return m_composing; }
    QString preeditText() const { return m_preedit; }

signals:
    // After the widget has taken the event that ended a composition (committed or cancelled).
    void compositionEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_widget;
    bool m_composing = false;
    QString m_preedit;
};
