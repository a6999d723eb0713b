#include "platform/ui/UILabel.h"
#include "platform/ui/UIDefs.h"
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace UIFont {
QFont systemFontOfSize(double size)
{
    QFont f = QLabel().font();
    f.setPixelSize(qMax(1, qRound(size)));
    f.setBold(false);
    return f;
}
QFont boldSystemFontOfSize(double size)
{
    QFont f = systemFontOfSize(size);
    f.setBold(true);
    return f;
}
} // namespace UIFont

namespace {
// The room a line of text takes above and below its baseline.
struct LineBox {
    qreal ascent = 0;
    qreal descent = 0;
    qreal height() const { return ascent + descent; }
};

// The box of a line of Chinese text in `font`: Chinese comes in the fallback font, whose ascent
// and descent are larger than those of the Latin font that draws digits and Latin letters.
// Kept per font (labels are painted on the GUI thread only): every paint asks for it.
LineBox chineseBox(const QFont& font)
{
    // Most paints ask again for the font asked for last: that one is kept aside, found
    // without building the font's key (never destroyed: no font outlives the application).
    static QFont& lastFont = *new QFont;
    static LineBox lastBox;
    static bool hasLast = false;
    if (hasLast && font == lastFont) return lastBox;
    static QHash<QString, LineBox> boxes;
    const QString key = font.key();
    const auto known = boxes.constFind(key);
    if (known != boxes.cend()) {
        lastFont = font;
        lastBox = *known;
        hasLast = true;
        return *known;
    }
    QTextLayout layout(QStringLiteral("中"), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1 << 20);
    layout.endLayout();
    const LineBox box{line.ascent(), line.descent()};
    boxes.insert(key, box);
    lastFont = font;
    lastBox = box;
    hasLast = true;
    return box;
}

// A line's box: the ascent and descent of the widest font the line takes, the Chinese
// fallback of `font` always counted. A line of digits or Latin text then has the box of a
// Chinese line in the same font, and its baseline stands where the Chinese text's does: the
// number beside a question, a Latin reason beside its Chinese caption.
LineBox lineBox(const QTextLine& line, const QFont& font)
{
    const LineBox chinese = chineseBox(font);
    return {std::max(line.ascent(), chinese.ascent), std::max(line.descent(), chinese.descent)};
}

// One line of plain text as the label draws it: newlines read as spaces.
QString oneLine(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

// `text` laid out on one unbounded line in `font`.
struct OneLineLayout {
    OneLineLayout(const QString& text, const QFont& font) : layout(std::make_shared<QTextLayout>(oneLine(text), font))
    {
        layout->setCacheEnabled(true);
        layout->beginLayout();
        line = layout->createLine();
        line.setLineWidth(1 << 20);
        layout->endLayout();
    }
    std::shared_ptr<QTextLayout> layout;
    QTextLine line;
};

// The height of a line of `text` in `font`, as the label draws it.
int lineHeight(const QString& text, const QFont& font)
{
    const OneLineLayout one(text, font);
    return int(std::ceil(lineBox(one.line, font).height()));
}

// Places `text` in `font` on one line in `r` by `flags`, as QPainter::drawText places a single
// line (clipped to `r`), but on the line's box (lineBox): a text of Chinese alone stands as
// drawText puts it, and digits and Latin text on the same baseline. The placed line keeps its
// layout, which draws it. `metrics` are those of `font`.
UILabel::DrawnLine placeLine(const QFont& font, const QFontMetricsF& metrics, const QRectF& r, int flags, const QString& text)
{
    const OneLineLayout one(text, font);
    const LineBox box = lineBox(one.line, font);
    qreal top = r.top();
    if (flags & Qt::AlignBottom)
        top = r.top() + r.height() - box.height();
    else if (flags & Qt::AlignVCenter)
        top = r.top() + (r.height() - box.height()) / 2;
    const qreal advance = one.line.horizontalAdvance();
    qreal left = r.left();
    if (flags & Qt::AlignRight)
        left = r.left() + r.width() - advance;
    else if (flags & Qt::AlignHCenter)
        left = r.left() + (r.width() - advance) / 2;
    else if (!text.isEmpty())
        // A first letter that reaches left of its advance (the hook of "J") would lose its
        // edge to the label's left side: the line starts that far in.
        left -= std::min<qreal>(0, metrics.leftBearing(text.at(0)));
    UILabel::DrawnLine placed;
    placed.text = text;
    placed.font = font;
    placed.origin = QPointF(left, top + box.ascent - one.line.ascent());
    placed.box = QRectF(left, top, advance, box.height());
    placed.baseline = top + box.ascent;
    placed.clip = r;
    placed.layout = one.layout;
    return placed;
}

void drawPlaced(QPainter& p, const UILabel::DrawnLine& line, bool clipped)
{
    p.save();
    p.setFont(line.font);
    if (clipped) p.setClipRect(line.clip, Qt::IntersectClip);
    // A line placed by placeLine draws from its own layout; one made otherwise (a copy whose
    // text or font was changed) is laid out here.
    const bool own = line.layout && line.layout->font() == line.font
                     && (line.layout->text() == line.text || line.layout->text() == oneLine(line.text));
    if (own) {
        line.layout->draw(&p, line.origin);
    } else {
        const OneLineLayout one(line.text, line.font);
        one.layout->draw(&p, line.origin);
    }
    p.restore();
}

void drawLine(QPainter& p, const QRectF& r, int flags, const QString& text)
{
    drawPlaced(p, placeLine(p.font(), QFontMetricsF(p.font()), r, flags, text), true);
}
} // namespace

void NSAttributedString::append(const QString& text, std::optional<QColor> color, std::optional<QFont> font)
{
    Run r;
    r.start = int(m_text.size());
    r.length = int(text.size());
    r.color = color;
    r.font = font;
    m_text += text;
    if (color || font)
        m_runs << r;
}

void NSAttributedString::addRun(int location, int length, const std::function<void(Run&)>& set)
{
    Run r;
    r.start = location;
    r.length = length;
    set(r);
    m_runs << r;
}

void NSAttributedString::addColor(const QColor& color, int location, int length)
{
    addRun(location, length, [&](Run& r) { r.color = color; });
}

void NSAttributedString::addFont(const QFont& font, int location, int length)
{
    addRun(location, length, [&](Run& r) { r.font = font; });
}

void NSAttributedString::addUnderline(int location, int length)
{
    addRun(location, length, [](Run& r) { r.underline = true; });
}

void NSAttributedString::addStrikethrough(int location, int length)
{
    addRun(location, length, [](Run& r) { r.strike = true; });
}

QString NSAttributedString::toHtml(const QFont& baseFont, const QColor& baseColor) const
{
    // Per character style, later runs win; then consecutive equal styles become one span.
    struct Style {
        QColor color;
        QFont font;
        bool underline = false, strike = false;
        bool operator==(const Style& o) const
        {
            return color == o.color && font == o.font && underline == o.underline && strike == o.strike;
        }
    };
    const int n = int(m_text.size());
    QList<Style> styles(n, Style{baseColor, baseFont});
    for (const Run& r : m_runs) {
        const int from = qBound(0, r.start, n), to = qBound(0, r.start + r.length, n);
        for (int i = from; i < to; ++i) {
            if (r.color)
                styles[i].color = *r.color;
            if (r.font)
                styles[i].font = *r.font;
            styles[i].underline |= r.underline;
            styles[i].strike |= r.strike;
        }
    }
    QString html;
    int i = 0;
    while (i < n) {
        int j = i + 1;
        while (j < n && styles[j] == styles[i])
            ++j;
        const Style& s = styles[i];
        QString deco;
        if (s.underline)
            deco += QStringLiteral("underline ");
        if (s.strike)
            deco += QStringLiteral("line-through");
        html += QStringLiteral("<span style=\"color:%1;font-size:%2px;font-weight:%3;%4\">%5</span>")
                    .arg(s.color.name(QColor::HexArgb))
                    .arg(s.font.pixelSize() > 0 ? s.font.pixelSize() : qRound(s.font.pointSizeF()))
                    .arg(s.font.bold() ? 700 : 400)
                    .arg(deco.isEmpty() ? QString() : QStringLiteral("text-decoration:%1;").arg(deco))
                    .arg(m_text.mid(i, j - i).toHtmlEscaped().replace('\n', QStringLiteral("<br/>")));
        i = j;
    }
    return html;
}

UILabel::UILabel(QWidget* parent) : QLabel(parent)
{
    QLabel::setFont(UIFont::systemFontOfSize(17));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextFormat(Qt::PlainText);
    refresh();
    UIShowInParent(this);
}

UILabel::UILabel(const QString& text, QWidget* parent) : UILabel(parent) { setText(text); }

void UILabel::setText(const QString& text)
{
    if (text != m_plain)
        m_elidedWidth = -1;
    m_plain = text;
    m_attributed.reset();
    setTextFormat(Qt::PlainText);
    QLabel::setText(text);
}

void UILabel::setTextColor(const QColor& color)
{
    m_color = color;
    refresh();
}

void UILabel::setFont(const QFont& font)
{
    QLabel::setFont(font);
    if (m_attributed)
        setAttributedText(*m_attributed);
}

void UILabel::setNumberOfLines(int lines)
{
    m_lines = lines;
    setWordWrap(lines != 1);
}

void UILabel::setAttributedText(const NSAttributedString& s)
{
    m_attributed = s;
    m_plain = s.string();
    m_elidedWidth = -1;
    setTextFormat(Qt::RichText);
    QLabel::setText(s.toHtml(font(), m_color));
}

void UILabel::setBackgroundColor(const QColor& c)
{
    setAutoFillBackground(c.alpha() > 0);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c);
    setPalette(pal);
}

