#pragma once
// The leave request card that the student's and the approver's details both show: type, span,
// reason and number as caption and value pairs on a white card, the reason wrapping over as
// many lines as it needs; and the strip of the request's first three pictures that stands below
// the pairs. The two details lay the same card out with their own measures and date form
// (LeaveRequestCardLook), so a fix to the card or the strip reaches both.
#include "foundation/model/LeaveModels.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITableViewCell.h"

#include <QStringList>
#include <functional>

class UILabel;

struct LeaveRequestCardLook {
    int cardTop;        // the card's top in the cell; it is 10 in from each side and 5 shorter than the cell
    int captionX;       // the captions' left edge and width in the card
    int captionWidth;
    int valueX;         // the values' left edge in the card
    int valueInset;     // the values are (screen width − valueInset) wide
    int top;            // the first pair's top, the height of a one-line pair, the gap below a pair
    int lineHeight;
    int gap;
    QString dateFormat; // the span's day form (LeaveDisplay::kSlashedDate or kChineseDate)
};

class LeaveRequestCardCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr double kReasonFontSize = 13;

    LeaveRequestCardCell(const LeaveRequestCardLook& look, UITableViewCellStyle style,
                         const QString& reuseIdentifier, QWidget* parent);
    virtual void setModelOnCell(const StudentAskLeaveApplicationDetail& model);

    // Height of `reason` in the 13-point font at `width`; a missing or empty reason counts as one
    // blank, so it still takes a line.
    static double reasonTextHeight(const std::optional<QString>& reason, int width);
    // "<begin>-<end>", each day in `dateFormat` with its half day.
    static QString spanText(const StudentAskLeaveApplicationDetail& model, const QString& dateFormat);
    // The row height of a card laid out by `look`: the reason's height over one line, plus `base`.
    static double rowHeight(const LeaveRequestCardLook& look, const StudentAskLeaveApplicationDetail& request,
                            int screenWidth, double base);

    void layoutSubviews() override;

protected:
    // Lays the pairs out; returns where the last pair's gap ends, in card coordinates.
    int layoutLabels();

    const LeaveRequestCardLook m_look;
    std::optional<StudentAskLeaveApplicationDetail> m_model;
    QWidget* m_card;
    UILabel* m_kindText;
    UILabel* m_timeText;
    UILabel* m_contentText;
    UILabel* m_numText;

private:
    UILabel* m_kindL;
    UILabel* m_timeL;
    UILabel* m_contentL;
    UILabel* m_numL;
};

// Up to three of a request's pictures in a row, each (screen width / 3 − 10) by 114, loaded over
// the leave placeholder. A tap on picture k calls onTap(k) (0-based).
class LeavePictureStrip : public UICollectionView, public UICollectionViewDataSource, public UICollectionViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPlaces = 3;
    static constexpr double kItemHeight = 114;

    explicit LeavePictureStrip(QWidget* parent);
    // Shows the first three of `paths`.
    void setPaths(const QStringList& paths);
    // Centres the strip in a card `cardWidth` wide at `y`; returns the x of its left edge.
    int placeIn(int cardWidth, int y, int screenWidth);
    static QSizeF itemSize(int screenWidth);

    std::function<void(int)> onTap;

    int numberOfItemsInSection(UICollectionView* cv, int section) override;
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;
    QSizeF sizeForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;
    void didSelectItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;

private:
    QStringList m_paths;
    int m_screenWidth;
};
