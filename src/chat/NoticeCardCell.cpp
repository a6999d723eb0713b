/*
 * Builds the card that notice rows show, from the shared base cell up to the re-sign card. A model
 * set clears the labels and tags, lets the subclass write its texts and then runs the layout; the
 * order matters because some widths are measured from the text just written. Labels and tags join
 * the card through addLabel() and addTag(), which also record them for that clearing. In the
 * layout the card takes its frame first, and layoutCard() then places the lines in the card's own
 * coordinates, working down from the y that placeLine() returns.
 */
#include "chat/NoticeCardCell.h"
#include "platform/ui/LabelElision.h"

#include "chat/NoticeCardView.h"
#include "chat/NoticeTimeText.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIDefs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kTagRadius = 4;

} // namespace

NoticeTagLabel::NoticeTagLabel(QWidget* parent) : UILabel(parent)
{
    setTextColor(Qt::white);
    setTextAlignment(Qt::AlignCenter);
}

void NoticeTagLabel::setFillColor(const QColor& color)
{
    m_fill = color;
    // The fill is not part of the label's text or font, so the repaint has to be asked for here.
    update();
}

void NoticeTagLabel::paintEvent(QPaintEvent* e)
{
    // A fully transparent fill, which m_fill starts with, paints no patch and leaves a plain
    // label.
    if (m_fill.alpha() > 0) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kTagRadius, kTagRadius);
        p.fillPath(path, m_fill);
    }
    // The base paints last so that the text lies on the patch; in the other order the patch would
    // cover it.
    UILabel::paintEvent(e);
}

NoticeCardCell::NoticeCardCell(const QString& reuseIdentifier, QWidget* parent) : IMMessageBaseCell(reuseIdentifier, parent)
{
    // The card must exist before a subclass constructor runs, since addLabel() and addTag() make
    // their labels children of m_card.
    initialize();
}

void NoticeCardCell::initialize()
{
    m_card = new NoticeCardView(baseContentView());
    QPointer<NoticeCardCell> self(this);
    // The action holds a QPointer, which turns null when the cell is destroyed. It reads
    // m_tappable at the moment of the tap, so setCardTappable() can be called at any time after
    // construction.
    m_card->setTapAction([self] {
        if (self && self->m_tappable) {
            self->tapTextMessage();
        }
    });
}

QWidget* NoticeCardCell::bubbleBackgroudView() const
{
    return m_card;
}

UILabel* NoticeCardCell::addLabel(double pointSize, const QColor& color, Qt::Alignment alignment)
{
    UILabel* label = ViewUtil::label(m_card, pointSize, color, {}, {.alignment = alignment});
    // The card keeps its height: a text longer than its line is cut with "…".
    LabelElision::allow(label);
    m_labels << label;
    return label;
}

NoticeTagLabel* NoticeCardCell::addTag(double pointSize)
{
    auto* tag = new NoticeTagLabel(m_card);
    tag->setFont(Palette::font(pointSize));
    tag->hide();
    // A tag goes into both lists: setDataModel() empties its text through m_labels and hides it
    // through m_tags.
    m_labels << tag;
    m_tags << tag;
    return tag;
}

void NoticeCardCell::showTag(NoticeTagLabel* tag, const QString& text, const QColor& fill)
{
    tag->setText(text);
    tag->setFillColor(fill);
    // setDataModel() has hidden the tag before the texts are filled, so it must be shown again for
    // each model that uses it.
    tag->show();
}

int NoticeCardCell::lineHeight(const UILabel* label)
{
    // The height comes from the font alone, so an empty label still takes up its line and the
    // lines below it keep their places.
    return QFontMetrics(label->font()).height();
}

int NoticeCardCell::placeLine(UILabel* label, int x, int y, int width)
{
    const int height = lineHeight(label);
    // A card narrower than its margins can give a negative width, which becomes 0; the returned y
    // does not depend on the width.
    label->setGeometry(x, y, qMax(0, width), height);
    return y + height;
}

int NoticeCardCell::textWidth(const UILabel* label, int maxWidth)
{
    // One pixel is added to the measured text. With maxWidth 216, a text 100 wide gives 101 and a
    // text 250 wide gives 216, where the label cuts it.
    return qMin(maxWidth, QFontMetrics(label->font()).horizontalAdvance(label->text()) + 1);
}

void NoticeCardCell::setDataModel(const IMMessageModel& model)
{
    IMMessageBaseCell::setDataModel(model);
    baseContentView()->setAutoFillBackground(false);
    for (UILabel* label : std::as_const(m_labels)) {
        label->setText(QString());
    }
    for (NoticeTagLabel* tag : std::as_const(m_tags)) {
        tag->hide();
    }
    fillTexts(model);
    // The layout runs on every model set, even when the cell keeps its size, because a tag's place
    // can depend on the width of the new title.
    layoutSubviews();
}

