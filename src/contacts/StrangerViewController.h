#pragma once
// A person who is not a friend: the head without remark, school and signature (the signature
// row grows with its text), and one button, "加好友", which sends a friend request each time it
// is tapped. Shows the person it was given; observes nothing.
#include "contacts/UserInfoViewController.h"

class StrangerViewController : public UserInfoViewController {
    Q_OBJECT
public:
    explicit StrangerViewController(QObject* parent = nullptr);

    // "你好，我是<nick name>" (full-width comma): the greeting sent with a friend request.
    static QString greeting(const QString& nickName);

    void viewDidLoad() override;
    void firstButtonClicked(UIButton* sender) override;
};
