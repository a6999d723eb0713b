#pragma once
// The tool bar of the batch change of sign states: 40 points high along the bottom of a screen's
// view, "#f8f9fa" with a 0.5-point "#c0bfc5" line on top, one button per new state ("签到" 1,
// "迟到" 2, "早退" 3, "未签到" 0, in "#00bb9c", system 15), each a given part of the bar's width,
// or one button of its own size in the bar's middle.
// It waits out of sight below the view's bottom edge and slides up or back in 0.3 s.
//
//   m_toolView = new SignStateToolBar(SignStateToolBar::lessonListButtons(), view());
//   m_toolView->onState = [this](qint64 code) { batchChange(code); };
//   m_toolView->setList(m_tableView);   // the list it edits: its last row scrolls above the bar
//   m_toolView->setShown(editing, true);
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class UIButton;
class UIScrollView;

class SignStateToolBar : public QWidget {
    Q_OBJECT
public:
    struct Button {
        QString title;
        qint64 code = 0;
        double widthFraction = 0.25;   // of the bar's width; 0: its own size, centred
    };
    // "签到" a fifth of the width, the others a quarter (a lesson's students).
    static QList<Button> lessonListButtons();
    // All four a quarter (one student's lessons).
    static QList<Button> evenButtons();
    // Five a fifth each: "签到" 1, "迟到" 2, "早退" 3, "请假" 4, "未签到" 0 (a leader's reports).
    static QList<Button> leaderButtons();
    // One "请假" 4 of its own size in the middle (a counselor's reports: leave only).
    static QList<Button> leaveOnlyButtons();

    SignStateToolBar(const QList<Button>& buttons, QWidget* host);

    std::function<void(qint64 code)> onState;
    const QList<UIButton*>& buttons() const { return m_buttons; }
    UIButton* buttonFor(qint64 code) const;

    bool isShown() const { return m_shown; }
    // Slides up (its top 40 points above the host's bottom edge) or back below it.
    void setShown(bool shown, bool animated);
    // The list the bar edits: while the bar is up, the list's bottom inset grows by its height,
    // so the list scrolls its last row into view above the bar instead of under it (a list set
    // while the bar is up gets the room at once; the list it replaces gives it back).
    void setList(UIScrollView* list);
    // Places it for the host's present size (the host calls this when it is laid out).
    void follow();

    static constexpr int kHeight = 40;
    static constexpr int kSlideMs = 300;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int restingTop() const;
    // Adds `height` (negative: takes it back) to the bottom inset of `list`.
    static void giveRoom(UIScrollView* list, int height, bool animated);
    QList<Button> m_specs;
    QList<UIButton*> m_buttons;
    bool m_shown = false;
    bool m_sliding = false;
    QPointer<UIScrollView> m_list;   // its bottom inset holds the bar's height while the bar is up
};
