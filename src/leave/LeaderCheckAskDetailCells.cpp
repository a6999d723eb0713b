#include "leave/LeaderCheckAskDetailCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "leave/LeaveResources.h"
#include "leave/StuPressentAskLeaveCells.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QFontMetrics>
#include <cmath>

namespace {
const QString kApproverPictureTile = QStringLiteral("StuPressentPictureCollectionViewCellOnCell");
constexpr int kApproverCardX = 10;
constexpr int kApproverCaptionX = 8;
constexpr int kApproverCaptionWidth = 58;
constexpr int kApproverTop = 8;
constexpr int kApproverGap = 3;

UILabel* approverGrayLabel(const QString& text, QWidget* parent, double size = LeaderCheckAskRequestCell::kReasonFontSize)
{
    auto* label = new UILabel(text, parent);
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(Palette::textLight());
    return label;
}
} // namespace

// ---- the student

StuAskDetailTableViewCell::StuAskDetailTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                     QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_nameL = approverGrayLabel({}, m_backView, Palette::kFontBody);
    m_sexL = approverGrayLabel({}, m_backView, Palette::kFontBody);
    m_schoolClassL = approverGrayLabel({}, m_backView, Palette::kFontDetail);
    m_classNameTextL = approverGrayLabel({}, m_backView, Palette::kFontDetail);
}

void StuAskDetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_backView->setGeometry(kApproverCardX, 0, w - 2 * kApproverCardX, contentView()->height() - 5);
    const int inner = m_backView->width();
    m_nameL->setGeometry(kApproverCaptionX + 8, 10, inner / 2, 22);
    m_sexL->setGeometry(inner / 2 + 20, 10, inner / 2 - 30, 22);
    m_schoolClassL->setGeometry(kApproverCaptionX + 8, 38, inner - 36, 18);
    m_classNameTextL->setGeometry(kApproverCaptionX + 8, 60, inner - 36, 18);
}

// ---- the request

LeaderCheckAskRequestCell::LeaderCheckAskRequestCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                     QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    LeaveResources::ensureLoaded();
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_card = ViewUtil::panel(contentView(), Palette::panel());
    m_kindL = approverGrayLabel(QStringLiteral("请假类型:"), m_card);
    m_kindText = approverGrayLabel({}, m_card);
    m_timeL = approverGrayLabel(QStringLiteral("请假时间:"), m_card);
    m_timeText = approverGrayLabel({}, m_card);
    m_contentL = approverGrayLabel(QStringLiteral("请假理由:"), m_card);
    m_contentL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentText = approverGrayLabel({}, m_card);
    m_contentText->setNumberOfLines(0);
    m_contentText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_numL = approverGrayLabel(QStringLiteral("请假单号:"), m_card);
    m_numText = approverGrayLabel({}, m_card);
}

QString LeaderCheckAskRequestCell::spanText(const StudentAskLeaveApplicationDetail& model)
{
    return QStringLiteral("%1-%2").arg(LeaveDisplay::dateWithHalfDay(model.beginTime, LeaveDisplay::kListDate),
                                       LeaveDisplay::dateWithHalfDay(model.endTime, LeaveDisplay::kListDate));
}

void LeaderCheckAskRequestCell::setModelOnCell(const StudentAskLeaveApplicationDetail& model)
{
    m_model = model;
    m_kindText->setText(model.leaveTypeName.value_or(QString()));
    m_timeText->setText(spanText(model));
    m_contentText->setText(model.leaveContent.value_or(QString()));
    m_numText->setText(model.leaveCd.value_or(QString()));
    layoutSubviews();
}

double LeaderCheckAskRequestCell::reasonTextHeight(const std::optional<QString>& reason, int width)
{
    const QFontMetrics metrics(UIFont::systemFontOfSize(kReasonFontSize));
    const QString text = reason && !reason->isEmpty() ? *reason : QStringLiteral(" ");
    return metrics.boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), Qt::TextWordWrap, text).height();
}

int LeaderCheckAskRequestCell::layoutLabels()
{
    const int screenW = contentView()->width();
    const int valueX = kApproverCaptionX + kApproverCaptionWidth + 2;
    const int valueW = reasonWidth(screenW);
    int y = kApproverTop;
    auto pair = [&](UILabel* caption, UILabel* value, int height) {
        caption->setGeometry(kApproverCaptionX, y, kApproverCaptionWidth, kLineHeight);
        value->setGeometry(valueX, y, valueW, height);
        y += height + kApproverGap;
    };
    pair(m_kindL, m_kindText, kLineHeight);
    pair(m_timeL, m_timeText, kLineHeight);
    const int reasonH = qMax(kLineHeight, int(std::ceil(reasonTextHeight(m_model ? m_model->leaveContent : std::nullopt,
                                                                         valueW))));
    pair(m_contentL, m_contentText, reasonH);
    pair(m_numL, m_numText, kLineHeight);
    return y;
}

void LeaderCheckAskRequestCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    m_card->setGeometry(kApproverCardX, 0, contentView()->width() - 2 * kApproverCardX, contentView()->height() - 5);
    layoutLabels();
}

