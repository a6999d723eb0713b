#pragma once
#include <QString>

// What the messaging kit shows for a user or a group: its id as decimal text, the display
// name and the portrait address.
struct RongUserInfo {
    QString userId;
    QString name;
    QString portraitUri;
};

struct RongGroupInfo {
    QString groupId;
    QString groupName;
    QString portraitUri;
};
