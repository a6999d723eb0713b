#pragma once
// The cells of the leave form: a row with a title, its value and an arrow on a white panel,
// and the picture tile that the form's strip and the detail's pictures use.
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableViewCell.h"

class UILabel;
class UIImageView;

class StuPressentAskLeavePageTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StuPressentAskLeavePageTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                  const QString& reuseIdentifier = QString(),
                                                  QWidget* parent = nullptr);
    QString textTitle;
    QString textContent;
    // Copies textTitle and textContent into the labels.
    void getTheValueOutOfCell();

    UILabel* cellTitleL() const { return m_cellTitleL; }
    UILabel* cellContentL() const { return m_cellContentL; }
    UIImageView* cellImgv() const { return m_cellImgv; }
    QWidget* backView() const { return m_backView; }
    // The open row's panel is drawn at alpha 0.5.
    void setPanelAlpha(double alpha);
    double panelAlpha() const { return m_alpha; }

    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_cellTitleL;
    UILabel* m_cellContentL;
    UIImageView* m_cellImgv;
    double m_alpha = 1.0;
};

class StuPressentPictureCollectionViewCell : public UICollectionViewCell {
    Q_OBJECT
public:
    explicit StuPressentPictureCollectionViewCell(const QString& reuseIdentifier = QString(),
                                                  QWidget* parent = nullptr);
    UIImageView* pressentPic() const { return m_pressentPic; }
    void layoutSubviews() override;

private:
    UIImageView* m_pressentPic;
};
