#pragma once
// The cells of the approver's leave detail: the student's card, and the request's card without
// and with its pictures. The request cards show type, span ("yyyy年MM月dd日" and the half day),
// reason and number, and report the height their reason needs. Over the pictures lie three
// transparent buttons; button k tells the delegate about picture k.
#include "foundation/model/LeaveModels.h"
#include "leave/LeaveRequestCard.h"

#include <QStringList>
#include <array>

class UIButton;
class UILabel;

class CellClickedButtonDelegate {
public:
    virtual ~CellClickedButtonDelegate() = default;
    virtual void choseTerm(UIButton* sender, const QString& img) = 0;
};

class StuAskDetailTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 91;
    explicit StuAskDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                       const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* nameL() const { return m_nameL; }
    UILabel* sexL() const { return m_sexL; }
    UILabel* schoolClassL() const { return m_schoolClassL; }
    UILabel* classNameTextL() const { return m_classNameTextL; }
    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_nameL;
    UILabel* m_sexL;
    UILabel* m_schoolClassL;
    UILabel* m_classNameTextL;
};

// What both request cards share: the request card in the approver's measures (dates as
// "yyyy年MM月dd日").
class LeaderCheckAskRequestCell : public LeaveRequestCardCell {
    Q_OBJECT
public:
    static constexpr int kLineHeight = 18;
    static const LeaveRequestCardLook& look();

    LeaderCheckAskRequestCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent);
    const std::optional<StudentAskLeaveApplicationDetail>& modelOnCell() const { return m_model; }

    UILabel* askLeaKindTextL() const { return m_kindText; }
    UILabel* askLeaTimeTextL() const { return m_timeText; }
    UILabel* askLeaConntentTextL() const { return m_contentText; }
    UILabel* askLeaveNumTextL() const { return m_numText; }

    // The reason's value label is W − 90 wide on a screen W wide.
    static int reasonWidth(int screenWidth) { return screenWidth - look().valueInset; }
    // "<begin>-<end>" in "yyyy年MM月dd日" with the half day.
    static QString spanText(const StudentAskLeaveApplicationDetail& model);
};

class LeaderCheckAskDetailTableViewCell : public LeaderCheckAskRequestCell {
    Q_OBJECT
public:
    explicit LeaderCheckAskDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                               const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    // Reason height − caption height + 91.
    static double heighForRow(const StudentAskLeaveApplicationDetail& request, int screenWidth);
};

class LeaderCheckAskDetailAndCollectionViewTableViewCell : public LeaderCheckAskRequestCell {
    Q_OBJECT
public:
    static constexpr int kPlaces = LeavePictureStrip::kPlaces;
    static constexpr double kItemHeight = LeavePictureStrip::kItemHeight;

    explicit LeaderCheckAskDetailAndCollectionViewTableViewCell(
        UITableViewCellStyle style = UITableViewCellStyle::Default, const QString& reuseIdentifier = QString(),
        QWidget* parent = nullptr);
    void setModelOnCell(const StudentAskLeaveApplicationDetail& model) override;
    // Reason height (at W − 90) − caption height + 230.
    static double heighForRow(const StudentAskLeaveApplicationDetail& request, int screenWidth);
    // (W / 3 − 10) by 114.
    static QSizeF itemSize(int screenWidth) { return LeavePictureStrip::itemSize(screenWidth); }

    QStringList imagsComp;   // every path of the request, in order
    CellClickedButtonDelegate* delegate = nullptr;
    UICollectionView* askLeaCollectionView() const { return m_collection; }
    UIButton* btnClickImgp(int k) const { return m_buttons.at(k - 1); }   // k = 1, 2, 3

    void clickedTheFirstButton(UIButton* sender) { clickButton(sender, 1); }
    void clickTheSecondButton(UIButton* sender) { clickButton(sender, 2); }
    void clickedTheThirdButton(UIButton* sender) { clickButton(sender, 3); }

    void layoutSubviews() override;

private:
    void clickButton(UIButton* sender, int k);
    int screenWidth() const;
    LeavePictureStrip* m_collection;
    std::array<UIButton*, kPlaces> m_buttons{};
};