LeaderCheckAskDetailTableViewCell::LeaderCheckAskDetailTableViewCell(UITableViewCellStyle style,
                                                                     const QString& reuseIdentifier, QWidget* parent)
    : LeaderCheckAskRequestCell(style, reuseIdentifier, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double LeaderCheckAskDetailTableViewCell::heighForRow(const StudentAskLeaveApplicationDetail& request, int screenWidth)
{
    return reasonTextHeight(request.leaveContent, reasonWidth(screenWidth)) - kLineHeight + 91;
}

// ---- the request with its pictures

LeaderCheckAskDetailAndCollectionViewTableViewCell::LeaderCheckAskDetailAndCollectionViewTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : LeaderCheckAskRequestCell(style, reuseIdentifier, parent)
{
    m_collection = new UICollectionView(UICollectionViewFlowLayout{}, m_card);
    // The buttons above take the taps.
    m_collection->setAttribute(Qt::WA_TransparentForMouseEvents);
    loadCollectionView();
    for (int k = 1; k <= kPlaces; ++k) {
        auto* button = new UIButton(m_card);
        button->setBackgroundColor(Qt::transparent);
        button->setProperty("tag", 100 + k);
        m_buttons[k - 1] = button;
    }
    m_buttons[0]->addTarget(this, [this](UIButton* b) { clickedTheFirstButton(b); });
    m_buttons[1]->addTarget(this, [this](UIButton* b) { clickTheSecondButton(b); });
    m_buttons[2]->addTarget(this, [this](UIButton* b) { clickedTheThirdButton(b); });
}

int LeaderCheckAskDetailAndCollectionViewTableViewCell::screenWidth() const
{
    return contentView()->width() > 0 ? contentView()->width() : UIMetrics::kScreenWidth;
}

void LeaderCheckAskDetailAndCollectionViewTableViewCell::loadCollectionView()
{
    UICollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 1;
    layout.minimumLineSpacing = 1;
    layout.itemSize = itemSize(screenWidth());
    m_collection->setCollectionViewLayout(layout);
    m_collection->setBackgroundColor(Qt::white);
    m_collection->setScrollEnabled(false);
    m_collection->registerClass<StuPressentPictureCollectionViewCell>(kApproverPictureTile);
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    m_collection->reloadData();
}

void LeaderCheckAskDetailAndCollectionViewTableViewCell::setModelOnCell(const StudentAskLeaveApplicationDetail& model)
{
    imagsComp = LeaveDisplay::picturePaths(model.leaveImages);
    LeaderCheckAskRequestCell::setModelOnCell(model);
    m_collection->reloadData();
}

double LeaderCheckAskDetailAndCollectionViewTableViewCell::heighForRow(const StudentAskLeaveApplicationDetail& request,
                                                                       int screenWidth)
{
    return reasonTextHeight(request.leaveContent, reasonWidth(screenWidth)) - kLineHeight + 230;
}

QSizeF LeaderCheckAskDetailAndCollectionViewTableViewCell::itemSize(int screenWidth)
{
    return QSizeF(screenWidth / 3.0 - 10, kItemHeight);
}

void LeaderCheckAskDetailAndCollectionViewTableViewCell::layoutSubviews()
{
    LeaderCheckAskRequestCell::layoutSubviews();
    const int y = layoutLabels() + 4;
    const QSizeF item = itemSize(screenWidth());
    const int stripW = int(std::ceil(item.width() * kPlaces + 2));
    const int x = (m_card->width() - stripW) / 2;
    m_collection->setGeometry(x, y, stripW, int(kItemHeight));
    UICollectionViewFlowLayout layout = m_collection->layout();
    if (layout.itemSize != item) {
        layout.itemSize = item;
        m_collection->setCollectionViewLayout(layout);
    }
    for (int i = 0; i < kPlaces; ++i) {
        m_buttons[i]->setGeometry(x + int(i * (item.width() + 1)), y, int(item.width()), int(kItemHeight));
        m_buttons[i]->raise();
    }
}

void LeaderCheckAskDetailAndCollectionViewTableViewCell::clickButton(UIButton* sender, int k)
{
    // Button k answers only when the request has picture k; the third wants exactly three.
    const bool has = k < kPlaces ? imagsComp.size() >= k : imagsComp.size() == kPlaces;
    if (!has || !delegate) return;
    delegate->choseTerm(sender, imagsComp.at(k - 1));
}

int LeaderCheckAskDetailAndCollectionViewTableViewCell::numberOfItemsInSection(UICollectionView*, int)
{
    return int(qMin<qsizetype>(imagsComp.size(), kPlaces));
}

UICollectionViewCell* LeaderCheckAskDetailAndCollectionViewTableViewCell::cellForItemAtIndexPath(UICollectionView* cv,
                                                                                                 const NSIndexPath& ip)
{
    auto* tile = cv->dequeueReusableCell<StuPressentPictureCollectionViewCell>(kApproverPictureTile, ip);
    tile->pressentPic()->setImageWithURL(LeaveDisplay::pictureUrl(imagsComp.at(ip.item())),
                                         UIImage::imageNamed(LeaveResources::kPlaceHolder));
    return tile;
}

QSizeF LeaderCheckAskDetailAndCollectionViewTableViewCell::sizeForItemAtIndexPath(UICollectionView*,
                                                                                  const NSIndexPath&)
{
    return itemSize(screenWidth());
}

#include "moc_LeaderCheckAskDetailCells.cpp"
