#pragma once
// The one card look of the notice conversations (school, dormitory, trial sign, activity,
// course, leave): a white card inset 5/10/5/10 points in the row, with a 0.5-point "#9b9b9b"
// border at alpha 0.5 and corners of 4, texts 18 points from its left edge, single-line
// labels that clip. Cells derive from NoticeCardCell, create their labels with addLabel() and
// addTag(), fill them in fillTexts() and place them in layoutCard().
//
// Every model set rewrites the whole card: the base empties every label and hides every tag
// before fillTexts() runs, so a reused cell never shows the text of the message it showed
// before (a case that sets no text shows empty text and no tag).
//
// Cards that open something call setCardTappable(true): a tap on the card hands the row's
// model to the delegate (tapTextMessage), the conversation screen.
#include "platform/im/ui/IMMessageBaseCell.h"
#include "platform/ui/UILabel.h"

// A small label on a coloured, rounded patch (the state tags and badges of the cards).
class NoticeTagLabel : public UILabel {
    Q_OBJECT
public:
    explicit NoticeTagLabel(QWidget* parent = nullptr);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_fill = Qt::transparent;
};

class NoticeCardCell : public IMMessageBaseCell {
    Q_OBJECT
public:
    static constexpr int kTextLeft = 18;

    explicit NoticeCardCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setDataModel(const IMMessageModel& model) override;
    void layoutSubviews() override;

    // The card.
    QWidget* bubbleBackgroudView() const;
    bool isCardTappable() const { return m_tappable; }
    // Hands the row's model to the delegate's tap operation.
    void tapTextMessage();

protected:
    void setCardTappable(bool tappable) { m_tappable = tappable; }
    // A single-line label on the card in the system font of `pointSize`.
    UILabel* addLabel(double pointSize, const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // A tag: white centred text on a coloured patch, corners of 4; hidden until a fill shows it.
    NoticeTagLabel* addTag(double pointSize);
    // Shows `tag` with `text` on `fill`.
    static void showTag(NoticeTagLabel* tag, const QString& text, const QColor& fill);
    // The height of one line of `label`'s font.
    static int lineHeight(const UILabel* label);
    // Places a one-line label at (x, y), `width` wide; returns the y just below it.
    static int placeLine(UILabel* label, int x, int y, int width);
    // The width `label` needs for its text, at most `maxWidth`.
    static int textWidth(const UILabel* label, int maxWidth);

    // Fills the labels for the model (the base has emptied them).
    virtual void fillTexts(const IMMessageModel& model) = 0;
    // Places the labels inside the card of `cardSize`.
    virtual void layoutCard(const QSize& cardSize) = 0;

private:
    void initialize();
    IMTapView* m_card = nullptr;
    QList<UILabel*> m_labels;
    QList<NoticeTagLabel*> m_tags;
    bool m_tappable = false;
};

// The three lines most cards show one under the other, 5 points apart: the title (15 points,
// dark), the second line (13, dark) and the third (13, light).
class NoticeLinesCardCell : public NoticeCardCell {
    Q_OBJECT
public:
    explicit NoticeLinesCardCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* secLineLabel() const { return m_secLineLabel; }
    UILabel* thirdLineLabel() const { return m_thirdLineLabel; }

protected:
    // The title at (kTextLeft, titleTop), `titleWidth` wide; the two lines below it, `width` wide.
    void placeLines(int titleTop, int titleWidth, int width);

    UILabel* m_titleLabel = nullptr;
    UILabel* m_secLineLabel = nullptr;
    UILabel* m_thirdLineLabel = nullptr;
};

// The card of the result of the user's own sign (dormitory and activity alike): the three lines,
// and the result ("签到成功", "签到失败") in 15 points, 80 wide, centred at the right; the lines
// end 15 points before it.
class NoticeSignResultCardCell : public NoticeLinesCardCell {
    Q_OBJECT
public:
    explicit NoticeSignResultCardCell(const QString& reuseIdentifier, QWidget* parent = nullptr);
    UILabel* stateLabel() const { return m_stateLabel; }

protected:
    // Places the result; returns where the lines must end.
    int placeState(const QSize& cardSize);

    UILabel* m_stateLabel = nullptr;
};

// The card of a handled re-sign request (dormitory and course alike): the title with the state
// badge after it ("已同意" green, any other state red), "签到时间:  <上午|下午> HH:mm-HH:mm" and
// "处理人:   <name>". 90 points high.
class NoticeReSignCardCell : public NoticeCardCell {
    Q_OBJECT
public:
    explicit NoticeReSignCardCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    UILabel* titleLabel() const { return m_titleLabel; }
    NoticeTagLabel* stateLabel() const { return m_stateLabel; }
    UILabel* timeLabel() const { return m_timeLabel; }
    UILabel* personLabel() const { return m_personLabel; }
    // Sets the time line from the request's window.
    void getTheTimeOnCellWithBeginTime(const std::optional<QString>& beginTime, const std::optional<QString>& endTime);

protected:
    void fillReSign(const QString& title, const std::optional<QString>& dealStatusName,
                    const std::optional<QString>& dealUserName, const std::optional<QString>& beginTime,
                    const std::optional<QString>& endTime);
    void layoutCard(const QSize& cardSize) override;

private:
    UILabel* m_titleLabel = nullptr;
    NoticeTagLabel* m_stateLabel = nullptr;
    UILabel* m_timeLabel = nullptr;
    UILabel* m_personLabel = nullptr;
};
