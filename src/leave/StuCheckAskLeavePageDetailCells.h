#pragma once
// The request row of the student's leave detail, in two variants: with the request's
// pictures (three to a line, a tap tells the delegate the picture's path) and without.
// Both show type, time span, reason and number, and report the height their reason needs.
#include "leave/LeaveModels.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableViewCell.h"

#include <QStringList>

class UILabel;

class CellShowImgvDelegate {
public:
    virtual ~CellShowImgvDelegate() = default;
    virtual void choseShowImgvWithImg(const QString& path) = 0;
};

// What both variants share: the four caption and value pairs on a white card.
class StuCheckAskLeaveRequestCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 20;
    static constexpr double kReasonFontSize = 13;

    StuCheckAskLeaveRequestCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent);
    std::optional<StudentAskLeaveApplicationDetail> modelOnCell;
    virtual void setModelOnCell(const StudentAskLeaveApplicationDetail& model);

    UILabel* askLeaveKindTextL() const { return m_kindText; }
    UILabel* askLeaveTimeTextL() const { return m_timeText; }
    UILabel* askLeaveConntentTextL() const { return m_contentText; }
    UILabel* askLeaveNumTextL() const { return m_numText; }

    // The width of the reason's value label on a screen `screenWidth` wide.
    static int reasonWidth(int screenWidth);
    // Height of `reason` in the 13-point font at `width` (an absent reason counts as empty).
    static double reasonTextHeight(const std::optional<QString>& reason, int width);

    void layoutSubviews() override;

protected:
    // Where the reason's value ends, in content coordinates.
    int layoutLabels();
    QWidget* m_card;

private:
    UILabel* m_kindL;
    UILabel* m_kindText;
    UILabel* m_timeL;
    UILabel* m_timeText;
    UILabel* m_contentL;
    UILabel* m_contentText;
    UILabel* m_numL;
    UILabel* m_numText;
};

class StuCheckAskLeavePageDetailSecondTableViewCell : public StuCheckAskLeaveRequestCell {
    Q_OBJECT
public:
    explicit StuCheckAskLeavePageDetailSecondTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                           const QString& reuseIdentifier = QString(),
                                                           QWidget* parent = nullptr);
    // Reason height − caption height + 111.
    double heighForRowsec(int screenWidth) const;
    static double heightFor(const StudentAskLeaveApplicationDetail& request, int screenWidth);
};

class StuCheckAskLeavePageDetailTableViewCell : public StuCheckAskLeaveRequestCell,
                                                public UICollectionViewDataSource,
                                                public UICollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxPictures = 3;
    static constexpr double kItemHeight = 114;

    explicit StuCheckAskLeavePageDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                     const QString& reuseIdentifier = QString(),
                                                     QWidget* parent = nullptr);
    void setModelOnCell(const StudentAskLeaveApplicationDetail& model) override;
    // Reason height − caption height + 221.
    double heighForRow(int screenWidth) const;
    static double heightFor(const StudentAskLeaveApplicationDetail& request, int screenWidth);
    void loadCollectionView();

    // The paths shown: at most three.
    QStringList imagsComp;
    CellShowImgvDelegate* delegate = nullptr;
    UICollectionView* askLeaveCollectionView() const { return m_collection; }
    // (screen width / 3 − 3 − 7) by 114.
    static QSizeF itemSize(int screenWidth);

    int numberOfItemsInSection(UICollectionView* cv, int section) override;
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;
    QSizeF sizeForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;
    void didSelectItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;
    void layoutSubviews() override;

private:
    UICollectionView* m_collection;
};
