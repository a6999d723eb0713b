/*
 * Lays out one leave request as a card of caption and value pairs, with a strip for its pictures.
 * Setting a model on the cell stores it, fills the value labels and lays the card out again, and
 * every later layout pass measures from that stored model. The static row height and the label
 * layout both go through the same text measurement, so a table can size a row without having a
 * cell. The strip is its own data source and delegate: the paths give its item count, while the
 * screen width last passed when placing it gives its item size.
 */
#include "leave/LeaveRequestCard.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "leave/LeaveResources.h"
#include "leave/StuPressentAskLeaveCells.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <cmath>

namespace {
const QString kRequestStripTile = QStringLiteral("StuPressentPictureCollectionViewCellOnCell");
constexpr int kRequestCardX = 10;
} // namespace

LeaveRequestCardCell::LeaveRequestCardCell(const LeaveRequestCardLook& look, UITableViewCellStyle style,
                                           const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent), m_look(look)
{
    // Registers the picture resources before anything on the card looks one up by name. Repeated
    // calls are cheap because the loading sits behind a function-local static.
    LeaveResources::ensureLoaded();
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_card = ViewUtil::panel(contentView(), Palette::panel());
    // Every label uses kReasonFontSize, the size reasonTextHeight() measures with. Changing the
    // font here alone would make the measured reason height differ from the drawn one.
    const auto requestCardLabel = [this](const QString& text) {
        return ViewUtil::label(m_card, kReasonFontSize, Palette::textLight(), text);
    };
    m_kindL = requestCardLabel(QStringLiteral("请假类型:"));
    m_kindText = requestCardLabel({});
    m_timeL = requestCardLabel(QStringLiteral("请假时间:"));
    m_timeText = requestCardLabel({});
    m_contentL = requestCardLabel(QStringLiteral("请假理由:"));
    // The reason can be taller than its caption, so both are aligned to the top and the caption
    // stays beside the first line.
    m_contentL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentText = requestCardLabel({});
    m_contentText->setNumberOfLines(0);
    m_contentText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_numL = requestCardLabel(QStringLiteral("请假单号:"));
    m_numText = requestCardLabel({});
}

QString LeaveRequestCardCell::spanText(const StudentAskLeaveApplicationDetail& model, const QString& dateFormat)
{
    return LeaveDisplay::spanText(model.beginTime, model.endTime, dateFormat);
}

// The model is stored before the layout because layoutLabels() measures the reason from m_model.
// Missing fields are written as empty text, so a reused cell does not keep the previous request's
// values. The layout is called directly since a new reason can move the pairs even when the cell
// keeps its size.
void LeaveRequestCardCell::setModelOnCell(const StudentAskLeaveApplicationDetail& model)
{
    m_model = model;
    m_kindText->setText(model.leaveTypeName.value_or(QString()));
    m_timeText->setText(spanText(model, m_look.dateFormat));
    m_contentText->setText(model.leaveContent.value_or(QString()));
    m_numText->setText(model.leaveCd.value_or(QString()));
    layoutSubviews();
}

double LeaveRequestCardCell::reasonTextHeight(const std::optional<QString>& reason, int width)
{
    // Measured as the reason's label lays its lines out: a reason in Latin letters takes the
    // same line height as a Chinese one.
    const QString text = reason && !reason->isEmpty() ? *reason : QStringLiteral(" ");
    // The probe must match m_contentText in font and in its unlimited line count. The width is
    // held at 1 or more, for an inset as wide as the screen or wider.
    UILabel probe;
    probe.setFont(UIFont::systemFontOfSize(kReasonFontSize));
    probe.setNumberOfLines(0);
    probe.setText(text);
    return probe.sizeThatFits(qMax(1, width)).height();
}

// `base` has to include one line of the reason already, as look.lineHeight is taken off here. With
// a reason 48 high, a lineHeight of 20 and a base of 200, the row is 48 - 20 + 200 = 228.
double LeaveRequestCardCell::rowHeight(const LeaveRequestCardLook& look, const StudentAskLeaveApplicationDetail& request,
                                       int screenWidth, double base)
{
    return reasonTextHeight(request.leaveContent, screenWidth - look.valueInset) - look.lineHeight + base;
}

