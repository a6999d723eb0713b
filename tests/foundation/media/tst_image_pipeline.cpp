// The image pipeline: upright photos for the eight orientations, the shrink factor around both
// thresholds, the centred square, upload data as JPEG shrunk once, and the face photo store
// (owner-only file, read back, removed).
#include "support/OrientationSamples.h"
#include "support/TestSupport.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/media/ImagePipeline.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/store/AppPaths.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QThread>

namespace {

// Fills a picture with pixels from a seeded generator, so the same size and seed give the same
// picture on each run. Noise compresses poorly, which lets a moderate size yield a JPEG big enough
// to cross the shrink thresholds.
QImage noise(const QSize& size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator gen(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            line[x] = 0xFF000000u | (gen.generate() & 0xFFFFFFu);
        }
    }
    return image;
}

QByteArray formatOf(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

QImage decode(const QByteArray& bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

// Colours a few pixels in from each corner: top-left, top-right, bottom-left, bottom-right.
QList<QColor> corners(const QImage& image)
{
    // With m = 4 a 60x40 picture is sampled at (4,4), (55,4), (4,35) and (55,35). The margin keeps
    // the samples off the outermost pixels and needs a picture at least 5 pixels wide and high.
    const int w = image.width(), h = image.height(), m = 4;
    return {image.pixelColor(m, m), image.pixelColor(w - 1 - m, m), image.pixelColor(m, h - 1 - m),
            image.pixelColor(w - 1 - m, h - 1 - m)};
}

// All four corners must match, as a half turn, a quarter turn and a mirror each move colours to
// other corners. near compares with its default tolerance, because several callers pass pixels
// that have been through JPEG, which is lossy.
bool seenCorners(const QImage& image)
{
    using namespace OrientationSamples;
    const QList<QColor> c = corners(image);
    return near(c[0], kTopLeft) && near(c[1], kTopRight) && near(c[2], kBottomLeft) && near(c[3], kBottomRight);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. The face photo tests write real
// files under fixed names, and two of them share kSignFaceFileName, so each removes its file
// before it ends.
class TstImagePipeline : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Writes the demo set of camera pictures when asked (kept in tests/data/orientation).
        const QString out = qEnvironmentVariable("SA_WRITE_ORIENTATION_SAMPLES");
        if (!out.isEmpty()) {
            QVERIFY(OrientationSamples::writeSet(out, QSize(600, 800)));
        }
    }

    void uprightTurnsEachOrientation_data()
    {
        QTest::addColumn<int>("tag");
        for (int tag = 1; tag <= 8; ++tag) {
            QTest::addRow("exif %d", tag) << tag;
        }
    }

    // A small asymmetric picture, stored as a camera stores it for each tag, comes back upright:
    // its corner colours and its size are those of the picture as seen.
    void uprightTurnsEachOrientation()
    {
        QFETCH(int, tag);
        // The picture is wider than high so that its size shows a missing quarter turn: tags 5 to
        // 8 swap the axes, so 60x40 as seen is stored as 40x60. Tags 2 to 4 keep the size, and
        // there only the corner colours can tell a wrong turn.
        const QImage seen = OrientationSamples::seenPicture(QSize(60, 40));
        const QImage stored = OrientationSamples::storedPixels(seen, tag);
        const QImage turned = ImagePipeline::upright(stored, ImageOrientation::fromExifTag(tag));
        QCOMPARE(turned.size(), seen.size());
        QVERIFY2(seenCorners(turned), qPrintable(QStringLiteral("tag %1").arg(tag)));

        // The camera file of the same tag: its reader reports the orientation and, turned by
        // the pipeline, the pixels agree with what Qt's own EXIF handling shows.
        const QByteArray jpeg = OrientationSamples::cameraJpeg(seen, tag);
        QBuffer raw;
        raw.setData(jpeg);
        raw.open(QIODevice::ReadOnly);
        QImageReader reader(&raw);
        // Turning off the automatic transform leaves the pixels as stored, while transformation()
        // still reports the tag. With it on, upright would turn a picture that Qt had already
        // turned.
        reader.setAutoTransform(false);
        QCOMPARE(int(ImageOrientation::fromTransformation(reader.transformation())), int(ImageOrientation::fromExifTag(tag)));
        const QImage asStored = reader.read();
        QCOMPARE(asStored.size(), stored.size());
        const QImage ours = ImagePipeline::upright(asStored, ImageOrientation::fromTransformation(reader.transformation()));
        QVERIFY(seenCorners(ours));
        QBuffer again;
        again.setData(jpeg);
        again.open(QIODevice::ReadOnly);
        QImageReader qtReader(&again);
        qtReader.setAutoTransform(true);
        const QImage qtShown = qtReader.read();
        QCOMPARE(ours.size(), qtShown.size());
        QVERIFY(seenCorners(qtShown));   // the sample is right by Qt's own reading of the tag
    }

    void upIsUnchangedAndOutOfRangeTagsCountAsUp()
    {
        const QImage seen = OrientationSamples::seenPicture(QSize(60, 40));
        // Equal cache keys mean both images share the same pixel data, so Up hands back the
        // picture without copying or repainting it.
        QCOMPARE(ImagePipeline::upright(seen, UIImageOrientation::Up).cacheKey(), seen.cacheKey());
        for (int tag : {0, 9, -1, 255}) {
            QCOMPARE(ImageOrientation::fromExifTag(tag), UIImageOrientation::Up);
        }
        // Going from tag to orientation and back must give the same number, so no two of the eight
        // tags may fall onto one orientation.
        for (int tag = 1; tag <= 8; ++tag) {
            QCOMPARE(ImageOrientation::exifTag(ImageOrientation::fromExifTag(tag)), tag);
        }
    }

    // The rows fit this rule: count whole thousands of bytes, divide by the step and round up,
    // with 1 as the least. So 200999 gives 200 / 200 = 1, 201000 gives 201 / 200, which rounds up
    // to 2, and 9000000 with step 4000 gives 2.25, so 3. A step of 0 turns shrinking off.
    void shrinkFactor_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("k");
        // Face photos: from 201000 bytes.
        QTest::newRow("face 0") << qint64(0) << 200 << 1;
        QTest::newRow("face 999") << qint64(999) << 200 << 1;
        QTest::newRow("face 200999") << qint64(200999) << 200 << 1;
        QTest::newRow("face 201000") << qint64(201000) << 200 << 2;
        QTest::newRow("face 400999") << qint64(400999) << 200 << 2;
        QTest::newRow("face 401000") << qint64(401000) << 200 << 3;
        QTest::newRow("face 601000") << qint64(601000) << 200 << 4;
        // Other pictures: from 4001000 bytes.
        QTest::newRow("picture 4000999") << qint64(4000999) << 4000 << 1;
        QTest::newRow("picture 4001000") << qint64(4001000) << 4000 << 2;
        QTest::newRow("picture 9000000") << qint64(9000000) << 4000 << 3;
        QTest::newRow("picture 8000999") << qint64(8000999) << 4000 << 2;
        QTest::newRow("no rule") << qint64(9000000) << 0 << 1;
    }

    void shrinkFactor()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, step);
        QFETCH(int, k);
        QCOMPARE(ImagePipeline::shrinkFactor(bytes, step), k);
    }

    void centredSquare_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("square");
        // The side is the shorter edge, and the longer edge is cut at both ends: (4000 - 3000) / 2
        // = 500. For 5x2 the offset (5 - 2) / 2 rounds down to 1, so the odd pixel is cut on the
        // right.
        QTest::newRow("tall 3000x4000") << QSize(3000, 4000) << QRect(0, 500, 3000, 3000);
        QTest::newRow("wide 4000x3000") << QSize(4000, 3000) << QRect(500, 0, 3000, 3000);
        QTest::newRow("square") << QSize(640, 640) << QRect(0, 0, 640, 640);
        QTest::newRow("odd") << QSize(5, 2) << QRect(1, 0, 2, 2);
        QTest::newRow("empty") << QSize(0, 0) << QRect(0, 0, 0, 0);
    }

    void centredSquare()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, square);
        QCOMPARE(ImagePipeline::centredSquare(size), square);
    }

    void uploadDataIsJpegShrunkOnceByItsOwnSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("quality");
        QTest::addColumn<int>("step");
        QTest::newRow("small face photo") << QSize(120, 90) << 0.5 << 200;
        QTest::newRow("large face photo") << QSize(900, 700) << 0.5 << 200;
        QTest::newRow("PNG-era picture, no rule") << QSize(900, 700) << 0.7 << 0;
        QTest::newRow("portrait below 4 MB") << QSize(900, 700) << 0.7 << 4000;
        QTest::newRow("huge portrait") << QSize(2600, 2200) << 1.0 << 4000;
    }

    // The factor comes from the size of the first JPEG encoding; the result is always a JPEG,
    // at 1/k of the width and height when k > 1.
    void uploadDataIsJpegShrunkOnceByItsOwnSize()
    {
        QFETCH(QSize, size);
        QFETCH(double, quality);
        QFETCH(int, step);
        const QImage picture = noise(size, 7);
        const QByteArray first = ImagePipeline::jpegData(picture, quality);
        const int k = ImagePipeline::shrinkFactor(first.size(), step);
        const QByteArray data = ImagePipeline::uploadData(picture, quality, step);
        QCOMPARE(formatOf(data), QByteArray("jpeg"));
        const QImage sent = decode(data);
        // Integer division rounds down: 900x700 gives 450x350 for k = 2 and 300x233 for k = 3.
        QCOMPARE(sent.size(), QSize(size.width() / k, size.height() / k));
        if (k == 1) {
            QCOMPARE(data, first);
        }
        // Guards the row itself: if the noise came out below the threshold, k would be 1 and the
        // size check would pass without any shrinking. The words "large", "huge" and "small" in
        // the row names choose these checks, so they must survive a renaming.
        if (QByteArray(QTest::currentDataTag()).contains("large") || QByteArray(QTest::currentDataTag()).contains("huge")) {
            QVERIFY2(k >= 2, qPrintable(QStringLiteral("%1 bytes").arg(first.size())));   // the case does shrink
        }
        if (QByteArray(QTest::currentDataTag()).contains("small")) {
            QCOMPARE(k, 1);
        }
    }

    void transparentPicturesAreFlattenedOntoWhite()
    {
        QImage image(10, 10, QImage::Format_ARGB32);
        // Qt::transparent is black with alpha 0, so merely dropping the alpha channel would send
        // black. A nearly white pixel shows that the picture was laid over white first, and the
        // tolerance of 8 allows for JPEG rounding.
        image.fill(Qt::transparent);
        const QImage sent = decode(ImagePipeline::uploadData(image));
        QVERIFY(OrientationSamples::near(sent.pixelColor(5, 5), Qt::white, 8));
        QVERIFY(ImagePipeline::uploadData(QImage()).isEmpty());
    }

    void uploadDataAsyncAnswersOnceOnTheGuiThread()
    {
        int calls = 0;
        bool onGui = false;
        QByteArray got;
        // The lambda holds references to locals, so the test must wait for the answer before it
        // returns. They need no lock because the answer comes on the GUI thread, the one that runs
        // the test.
        ImagePipeline::uploadDataAsync(noise(QSize(64, 64), 3), 0.7, 4000, [&](const QByteArray& data) {
            ++calls;
            onGui = QThread::currentThread() == qApp->thread();
            got = data;
        });
        QCOMPARE(calls, 0);
        QVERIFY(TestSupport::waitFor([&] { return calls == 1; }));
        QVERIFY(onGui);
        QCOMPARE(formatOf(got), QByteArray("jpeg"));
        // A later positive event: a second request also answers; the first still once.
        bool second = false;
        ImagePipeline::uploadDataAsync(QImage(), 0.7, 0, [&](const QByteArray& data) { second = data.isEmpty(); });
        QVERIFY(TestSupport::waitFor([&] { return second; }));
        QCOMPARE(calls, 1);
    }

    void facePhotoIsStoredUprightForItsOwnerOnly()
    {
        const QImage seen = OrientationSamples::seenPicture(QSize(60, 40));
        const QString name = FacePhotoStore::kSignFaceFileName;
        // Pixels laid out for tag 6 go in with the matching orientation, Right. The store has to
        // turn them before writing, or the corners read back from the file would be in the wrong
        // places.
        QVERIFY(FacePhotoStore::store(OrientationSamples::storedPixels(seen, 6), UIImageOrientation::Right, name));
        const QString path = AppPaths::documentPath(name);
        QCOMPARE(FacePhotoStore::path(name), path);
        // The mask keeps only the group and other bits, and the result must be empty: a single
        // read or write bit for them fails the test. The owner's own bits are not compared.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray stored = f.readAll();
        QCOMPARE(formatOf(stored), QByteArray("jpeg"));
        QVERIFY(seenCorners(decode(stored)));
        // Small: the stored JPEG itself is sent.
        QCOMPARE(FacePhotoStore::uploadData(name), stored);
        FacePhotoStore::remove(name);
        QVERIFY(!QFile::exists(path));
        QVERIFY(FacePhotoStore::uploadData(name).isEmpty());
    }

    void largeFacePhotoIsShrunkOnceFromTheStoredJpeg()
    {
        const QString name = FacePhotoStore::kOlderSignFaceFileName;
        const QImage photo = noise(QSize(1000, 800), 11);
        QVERIFY(FacePhotoStore::store(photo, UIImageOrientation::Up, name));
        QFile f(FacePhotoStore::path(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The factor follows the size of the file on disk, not that of the pixels in memory. At k
        // = 2 the 1000x800 photo is sent as 500x400, at k = 3 as 333x266.
        const qint64 n = f.size();
        const int k = ImagePipeline::shrinkFactor(n, ImagePipeline::kFaceShrinkStep);
        QVERIFY2(k >= 2, qPrintable(QString::number(n)));
        const QByteArray data = FacePhotoStore::uploadData(name);
        QCOMPARE(formatOf(data), QByteArray("jpeg"));
        QCOMPARE(decode(data).size(), QSize(1000 / k, 800 / k));
        FacePhotoStore::remove(name);
    }

    void badStoredPhotosGiveEmptyData_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("hello, this is text");
        // The first 20 bytes keep the JPEG's opening marker, so the data starts like a picture but
        // has no pixels to decode. That makes it fail at a later stage than plain text does.
        QTest::newRow("cut JPEG") << ImagePipeline::jpegData(noise(QSize(50, 50), 1), 0.5).left(20);
    }

    void badStoredPhotosGiveEmptyData()
    {
        QFETCH(QByteArray, content);
        const QString name = FacePhotoStore::kPrototypeFaceFileName;
        QVERIFY(AppPaths::writeFileAtomically(FacePhotoStore::path(name), content));
        QVERIFY(FacePhotoStore::uploadData(name).isEmpty());
        FacePhotoStore::remove(name);
    }

    void onlyTheKnownFileNamesAreUsed()
    {
        // "../escape" would lead out of the folder, "other" is a plain name that is not known, and
        // the last one is a null string. For all three path must be empty and store must return
        // false.
        for (const QString& name : {QStringLiteral("../escape"), QStringLiteral("other"), QString()}) {
            QVERIFY(FacePhotoStore::path(name).isEmpty());
            QVERIFY(!FacePhotoStore::store(OrientationSamples::seenPicture(QSize(8, 8)), UIImageOrientation::Up, name));
        }
    }

    void storeAndPrepareRunsOffTheGuiThreadAndAnswersOnIt()
    {
        const QImage seen = OrientationSamples::seenPicture(QSize(60, 40));
        bool onGui = false;
        QByteArray data;
        bool answered = false;
        // Tag 8 and Left name the same orientation. The wait below has to end before the file is
        // removed and the locals go away, because the background work uses the file and the
        // callback writes to the locals.
        FacePhotoStore::storeAndPrepareAsync(OrientationSamples::storedPixels(seen, 8), UIImageOrientation::Left,
                                             FacePhotoStore::kSignFaceFileName, [&](const QByteArray& d) {
                                                 onGui = QThread::currentThread() == qApp->thread();
                                                 data = d;
                                                 answered = true;
                                             });
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(onGui);
        QVERIFY(seenCorners(decode(data)));
        FacePhotoStore::remove(FacePhotoStore::kSignFaceFileName);
    }

    // The demo pictures in the repository carry their tags and turn upright.
    void committedSamplesCarryTheirTags()
    {
        for (int tag = 1; tag <= 8; ++tag) {
            QImageReader reader(QStringLiteral(SA_SAMPLES_DIR "/orientation_%1.jpg").arg(tag));
            reader.setAutoTransform(false);
            QVERIFY2(reader.canRead(), qPrintable(reader.fileName()));
            const UIImageOrientation o = ImageOrientation::fromTransformation(reader.transformation());
            QCOMPARE(ImageOrientation::exifTag(o), tag);
            const QImage upright = ImagePipeline::upright(reader.read(), o);
            // All eight pictures must end at 600x800, though tags 5 to 8 hold them as 800x600 in
            // the file.
            QCOMPARE(upright.size(), QSize(600, 800));
            QVERIFY(seenCorners(upright));
        }
    }
};

SA_TEST_MAIN(TstImagePipeline)
#include "tst_image_pipeline.moc"