void UILabel::refresh()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_color);
    pal.setColor(QPalette::Text, m_color);
    setPalette(pal);
    if (m_attributed)
        QLabel::setText(m_attributed->toHtml(font(), m_color));
}

QSize UILabel::sizeThatFits(int width) const { return sizeOfText(m_plain, font(), width, m_lines); }

QSize UILabel::sizeOfText(const QString& text, const QFont& font, int width, int lines)
{
    if (lines == 1 || width <= 0)
        return QSize(QFontMetrics(font).horizontalAdvance(text) + 1, lineHeight(text, font));
    const QList<ShownLine> shown = layoutText(text, font, lines, QRect(0, 0, width, 1 << 20));
    qreal widest = 0;
    for (const ShownLine& line : shown)
        widest = std::max(widest, line.width);
    const int h = shown.isEmpty() ? 0 : int(std::ceil(shown.last().y + shown.last().height));
    return QSize(int(std::ceil(widest)) + 1, std::max(h, lineHeight(QString(), font)));
}

QSize UILabel::sizeHint() const
{
    // QLabel measures a line by the fonts its text takes; a line here also holds the Chinese
    // fallback's box, so a label of digits is as high as one of Chinese in the same font.
    QSize s = QLabel::sizeHint();
    if (m_attributed) return s;
    const QMargins m = contentsMargins();
    const int text = m_lines == 1 ? lineHeight(m_plain, font()) + m.top() + m.bottom() : heightForWidth(s.width());
    s.setHeight(std::max(s.height(), text));
    return s;
}

