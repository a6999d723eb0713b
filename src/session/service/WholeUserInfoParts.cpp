/*
 * Cuts the text of a reply into the elements of three long lists and a small remainder, then turns
 * the elements into records on pool threads while a consumer visits them in order. read() splits
 * the text, maps the remainder, cuts the pieces and sizes the result vectors, and starts the pool
 * job last. The job numbers its pieces across the lists, groups first, then hidden users, then
 * friends, and a visit waits for a piece's number before it touches that piece's records. The job
 * shares the text and the records by shared pointers, and each piece fills a slot of its own.
 */
#include "WholeUserInfoParts.h"

#include "foundation/model/JsonCursor.h"
#include "platform/dispatch/Dispatch.h"
#include "session/model/GetUserWholeInfoResult.h"

#include <QThread>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <optional>

// Shared by the parts object, the pool job and whoever holds owner(). Once the job runs, the outer
// vectors must not be resized: the pieces are filled through references to their slots.
struct WholeUserInfoParts::Records {
    UserWholeInfo info;
    // One list per piece, in order.
    std::vector<QList<GroupInfoDTO>> groups;
    std::vector<QList<BaseUserInfoBO>> hidden;
    std::vector<QList<FriendUserInfoBO>> friends;
};

namespace {
using model_detail::JsonCursor;
using model_detail::keyIs;

std::atomic<qsizetype> g_pieceBytes{64 * 1024};

// The lists read in parts, in the order the load writes them.
enum List { kGroups, kHidden, kFriends, kListCount };
// Indexed by List, so the order must match the enum.
constexpr const char* kListKeys[kListCount] = {"userGroupList", "userHideList", "userFriendsList"};

struct Piece {
    List list;
    int slot;    // its place among its list's pieces
    // Index into the elements of its own list, not a byte offset.
    qsizetype first;
    qsizetype count;
};

// The reply's text, where its lists' elements lie in it, and how they are cut into pieces.
struct Source {
    // The views in `elements` point into this buffer, so it must stay unchanged for as long as
    // pieces are being read.
    QByteArray plain;
    QList<QByteArrayView> elements[kListCount];
    std::vector<Piece> pieces;
    // While cutting, the count so far is also the slot of the next piece.
    int piecesOf[kListCount] = {};
};

// Finds the elements of the three lists (each an object) and gives the reply without them;
// nothing when the text is not the plain case (see the header).
std::optional<QByteArray> split(Source& source)
{
    const QByteArray& plain = source.plain;
    JsonCursor c(plain.constData(), plain.constData() + plain.size());
    struct Cut {
        const char* begin;
        const char* end;
    };
    // The cursor only moves forward, so the cuts are in text order, which the joining below relies
    // on. Each list adds at most one.
    QVarLengthArray<Cut, kListCount> cuts;
    bool seenWhole = false;
    bool first = true;
    const char* key = nullptr;
    qsizetype length = 0;
    if (!c.enterObject()) return std::nullopt;
    while (c.nextKey(first, key, length)) {
        if (!keyIs(key, length, "userWholeInfo")) {
            // Other keys stay in the remainder untouched.
            if (!c.skipValue()) return std::nullopt;
            continue;
        }
        // A repeated key is left to the document reader, which decides which value counts.
        if (seenWhole || !c.enterObject()) return std::nullopt;
        seenWhole = true;
        bool seen[kListCount] = {};
        bool innerFirst = true;
        while (c.nextKey(innerFirst, key, length)) {
            int list = -1;
            for (int l = 0; l < kListCount; ++l) {
                if (keyIs(key, length, kListKeys[l])) list = l;
            }
            if (list >= 0) {
                // A second occurrence would add its elements to those of the first, so the reply
                // is refused.
                if (seen[list]) return std::nullopt;
                seen[list] = true;
            }
            // A list that is not an array, null for instance, stays in the remainder for the
            // ordinary mapping to judge.
            if (list < 0 || c.peek() != JsonCursor::Kind::Array) {
                if (!c.skipValue()) return std::nullopt;
                continue;
            }
            c.enterArray();
            const char* contentBegin = c.position();
            bool elementFirst = true;
            while (c.nextElement(elementFirst)) {
                const char* begin = nullptr;
                if (c.peek() != JsonCursor::Kind::Object || !c.skipBracketed(&begin)) return std::nullopt;
                source.elements[list].append(QByteArrayView(begin, c.position() - begin));
            }
            // The loop can also end on malformed text; ok() tells that from the closing bracket.
            if (!c.ok()) return std::nullopt;
            cuts.append({contentBegin, c.position() - 1});   // up to the closing bracket
        }
        if (!c.ok()) return std::nullopt;
    }
    if (!c.ok() || !c.atEnd() || !seenWhole) return std::nullopt;

    // Joins what lies between the cuts. The brackets stay, so "userHideList":[{"a":1},{"a":2}]
    // becomes "userHideList":[] and the remainder is still well-formed JSON.
    QByteArray rest;
    const char* from = plain.constData();
    for (const Cut& cut : cuts) {
        rest.append(from, cut.begin - from);
        from = cut.end;
    }
    rest.append(from, plain.constData() + plain.size() - from);
    return rest;
}

void cutIntoPieces(Source& source)
{
    // A setting of zero or less counts as 1, which gives each element a piece of its own.
    const qsizetype pieceBytes = std::max<qsizetype>(1, g_pieceBytes.load());
    for (int l = 0; l < kListCount; ++l) {
        const QList<QByteArrayView>& elements = source.elements[l];
        qsizetype first = 0;
        qsizetype bytes = 0;
        for (qsizetype e = 0; e < elements.size(); ++e) {
            bytes += elements.at(e).size();
            // A piece closes with the element that reaches the limit, so no element is split and a
            // piece may exceed the limit. With a limit of 100, elements of 60, 50 and 30 bytes
            // give one piece of two elements (110) and one of the last element (30).
            if (bytes >= pieceBytes || e + 1 == elements.size()) {
                source.pieces.push_back({List(l), source.piecesOf[l]++, first, e + 1 - first});
                first = e + 1;
                bytes = 0;
            }
        }
    }
}

template <class T>
bool readPiece(const QList<QByteArrayView>& elements, const Piece& piece, QList<T>& out)
{
    out.reserve(piece.count);   // filled in place: the records never move afterwards
    for (qsizetype e = piece.first; e < piece.first + piece.count; ++e) {
        const QByteArrayView text = elements.at(e);
        JsonCursor c(text.data(), text.data() + text.size());
        // The element's text must be used up by its record; anything left over fails the whole
        // piece.
        if (!T::readObjectFast(c, out.emplace_back()) || !c.atEnd()) {
            return false;
        }
    }
    return true;
}

// Pool threads reading pieces beside the writer: the load's own pool thread waits for the
// database queue meanwhile, so the pool has its other threads for this.
int helperCount()
{
    // Two threads are left out of the count, within 1 to 3 helpers: 2 threads give 1, 4 give 2, 8
    // give 3.
    return std::clamp(QThread::idealThreadCount() - 2, 1, 3);
}
} // namespace

