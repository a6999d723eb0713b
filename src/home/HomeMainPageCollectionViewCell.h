#pragma once
// A menu tile of a home grid made as a collection view: the entry's icon (titleImgv) over its
// name (cellTitleLabel) on a white back (backView). Setting strTitle shows the name; the back
// turns white at every layout pass, whatever the cell was given before.
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QPointer>

class HomeMainPageCollectionViewCell : public UICollectionViewCell {
    Q_OBJECT
public:
    explicit HomeMainPageCollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString strTitle() const { return m_strTitle; }
    void setStrTitle(const QString& title);

    UIImageView* titleImgv() const { return m_titleImgv; }
    QWidget* backView() const { return m_backView; }
    UILabel* cellTitleLabel() const { return m_cellTitleLabel; }

    void layoutSubviews() override;

private:
    QString m_strTitle;
    QPointer<UIImageView> m_titleImgv;
    QPointer<QWidget> m_backView;
    QPointer<UILabel> m_cellTitleLabel;
};
