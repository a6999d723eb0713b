#pragma once
// One row of the student's re-sign list, 88 points high: the kind's icon on the time line, the
// lesson's name (or "寝室签到"), the sign state badge, the lesson's or check's time, the teacher,
// and the re-sign button, which hands itself to the delegate.
#include "platform/ui/UITableViewCell.h"

#include <QPointer>
#include <optional>

class UIButton;
class UIImageView;
class RoundedPanel;
class UILabel;

// Told which row's re-sign button was tapped (the button sits in the row's cell).
class ButtonJumpAgainSignDelegate {
public:
    virtual ~ButtonJumpAgainSignDelegate() = default;
    virtual void choseCellJumb(UIButton* button) = 0;
};

class StuAgainSignNowTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 88;
    static inline const QString kReuseIdentifier = QStringLiteral("StuAgainSignNowTableViewCell");

    explicit StuAgainSignNowTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                          const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QWidget* shuLineView() const { return m_shuLineView; }
    UIImageView* stateImgv() const { return m_stateImgv; }
    UILabel* courseLabel() const { return m_courseLabel; }
    UILabel* personLabel() const { return m_personLabel; }
    UIButton* againSignBtn() const { return m_againSignBtn; }
    RoundedPanel* stateBackView() const { return m_stateBackView; }
    UILabel* stateLabel() const { return m_stateLabel; }
    UILabel* timeLabel() const { return m_timeLabel; }

    // Not owned; a delegate that is a QObject counts as gone once destroyed.
    ButtonJumpAgainSignDelegate* delegate() const;
    void setDelegate(ButtonJumpAgainSignDelegate* delegate);
    // "ke" for a lesson, "cq" (anything else) for a dormitory check; set before setTheState.
    QString cellKind;

    // Paints the badge by the sign state code and cellKind.
    void setTheState(std::optional<qint64> code);
    // "上午 08:00-09:40" from the two server times ("" when one does not read).
    void getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin, const std::optional<QString>& end);
    // The re-sign button's action: the button goes to the delegate.
    void clickedBtnOnCell(UIButton* button);

    void layoutSubviews() override;

private:
    QWidget* m_shuLineView = nullptr;
    UIImageView* m_stateImgv = nullptr;
    UILabel* m_courseLabel = nullptr;
    UILabel* m_personLabel = nullptr;
    UIButton* m_againSignBtn = nullptr;
    RoundedPanel* m_stateBackView = nullptr;
    UILabel* m_stateLabel = nullptr;
    UILabel* m_timeLabel = nullptr;
    ButtonJumpAgainSignDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateIsObject = false;
};
