// The reply road: bytes that arrive as an HTTP body, through the envelope and the decryption
// under the session key, into a login result, a whole user information and a school list.
#include "FuzzTargets.h"
#include "foundation/model/LoginModels.h"
#include "foundation/model/SchoolListModels.h"
#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/notification/NotificationCenter.h"
#include "session/model/GetUserWholeInfoResult.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kFuzzToken = QStringLiteral("fuzzsessionkey16-and-the-rest-of-the-token");
const QString kFuzzKey = kFuzzToken.left(16);
const QString kServicePath = QStringLiteral("velmora-webapp/app/service/fuzzService/fuzz");
const QString kMappingText = QStringLiteral("数据格式错误");

struct Outcome {
    int successes = 0;
    int failures = 0;
    int notices = 0;
    QString data;
    qint64 code = 0;
    QString message;
    int total() const { return successes + failures + notices; }
};

QObject& observerOwner()
{
    static QObject owner;
    return owner;
}

Outcome* g_current = nullptr;

void ensureSession()
{
    static bool observing = false;
    if (!observing) {
        observing = true;
        NotificationCenter::defaultCenter().addObserver(&observerOwner(), kGoBackToLoginNotification,
                                                        [](const Notification&) {
                                                            if (g_current) ++g_current->notices;
                                                        });
    }
    if (NSUserDefaultUtil::getOSKToken() != kFuzzToken) {
        NSUserDefaultUtil::storeOSKToken(kFuzzToken);
    }
}

// One model's mapping of a successful reply's text: exactly one callback; a failure carries
// a stable error code of the model base and the caller's text.
template <class M>
void mapInto(const QString& text)
{
    Outcome o;
    ServiceCall::mapped<M>(
        kMappingText, [&o](const M&) { ++o.successes; },
        [&o](qint64 code, const QString& message) {
            ++o.failures;
            o.code = code;
            o.message = message;
        })(text);
    FuzzSupport::drainUntil([&o] { return o.total() > 0; });
    FuzzSupport::drain();
    FUZZ_CHECK(o.total() == 1);
    if (o.failures) {
        FUZZ_CHECK(o.code >= int(ModelErrorCode::InvalidJson) && o.code <= int(ModelErrorCode::NilInput));
        FUZZ_CHECK(o.message == kMappingText);
    }
}

// The one-pass reader must give exactly what reading the parsed document gives, or give up to
// it: the same model or none, with the same error.
template <class M>
void sameOnBothRoads(const QByteArray& json)
{
    if (json.isEmpty()) return;   // no text at all is refused before either road
    ModelError fastError;
    const std::optional<M> fast = M::fromJsonData(json, &fastError);
    ModelError documentError;
    std::optional<M> byDocument;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    if (parse.error == QJsonParseError::NoError && doc.isObject()) {
        byDocument = M::fromJsonObject(doc.object(), &documentError);
    } else {
        documentError.code = ModelErrorCode::InvalidJson;
    }
    FUZZ_CHECK(fast.has_value() == byDocument.has_value());
    FUZZ_CHECK(fastError.code == documentError.code);
    if (fast) FUZZ_CHECK(fast->toJsonObject() == byDocument->toJsonObject());
}

void runRoad(const QByteArray& body, bool upload, bool needDecrypt)
{
    Outcome o;
    g_current = &o;
    AFNHttpTool::handleReplyBody(
        kServicePath, body, QString(), upload, needDecrypt,
        [&o](const QString& data) {
            ++o.successes;
            o.data = data;
        },
        [&o](qint64 code, const QString& message) {
            ++o.failures;
            o.code = code;
            o.message = message;
        });
    FuzzSupport::drainUntil([&o] { return o.total() > 0; });
    FuzzSupport::drain();
    g_current = nullptr;
    // Exactly one outcome: a callback or the session-ended notification.
    FUZZ_CHECK(o.total() == 1);
    if (o.failures) {
        // Found on the device (-1, the format error) or the server's own code and text.
        FUZZ_CHECK(o.code != 200 && o.code != 401 && o.code != 403);
        FUZZ_CHECK(o.code != -1 || o.message == HttpTexts::kFormatError);
    }
    if (o.successes) {
        const QByteArray json = o.data.toUtf8();
        sameOnBothRoads<LoginResult>(json);
        sameOnBothRoads<GetUserWholeInfoResult>(json);
        sameOnBothRoads<GetSchoolList>(json);
        mapInto<LoginResult>(o.data);
        mapInto<GetUserWholeInfoResult>(o.data);
        mapInto<GetSchoolList>(o.data);
    }
}

QByteArray envelope(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
} // namespace

namespace FuzzTargets {

int replyRoad(const uint8_t* data, size_t size)
{
    ensureSession();
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    sameOnBothRoads<GetUserWholeInfoResult>(body);   // the body itself as a model's text
    runRoad(body, false, true);
    runRoad(body, false, false);
    runRoad(body, true, true);
    return 0;
}

QList<QByteArray> replyRoadSeeds(const QString& fixtures)
{
    const auto ok = [](const QString& dataText) {
        return envelope({{QStringLiteral("code"), 200}, {QStringLiteral("message"), QStringLiteral("操作成功")},
                         {QStringLiteral("data"), dataText}});
    };
    QList<QByteArray> seeds;
    QDirIterator it(fixtures, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        if (!doc.isObject()) continue;
        // As the server sends it: the data enciphered under the session key.
        seeds << ok(AES::encryptDict(doc.object(), kFuzzKey));
    }
    const QJsonObject login{{QStringLiteral("userId"), 10001}, {QStringLiteral("schoolId"), 1001},
                            {QStringLiteral("userType"), 1}};
    seeds << ok(AES::encryptDict(login, kFuzzKey));
    seeds << ok(QString::fromUtf8(QJsonDocument(login).toJson(QJsonDocument::Compact)));
    seeds << envelope({{QStringLiteral("code"), 401}, {QStringLiteral("message"), QStringLiteral("token失效")}});
    seeds << envelope({{QStringLiteral("code"), 512}, {QStringLiteral("message"), QStringLiteral("课程不存在")}});
    seeds << envelope({{QStringLiteral("code"), 200}, {QStringLiteral("message"), QStringLiteral("操作成功")}});
    seeds << ok(AES::encryptDict(login, QStringLiteral("ffffffffffffffff")));
    seeds << QByteArrayLiteral("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head></html>");
    return seeds;
}

} // namespace FuzzTargets