// Walks y down the card, one pair at a time. With top 10, lineHeight 20, gap 5 and a reason
// measuring 47.2, the pairs start at 10, 35, 60 and 113, and 138 is returned, which is where a
// subclass can place further content.
int LeaveRequestCardCell::layoutLabels()
{
    const int valueW = contentView()->width() - m_look.valueInset;
    int y = m_look.top;
    auto pair = [&](UILabel* caption, UILabel* value, int height) {
        caption->setGeometry(m_look.captionX, y, m_look.captionWidth, m_look.lineHeight);
        value->setGeometry(m_look.valueX, y, valueW, height);
        y += height + m_look.gap;
    };
    pair(m_kindL, m_kindText, m_look.lineHeight);
    pair(m_timeL, m_timeText, m_look.lineHeight);
    // Before a model is set, the reason counts as missing and still takes a line. The height is
    // rounded up because label geometry is in whole points, and rounding down could cut the last
    // line.
    const double reasonH = reasonTextHeight(m_model ? m_model->leaveContent : std::nullopt, valueW);
    pair(m_contentL, m_contentText, qMax(m_look.lineHeight, int(std::ceil(reasonH))));
    pair(m_numL, m_numText, m_look.lineHeight);
    return y;
}

void LeaveRequestCardCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    m_card->setGeometry(kRequestCardX, m_look.cardTop, contentView()->width() - 2 * kRequestCardX, contentView()->height() - 5);
    layoutLabels();
}

// ---- the picture strip

LeavePictureStrip::LeavePictureStrip(QWidget* parent)
    : UICollectionView(UICollectionViewFlowLayout{}, parent), m_screenWidth(UIMetrics::kScreenWidth)
{
    // The spacing of 1 between items is what the "+ 2" in placeIn() accounts for: three items have
    // two gaps. Change them together.
    UICollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 1;
    layout.minimumLineSpacing = 1;
    layout.itemSize = itemSize(m_screenWidth);
    setCollectionViewLayout(layout);
    setBackgroundColor(Qt::white);
    setScrollEnabled(false);
    registerClass<StuPressentPictureCollectionViewCell>(kRequestStripTile);
    setDataSource(this);
    setDelegate(this);
}

// Keeps the front of the list, so an index in the strip is also the index in the caller's full
// list. A shorter list is kept as it is.
void LeavePictureStrip::setPaths(const QStringList& paths)
{
    m_paths = paths.mid(0, kPlaces);
    reloadData();
}

QSizeF LeavePictureStrip::itemSize(int screenWidth)
{
    // Dividing by 3.0 keeps the fraction: a width of 375 gives items 115 wide, and 320 gives about
    // 96.67.
    return QSizeF(screenWidth / 3.0 - 10, kItemHeight);
}

// For a screen 375 wide and a card 355 wide, the strip is 3 * 115 + 2 = 347 wide and x is (355 -
// 347) / 2 = 4. The width is rounded up so that fractional items still fit in one row. A screen
// width of zero or less falls back to UIMetrics::kScreenWidth.
int LeavePictureStrip::placeIn(int cardWidth, int y, int screenWidth)
{
    m_screenWidth = screenWidth > 0 ? screenWidth : UIMetrics::kScreenWidth;
    const QSizeF item = itemSize(m_screenWidth);
    const int stripW = int(std::ceil(item.width() * kPlaces + 2));
    const int x = (cardWidth - stripW) / 2;
    setGeometry(x, y, stripW, int(kItemHeight));
    // The layout is replaced only when the item size has changed, so repeated placing at the same
    // width does not set it again.
    UICollectionViewFlowLayout current = layout();
    if (current.itemSize != item) {
        current.itemSize = item;
        setCollectionViewLayout(current);
    }
    return x;
}

int LeavePictureStrip::numberOfItemsInSection(UICollectionView*, int)
{
    return int(m_paths.size());
}

UICollectionViewCell* LeavePictureStrip::cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip)
{
    auto* tile = cv->dequeueReusableCell<StuPressentPictureCollectionViewCell>(kRequestStripTile, ip);
    tile->pressentPic()->setImageWithURL(LeaveDisplay::pictureUrl(m_paths.at(ip.item())),
                                         UIImage::imageNamed(LeaveResources::kPlaceHolder));
    return tile;
}

QSizeF LeavePictureStrip::sizeForItemAtIndexPath(UICollectionView*, const NSIndexPath&)
{
    // Uses the width remembered by placeIn(), so this answer agrees with the itemSize set in the
    // layout.
    return itemSize(m_screenWidth);
}

void LeavePictureStrip::didSelectItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip)
{
    // Deselecting comes first so that the same picture can be tapped again. The index is checked
    // against the current paths, and a tap does nothing while onTap is unset.
    cv->deselectItemAtIndexPath(ip);
    if (onTap && ip.item() >= 0 && ip.item() < m_paths.size())
        onTap(ip.item());
}

#include "moc_LeaveRequestCard.cpp"