void NoticeCardCell::layoutSubviews()
{
    IMMessageBaseCell::layoutSubviews();
    // A content area of 320 x 90 gives a card of 300 x 80 at (10, 5). Only the size is passed on,
    // since the labels are children of the card and count from its corner.
    m_card->setGeometry(NoticeCardView::frameIn(baseContentView()->rect()));
    layoutCard(m_card->size());
}

void NoticeCardCell::tapTextMessage()
{
    if (IMMessageCellDelegate* d = delegate()) {
        d->didTapMessageCell(model());
    }
}

// ---- re-sign card -------------------------------------------------------------------------

NoticeLinesCardCell::NoticeLinesCardCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeCardCell(reuseIdentifier, parent)
{
    m_titleLabel = addLabel(15, Palette::textDark());
    m_secLineLabel = addLabel(13, Palette::textDark());
    m_thirdLineLabel = addLabel(13, Palette::textLight());
}

void NoticeLinesCardCell::placeLines(int titleTop, int titleWidth, int width)
{
    const int titleBottom = placeLine(m_titleLabel, kTextLeft, titleTop, titleWidth);
    const int secBottom = placeLine(m_secLineLabel, kTextLeft, titleBottom + 5, width);
    placeLine(m_thirdLineLabel, kTextLeft, secBottom + 5, width);
}

NoticeSignResultCardCell::NoticeSignResultCardCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeLinesCardCell(reuseIdentifier, parent)
{
    m_stateLabel = addLabel(15, Palette::textDark(), Qt::AlignRight | Qt::AlignVCenter);
}

int NoticeSignResultCardCell::placeState(const QSize& card)
{
    constexpr int kStateWidth = 80;
    const int stateHeight = lineHeight(m_stateLabel);
    // On a card 300 wide the result starts at 300 - 18 - 80 = 202 and the method returns 187. That
    // is an x position, not a width: lines that start at 18 may be 187 - 18 = 169 wide.
    const int stateLeft = card.width() - kTextLeft - kStateWidth;
    m_stateLabel->setGeometry(stateLeft, (card.height() - stateHeight) / 2, kStateWidth, stateHeight);
    return stateLeft - 15;
}

NoticeReSignCardCell::NoticeReSignCardCell(const QString& reuseIdentifier, QWidget* parent)
    : NoticeCardCell(reuseIdentifier, parent)
{
    m_titleLabel = addLabel(15, Palette::textDark());
    m_stateLabel = addTag(10);
    m_timeLabel = addLabel(13, Palette::textDark());
    m_personLabel = addLabel(13, Palette::textLight());
}

void NoticeReSignCardCell::getTheTimeOnCellWithBeginTime(const std::optional<QString>& beginTime,
                                                         const std::optional<QString>& endTime)
{
    m_timeLabel->setText(NoticeTimeText::resignTimeLine(beginTime, endTime));
}

void NoticeReSignCardCell::fillReSign(const QString& title, const std::optional<QString>& dealStatusName,
                                      const std::optional<QString>& dealUserName,
                                      const std::optional<QString>& beginTime, const std::optional<QString>& endTime)
{
    m_titleLabel->setText(title);
    const QString state = dealStatusName.value_or(QString());
    // The comparison is exact, so any other text, and a missing status too, takes the alarm
    // colour.
    showTag(m_stateLabel, state, state == QStringLiteral("已同意") ? Palette::theme() : Palette::alarm());
    m_personLabel->setText(QStringLiteral("处理人:   %1").arg(dealUserName.value_or(QString())));
    getTheTimeOnCellWithBeginTime(beginTime, endTime);
}

void NoticeReSignCardCell::layoutCard(const QSize& card)
{
    constexpr int kStateWidth = 40;
    constexpr int kStateHeight = 14;
    // The limit leaves room for the gap, the badge and the right margin. On a card 300 wide it is
    // 216: the longest title ends at 234 and the badge runs from 242 to 282, 18 before the edge.
    const int titleWidth = textWidth(m_titleLabel, card.width() - kTextLeft - 8 - kStateWidth - kTextLeft);
    const int titleBottom = placeLine(m_titleLabel, kTextLeft, 10, titleWidth);
    // The badge is centred on the title's line, not on the card: a title from y 10 to 28 has its
    // middle at 19, so the badge stands from 12 to 26.
    const int titleMid = (m_titleLabel->y() + titleBottom) / 2;
    m_stateLabel->setGeometry(kTextLeft + titleWidth + 8, titleMid - kStateHeight / 2, kStateWidth, kStateHeight);
    const int timeBottom = placeLine(m_timeLabel, kTextLeft, titleBottom + 5, card.width() - 2 * kTextLeft);
    placeLine(m_personLabel, kTextLeft, timeBottom + 5, card.width() - 2 * kTextLeft);
}

#include "moc_NoticeCardCell.cpp"
