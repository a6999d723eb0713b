#pragma once
// A text label with the phone's defaults (system font 17, black, left, one line, clear
// background) and attributed text.
//
//   auto* l = new UILabel("姓名", parent);
//   l->setFont(UIFont::systemFontOfSize(15));  l->setTextColor(QColor("#353535"));
//   l->setNumberOfLines(0);                     // wrap, any number of lines
//   l->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
//   l->sizeToFit();
//   l->setAdjustsFontSizeToFitWidth(true);      // one line: shrinks (to 0.8 of the font by
//                                               // default) before it cuts the text with "…"
//   NSAttributedString s("共 12 人");
//   s.addColor(QColor("#ff0000"), 2, 2);        // colour characters 2..3
//   l->setAttributedText(s);
#include <QColor>
#include <QFont>
#include <QLabel>
#include <functional>
#include <memory>
#include <optional>

class QTextLayout;

namespace UIFont {
QFont systemFontOfSize(double size);
QFont boldSystemFontOfSize(double size);
} // namespace UIFont

class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(const QString& text) : m_text(text) {}
    QString string() const { return m_text; }
    int length() const { return int(m_text.size()); }
    void append(const QString& text, std::optional<QColor> color = std::nullopt,
                std::optional<QFont> font = std::nullopt);
    void addColor(const QColor& color, int location, int length);
    void addFont(const QFont& font, int location, int length);
    void addUnderline(int location, int length);
    void addStrikethrough(int location, int length);
    // Rich-text form used by labels.
    QString toHtml(const QFont& baseFont, const QColor& baseColor) const;

private:
    struct Run {
        int start = 0, length = 0;
        std::optional<QColor> color;
        std::optional<QFont> font;
        bool underline = false, strike = false;
    };
    void addRun(int location, int length, const std::function<void(Run&)>& set);
    QString m_text;
    QList<Run> m_runs;
};

class UILabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString plainText READ text)
public:
    explicit UILabel(QWidget* parent = nullptr);
    explicit UILabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_plain; }
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);
    void setFont(const QFont& font);
    void setTextAlignment(Qt::Alignment a) { setAlignment(a); }
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    void setAttributedText(const NSAttributedString& s);
    NSAttributedString attributedText() const { return m_attributed.value_or(NSAttributedString(m_plain)); }
    void setBackgroundColor(const QColor& c);
    void sizeToFit();
    // A line's height and baseline come from the widest font the line takes, the Chinese
    // fallback of font() always counted: digits and Latin text stand on the baseline of Chinese
    // text in the same font, in this label and in the labels beside it.
    QSize sizeHint() const override;
    // Size the text needs when laid out at most `width` wide (wrapping when numberOfLines != 1).
    QSize sizeThatFits(int width) const;
    // What sizeThatFits(width) answers for a label of `font` holding `text` with `lines` lines
    // at most (0: any number): the room a row must give a label it has not built yet, measured
    // as the label lays the lines out (each line as high as its widest font, the Chinese
    // fallback included), not as QFontMetrics measures the text.
    static QSize sizeOfText(const QString& text, const QFont& font, int width, int lines = 0);
    // The lines as drawn now (plain text): wrapped at the label's width, only whole lines that
    // fit its height (at most numberOfLines), the last one ending with "…" when text is left.
    QStringList shownLines() const;
    // A wrapping label in a layout is as high as the lines it draws at that width.
    int heightForWidth(int width) const override;
    // One-line labels: a text wider than the label is drawn in a smaller font, down to
    // minimumScaleFactor() of font() (one pixel at a time), and only a text that does not fit
    // even then is cut with "…". The label keeps font() (and its size hint) as set.
    bool adjustsFontSizeToFitWidth() const { return m_fitsWidth; }
    void setAdjustsFontSizeToFitWidth(bool fits);
    double minimumScaleFactor() const { return m_minimumScale; }
    void setMinimumScaleFactor(double scale);
    // The font the text is drawn in now: font(), or the smaller one that fits the width.
    QFont shownFont() const;
    // A line as it is painted: its text and font, where its layout is drawn (the top-left that
    // QTextLayout::draw takes), its box (as wide as its advance, as high as its ascent and
    // descent), its baseline and the rectangle the paint clips it to, in the label's coordinates.
    struct DrawnLine {
        QString text;
        QFont font;
        QPointF origin;
        QRectF box;
        qreal baseline = 0;
        QRectF clip;
        // The line's one layout, made when it was placed and drawn from: a paint lays a line
        // out once, not once to place it and again to draw it.
        std::shared_ptr<const QTextLayout> layout;
    };
    // The lines as paintEvent draws them (empty for attributed text, which QLabel draws), so
    // that a look check reads where every line's glyphs fall; drawUnclipped paints one of them
    // with no clip (the glyphs the label's edges would cut included).
    QList<DrawnLine> drawnLines() const;
    static void drawUnclipped(QPainter& p, const DrawnLine& line);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void refresh();
    struct ShownLine {
        QString text;
        qreal y = 0, height = 0;
        qreal width = 0;   // of the text before any "…"
    };
    QList<ShownLine> layoutLines(const QRect& r) const { return layoutText(m_plain, font(), m_lines, r); }
    static QList<ShownLine> layoutText(const QString& plain, const QFont& font, int maxLines, const QRect& r);
    // The one line as drawn: the text, in the font that fits (see shownFont), elided to
    // `width`. Kept until the text, the font or the width changes, so a repaint does not shape
    // the whole text again to fit and elide it.
    const QString& elidedLine(int width) const;
    // The lines drawn, kept until what places them changes (the text, the font, the box, the
    // alignment or the line rules): a repaint of an unchanged label lays out nothing again.
    struct DrawnKey {
        QString text;
        QFont font;
        QRect rect;
        int alignment = 0;
        int lines = 1;
        bool fitsWidth = false;
        double minimumScale = 0;
        bool operator==(const DrawnKey&) const = default;
    };
    DrawnKey drawnKey() const;
    mutable std::optional<DrawnKey> m_drawnKey;
    mutable QList<DrawnLine> m_drawn;
    QString m_plain;
    mutable QString m_elided;
    mutable QFont m_elidedFont;       // font() the line was made for
    mutable QFont m_shownFont;        // the font it is drawn in
    mutable int m_elidedWidth = -1;   // -1: not made for the current text
    bool m_fitsWidth = false;
    double m_minimumScale = 0.8;
    QColor m_color = Qt::black;
    int m_lines = 1;
    std::optional<NSAttributedString> m_attributed;
};
