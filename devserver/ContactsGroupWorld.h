#pragma once
// The demo student's wider contacts for the chat world: friends whose names fall under several
// index sections (Chinese, Latin lower case, accented Latin, a digit first, one shown under a
// remark, one without a portrait), a group the student manages, a second group the student created
// (a second manager, plain members under several letters, with and without phones and card
// names), a group the student does not belong to, and 学生会, which the student may join. Given as parts of whole user information (friends and groups, each with its
// members), which the chat world adds to what the fixture files seed.
#include <QJsonObject>
#include <QList>
#include <QPair>

namespace ContactsGroupWorld {
// (owner user id, {"userFriendsList": [...], "userGroupList": [...]}) in seeding order.
QList<QPair<qint64, QJsonObject>> additions();

// The student's friends from outside the demo classes, each with an id of their own (the ids of
// the classmates are the classmates'): alice, Émile, 3号床老周 and 张小凡.
constexpr qint64 kAlice = 10031;
constexpr qint64 kEmile = 10032;
constexpr qint64 kZhou = 10033;
constexpr qint64 kFan = 10034;
constexpr qint64 kManagedGroupId = 3004;   // the student (10001) is one of its managers
constexpr qint64 kTeamGroupId = 3006;      // the student created it, with eleven members
constexpr qint64 kStrangeGroupId = 3005;   // the student is not a member
// 学生会, led by the demo teacher: the student is not a member until a join request is agreed
// (the demo notice of an agreed request makes the student one).
constexpr qint64 kStudentUnionGroupId = 3010;
// The student's join request to 学生会, waiting: the one the demo notice of an agreed request
// answers, and the only join to 学生会 a notice alone may record.
constexpr qint64 kStudentUnionJoinRequest = 900015;
// People and groups to find: 30 users from this id on (all nick names hold "同学"), and 13
// groups from this id on (11 of type 3, 2 of type 4), none of them holding the student.
constexpr qint64 kFirstSearchPersonId = 10101;
constexpr int kSearchPersonCount = 30;
constexpr qint64 kFirstSearchGroupId = 3101;
} // namespace ContactsGroupWorld
