#pragma once
// The card that notice cells draw their texts on (the notice conversations' cards and the
// e-mail binding card in a chat): white, with a 0.5-point "#9b9b9b" border at alpha 0.5 and
// corners of 4, inset 5 points at the top and bottom and 10 at the sides of the cell's content
// area. Its children are clipped to it. Without a tap action it takes no touch of its own.
#include "platform/im/ui/IMMessageBaseCell.h"

class NoticeCardView : public IMTapView {
    Q_OBJECT
public:
    explicit NoticeCardView(QWidget* parent);

    // Where the card stands in a cell's content area of `content`.
    static QRect frameIn(const QRect& content) { return content.adjusted(10, 5, -10, -5); }

protected:
    void paintEvent(QPaintEvent* e) override;
};
