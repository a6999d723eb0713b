// The keyed archive reader: one file under Documents, read back by every archive reader of the
// app (the enumeration and province caches, the parts of the whole user information, the bound
// e-mail and device). A reader gives a model or none; what it gives archives and reads back to
// the same bytes.
#include "FuzzTargets.h"
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/model/LoginModels.h"
#include "foundation/store/KeyedArchiverUtil.h"
#include "platform/store/AppPaths.h"
#include "session/model/UserWholeInfo.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {
// archive() writes this name and the readers look it up, so both sides must use the one constant.
const QString kFuzzFile = QStringLiteral("FUZZ_ARCHIVE");

QByteArray cborBytes(const QCborValue& v) { return v.toCbor(); }

// Takes a model round from file to model to archive, twice. The second archive is compared with
// the first and not with the input, since different input bytes may stand for the same model.
// Input that gives no model ends the check without complaint.
template <class M>
void readModel()
{
    const auto m = KeyedArchiverUtil::getModelFromFile<M>(kFuzzFile);
    if (!m) return;
    const QByteArray once = cborBytes(m->toArchive());
    const auto again = M::fromArchive(m->toArchive());
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(cborBytes(again->toArchive()) == once);
    // The result is dropped: the call is here to run the JSON conversion on whatever odd values
    // the input gave the model.
    m->toJsonObject();
}

// The same round trip for files that hold a list. A list has no toArchive() of its own, so it goes
// through model_detail, whose readCbor() reports success by its return value and fills `again`.
template <class M>
void readList()
{
    const auto list = KeyedArchiverUtil::getModelListFromFile<M>(kFuzzFile);
    if (!list) return;
    const QCborValue once = model_detail::writeCbor(*list);
    QList<M> again;
    FUZZ_CHECK(model_detail::readCbor(once, again));
    FUZZ_CHECK(cborBytes(model_detail::writeCbor(again)) == cborBytes(once));
}

// A file that cannot be opened or parsed gives an empty object.
QJsonObject fixtureObject(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}
} // namespace

namespace FuzzTargets {

int archive(const uint8_t* data, size_t size)
{
    QFile f(AppPaths::documentPath(kFuzzFile));
    // Truncate removes the tail of a longer input from the run before. A failed open is reported
    // as a violation, because going on would test the earlier bytes, or none, as if they were this
    // input.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        FuzzSupport::violated("cannot write the archive file", __FILE__, __LINE__);
    }
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closing writes out what QFile still buffers; the readers below open the file anew by name.
    f.close();
    // The same bytes are offered to every reader in turn, so a seed made for one type also tests
    // how the others take a file that is not theirs.
    readList<SysRoleBO>();
    readModel<SysUserInfoBO>();
    readModel<TermInfoBO>();
    readModel<StaffInfoBO>();
    readModel<StudentInfoBO>();
    readList<EnumInfoBO>();
    readList<ProvinceBO>();
    readModel<UserEmailAndDeviceInfo>();
    readModel<UserWholeInfo>();
    return 0;
}

QList<QByteArray> archiveSeeds(const QString& fixtures)
{
    QList<QByteArray> seeds;
    // Wraps a value by the archiver itself, so the seeds start out in its format.
    const auto archived = [](const QCborValue& v) { return KeyedArchiver::archivedData(v); };
    for (const QString& user : {QStringLiteral("10001"), QStringLiteral("20001")}) {
        const QJsonObject reply = fixtureObject(fixtures + QStringLiteral("/imCommonService/getUserWholeInfo.%1.json").arg(user));
        const auto info = UserWholeInfo::fromJsonObject(reply.value(QStringLiteral("userWholeInfo")).toObject());
        if (!info) continue;
        // The five files the whole user information service writes, and the whole.
        if (info->sysRoleList) seeds << archived(model_detail::writeCbor(*info->sysRoleList));
        if (info->sysUserInfo) seeds << archived(info->sysUserInfo->toArchive());
        if (info->curTerm) seeds << archived(info->curTerm->toArchive());
        if (info->staffInfo) seeds << archived(info->staffInfo->toArchive());
        if (info->studentInfo) seeds << archived(info->studentInfo->toArchive());
        seeds << archived(info->toArchive());
    }
    if (const auto enums = GetAllEnumsResult::fromJsonObject(fixtureObject(fixtures + QStringLiteral("/resEnumService/getAllEnums.json")));
        enums && enums->enumsList) {
        // mid() takes at most the first twelve entries, and a shorter list whole, which keeps the
        // seed small.
        seeds << archived(model_detail::writeCbor(enums->enumsList->mid(0, 12)));
    }
    if (const auto provinces = GetProvinceInfosResult::fromJsonObject(
            fixtureObject(fixtures + QStringLiteral("/resDistService/getDistProvAndCity.json")));
        provinces && provinces->distList) {
        seeds << archived(model_detail::writeCbor(provinces->distList->mid(0, 4)));
    }
    UserEmailAndDeviceInfo bound;
    bound.email = QStringLiteral("student@example.edu.cn");
    // The optional must hold a value before its fields are set through -> below.
    bound.deviceInfo = DeviceInfo{};
    bound.deviceInfo->deviceId = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    bound.deviceInfo->systemName = QStringLiteral("iOS");
    seeds << archived(bound.toArchive());
    return seeds;
}

} // namespace FuzzTargets