void UILabel::sizeToFit()
{
    resize(sizeThatFits(m_lines == 1 ? 0 : qMax(width(), 1)));
}

QList<UILabel::ShownLine> UILabel::layoutText(const QString& plain, const QFont& font, int maxLines, const QRect& r)
{
    // Wrapped as the phone wraps (at word boundaries, inside a word that is too long), lines
    // kept whole: a line that does not fit the height is left out, never cut through its
    // glyphs, and the last line kept ends with "…" when text is left over.
    QString text = plain;
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator).replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<ShownLine> lines;
    QList<int> starts;
    const int width = qMax(1, r.width());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        QString part = text.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back() == QChar::LineSeparator || part.back().isSpace()))
            part.chop(1);
        // Lines stand on whole pixels, as QTextLine's own heights are.
        const qreal height = std::ceil(lineBox(line, font).height());
        lines.append({part, y, height, line.naturalTextWidth()});
        starts.append(line.textStart());
        y += height;
    }
    layout.endLayout();
    qsizetype keep = lines.size();
    if (maxLines > 0)
        keep = qMin<qsizetype>(keep, maxLines);
    while (keep > 1 && lines.at(keep - 1).y + lines.at(keep - 1).height > r.height() + 0.5)
        --keep;
    if (keep < lines.size()) {
        QString rest = text.mid(starts.at(keep - 1));
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        lines[keep - 1].text = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
        lines.resize(keep);
    }
    return lines;
}

void UILabel::setAdjustsFontSizeToFitWidth(bool fits)
{
    if (fits == m_fitsWidth) return;
    m_fitsWidth = fits;
    m_elidedWidth = -1;
    update();
}

void UILabel::setMinimumScaleFactor(double scale)
{
    m_minimumScale = std::clamp(scale, 0.0, 1.0);
    m_elidedWidth = -1;
    update();
}

const QString& UILabel::elidedLine(int width) const
{
    if (m_elidedWidth != width || m_elidedFont != font()) {
        QFont shown = font();
        if (m_fitsWidth && !m_attributed) {
            // Pixel sizes step one at a time; point sizes (a font never given in pixels) by a
            // tenth of a point.
            const bool pixels = shown.pixelSize() > 0;
            const double size = pixels ? shown.pixelSize() : shown.pointSizeF();
            const double smallest = std::max(1.0, size * m_minimumScale);
            const double step = pixels ? 1.0 : 0.1;
            for (double s = size; s >= smallest - 1e-9; s -= step) {
                QFont f = font();
                if (pixels) f.setPixelSize(int(s));
                else f.setPointSizeF(s);
                shown = f;
                if (QFontMetrics(f).horizontalAdvance(m_plain) <= width) break;
            }
        }
        m_elided = QFontMetrics(shown).elidedText(m_plain, Qt::ElideRight, width);
        m_shownFont = shown;
        m_elidedFont = font();
        m_elidedWidth = width;
    }
    return m_elided;
}

