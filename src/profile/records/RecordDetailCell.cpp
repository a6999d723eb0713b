/*
 * Builds one titled section out of labels and image views, and places them by arithmetic on the
 * cell's width. The constructor makes the plate, its title and the line below; addPhoto(),
 * setRows(), setLines() and setText() add content and lay the cell out again, so they can be
 * called in any order. layoutSubviews() and heightForWidth() work out the same positions
 * separately from shared constants and helpers, so a change to one must be matched in the other.
 */
#include "profile/records/RecordDetailCell.h"
#include "platform/ui/LabelElision.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "profile/ProfileResources.h"

#include <QFontMetrics>
#include <cmath>

const QColor RecordDetailCell::kBackground = Palette::recordGround();
const QColor RecordDetailCell::kLabelColor = Palette::textDark();

namespace {
// kPhotoTop is also the top of the first row when there is no photo, and kSide is both the side
// margin and the gap between photo and rows.
constexpr int kPhotoTop = 44;
constexpr int kPhotoSide = 88;
constexpr int kSide = 18;
constexpr int kValueLeft = 120;
constexpr int kGap = 10;
constexpr int kPlateTop = -5;   // the title plate starts above the row

// Bottom-aligned: Latin and Chinese texts (a fallback font with a taller line) share a baseline.
const LabelTraits kRecordText{.alignment = Qt::AlignLeft | Qt::AlignBottom, .passesTaps = true};
} // namespace

int RecordDetailCell::lineHeight()
{
    // The font's own line: Chinese glyphs of a fallback font with a taller line still fit it
    // (they are drawn centred), and the fixed section heights leave room for nothing more.
    return QFontMetrics(UIFont::systemFontOfSize(15)).height();
}

RecordDetailCell::RecordDetailCell(const QString& title, Separator separator, QWidget* parent)
    : UITableViewCell(UITableViewCellStyle::Default, QString(), parent), m_separator(separator)
{
    // The resource has to be registered before "detail_title" is looked up by name below.
    ProfileResources::ensureLoaded();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::white);
    m_banner = new UIImageView(UIImage::imageNamed(QStringLiteral("detail_title")), contentView());
    m_banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title = new UILabel(title, m_banner);
    m_title->setTextColor(Qt::white);
    m_title->setTextAlignment(Qt::AlignCenter);
    m_separatorLine = ViewUtil::panel(contentView(), kBackground);
    for (QWidget* w : {static_cast<QWidget*>(m_banner), static_cast<QWidget*>(m_title), m_separatorLine}) {
        w->show();
    }
}

void RecordDetailCell::addPhoto(const QString& url)
{
    ShellResources::ensureLoaded();
    m_photo = new UIImageView(contentView());
    m_photo->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_photo->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewUtil::setImageWithAddress(m_photo, url, UIImage::imageNamed(QStringLiteral("PlaceHolder")));
    m_photo->show();
    layoutSubviews();
}

// Appends to the rows already there. m_rowLabels and m_rowValues grow together, and layout and
// valueFor() pair them by index.
void RecordDetailCell::setRows(const QList<QPair<QString, QString>>& rows, const QColor& valueColor)
{
    for (const auto& [label, value] : rows) {
        m_rowLabels << ViewUtil::label(contentView(), 15, kLabelColor, label, kRecordText);
        m_rowValues << ViewUtil::label(contentView(), 15, valueColor, value, kRecordText);
        // A value keeps one line: a longer one is cut with "…".
        LabelElision::allow(m_rowValues.last());
    }
    layoutSubviews();
}

// Lines are appended, but top, step and left are kept once for the cell: a second call also moves
// the lines added before.
void RecordDetailCell::setLines(const QList<Line>& lines, int top, int step, int left, const QColor& rightColor)
{
    m_lineTop = top;
    m_lineStep = step;
    m_lineLeft = left;
    for (const Line& line : lines) {
        m_lineLefts << ViewUtil::label(contentView(), 15, kLabelColor, line.left, kRecordText);
        UILabel* right = nullptr;
        if (line.right) {
            right = ViewUtil::label(contentView(), 15, rightColor, *line.right, kRecordText);
            right->setTextAlignment(Qt::AlignRight | Qt::AlignBottom);
        }
        // A null entry keeps this list in step with m_lineLefts, so users of lineRights() must
        // expect nulls.
        m_lineRights << right;
    }
    layoutSubviews();
}

void RecordDetailCell::setText(const QString& text)
{
    m_text = ViewUtil::label(contentView(), 15, kLabelColor, text, kRecordText);
    m_text->setNumberOfLines(0);
    // Replaces the bottom alignment of kRecordText, which suits boxes one line high.
    m_text->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setWordWrap(true);
    layoutSubviews();
}

// With duplicate labels the first row wins.
QString RecordDetailCell::valueFor(const QString& label) const
{
    for (int i = 0; i < m_rowLabels.size(); ++i) {
        if (m_rowLabels.at(i)->text() == label) return m_rowValues.at(i)->text();
    }
    return QString();
}

// Left unrounded so that callers round once: at width 375 it is -5 + 34.875 = 29.875, and a text
// starts at 30 + 10 = 40.
double RecordDetailCell::plateBottom(int width) const { return kPlateTop + 0.093 * width; }

