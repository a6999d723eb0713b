#include "foundation/ui/TextCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include <QRegularExpression>
#include <cmath>

namespace TextCellMetrics {
namespace {
// The rows are measured at 180 points whatever their labels' widths, in the font their label
// draws (14 or 15: measured in a smaller font, a text of many short lines asked for less room
// than its lines take, and the row lost its last line), line by line as a label lays text out:
// each line as high as its widest font, the Chinese fallback included, so a text of Latin lines
// measures as high as its label draws it.
constexpr int kMeasuringWidth = 180;
} // namespace

QSizeF measure(const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return QSizeF(0, 0);   // no line at all
    return UILabel::sizeOfText(text, font, kMeasuringWidth);
}

double oneLineHeight(const QString& text, const QFont& font)
{
    // A line takes the height of the tallest font it holds. Each line of a text with line
    // breaks counts on its own: set whole, the breaks would still stack its lines, and a text
    // of several lines would pass for one.
    double own = 0;
    static const QRegularExpression kBreaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    for (const QString& line : text.split(kBreaks, Qt::SkipEmptyParts))
        own = qMax(own, double(UILabel::sizeOfText(line, font, 0, 1).height()));
    return qMax(oneLineHeight(font), own);
}
double oneLineHeight(const QFont& font) { return measure(QStringLiteral("y"), font).height(); }
} // namespace TextCellMetrics

namespace {
int centredY(const QWidget* cell, int h) { return (cell->height() - h) / 2; }
} // namespace

// ---- TextHeadWithTextContentCell ----------------------------------------------------------

TextHeadWithTextContentCell::TextHeadWithTextContentCell(UITableViewCellStyle style, const QString& id, QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    headLabel = ViewUtil::label(this, 15, Qt::black, QStringLiteral("头部"));
    contentLabel = ViewUtil::label(this, 14, Palette::textFaint(), QStringLiteral("这是内容，会比较长"));
    layoutSubviews();
}

void TextHeadWithTextContentCell::setContent(const QString& text)
{
    const QSizeF s = TextCellMetrics::measure(text, contentLabel->font());
    const double h = std::ceil(s.height());
    suggestHeight = h > std::ceil(TextCellMetrics::oneLineHeight(text, contentLabel->font())) ? h + 10 : 0;
    contentLabel->setNumberOfLines(0);
    contentLabel->setText(text);
    m_contentHeight = int(h);
    layoutSubviews();
}

void TextHeadWithTextContentCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!headLabel || !contentLabel)
        return;
    const int hh = headLabel->sizeThatFits(0).height();
    headLabel->setGeometry(18, centredY(this, hh), 60, hh);
    const int x = 18 + 60 + 18;
    const int w = qMax(0, width() - 36 - x);
    // The row's height is measured in a smaller font than the label's, so the measured height
    // may be short of the label's own lines: the label takes what its lines need. Never taller
    // than the row: a row kept at the standard height shows the content's first whole lines
    // (the label ends them with "…"), not its middle cut at both edges.
    const int needed = contentLabel->sizeThatFits(w).height();
    const int ch = qMin(qMax(m_contentHeight, needed), height());
    contentLabel->setGeometry(x, centredY(this, ch), w, ch);
}

// ---- TextContentCell ------------------------------------------------------------------------

TextContentCell::TextContentCell(UITableViewCellStyle style, const QString& id, QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    contentLabel = ViewUtil::label(this, 15, Qt::black, QStringLiteral("这是只有内容的单元格"));
    layoutSubviews();
}

void TextContentCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!contentLabel)
        return;
    const QSize s = contentLabel->sizeThatFits(0);
    const int w = qMin(s.width(), qMax(0, width() - 36 - 18));
    contentLabel->setGeometry(18, centredY(this, s.height()), w, s.height());
}

// ---- TextContentWithCheckBoxCell ------------------------------------------------------------

TextContentWithCheckBoxCell::TextContentWithCheckBoxCell(UITableViewCellStyle style, const QString& id, QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    checkImageView = new UIImageView(UIImage::imageNamed(QStringLiteral("DuihaoIcon")), this);
    checkImageView->setObjectName(QStringLiteral("DuihaoIcon"));
    checkImageView->hide();
    contentLabel = ViewUtil::label(this, 15, Qt::black, QStringLiteral("这是只有内容的单元格"));
    layoutSubviews();
}

void TextContentWithCheckBoxCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!checkImageView || !contentLabel)
        return;
    checkImageView->setGeometry(width() - 18 - 20, centredY(this, 20), 20, 20);
    const QSize s = contentLabel->sizeThatFits(0);
    const int maxW = qMax(0, checkImageView->x() - 18 - 18);
    contentLabel->setGeometry(18, centredY(this, s.height()), qMin(s.width(), maxW), s.height());
}

// ---- TextHeadWithTailTextContentCell --------------------------------------------------------

TextHeadWithTailTextContentCell::TextHeadWithTailTextContentCell(UITableViewCellStyle style, const QString& id,
                                                                 QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    headLabel = ViewUtil::label(this, 15, Qt::black, QStringLiteral("头部"));
    contentLabel = ViewUtil::label(this, 14, Palette::textFaint(), QStringLiteral("这是内容，会比较长"));
    contentLabel->setNumberOfLines(0);
    contentLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layoutSubviews();
}

void TextHeadWithTailTextContentCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!headLabel || !contentLabel)
        return;
    const QSize hs = headLabel->sizeThatFits(0);
    headLabel->setGeometry(18, centredY(this, hs.height()), hs.width(), hs.height());
    const int minX = headLabel->geometry().right() + 1 + 36;
    const int maxW = qMax(0, width() - 18 - minX);
    QSize cs = contentLabel->sizeThatFits(maxW);
    cs.setWidth(qMin(cs.width(), maxW));
    contentLabel->setGeometry(width() - 18 - cs.width(), centredY(this, cs.height()), cs.width(), cs.height());
}

// ---- MyInfoTextCell -------------------------------------------------------------------------

MyInfoTextCell::MyInfoTextCell(UITableViewCellStyle style, const QString& id, QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    headLabel = ViewUtil::label(this, 15, Palette::textDark());
    contentLabel = ViewUtil::label(this, 15, Palette::textLight());
    contentLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    suggestHeight = 0;
    layoutSubviews();
}

void MyInfoTextCell::setContent(const QString& text)
{
    const QSizeF s = TextCellMetrics::measure(text, contentLabel->font());
    const double h = std::ceil(s.height());
    if (h > std::ceil(TextCellMetrics::oneLineHeight(text, contentLabel->font()))) {
        suggestHeight = h + 10;
        contentLabel->setNumberOfLines(0);
        m_contentSize = QSize(int(std::ceil(s.width())), int(h));
    }
    contentLabel->setText(text);
    layoutSubviews();
}

void MyInfoTextCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!headLabel || !contentLabel)
        return;
    const QSize hs = headLabel->sizeThatFits(0);
    headLabel->setGeometry(18, centredY(this, hs.height()), hs.width(), hs.height());
    QSize cs = m_contentSize.isValid() ? m_contentSize : contentLabel->sizeThatFits(0);
    cs.setHeight(qMin(cs.height(), height()));
    contentLabel->setGeometry(width() - 36 - cs.width(), centredY(this, cs.height()), cs.width(), cs.height());
}

// ---- cells with fixed layouts ---------------------------------------------------------------

HomeClassSignRoleSelectTableViewControllerCell::HomeClassSignRoleSelectTableViewControllerCell(
    UITableViewCellStyle style, const QString& id, QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    backView = new QWidget(this);
    cellImgv = new UIImageView(backView);
    cellImgv->setContentMode(UIViewContentMode::ScaleAspectFit);
    cellNameLabel = ViewUtil::label(backView, 15, Palette::panelSeparator());
    backView->show();
    cellImgv->show();
    layoutSubviews();
}

void HomeClassSignRoleSelectTableViewControllerCell::setStrCellName(const QString& name)
{
    m_name = name;
    cellNameLabel->setTextColor(Palette::panelSeparator());
    cellNameLabel->setText(name);
}

void HomeClassSignRoleSelectTableViewControllerCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!backView)
        return;
    backView->setGeometry(rect().adjusted(8, 4, -8, -4));
    cellImgv->setGeometry(10, (backView->height() - 30) / 2, 30, 30);
    cellNameLabel->setGeometry(50, 0, qMax(0, backView->width() - 60), backView->height());
}

SchoolNameAndAcademyNameTableViewCell::SchoolNameAndAcademyNameTableViewCell(UITableViewCellStyle style,
                                                                             const QString& id, QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    cellTitleTextL = ViewUtil::label(this, 15, Palette::theme());
    layoutSubviews();
}

void SchoolNameAndAcademyNameTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!cellTitleTextL)
        return;
    cellTitleTextL->setTextColor(Palette::theme());
    cellTitleTextL->setGeometry(15, 0, qMax(0, width() - 30), height());
}

#include "moc_TextCells.cpp"
