#pragma once
// Fuzz targets over the roads that outside bytes take into the client. Each target takes one
// input, runs it through the real code and checks the road's invariants; a broken invariant
// aborts with FUZZ_CHECK, which libFuzzer and the corpus replay of the normal build both report.
//
//   reply_road       bytes as an HTTP body -> envelope -> decryption -> mapping into models
//   archive          a keyed archive file under Documents read by every archive reader
//   store_files      the settings file and the keychain file as the stores read them
//   message_content  "objectName\nbody": a received chat message's content decoding
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace FuzzSupport {
// Once per process: an application object, and the app's folders in a private place.
void setUp(const char* targetName);
// Runs posted events and pool work until `done` holds (or nothing is left to run).
bool drainUntil(const std::function<bool()>& done);
// Runs everything queued now, so that a second outcome would have shown up.
void drain();
[[noreturn]] void violated(const char* what, const char* file, int line);
} // namespace FuzzSupport

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) FuzzSupport::violated(#cond, __FILE__, __LINE__);                    \
    } while (0)

namespace FuzzTargets {
int replyRoad(const uint8_t* data, size_t size);
int archive(const uint8_t* data, size_t size);
int storeFiles(const uint8_t* data, size_t size);
int messageContent(const uint8_t* data, size_t size);

// The seed inputs of each target, made by the app's own writers from the development server's
// fixtures (`fixtures` is devserver/fixtures); the corpus replay writes them with --write-seeds.
QList<QByteArray> replyRoadSeeds(const QString& fixtures);
QList<QByteArray> archiveSeeds(const QString& fixtures);
QList<QByteArray> storeFilesSeeds();
} // namespace FuzzTargets
