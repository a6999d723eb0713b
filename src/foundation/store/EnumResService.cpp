/*
 * Keeps the server's enumeration entries grouped by name in one hash that any thread may read.
 * Both loads build a complete new hash on the global queue and hand it to swapIn, which replaces
 * the old one under the mutex. Lookups all pass through getEnumList, which copies a list out under
 * the same mutex, so callers search their own copy without holding the lock. The names in
 * knownEnumNames double as file names in the Documents folder and decide what is archived,
 * restored and cleared.
 */
#include "EnumResService.h"

#include "foundation/model/LeadingInteger.h"
#include "KeyedArchiverUtil.h"
#include "foundation/net/CommonHttpTool.h"
#include "platform/dispatch/Dispatch.h"


EnumResService& EnumResService::getInstance()
{
    static EnumResService* service = new EnumResService();   // lives until the process ends
    return *service;
}

const QStringList& EnumResService::knownEnumNames()
{
    // Each name is both the key of a group and the name of its file. A name taken off this list
    // leaves its file behind, since clearLocalCache walks only these names.
    static const QStringList names{
        QStringLiteral("CERTIFICATE_TYPE"), QStringLiteral("COUNTRY_ID"),    QStringLiteral("COURSE_NUM_ID"),
        QStringLiteral("COURSE_SIGN_STATUS"), QStringLiteral("COURSE_TYPE"), QStringLiteral("DAY_NUM_ID"),
        QStringLiteral("DIST_PROV"),        QStringLiteral("IM_GROUP_TAG"),  QStringLiteral("IM_GROUP_TYPE"),
        QStringLiteral("JOB_ID"),           QStringLiteral("JOB_TITLE_ID"),  QStringLiteral("LEAVE_NOTE_STATUS"),
        QStringLiteral("LEAVE_STATUS"),     QStringLiteral("LEAVE_TYPE"),    QStringLiteral("NATION_ID"),
        QStringLiteral("POLITICAL_STATUS"), QStringLiteral("SCHOOL_ID"),     QStringLiteral("SEX_ID"),
        QStringLiteral("TERM_ID"),          QStringLiteral("TIME_INTERVAL"), QStringLiteral("WEEK_ID"),
        QStringLiteral("WEEK_NUM_ID"),      QStringLiteral("EVA_TAG"),
    };
    return names;
}

void EnumResService::swapIn(QHash<QString, QList<EnumInfoBO>> dict)
{
    // Readers take the same lock, so they see the old groups or the new ones, never a
    // half-filled set, from any thread.
    QMutexLocker lock(&m_mutex);
    // The parameter holds the old groups after the swap and is destroyed after the lock, so
    // freeing them does not keep readers waiting.
    m_enumDict.swap(dict);
}

void EnumResService::loadResFromServer(LoadSuccess success, LoadFailure failure)
{
    CommonHttpTool::getAllEnumInfos(
        [this, success](const GetAllEnumsResult& result) {
            // A reply without a list counts as an empty one: the swap then leaves no groups in
            // memory, and no file is written.
            const QList<EnumInfoBO> entries = result.enumsList.value_or(QList<EnumInfoBO>());
            Dispatch::globalAsync([this, entries, success] {
                QHash<QString, QList<EnumInfoBO>> dict;
                for (const EnumInfoBO& entry : entries) {
                    // The index operator creates the group at its first entry, and appending keeps
                    // the server's order within each group.
                    dict[entry.enumAttr].append(entry);
                }
                // Only names of our own choosing become file names; the others stay in memory.
                for (auto it = dict.cbegin(); it != dict.cend(); ++it) {
                    if (knownEnumNames().contains(it.key())) {
                        KeyedArchiverUtil::saveModelList(it.value(), it.key());
                    }
                }
                // Comes after the loop over dict because the move empties it, and before success
                // so that a caller reading from its callback finds the new groups.
                swapIn(std::move(dict));
                if (success) success();
            });
        },
        [failure](qint64 code, const QString& message) {
            if (failure) failure(code, message);
        });
}

void EnumResService::loadResFromLocal(LoadSuccess success, LoadFailure /*failure*/)
{
    Dispatch::globalAsync([this, success] {
        QHash<QString, QList<EnumInfoBO>> dict;
        for (const QString& name : knownEnumNames()) {
            // A name whose file is missing or unreadable is left out, so getEnumList gives nothing
            // for it rather than an empty list. The load goes on with the other names and still
            // ends in success.
            if (auto list = KeyedArchiverUtil::getModelListFromFile<EnumInfoBO>(name)) {
                dict.insert(name, *list);
            }
        }
        // Replaces the whole set, so groups that a server load kept only in memory are gone after
        // a local load.
        swapIn(std::move(dict));
        if (success) success();
    });
}

bool EnumResService::clearLocalCache()
{
    // Only files are deleted; the groups in memory stay readable. A name that has no file counts
    // as deleted and does not stop the loop.
    for (const QString& name : knownEnumNames()) {
        if (!FileUtil::deleteFile(name)) {
            return false;
        }
    }
    return true;
}

QHash<QString, QList<EnumInfoBO>> EnumResService::enumDict() const
{
    QMutexLocker lock(&m_mutex);
    return m_enumDict;
}

std::optional<QList<EnumInfoBO>> EnumResService::getEnumList(const QString& enumName) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_enumDict.constFind(enumName);
    // Nothing means that the name has no group. The list is copied while the lock is still held,
    // so a later swap cannot change what the caller got.
    return it == m_enumDict.cend() ? std::nullopt : std::optional<QList<EnumInfoBO>>(*it);
}

std::optional<QList<EnumInfoBO>> EnumResService::getSexArray() const { return getEnumList(QStringLiteral("SEX_ID")); }
std::optional<QList<EnumInfoBO>> EnumResService::getNationArray() const { return getEnumList(QStringLiteral("NATION_ID")); }
std::optional<QList<EnumInfoBO>> EnumResService::getPoliticalArray() const { return getEnumList(QStringLiteral("POLITICAL_STATUS")); }
std::optional<QList<EnumInfoBO>> EnumResService::getGroupTypeArray() const { return getEnumList(QStringLiteral("IM_GROUP_TYPE")); }
std::optional<QList<EnumInfoBO>> EnumResService::getGroupTagArray() const { return getEnumList(QStringLiteral("IM_GROUP_TAG")); }

qint64 EnumResService::integerValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return 0;
    }
    // Texts take a separate path because toLongLong accepts only a text that is a number as a
    // whole: "12ab" would fail there, while its leading digits give 12.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        return LeadingInteger::read(value.toString()).value;
    }
    bool ok = false;
    const qint64 v = value.toLongLong(&ok);
    return ok ? v : 0;
}

std::optional<EnumInfoBO> EnumResService::getEnumInfoByEnumKey(const QVariant& enumKey, const QString& enumName) const
{
    const auto list = getEnumList(enumName);
    if (!list) {
        return std::nullopt;
    }
    // A key that cannot be read as a number becomes 0 and then matches an entry whose key is 0, if
    // the group has one.
    const qint64 key = integerValue(enumKey);
    for (const EnumInfoBO& entry : *list) {
        if (entry.enumKey == key) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<EnumInfoBO> EnumResService::getGroupTypeByKey(const QVariant& enumKey) const
{
    return getEnumInfoByEnumKey(enumKey, QStringLiteral("IM_GROUP_TYPE"));
}

std::optional<EnumInfoBO> EnumResService::getGroupTagByKey(const QVariant& enumKey) const
{
    return getEnumInfoByEnumKey(enumKey, QStringLiteral("IM_GROUP_TAG"));
}
