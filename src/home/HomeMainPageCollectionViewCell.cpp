#include "HomeMainPageCollectionViewCell.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
// The tile's content: a 20-point icon over the name, 48 points high in all, centred.
constexpr int kIconSize = 20;
constexpr int kContentHeight = 48;
} // namespace

HomeMainPageCollectionViewCell::HomeMainPageCollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : UICollectionViewCell(reuseIdentifier, parent)
{
    m_backView = new QWidget(contentView());
    m_titleImgv = new UIImageView(m_backView);
    m_titleImgv->setContentMode(UIViewContentMode::ScaleAspectFit);
    m_cellTitleLabel = new UILabel(m_backView);
    m_cellTitleLabel->setFont(UIFont::systemFontOfSize(13));
    m_cellTitleLabel->setTextColor(Palette::textDark());
    m_cellTitleLabel->setTextAlignment(Qt::AlignCenter);
    for (QWidget* w : {m_backView.data(), static_cast<QWidget*>(m_titleImgv.data()),
                       static_cast<QWidget*>(m_cellTitleLabel.data())}) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void HomeMainPageCollectionViewCell::setStrTitle(const QString& title)
{
    m_strTitle = title;
    if (m_cellTitleLabel) {
        m_cellTitleLabel->setText(title);
    }
    layoutSubviews();
}

void HomeMainPageCollectionViewCell::layoutSubviews()
{
    UICollectionViewCell::layoutSubviews();
    if (!m_backView) {
        return;
    }
    m_backView->setGeometry(contentView()->rect());
    ViewUtil::setBackgroundColor(m_backView, Qt::white);

    const int w = m_backView->width();
    const int top = (m_backView->height() - kContentHeight) / 2;
    m_titleImgv->setGeometry((w - kIconSize) / 2, top, kIconSize, kIconSize);
    m_cellTitleLabel->sizeToFit();
    const int labelWidth = qMin(m_cellTitleLabel->width(), w);
    m_cellTitleLabel->setGeometry((w - labelWidth) / 2, top + kContentHeight - m_cellTitleLabel->height(), labelWidth,
                                  m_cellTitleLabel->height());
}

#include "moc_HomeMainPageCollectionViewCell.cpp"
