#pragma once
// The request row of the student's leave detail, in two variants: with the request's
// pictures (three to a line, a tap tells the delegate the picture's path) and without.
// Both show type, time span, reason and number, and report the height their reason needs.
#include "foundation/model/LeaveModels.h"
#include "leave/LeaveRequestCard.h"

#include <QStringList>

class UILabel;

class CellShowImgvDelegate {
public:
    virtual ~CellShowImgvDelegate() = default;
    virtual void choseShowImgvWithImg(const QString& path) = 0;
};

// What both variants share: the request card in the student's measures (dates as "yyyy/MM/dd").
class StuCheckAskLeaveRequestCell : public LeaveRequestCardCell {
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 20;
    static const LeaveRequestCardLook& look();

    StuCheckAskLeaveRequestCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent);
    const std::optional<StudentAskLeaveApplicationDetail>& modelOnCell() const { return m_model; }

    UILabel* askLeaveKindTextL() const { return m_kindText; }
    UILabel* askLeaveTimeTextL() const { return m_timeText; }
    UILabel* askLeaveConntentTextL() const { return m_contentText; }
    UILabel* askLeaveNumTextL() const { return m_numText; }

    // The width of the reason's value label on a screen `screenWidth` wide.
    static int reasonWidth(int screenWidth) { return screenWidth - look().valueInset; }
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

class StuCheckAskLeavePageDetailTableViewCell : public StuCheckAskLeaveRequestCell {
    Q_OBJECT
public:
    static constexpr int kMaxPictures = LeavePictureStrip::kPlaces;
    static constexpr double kItemHeight = LeavePictureStrip::kItemHeight;

    explicit StuCheckAskLeavePageDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                     const QString& reuseIdentifier = QString(),
                                                     QWidget* parent = nullptr);
    void setModelOnCell(const StudentAskLeaveApplicationDetail& model) override;
    // Reason height − caption height + 221.
    double heighForRow(int screenWidth) const;
    static double heightFor(const StudentAskLeaveApplicationDetail& request, int screenWidth);

    // The paths shown: at most three.
    QStringList imagsComp;
    CellShowImgvDelegate* delegate = nullptr;
    UICollectionView* askLeaveCollectionView() const { return m_collection; }
    // (screen width / 3 − 10) by 114.
    static QSizeF itemSize(int screenWidth) { return LeavePictureStrip::itemSize(screenWidth); }
    void layoutSubviews() override;

private:
    LeavePictureStrip* m_collection;
};
