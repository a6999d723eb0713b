#pragma once
// The frame of a screen about a roommate: the caption "舍友信息" and under it an empty white card
// 128 points high with 18 points to either side. It takes no input, makes no call and has no
// action; no screen opens it yet. The name, sex, id and add-friend views are declared for the
// card's content to come and are not created.
#include "foundation/ui/BaseViewController.h"

class UILabel;
class UIButton;

class RoommateInfoController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 128;
    static constexpr int kSide = 18;

    explicit RoommateInfoController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    UILabel* promptLabel() const { return m_promptLabel; }
    QWidget* card() const { return m_card; }
    UILabel* nameLabel() const { return m_nameLabel; }
    UILabel* sexLabel() const { return m_sexLabel; }
    UILabel* suIdLabel() const { return m_suIdLabel; }
    UIButton* addFriendButton() const { return m_addFriendButton; }

private:
    QPointer<UILabel> m_promptLabel;
    QPointer<QWidget> m_card;
    QPointer<UILabel> m_nameLabel;
    QPointer<UILabel> m_sexLabel;
    QPointer<UILabel> m_suIdLabel;
    QPointer<UIButton> m_addFriendButton;
};