WholeUserInfoParts::WholeUserInfoParts() : m_records(std::make_shared<Records>()) {}
// Defined here because the header only declares DispatchOrderedPieces, and the unique_ptr needs
// the full type to delete it.
WholeUserInfoParts::~WholeUserInfoParts() = default;

std::unique_ptr<WholeUserInfoParts> WholeUserInfoParts::read(const QByteArray& plain)
{
    // Shared because the job below goes on using it after this function returns.
    auto source = std::make_shared<Source>();
    source->plain = plain;
    const std::optional<QByteArray> rest = split(*source);
    if (!rest) {
        return nullptr;
    }
    auto result = GetUserWholeInfoResult::fromJsonData(*rest);
    if (!result || !result->userWholeInfo) {
        return nullptr;
    }
    std::unique_ptr<WholeUserInfoParts> parts(new WholeUserInfoParts);
    Records& r = *parts->m_records;
    r.info = std::move(*result->userWholeInfo);
    cutIntoPieces(*source);
    // The slots must exist before the job starts, since its pieces look them up with at().
    r.groups.resize(size_t(source->piecesOf[kGroups]));
    r.hidden.resize(size_t(source->piecesOf[kHidden]));
    r.friends.resize(size_t(source->piecesOf[kFriends]));
    // Number of the first piece of each later list. With 3 group pieces and 2 hidden ones, hidden
    // starts at 3 and friends at 5.
    parts->m_firstHidden = source->piecesOf[kGroups];
    parts->m_firstFriend = parts->m_firstHidden + source->piecesOf[kHidden];
    parts->m_reading = std::make_unique<DispatchOrderedPieces>(
        int(source->pieces.size()),
        [source, records = parts->m_records](int i) {
            const Piece& p = source->pieces.at(size_t(i));
            const QList<QByteArrayView>& elements = source->elements[p.list];
            switch (p.list) {
            case kGroups: return readPiece(elements, p, records->groups.at(size_t(p.slot)));
            case kHidden: return readPiece(elements, p, records->hidden.at(size_t(p.slot)));
            default: return readPiece(elements, p, records->friends.at(size_t(p.slot)));
            }
        },
        helperCount());
    return parts;
}

