#include "leave/StuCheckAskLeavePageDetailCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "leave/LeaveResources.h"
#include "leave/StuPressentAskLeaveCells.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QFontMetrics>

namespace {
const QString kPictureTile = QStringLiteral("StuPressentPictureCollectionViewCellOnCell");
constexpr int kCardX = 10;
constexpr int kCaptionX = 15;
constexpr int kCaptionWidth = 70;
constexpr int kRowGap = 5;

UILabel* detailLabel(const QString& text, QWidget* parent)
{
    auto* label = new UILabel(text, parent);
    label->setFont(UIFont::systemFontOfSize(StuCheckAskLeaveRequestCell::kReasonFontSize));
    label->setTextColor(Palette::textLight());
    return label;
}
} // namespace

StuCheckAskLeaveRequestCell::StuCheckAskLeaveRequestCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                         QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    LeaveResources::ensureLoaded();
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_card = ViewUtil::panel(contentView(), Qt::white);
    m_kindL = detailLabel(QStringLiteral("请假类型:"), m_card);
    m_kindText = detailLabel({}, m_card);
    m_timeL = detailLabel(QStringLiteral("请假时间:"), m_card);
    m_timeText = detailLabel({}, m_card);
    m_contentL = detailLabel(QStringLiteral("请假理由:"), m_card);
    m_contentText = detailLabel({}, m_card);
    m_contentText->setNumberOfLines(0);
    m_contentText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_numL = detailLabel(QStringLiteral("请假单号:"), m_card);
    m_numText = detailLabel({}, m_card);
}

void StuCheckAskLeaveRequestCell::setModelOnCell(const StudentAskLeaveApplicationDetail& model)
{
    modelOnCell = model;
    m_kindText->setText(model.leaveTypeName.value_or(QString()));
    m_timeText->setText(QStringLiteral("%1-%2").arg(
        LeaveDisplay::dateWithHalfDay(model.beginTime, LeaveDisplay::kDetailDate),
        LeaveDisplay::dateWithHalfDay(model.endTime, LeaveDisplay::kDetailDate)));
    m_contentText->setText(model.leaveContent.value_or(QString()));
    m_numText->setText(model.leaveCd.value_or(QString()));
    layoutSubviews();
}

int StuCheckAskLeaveRequestCell::reasonWidth(int screenWidth)
{
    return screenWidth - 2 * kCardX - kCaptionX - kCaptionWidth - kCaptionX;
}

double StuCheckAskLeaveRequestCell::reasonTextHeight(const std::optional<QString>& reason, int width)
{
    const QFontMetrics metrics(UIFont::systemFontOfSize(kReasonFontSize));
    const QString text = reason.value_or(QString());
    // An empty reason still takes one line.
    const QRect r = metrics.boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), Qt::TextWordWrap,
                                         text.isEmpty() ? QStringLiteral(" ") : text);
    return r.height();
}

int StuCheckAskLeaveRequestCell::layoutLabels()
{
    const int w = contentView()->width();
    const int valueX = kCaptionX + kCaptionWidth;
    const int valueW = reasonWidth(w);
    int y = 10;
    auto pair = [&](UILabel* caption, UILabel* value, int height) {
        caption->setGeometry(kCaptionX, y, kCaptionWidth, kCaptionHeight);
        value->setGeometry(valueX, y, valueW, height);
        y += height + kRowGap;
    };
    pair(m_kindL, m_kindText, kCaptionHeight);
    pair(m_timeL, m_timeText, kCaptionHeight);
    const int reasonH = qMax(kCaptionHeight, int(std::ceil(reasonTextHeight(modelOnCell ? modelOnCell->leaveContent
                                                                                        : std::nullopt,
                                                                            valueW))));
    pair(m_contentL, m_contentText, reasonH);
    pair(m_numL, m_numText, kCaptionHeight);
    return y;
}

void StuCheckAskLeaveRequestCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    m_card->setGeometry(kCardX, 5, contentView()->width() - 2 * kCardX, contentView()->height() - 5);
    layoutLabels();
}

// ---- without pictures

