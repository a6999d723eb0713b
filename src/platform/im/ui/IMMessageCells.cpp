/*
 * Fills the shared message frame with text, pictures, locations or a placeholder for unknown
 * messages. Each kind computes its row size in a static function before a cell exists, and the
 * cell later lays out with the same measurements, so both sides must agree. In setDataModel the
 * base goes first, because direction and layout depend on the stored model; the content is then
 * filled and laid out again. Labels and pictures inside bubbles let mouse events through, so taps
 * are handled by the bubble.
 */
#include "platform/im/ui/IMMessageCells.h"

#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/ui/IMKitResources.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QLabel>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <cmath>

namespace {
constexpr int kTextPadH = 12;   // text inset inside the bubble body
constexpr int kTextPadV = 10;
// Has to match the 6 px that BubbleView::paintEvent leaves free beside the body, or content would
// slide over the tail.
constexpr int kTail = 6;        // the bubble's tail

// Shared by the label and by the documents that measure and hit-test its text; a different font in
// one of them would shift line breaks and links.
QFont textFont()
{
    return UIFont::systemFontOfSize(IMTextMessageCell::kFontSize);
}
} // namespace

// ---- text --------------------------------------------------------------------------------

IMTextMessageCell::IMTextMessageCell(const QString& reuseIdentifier, QWidget* parent) : IMMessageCell(reuseIdentifier, parent)
{
    m_text = new QLabel(messageContentView());
    m_text->setFont(textFont());
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setMargin(0);
    m_text->setContentsMargins(0, 0, 0, 0);
    m_text->setOpenExternalLinks(false);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setAttribute(Qt::WA_TranslucentBackground);
    // Taps reach the bubble, which finds the link under the finger itself.
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString IMTextMessageCell::htmlForText(const QString& text, bool outgoing)
{
    // A link ends at white space, angle brackets, quotes or the listed Chinese punctuation. An
    // ASCII full stop or comma directly after an address is therefore taken into the link.
    static const QRegularExpression url(QStringLiteral(R"((https?://[^\s<>"'，。！？、（）]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString color = outgoing ? QStringLiteral("#ffffff") : QStringLiteral("#353535");
    const QString linkColor = outgoing ? QStringLiteral("#ffffff") : QStringLiteral("#1f7bd8");
    QString html;
    qsizetype last = 0;
    auto plain = [&](qsizetype from, qsizetype to) {
        // Escaping comes before the line breaks, otherwise the inserted br tags would be escaped
        // too. "a<b" and a newline become "a&lt;b<br>".
        html += text.mid(from, to - from).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    for (auto it = url.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        plain(last, m.capturedStart());
        const QString link = m.captured(1).toHtmlEscaped();
        // Both values go into one arg() call, which replaces them in a single pass. Chained calls
        // would search the inserted address as well and could take a percent escape such as %20
        // for a placeholder.
        html += QStringLiteral("<a href=\"%1\" style=\"color:%2;text-decoration:underline;\">%1</a>").arg(link, linkColor);
        last = m.capturedEnd();
    }
    // Adds what follows the last link, or the whole text when there is none.
    plain(last, text.size());
    return QStringLiteral("<span style=\"color:%1;\">%2</span>").arg(color, html);
}

QString IMTextMessageCell::linkAt(const QPoint& pos) const
{
    // Lays the label's HTML out again with the same font, zero margin and width, so that lines
    // break where the label breaks them and the point meets the right words.
    QTextDocument doc;
    doc.setDefaultFont(textFont());
    doc.setDocumentMargin(0);
    doc.setHtml(m_text->text());
    doc.setTextWidth(m_text->width());
    // The label centres its text vertically when it is taller than the text.
    const double top = qMax(0.0, (m_text->height() - doc.size().height()) / 2);
    // anchorAt gives an empty string where there is no link, which bubbleTapped() treats as a
    // plain tap.
    return doc.documentLayout()->anchorAt(QPointF(pos) - QPointF(0, top));
}

void IMTextMessageCell::bubbleTapped()
{
    // The tap is recorded in bubble coordinates and converted to the label's. A tap on the padding
    // lies outside the label and counts as a tap on the message.
    const QPoint pos = m_text->mapFrom(messageContentView(), messageContentView()->lastTapPosition());
    const QString link = m_text->rect().contains(pos) ? linkAt(pos) : QString();
    if (link.isEmpty()) {
        IMMessageCell::bubbleTapped();
    } else if (IMMessageCellDelegate* d = delegate(); d && hasModel()) {
        d->didTapUrlInMessageCell(link, model());
    }
}

QSize IMTextMessageCell::bubbleSizeFor(const IMMessageModel& model, double width)
{
    const auto* text = model.contentAs<IMTextMessage>();
    QTextDocument doc;
    doc.setDefaultFont(textFont());
    doc.setDocumentMargin(0);
    // The direction changes only colours, not the size, so false serves both sides. Missing text
    // content is measured as an empty string.
    doc.setHtml(htmlForText(text ? text->content : QString(), false));
    const int maxText = maxBubbleWidth(width) - 2 * kTextPadH - kTail;
    doc.setTextWidth(maxText);
    // The first layout finds the width the text really uses; the second gives the height at that
    // width. If 160 px are available and the ideal width is 50.3, the text gets 52 px and the
    // bubble 52 + 24 + 6 = 82. The extra pixel guards against rounding that would wrap the last
    // word.
    const int textWidth = qMin(maxText, int(std::ceil(doc.idealWidth())) + 1);
    doc.setTextWidth(textWidth);
    const int textHeight = int(std::ceil(doc.size().height()));
    return {qMax(textWidth + 2 * kTextPadH + kTail, 40), qMax(textHeight + 2 * kTextPadV, 40)};
}

QSize IMTextMessageCell::sizeForMessageModel(const IMMessageModel& model, double width)
{
    // Uses the same bubbleSizeFor() as bubbleSize(), which keeps the row height and the drawn
    // bubble in step.
    return {int(width), contentHeightForBubble(bubbleSizeFor(model, width), model)};
}

QSize IMTextMessageCell::bubbleSize(double width) const
{
    return bubbleSizeFor(model(), width);
}

void IMTextMessageCell::setDataModel(const IMMessageModel& model)
{
    IMMessageCell::setDataModel(model);
    const auto* text = model.contentAs<IMTextMessage>();
    m_text->setText(htmlForText(text ? text->content : QString(), isOutgoing()));
    // What the bubble reads as, for accessibility and screen drivers.
    m_text->setProperty("plainText", text ? text->content : QString());
    layoutSubviews();
}

void IMTextMessageCell::layoutSubviews()
{
    IMMessageCell::layoutSubviews();
    if (!hasModel()) {
        return;
    }
    const QRect bubble = messageContentView()->rect();
    // An incoming bubble has its tail on the left, so the text moves right by its width. The
    // label's width undoes the sum in bubbleSizeFor(): a bubble 82 wide gives back 52.
    const int left = isOutgoing() ? kTextPadH : kTextPadH + kTail;
    m_text->setGeometry(left, kTextPadV, bubble.width() - 2 * kTextPadH - kTail, bubble.height() - 2 * kTextPadV);
}

// ---- picture -----------------------------------------------------------------------------

IMImageMessageCell::IMImageMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : IMMessageCell(reuseIdentifier, parent)
{
    m_picture = new UIImageView(messageContentView());
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_picture->setCornerRadius(5);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize IMImageMessageCell::bubbleSizeFor(const IMMessageModel& model)
{
    const auto* image = model.contentAs<IMImageMessage>();
    QSize size = image && !image->thumbnailImage.isNull() ? image->thumbnailImage.size() : QSize(120, 120);
    // Scales up as well as down to fit a 140 px square. A 400 x 100 thumbnail becomes 140 x 35,
    // then the minimum raises the height to 50, and the tail makes the bubble 146 x 50. Without a
    // thumbnail the size is 146 x 140, whatever picture is loaded later.
    size.scale(140, 140, Qt::KeepAspectRatio);
    return {qMax(size.width(), 50) + kTail, qMax(size.height(), 50)};
}

QSize IMImageMessageCell::sizeForMessageModel(const IMMessageModel& model, double width)
{
    return {int(width), contentHeightForBubble(bubbleSizeFor(model), model)};
}

QSize IMImageMessageCell::bubbleSize(double) const
{
    return bubbleSizeFor(model());
}

void IMImageMessageCell::setDataModel(const IMMessageModel& model)
{
    IMMessageCell::setDataModel(model);
    const auto* image = model.contentAs<IMImageMessage>();
    // A thumbnail in the message wins over loading from the address. The last branch clears the
    // view, so a reused cell does not keep the previous row's picture.
    if (image && !image->thumbnailImage.isNull()) {
        m_picture->setImage(QPixmap::fromImage(image->thumbnailImage));
    } else if (image && !image->imageUri.isEmpty()) {
        m_picture->setImageWithURL(QUrl(image->imageUri), QPixmap());
    } else {
        m_picture->setImage(QPixmap());
    }
    layoutSubviews();
}

void IMImageMessageCell::layoutSubviews()
{
    IMMessageCell::layoutSubviews();
    const QRect bubble = messageContentView()->rect();
    // Leaves a rim of bubble around the picture. For an incoming bubble of 146 x 140 the picture
    // starts at x = 8 and is 136 wide.
    m_picture->setGeometry(isOutgoing() ? 2 : kTail + 2, 2, bubble.width() - kTail - 4, bubble.height() - 4);
}

// ---- location ----------------------------------------------------------------------------

IMLocationMessageCell::IMLocationMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : IMMessageCell(reuseIdentifier, parent)
{
    m_picture = new UIImageView(messageContentView());
    m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_picture->setBackgroundColor(QColor(0xe8, 0xee, 0xe4));
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name = new UILabel(messageContentView());
    m_name->setFont(UIFont::systemFontOfSize(13));
    m_name->setTextColor(QColor(0x35, 0x35, 0x35));
    m_name->setBackgroundColor(Qt::white);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize IMLocationMessageCell::sizeForMessageModel(const IMMessageModel& model, double width)
{
    return {int(width), contentHeightForBubble(QSize(kWidth, kHeight), model)};
}

void IMLocationMessageCell::setDataModel(const IMMessageModel& model)
{
    IMMessageCell::setDataModel(model);
    const auto* location = model.contentAs<IMLocationMessage>();
    if (location && !location->thumbnailImage.isNull()) {
        // Set in both branches because a reused cell may still have the mode of the other one; the
        // small pin must be centred, not stretched to fill.
        m_picture->setContentMode(UIViewContentMode::ScaleAspectFill);
        m_picture->setImage(QPixmap::fromImage(location->thumbnailImage));
    } else {
        m_picture->setContentMode(UIViewContentMode::Center);
        m_picture->setImage(IMKitResources::image(QStringLiteral("IMKitLocationPin"), QSize(32, 32)));
    }
    // The leading space keeps the name off the left edge of its white strip.
    m_name->setText(location ? QStringLiteral(" ") + location->locationName : QString());
    layoutSubviews();
}

void IMLocationMessageCell::layoutSubviews()
{
    IMMessageCell::layoutSubviews();
    const int left = isOutgoing() ? 1 : kTail + 1;
    const int w = kWidth - kTail - 2;
    // The picture ends at kHeight - 31, exactly where the name strip starts, and the strip ends 1
    // px above the bubble's bottom.
    m_picture->setGeometry(left, 1, w, kHeight - 32);
    m_name->setGeometry(left, kHeight - 31, w, 30);
}

// ---- unknown -----------------------------------------------------------------------------

IMUnknownMessageCell::IMUnknownMessageCell(const QString& reuseIdentifier, QWidget* parent)
    : IMMessageBaseCell(reuseIdentifier, parent)
{
    m_background = new QWidget(baseContentView());
    m_background->setAttribute(Qt::WA_StyledBackground, true);
    m_background->setStyleSheet(QStringLiteral("background-color: #d6d6d6; border-radius: 4px;"));
    m_label = new UILabel(m_background);
    m_label->setFont(UIFont::systemFontOfSize(13));
    m_label->setTextColor(Qt::white);
    m_label->setTextAlignment(Qt::AlignCenter);
}

QString IMUnknownMessageCell::placeholderText()
{
    // The text comes from a default-built message, so it is the same for every unknown message.
    return IMUnknownMessage().conversationDigest();
}

QSize IMUnknownMessageCell::sizeForMessageModel(const IMMessageModel&, double width)
{
    // Leaves 10 px above and below the 24 px plate that layoutSubviews centres.
    return {int(width), 44};
}

void IMUnknownMessageCell::setDataModel(const IMMessageModel& model)
{
    IMMessageBaseCell::setDataModel(model);
    m_label->setText(placeholderText());
    layoutSubviews();
}

void IMUnknownMessageCell::layoutSubviews()
{
    IMMessageBaseCell::layoutSubviews();
    const QRect area = baseContentView()->rect();
    // The plate is 20 px wider than its text but keeps 20 px free on each side of the row. In a
    // 320 px row, text 150 wide gives 170 at x = 75, while text 300 wide is held to 280.
    const int w = qMin(area.width() - 40, m_label->sizeThatFits(area.width()).width() + 20);
    m_background->setGeometry((area.width() - w) / 2, (area.height() - 24) / 2, w, 24);
    m_label->setGeometry(0, 0, w, 24);
}

#include "moc_IMMessageCells.cpp"
