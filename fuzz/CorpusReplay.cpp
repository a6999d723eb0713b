// Runs fuzz targets over their committed corpora without libFuzzer, so the normal build (and
// CI) replays every seed and every input that once broke a target:
//
//   sa_fuzz_replay TARGET DIR...           each file of each folder through the target
//   sa_fuzz_replay --write-seeds FIXTURES CORPUS   (re)writes the seed files of every target
#include "FuzzTargets.h"
#include "devserver/DemoNotices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <cstdio>

namespace {
// `run` has the signature of a libFuzzer entry point, so the same function serves the fuzzer and
// this replay.
struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};
// A name here is what the command line selects by, and also the name of the corpus folder that
// --write-seeds fills for the target. Change both together.
const Target kTargets[] = {
    {"reply_road", FuzzTargets::replyRoad},
    {"archive", FuzzTargets::archive},
    {"store_files", FuzzTargets::storeFiles},
    {"message_content", FuzzTargets::messageContent},
};

int replay(const Target& target, const QStringList& dirs)
{
    int count = 0;
    for (const QString& dir : dirs) {
        // Sorted by name, so that runs go through the inputs in the same order. Subfolders are not
        // entered.
        const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            QFile f(file.filePath());
            if (!f.open(QIODevice::ReadOnly)) {
                fprintf(stderr, "cannot read %s\n", qPrintable(file.filePath()));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            // Printed before the run, so if the target ends the process, the last name on stderr
            // is the input that did it.
            fprintf(stderr, "%s\n", qPrintable(file.fileName()));
            target.run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++count;
        }
    }
    // A folder that does not exist lists as empty, so without this a mistyped path would pass as a
    // good replay. The count is over all folders together: an empty one beside a full one is not
    // reported.
    if (count == 0) {
        fprintf(stderr, "no inputs in %s\n", qPrintable(dirs.join(QLatin1Char(' '))));
        return 1;
    }
    printf("%s: %d inputs, every invariant held\n", target.name, count);
    return 0;
}

// Seeds are named by their content, as libFuzzer names what it finds.
bool writeSeeds(const QString& dir, const QList<QByteArray>& seeds)
{
    QDir().mkpath(dir);
    for (const QByteArray& seed : seeds) {
        // Equal seeds fall on one file, and writing the same seeds again leaves the same names.
        // Seed files from earlier runs that are no longer produced stay in the folder.
        const QString name = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
        QFile f(QDir(dir).filePath(QStringLiteral("seed-") + name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(seed) != seed.size()) {
            return false;
        }
    }
    printf("%s: %lld seeds\n", qPrintable(dir), static_cast<long long>(seeds.size()));
    return true;
}

// Each seed is an object name, a newline and the message body. The demo's own notices come first,
// then a few bodies written out by hand.
QList<QByteArray> messageContentSeeds()
{
    QList<QByteArray> seeds;
    for (const QString& name : DemoNotices::objectNames()) {
        if (const auto notice = DemoNotices::notice(name, 10001)) {
            // An object becomes compact JSON; other content is taken as a string, and a value that
            // is neither gives an empty body.
            const QByteArray body = notice->content.isObject()
                ? QJsonDocument(notice->content.toObject()).toJson(QJsonDocument::Compact)
                : notice->content.toString().toUtf8();
            seeds << name.toUtf8() + '\n' + body;
        }
    }
    seeds << QByteArrayLiteral("IM:TxtMsg\n{\"content\":\"明天上午第二节课改到 3-201\",\"extra\":\"\"}");
    seeds << QByteArrayLiteral("IM:LBSMsg\n{\"latitude\":30.5073,\"longitude\":114.4151,\"poi\":\"第一教学楼\"}");
    seeds << QByteArrayLiteral("IM:ImgMsg\n{\"content\":\"\",\"imageUri\":\"http://127.0.0.1:8866/a.jpg\"}");
    seeds << QByteArrayLiteral("IM:ContactNtf\n{\"operation\":\"Request\",\"sourceUserId\":\"20001\",\"targetUserId\":\"10001\",\"message\":\"你好\"}");
    seeds << QByteArrayLiteral("QV:NoSuchMsg\n{\"a\":1}");
    return seeds;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 4 && QByteArray(argv[1]) == "--write-seeds") {
        FuzzSupport::setUp("seeds");
        const QString fixtures = QString::fromLocal8Bit(argv[2]);
        const QString corpus = QString::fromLocal8Bit(argv[3]);
        // The chain stops at the first folder that cannot be written, and the seeds of the later
        // targets are then not even built.
        const bool ok = writeSeeds(corpus + QStringLiteral("/reply_road"), FuzzTargets::replyRoadSeeds(fixtures))
            && writeSeeds(corpus + QStringLiteral("/archive"), FuzzTargets::archiveSeeds(fixtures))
            && writeSeeds(corpus + QStringLiteral("/store_files"), FuzzTargets::storeFilesSeeds())
            && writeSeeds(corpus + QStringLiteral("/message_content"), messageContentSeeds());
        return ok ? 0 : 1;
    }
    // An unknown target, or --write-seeds with only one folder, matches nothing in the loop and
    // falls through to the usage text and 2, which keeps a wrong call apart from a failed replay's
    // 1.
    if (argc >= 3) {
        for (const Target& target : kTargets) {
            if (QByteArray(argv[1]) == target.name) {
                FuzzSupport::setUp(target.name);
                QStringList dirs;
                for (int i = 2; i < argc; ++i) dirs << QString::fromLocal8Bit(argv[i]);
                return replay(target, dirs);
            }
        }
    }
    fprintf(stderr, "usage: %s TARGET DIR... | --write-seeds FIXTURES CORPUS\n", argv[0]);
    return 2;
}