StuCheckAskLeavePageDetailSecondTableViewCell::StuCheckAskLeavePageDetailSecondTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : StuCheckAskLeaveRequestCell(style, reuseIdentifier, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double StuCheckAskLeavePageDetailSecondTableViewCell::heighForRowsec(int screenWidth) const
{
    return heightFor(modelOnCell.value_or(StudentAskLeaveApplicationDetail()), screenWidth);
}

double StuCheckAskLeavePageDetailSecondTableViewCell::heightFor(const StudentAskLeaveApplicationDetail& request,
                                                                int screenWidth)
{
    return reasonTextHeight(request.leaveContent, reasonWidth(screenWidth)) - kCaptionHeight + 111;
}

// ---- with pictures

StuCheckAskLeavePageDetailTableViewCell::StuCheckAskLeavePageDetailTableViewCell(UITableViewCellStyle style,
                                                                                 const QString& reuseIdentifier,
                                                                                 QWidget* parent)
    : StuCheckAskLeaveRequestCell(style, reuseIdentifier, parent)
{
    m_collection = new UICollectionView(UICollectionViewFlowLayout{}, m_card);
    loadCollectionView();
}

void StuCheckAskLeavePageDetailTableViewCell::loadCollectionView()
{
    UICollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 1;
    layout.minimumLineSpacing = 1;
    layout.itemSize = itemSize(contentView()->width() > 0 ? contentView()->width() : 375);
    m_collection->setCollectionViewLayout(layout);
    m_collection->setBackgroundColor(Qt::white);
    m_collection->setScrollEnabled(false);
    m_collection->registerClass<StuPressentPictureCollectionViewCell>(kPictureTile);
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    m_collection->reloadData();
}

void StuCheckAskLeavePageDetailTableViewCell::setModelOnCell(const StudentAskLeaveApplicationDetail& model)
{
    imagsComp = LeaveDisplay::picturePaths(model.leaveImages).mid(0, kMaxPictures);
    StuCheckAskLeaveRequestCell::setModelOnCell(model);
    m_collection->reloadData();
}

double StuCheckAskLeavePageDetailTableViewCell::heighForRow(int screenWidth) const
{
    return heightFor(modelOnCell.value_or(StudentAskLeaveApplicationDetail()), screenWidth);
}

double StuCheckAskLeavePageDetailTableViewCell::heightFor(const StudentAskLeaveApplicationDetail& request,
                                                          int screenWidth)
{
    return reasonTextHeight(request.leaveContent, reasonWidth(screenWidth)) - kCaptionHeight + 221;
}

QSizeF StuCheckAskLeavePageDetailTableViewCell::itemSize(int screenWidth)
{
    return QSizeF(screenWidth / 3.0 - 3 - 7, kItemHeight);
}

void StuCheckAskLeavePageDetailTableViewCell::layoutSubviews()
{
    StuCheckAskLeaveRequestCell::layoutSubviews();
    const int w = contentView()->width();
    const int y = layoutLabels();
    const QSizeF item = itemSize(w);
    const int stripW = int(std::ceil(item.width() * kMaxPictures + 2));
    m_collection->setGeometry((m_card->width() - stripW) / 2, y, stripW, int(kItemHeight));
    UICollectionViewFlowLayout layout = m_collection->layout();
    if (layout.itemSize != item) {
        layout.itemSize = item;
        m_collection->setCollectionViewLayout(layout);
    }
}

int StuCheckAskLeavePageDetailTableViewCell::numberOfItemsInSection(UICollectionView*, int)
{
    return int(imagsComp.size());
}

UICollectionViewCell* StuCheckAskLeavePageDetailTableViewCell::cellForItemAtIndexPath(UICollectionView* cv,
                                                                                      const NSIndexPath& ip)
{
    auto* tile = cv->dequeueReusableCell<StuPressentPictureCollectionViewCell>(kPictureTile, ip);
    tile->pressentPic()->setImageWithURL(LeaveDisplay::pictureUrl(imagsComp.at(ip.item())),
                                         UIImage::imageNamed(LeaveResources::kPlaceHolder));
    return tile;
}

QSizeF StuCheckAskLeavePageDetailTableViewCell::sizeForItemAtIndexPath(UICollectionView*, const NSIndexPath&)
{
    return itemSize(contentView()->width() > 0 ? contentView()->width() : 375);
}

void StuCheckAskLeavePageDetailTableViewCell::didSelectItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip)
{
    cv->deselectItemAtIndexPath(ip);
    if (delegate && ip.item() >= 0 && ip.item() < imagsComp.size()) {
        delegate->choseShowImgvWithImg(imagsComp.at(ip.item()));
    }
}

#include "moc_StuCheckAskLeavePageDetailCells.cpp"