QFont UILabel::shownFont() const
{
    if (m_lines != 1 || m_attributed) return font();
    elidedLine(contentsRect().width());
    return m_shownFont;
}

QStringList UILabel::shownLines() const
{
    if (m_lines == 1 || m_attributed) {
        const QString shown = m_lines == 1 && !m_attributed ? elidedLine(contentsRect().width()) : m_plain;
        return {shown};
    }
    QStringList texts;
    for (const ShownLine& line : layoutLines(contentsRect()))
        texts << line.text;
    return texts;
}

int UILabel::heightForWidth(int width) const
{
    if (m_attributed || m_lines == 1 || width <= 0) return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const QList<ShownLine> lines = layoutLines(QRect(0, 0, qMax(1, width - m.left() - m.right()), 1 << 20));
    const int h = lines.isEmpty() ? lineHeight(QString(), font()) : int(std::ceil(lines.last().y + lines.last().height));
    return h + m.top() + m.bottom();
}

namespace {
// How far `line`, drawn in `r` with `flags`, moves down so that no mark over its letters is cut.
int markRoom(const QFont& font, int flags, const QString& line, const QRect& r)
{
    // A label is as high as its font's line, and some marks rise above the font's ascent (the
    // accent of "É" in most fonts): on the phone they show over the label's edge, here the
    // label would cut them off. The line moves down as far as its own ink leaves room below.
    // Only letters with marks rise so: only their lines are looked at (this runs per paint),
    // drawn as the label draws them with room above and below, whatever fonts they take.
    const bool marked = std::any_of(line.cbegin(), line.cend(), [](QChar c) {
        return c.unicode() >= 0xC0 && (c.decompositionTag() == QChar::Canonical || c.isMark());
    });
    if (!marked || r.isEmpty())
        return 0;
    const int margin = r.height();
    QImage probe(r.width(), r.height() + 2 * margin, QImage::Format_Alpha8);
    probe.fill(0);
    QPainter p(&probe);
    p.setFont(font);
    drawLine(p, QRect(0, margin, r.width(), r.height()), flags, line);
    p.end();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const uchar* row = probe.constScanLine(y);
        if (std::any_of(row, row + probe.width(), [](uchar a) { return a != 0; })) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    if (top < 0 || top >= margin)
        return 0;
    return std::max(0, std::min(margin - top, margin + r.height() - 1 - bottom));
}
} // namespace

UILabel::DrawnKey UILabel::drawnKey() const
{
    return DrawnKey{m_plain, font(), contentsRect(), int(alignment()), m_lines, m_fitsWidth, m_minimumScale};
}

QList<UILabel::DrawnLine> UILabel::drawnLines() const
{
    if (m_attributed)
        return {};
    // Placed once per text, font, box and rules, and drawn from then on as placed: the lines
    // a look check reads are the lines painted.
    DrawnKey key = drawnKey();
    if (m_drawnKey && *m_drawnKey == key)
        return m_drawn;
    m_drawn.clear();
    const QRect r = key.rect;
    // One-line labels end with "..." when the text does not fit, as on the phone.
    if (m_lines == 1) {
        const QString& line = elidedLine(r.width());
        const int flags = int(alignment()) | Qt::TextSingleLine;
        m_drawn << placeLine(m_shownFont, QFontMetricsF(m_shownFont), r.translated(0, markRoom(m_shownFont, flags, line, r)),
                             flags, line);
    } else if (const QList<ShownLine> lines = layoutLines(r); !lines.isEmpty()) {
        const qreal blockHeight = lines.last().y + lines.last().height;
        qreal top = r.top();
        if (alignment() & Qt::AlignBottom)
            top = r.bottom() + 1 - blockHeight;
        else if (!(alignment() & Qt::AlignTop))
            top = r.top() + (r.height() - blockHeight) / 2;
        const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
        const QFontMetricsF metrics(font());
        for (const ShownLine& line : lines)
            m_drawn << placeLine(font(), metrics, QRectF(r.left(), top + line.y, r.width(), line.height),
                                 horizontal | Qt::AlignTop, line.text);
    }
    m_drawnKey = std::move(key);
    return m_drawn;
}

void UILabel::drawUnclipped(QPainter& p, const DrawnLine& line) { drawPlaced(p, line, false); }

void UILabel::paintEvent(QPaintEvent* e)
{
    if (m_attributed) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setPen(m_color);
    drawnLines();
    for (const DrawnLine& line : std::as_const(m_drawn))
        drawPlaced(p, line, true);
}

#include "moc_UILabel.cpp"