// 44 without a photo, 44 + 88 + 18 = 150 with one; adding a photo after the rows therefore moves
// them down.
double RecordDetailCell::firstRowTop() const
{
    return m_photo ? kPhotoTop + kPhotoSide + kSide : kPhotoTop;
}

void RecordDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = width();
    const QRect plate(0, kPlateTop, int(std::lround(0.533 * w)), int(std::lround(0.093 * w)));
    m_banner->setGeometry(plate);
    // The title is a child of the banner, so its position is relative to the plate, not to the
    // cell.
    m_title->setGeometry(0, 0, plate.width(), plate.height());
    // The ratio only shows on wide cells: at 375 it gives 1.125, rounded to 1, and at 600 it gives
    // 1.8, rounded to 2.
    const double lineThickness = m_separator == Separator::OnePoint ? 1.0 : std::max(1.0, 0.003 * w);
    m_separatorLine->setGeometry(0, plate.bottom() + 1, w, int(std::lround(lineThickness)));
    if (m_photo) {
        m_photo->setGeometry((w - kPhotoSide) / 2, kPhotoTop, kPhotoSide, kPhotoSide);
    }
    const int h = lineHeight();
    int top = int(firstRowTop());
    for (int i = 0; i < m_rowLabels.size(); ++i) {
        UILabel* label = m_rowLabels.at(i);
        // Capped at 120 - 18 = 102 so that a long label ends where the value column starts.
        label->setGeometry(kSide, top, qMax(0, qMin(label->sizeThatFits(0).width(), kValueLeft - kSide)), h);
        m_rowValues.at(i)->setGeometry(kValueLeft, top, qMax(0, w - kSide - kValueLeft), h);
        top += h + kGap;
    }
    for (int i = 0; i < m_lineLefts.size(); ++i) {
        UILabel* left = m_lineLefts.at(i);
        const int y = m_lineTop + m_lineStep * i;
        UILabel* right = m_lineRights.at(i);
        if (!right) {
            left->setGeometry(m_lineLeft, y, qMax(0, w - m_lineLeft), h);
            continue;
        }
        // The name keeps its length when it can; the type takes what is left, 10 after it.
        const int rightWidth = right->sizeThatFits(0).width();
        const int room = w - kSide - m_lineLeft;
        // The right text is sure of its own width or a third of the room, whichever is less. With
        // w = 375 and m_lineLeft = 18 the room is 339: a right text 200 wide reserves 113, so the
        // left one gets at most 339 - 10 - 113 = 216, and the right one starts at 244 and is 113
        // wide. A shorter left text leaves the right one more.
        const int leftWidth = qMax(0, qMin(left->sizeThatFits(0).width(), room - kGap - qMin(rightWidth, room / 3)));
        left->setGeometry(m_lineLeft, y, leftWidth, h);
        const int rightLeft = m_lineLeft + leftWidth + kGap;
        right->setGeometry(rightLeft, y, qMax(0, w - kSide - rightLeft), h);
    }
    if (m_text) {
        const int textTop = int(std::ceil(plateBottom(w))) + kGap;
        const int textWidth = qMax(1, w - 2 * kSide);
        m_text->setGeometry(kSide, textTop, textWidth, m_text->sizeThatFits(textWidth).height());
    }
}

// Takes the lowest bottom edge among the contents present, rounds it up and adds kGap. A cell with
// only its title at width 375 gives 30 + 10 = 40.
int RecordDetailCell::heightForWidth(int width) const
{
    const int h = lineHeight();
    double bottom = plateBottom(width);
    if (!m_rowLabels.isEmpty()) {
        // The last row has no gap after it, hence the subtraction: three rows of height 18 without
        // a photo end at 44 + 3 * 28 - 10 = 118.
        bottom = firstRowTop() + m_rowLabels.size() * (h + kGap) - kGap;
    } else if (m_photo) {
        bottom = kPhotoTop + kPhotoSide;
    }
    if (!m_lineLefts.isEmpty()) {
        // Measured to the bottom of the last line; the maximum matters when the section also has
        // rows or a photo.
        bottom = qMax(bottom, double(m_lineTop + m_lineStep * (m_lineLefts.size() - 1) + h));
    }
    if (m_text) {
        // Must match the width used in layoutSubviews(), or the text would wrap differently from
        // the height reserved for it. The minimum of 1 covers cells narrower than both margins.
        const int textWidth = qMax(1, width - 2 * kSide);
        bottom = qMax(bottom, std::ceil(plateBottom(width)) + kGap + m_text->sizeThatFits(textWidth).height());
    }
    return int(std::ceil(bottom)) + kGap;
}

void RecordDetailCell::dressRecordTable(QWidget* screen, UITableView* table)
{
    table->setAllowsSelection(false);
    table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    ViewUtil::setBackgroundColor(screen, kBackground);
    table->setBackgroundColor(kBackground);
    // Takes the screen's size at the time of the call; nothing here follows a later resize.
    table->setGeometry(screen->rect());
    table->show();
}

#include "moc_RecordDetailCell.cpp"
