// Camera and album with a fixed provider in place of the choosers, and saving to the album.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>

// The cases call MediaPicker directly and wait for its callbacks. Provider and album folder are
// static settings, shared by all cases.
class TstMediaPicker : public QObject {
    Q_OBJECT

    static QImage filled(const QColor& c)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(c);
        return image;
    }

private slots:
    void cleanup()
    {
        // Taken back after every case, failed ones included. Some providers capture local
        // variables of their case by reference and must not be called once it has returned.
        MediaPicker::setProvider({});
        MediaPicker::setPhotosAlbumFolder({});
    }

    void providerAnswersInOrderUpToTheLimit()
    {
        QList<MediaSource> asked;
        MediaPicker::setProvider([&](MediaSource source, int maxCount) {
            asked << source;
            // Four entries for a limit of 4, one of them null. That makes 3 real pictures, so the
            // limit plays no part in the result.
            return QList<QImage>{filled(Qt::red), QImage(), filled(Qt::green), filled(Qt::blue)};
        });
        QList<QImage> picked;
        bool cancelled = false;
        MediaPicker::pickPhotos(nullptr, 4, [&](const QList<QImage>& images) { picked = images; }, [&] { cancelled = true; });
        QVERIFY(picked.isEmpty());   // handed back later, on the GUI thread
        QVERIFY(TestSupport::waitFor([&] { return !picked.isEmpty(); }));
        QCOMPARE(picked.size(), 3);   // the null picture is dropped
        QCOMPARE(picked.at(0).pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(picked.at(1).pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(picked.at(2).pixelColor(0, 0), QColor(Qt::blue));
        QVERIFY(!cancelled);

        QImage photo;
        // The same provider answers with its whole list here as well; the photo handed back is the
        // first picture, the red one.
        MediaPicker::takePhoto(nullptr, [&](const QImage& image) { photo = image; });
        QVERIFY(TestSupport::waitFor([&] { return !photo.isNull(); }));
        QCOMPARE(photo.pixelColor(0, 0), QColor(Qt::red));
        // Each call asked the provider once, with its own source.
        QCOMPARE(asked, (QList<MediaSource>{MediaSource::PhotoLibrary, MediaSource::Camera}));
    }

    // More pictures than allowed: the chat's picker refuses the pick as the album does, with
    // the album's text, and hands back none of them (none cut off without a word).
    void aPickOverTheMaximumIsRefused()
    {
        MediaPicker::setProvider([](MediaSource, int) {
            return QList<QImage>{filled(Qt::red), filled(Qt::green), filled(Qt::blue)};
        });
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        bool done = false;
        bool cancelled = false;
        // Given a view this time, in the window where the message about the limit is then looked
        // for.
        MediaPicker::pickPhotos(screen->view(), 2, [&](const QList<QImage>&) { done = true; }, [&] { cancelled = true; });
        QVERIFY(TestSupport::waitFor([&] { return cancelled; }));
        // The cancel may come first, so anything still pending gets its chance before done is
        // checked.
        QVERIFY(TestSupport::settle());
        QVERIFY(!done);
        QVERIFY(ui.waitForText(QStringLiteral("最多只能选择2张照片")));
        // Closes the message, so that the second pick starts on a clear screen.
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // Exactly the maximum is handed back whole.
        cancelled = false;
        QList<QImage> picked;
        MediaPicker::pickPhotos(screen->view(), 3, [&](const QList<QImage>& images) { picked = images; }, [&] { cancelled = true; });
        QVERIFY(TestSupport::waitFor([&] { return !picked.isEmpty(); }));
        QCOMPARE(picked.size(), 3);
        QVERIFY(!cancelled);
    }

    void emptyAnswerIsACancel()
    {
        // A list with one null picture: nothing is left once it is dropped, and that counts as a
        // cancel.
        MediaPicker::setProvider([](MediaSource, int) { return QList<QImage>{QImage()}; });
        bool done = false;
        bool cancelled = false;
        MediaPicker::pickPhotos(nullptr, 9, [&](const QList<QImage>&) { done = true; }, [&] { cancelled = true; });
        QVERIFY(TestSupport::waitFor([&] { return cancelled; }));
        QVERIFY(!done);
    }

    void savedPhotoIsAJpegOfTheAlbum()
    {
        QTemporaryDir dir;
        // The temporary directory has no album folder yet, so saving has to create it.
        MediaPicker::setPhotosAlbumFolder(dir.path() + "/album");
        QVERIFY(!MediaPicker::saveImageToPhotosAlbum(QImage()));
        QVERIFY(MediaPicker::saveImageToPhotosAlbum(filled(Qt::blue)));
        // The same picture a second time has to get a file name of its own.
        QVERIFY(MediaPicker::saveImageToPhotosAlbum(filled(Qt::blue)));
        const QStringList files = QDir(dir.path() + "/album").entryList(QDir::Files);
        QCOMPARE(files.size(), 2);   // never overwrites an earlier photo
        QImageReader reader(dir.path() + "/album/" + files.first());
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // Size and format are compared, not the colour, as JPEG may change it slightly.
        QCOMPARE(reader.read().size(), QSize(8, 8));
    }
};

SA_TEST_MAIN(TstMediaPicker)
#include "tst_media_picker.moc"