// Without a job, m_reading stays empty and the visits never wait, so the first-piece numbers can
// stay 0. An absent list gets no piece.
std::unique_ptr<WholeUserInfoParts> WholeUserInfoParts::ofWhole(UserWholeInfo&& info)
{
    std::unique_ptr<WholeUserInfoParts> parts(new WholeUserInfoParts);
    Records& r = *parts->m_records;
    // (Moving a list hands its storage over: the records stay where they are.)
    if (info.userGroupList) r.groups.push_back(std::move(*info.userGroupList));
    if (info.userHideList) r.hidden.push_back(std::move(*info.userHideList));
    if (info.userFriendsList) r.friends.push_back(std::move(*info.userFriendsList));
    // A moved-from optional still holds a value, so it is reset to make the list absent in info().
    info.userGroupList.reset();
    info.userHideList.reset();
    info.userFriendsList.reset();
    r.info = std::move(info);
    return parts;
}

UserWholeInfo& WholeUserInfoParts::info()
{
    return m_records->info;
}

std::shared_ptr<void> WholeUserInfoParts::owner() const
{
    // Callers can build a pointer to a single record on this owner; one such pointer keeps all the
    // records alive.
    return m_records;
}

template <class T>
WholeUserInfoParts::Visit WholeUserInfoParts::visit(std::vector<QList<T>>& pieces, int firstPiece,
                                                    const std::function<bool(T&)>& visitor)
{
    for (size_t k = 0; k < pieces.size(); ++k) {
        // The wait must come before pieces[k] is touched, as a pool thread may still be filling
        // it. The job counts across all lists, hence the offset.
        if (m_reading && !m_reading->waitFor(firstPiece + int(k))) {
            return Visit::Unreadable;
        }
        for (T& record : pieces[k]) {
            if (!visitor(record)) return Visit::Stopped;
        }
    }
    return Visit::Done;
}

WholeUserInfoParts::Visit WholeUserInfoParts::groups(const std::function<bool(GroupInfoDTO&)>& visitor)
{
    return visit(m_records->groups, 0, visitor);
}

WholeUserInfoParts::Visit WholeUserInfoParts::hidden(const std::function<bool(BaseUserInfoBO&)>& visitor)
{
    return visit(m_records->hidden, m_firstHidden, visitor);
}

WholeUserInfoParts::Visit WholeUserInfoParts::friends(const std::function<bool(FriendUserInfoBO&)>& visitor)
{
    return visit(m_records->friends, m_firstFriend, visitor);
}

void WholeUserInfoParts::setPieceBytes(qsizetype bytes)
{
    // Takes effect at the next cut; pieces already cut keep their size.
    g_pieceBytes.store(bytes);
}
