#pragma once
// The lists of a whole user information as the load writes them.
//
// A large school's reply is ten megabytes, most of it the groups' members and the friends. The
// load writes those rows one by one in a transaction, which takes several times longer than
// reading them; so the lists are cut into pieces of about 64 KB of text, read into models on
// the pool in order, and each is written as soon as it and the ones before it are read. The
// rest of the reply (the own profile, roles, term, ...) is small and read at once.
//
// The pieces are read by the model base's one-pass reader only. Whatever it does not take (an
// escaped key, a value of another type, a missing required field, a reply that cannot be cut
// this way) makes the load map the reply whole instead, the usual way, which decides the
// outcome and its error: the parts give exactly the whole mapping's records, or none.
#include "session/model/UserWholeInfo.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class DispatchOrderedPieces;

class WholeUserInfoParts {
public:
    // Starts reading the pieces of a deciphered reply ({"userWholeInfo": {...}}) on the pool;
    // nullptr when it is not to be read in parts (the caller maps it whole).
    static std::unique_ptr<WholeUserInfoParts> read(const QByteArray& plain);
    // A reply already mapped whole: each list is one piece, read.
    static std::unique_ptr<WholeUserInfoParts> ofWhole(UserWholeInfo&& info);
    ~WholeUserInfoParts();
    WholeUserInfoParts(const WholeUserInfoParts&) = delete;
    WholeUserInfoParts& operator=(const WholeUserInfoParts&) = delete;

    // Everything but the three lists (which are empty or absent here).
    UserWholeInfo& info();
    // Owns every record the visits below hand out, for as long as any pointer shares it.
    std::shared_ptr<void> owner() const;

    enum class Visit { Done, Stopped, Unreadable };
    // Each visits its list's records in order, waiting for each piece to be read, until the
    // visitor answers false (Stopped) or a piece cannot be read (Unreadable: the whole
    // mapping decides); a list the reply does not have visits nothing.
    Visit groups(const std::function<bool(GroupInfoDTO&)>& visit);
    Visit hidden(const std::function<bool(BaseUserInfoBO&)>& visit);
    Visit friends(const std::function<bool(FriendUserInfoBO&)>& visit);

    // Pieces of text up to this size are read as one (tests make it small).
    static void setPieceBytes(qsizetype bytes);

private:
    struct Records;
    WholeUserInfoParts();
    template <class T>
    Visit visit(std::vector<QList<T>>& pieces, int firstPiece, const std::function<bool(T&)>& visit);

    std::shared_ptr<Records> m_records;
    std::unique_ptr<DispatchOrderedPieces> m_reading;   // absent when all is read
    int m_firstHidden = 0;
    int m_firstFriend = 0;
};
