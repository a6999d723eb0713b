// The camera (availability, authorization, the photo with its orientation, our camera screen),
// the album (assets in pick order, the maximum refused, image requests, our album screen) and
// the crop screen, driven as a user would.
#include "support/OrientationSamples.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/media/CameraViewController.h"
#include "platform/media/ImageCropViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/media/PhotoAlbumViewController.h"
#include "platform/time/PlatformClock.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIPagedView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>

#include <memory>
#include <QSignalSpy>
#include <QBuffer>

namespace {

// WriteOnly empties a file already at that path, and the QFile closes when it goes out of scope,
// so the bytes are on disk before the caller uses the returned path. The folder must already
// exist, since opening a file does not create one. Returning the path lets tests nest the call in
// an argument list.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Encodes into memory through a QBuffer, which has to be open for writing before save() gets it.
// PNG is lossless, so the colours a test paints are the colours a reader of the file sees.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return bytes;
}

// One flat colour over the whole picture, so a single pixel is enough to tell which picture came
// back, at whatever scale it is shown.
QImage filled(const QColor& c, const QSize& size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// Keeps every thread of the global pool busy until released: work handed to the pool waits,
// while work done on the GUI thread would be done at once. The semaphores live as long as the
// last holding thread: a thread woken by release() is still inside acquire() when the hold
// itself may already be gone.
class PoolHold {
public:
    // Starts as many blocking jobs as the pool has threads and returns once they all run. With 8
    // threads that is 8 jobs, each giving one permit to "started", and the constructor takes all
    // 8. Must not be called from a pool thread: that thread would wait for a job that needs its
    // own place.
    PoolHold() : m_threads(QThreadPool::globalInstance()->maxThreadCount()), m_state(std::make_shared<State>())
    {
        for (int i = 0; i < m_threads; ++i) {
            // Captures the shared state by value and not "this", so a job touches nothing of the
            // PoolHold object.
            QThreadPool::globalInstance()->start([state = m_state] {
                state->started.release();
                state->release.acquire();
            });
        }
        // Without this wait a job might still be queued when the test body goes on, and a free
        // thread could pick up the work under test.
        m_state->started.acquire(m_threads);
    }
    ~PoolHold() { release(); }
    // May be called early; the destructor calls it again. The flag makes sure the permits are
    // handed out once, however often it runs.
    void release()
    {
        if (!m_released) {
            m_released = true;
            m_state->release.release(m_threads);
        }
    }

private:
    // Both semaphores start at zero: the jobs count "started" up, the holder counts "release" up.
    struct State {
        QSemaphore started;
        QSemaphore release;
    };
    // Read once and used for starting, waiting and releasing. The three numbers must agree, or the
    // constructor would wait for ever or a pool thread would stay blocked.
    int m_threads;
    bool m_released = false;
    std::shared_ptr<State> m_state;
};

} // namespace

// Qt Test runs the private slots in the order they are declared; a slot ending in _data supplies
// the rows for the slot of the same name. The temporary folder belongs to the object, so files
// written by one test, the default album included, are still there for the next. A test that
// counts pictures must use its own folder, run before others fill the shared one, or count
// relative to what it finds.
class TstMediaKit : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs before each test and each data row. The album folder is set after the reset, so the
    // reset cannot take it away again, and it points into the temporary folder to keep the tests
    // out of the user's own pictures.
    void init()
    {
        UIAnimation::setEnabled(false);
        MediaPicker::resetSettings();
        MediaPicker::setPhotosAlbumFolder(m_dir.path() + "/album");
    }

    // Qt Test runs this even when a check has failed and left the test early, so a clock override
    // or a camera setting never leaks into the next test.
    void cleanup()
    {
        MediaPicker::resetSettings();
        PlatformClock::clearOverride();
    }

    // A picture saved to the album or added to it from disk is named by the moment it is taken
    // on the app's clock, a demo clock or a test's included, not the machine's.
    void albumPicturesAreNamedByTheAppClock()
    {
        // The milliseconds are part of the name: 07:45:12.345 becomes 074512345. Only the start of
        // the name is compared; what follows the last underscore is left open.
        const QDateTime taken(QDate(2025, 9, 1), QTime(7, 45, 12, 345));
        PlatformClock::setOverride(taken);
        const QString stamp = QStringLiteral("IMG_20250901_074512345_");
        // A folder of its own, so that the counts of one saved .jpg and one added .png hold and
        // the default album stays empty for the tests that follow.
        MediaPicker::setPhotosAlbumFolder(m_dir.path() + "/clock-album");
        const QDir album(MediaPicker::photosAlbumFolder());
        QVERIFY(MediaPicker::saveImageToPhotosAlbum(filled(Qt::red, QSize(40, 30))));
        const QStringList saved = album.entryList({"*.jpg"}, QDir::Files);
        QCOMPARE(saved.size(), 1);
        QVERIFY2(saved.first().startsWith(stamp), qPrintable(saved.first()));

        // Moves the overridden clock on by 1000 ms, so the second picture must carry 07:45:13.345.
        // A name made from the first moment, or from the machine's time, would not match.
        PlatformClock::advance(1000);
        PhotoAlbumViewController screen(3, [](const QList<PhotoAsset>&) {}, {}, album.path(), QString());
        screen.view();
        // Minus one means "not answered yet"; zero is a real answer, meaning that no file was
        // skipped.
        int skipped = -1;
        screen.addFiles({writeFile(m_dir.path(), "from-disk.png", png(filled(Qt::blue)))}, [&](int s) { skipped = s; });
        // Waits for both the answer and the refreshed list. The two pictures are the .jpg saved
        // above and the .png just added.
        QVERIFY(TestSupport::waitFor([&] { return skipped >= 0 && screen.pictures().size() == 2; }));
        QCOMPARE(skipped, 0);
        // The added file keeps its .png ending while the saved one is a .jpg, so the filter
        // singles out the new one.
        const QStringList added = album.entryList({"*.png"}, QDir::Files);
        QCOMPARE(added.size(), 1);
        QVERIFY2(added.first().startsWith(QStringLiteral("IMG_20250901_074513345_")), qPrintable(added.first()));
    }

    // Only an available camera with status Authorized or NotDetermined answers with a photo. The
    // statuses travel as int and are cast back to the enum in the test.
    void cameraAvailabilityAndStatuses_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("answersPhoto");
        QTest::addColumn<int>("statusAfter");
        using S = CameraAuthorizationStatus;
        QTest::newRow("authorized") << true << int(S::Authorized) << true << int(S::Authorized);
        // The one row whose status changes: the question is put, answered yes, and the new status
        // is kept.
        QTest::newRow("not determined asks, then yes") << true << int(S::NotDetermined) << true << int(S::Authorized);
        QTest::newRow("restricted") << true << int(S::Restricted) << false << int(S::Restricted);
        QTest::newRow("denied") << true << int(S::Denied) << false << int(S::Denied);
        // Authorization does not make up for a missing camera: the answer is cancel and the status
        // stays as it was.
        QTest::newRow("no camera") << false << int(S::Authorized) << false << int(S::Authorized);
    }

    void cameraAvailabilityAndStatuses()
    {
        QFETCH(bool, available);
        QFETCH(int, status);
        QFETCH(bool, answersPhoto);
        QFETCH(int, statusAfter);
        MediaPicker::setCameraAvailable(available);
        MediaPicker::setCameraAuthorizationStatus(CameraAuthorizationStatus(status));
        // Counts how often the provider runs, which shows whether the camera was opened at all,
        // apart from what was answered.
        int asked = 0;
        MediaPicker::setCameraProvider([&] {
            ++asked;
            return CameraShot{filled(Qt::red), UIImageOrientation::Right};
        });
        QCOMPARE(MediaPicker::isCameraAvailable(), available);
        int photos = 0, cancels = 0;
        // Starts as Up while the shot says Right, so a dropped orientation would show up.
        UIImageOrientation got = UIImageOrientation::Up;
        MediaPicker::presentCamera(nullptr, {}, [&](const QImage&, UIImageOrientation o) { ++photos; got = o; },
                                   [&] { ++cancels; });
        // The answer comes through the event loop. Photo and cancel are added up because each row
        // expects exactly one of them, and the checks below tell which it was.
        QVERIFY(TestSupport::waitFor([&] { return photos + cancels == 1; }));
        QCOMPARE(photos, answersPhoto ? 1 : 0);
        QCOMPARE(asked, answersPhoto ? 1 : 0);   // a refused camera never opens
        if (answersPhoto) {
            QCOMPARE(got, UIImageOrientation::Right);   // handed on untouched
        }
        QCOMPARE(int(MediaPicker::cameraAuthorizationStatus()), statusAfter);
    }

    // An empty optional from the provider means the user backed out, and it reaches the caller as
    // a cancel without a photo.
    void cameraProviderCancel()
    {
        MediaPicker::setCameraProvider([] { return std::optional<CameraShot>(); });
        bool photo = false, cancelled = false;
        MediaPicker::presentCamera(nullptr, {}, [&](const QImage&, UIImageOrientation) { photo = true; },
                                   [&] { cancelled = true; });
        QVERIFY(TestSupport::waitFor([&] { return cancelled; }));
        QVERIFY(!photo);
    }

    // The test camera, as the real one, presents a screen over its caller (which disappears
    // and comes back) and closes it before answering, for a shot as for a cancel.
    void cameraProviderPresentsAScreen_data()
    {
        QTest::addColumn<bool>("takes");
        QTest::newRow("shot") << true;
        QTest::newRow("cancel") << false;
    }
    // Follows the caller through one cycle: appeared is 1 after the window shows, disappeared is 1
    // while the camera covers it, and appeared is 2 once the answer has come.
    void cameraProviderPresentsAScreen()
    {
        QFETCH(bool, takes);
        // Counts the calls of the two lifecycle hooks. A local struct will do, as it needs no
        // signals or slots of its own.
        struct Caller : UIViewController {
            int appeared = 0, disappeared = 0;
            void viewWillAppear(bool) override { ++appeared; }
            void viewWillDisappear(bool) override { ++disappeared; }
        };
        UIWindow window;
        // The caller sits inside a navigation controller, as an ordinary screen of the app does,
        // and is also the one that presents the camera.
        auto* nav = new UINavigationController(new Caller);
        auto* caller = static_cast<Caller*>(nav->topViewController());
        window.setRootViewController(nav);
        window.show();
        QVERIFY(TestSupport::waitFor([&] { return caller->appeared == 1; }));
        bool coveredWhileShooting = false;
        // Runs while the camera screen is up, so what the caller looks like at that moment is
        // noted here and checked later, outside the callback.
        MediaPicker::setCameraProvider([&]() -> std::optional<CameraShot> {
            coveredWhileShooting = caller->presentedViewController() != nullptr && caller->disappeared == 1;
            if (!takes) return std::nullopt;
            return CameraShot{filled(Qt::red), UIImageOrientation::Up};
        });
        int answers = 0;
        // Starts with the value that fails, so the check below passes only if the answer has
        // really run and found nothing presented.
        bool presentedAtAnswer = true;
        const auto answered = [&] {
            ++answers;
            presentedAtAnswer = caller->presentedViewController() != nullptr;
        };
        // The same lambda serves both callbacks, so the shot row and the cancel row are held to
        // the same rule: the screen is closed first, the answer comes after.
        MediaPicker::presentCamera(caller, {}, [&](const QImage&, UIImageOrientation) { answered(); }, answered);
        // The screen is presented before presentCamera() returns; only the answer comes later.
        QVERIFY(caller->presentedViewController());
        QVERIFY(TestSupport::waitFor([&] { return answers == 1; }));
        QVERIFY(coveredWhileShooting);
        QVERIFY(!presentedAtAnswer);
        QCOMPARE(caller->appeared, 2);
    }

    // Checks that the settings file reaches each camera setting. The scene path is compared as
    // text, so no file has to exist there.
    void settingsFileSetsTheCamera()
    {
        const QString ini = writeFile(m_dir.path(), "media.ini",
                                      "[media]\ncameraAvailable=false\ncameraAuthorization=denied\ncameraScene=/tmp/x.jpg\n");
        MediaPicker::loadSettings(ini);
        QVERIFY(!MediaPicker::isCameraAvailable());
        QCOMPARE(MediaPicker::cameraAuthorizationStatus(), CameraAuthorizationStatus::Denied);
        QCOMPARE(MediaPicker::cameraSceneFile(), QStringLiteral("/tmp/x.jpg"));
        // A file with just one key in its section is accepted too, and notDetermined is read as a
        // status of its own.
        writeFile(m_dir.path(), "media2.ini", "[media]\ncameraAuthorization=notDetermined\n");
        MediaPicker::loadSettings(m_dir.path() + "/media2.ini");
        QCOMPARE(MediaPicker::cameraAuthorizationStatus(), CameraAuthorizationStatus::NotDetermined);
    }

    // Our camera screen: the scene file shows under the overlay; "拍照" hands back the pixels as
    // stored with the file's orientation, and the screen is gone before the answer.
    void cameraScreenTakesThePictureAsStored()
    {
        // The picture is seen as 300 x 400 and written with EXIF orientation 6, so its stored
        // pixels lie on their side as 400 x 300. Orientation 6 corresponds to
        // UIImageOrientation::Right, and both facts are checked at the end.
        const QImage seen = OrientationSamples::seenPicture(QSize(300, 400), "EXIF 6");
        const QString scene = writeFile(m_dir.path(), "scene6.jpg", OrientationSamples::cameraJpeg(seen, 6));
        MediaPicker::setCameraSceneFile(scene);
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        QImage photo;
        UIImageOrientation orientation = UIImageOrientation::Up;
        // Starts as true so that an answer that never looked at the screen cannot pass for one
        // that found it closed.
        bool presentedAtAnswer = true;
        // A frame of our own over the camera: clear, with a white oval.
        CameraOptions options;
        // The same 375 x 667 as the phone window. The format needs an alpha channel, or the clear
        // part would hide the camera picture.
        options.overlay = QImage(375, 667, QImage::Format_ARGB32);
        options.overlay.fill(Qt::transparent);
        {
            // The block ends the painter before the options are handed on; an image should not be
            // used elsewhere while a painter is still active on it.
            QPainter p(&options.overlay);
            p.setPen(QPen(Qt::white, 3));
            p.drawEllipse(QRect(80, 120, 215, 320));
        }
        MediaPicker::presentCamera(screen, options, [&](const QImage& p, UIImageOrientation o) {
            photo = p;
            orientation = o;
            presentedAtAnswer = screen->presentedViewController() != nullptr;
        });
        // Without a provider set, presentCamera() puts up our own camera screen, and does so
        // before it returns.
        QVERIFY(qobject_cast<CameraViewController*>(screen->presentedViewController()));
        QVERIFY(ui.waitForText("拍照"));
        QVERIFY(ui.hasText("取消"));
        ui.screenshot("media_camera");
        QVERIFY(ui.tapText("拍照"));
        // No photo has been stored until the answer comes, so a non-null image is the sign that it
        // has.
        QVERIFY(TestSupport::waitFor([&] { return !photo.isNull(); }));
        QCOMPARE(orientation, UIImageOrientation::Right);
        QCOMPARE(photo.size(), QSize(400, 300));   // not turned
        QVERIFY(!presentedAtAnswer);
    }

    // The counterpart of taking the picture: "取消" closes the screen and answers cancel, even
    // though a scene is there to be taken.
    void cameraScreenCancel()
    {
        const QString scene = writeFile(m_dir.path(), "scene1.png", png(filled(Qt::gray)));
        MediaPicker::setCameraSceneFile(scene);
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        bool photo = false, cancelled = false;
        MediaPicker::presentCamera(screen, {}, [&](const QImage&, UIImageOrientation) { photo = true; },
                                   [&] { cancelled = true; });
        QVERIFY(ui.waitForText("取消"));
        QVERIFY(ui.tapText("取消"));
        QVERIFY(TestSupport::waitFor([&] { return cancelled; }));
        QVERIFY(!photo);
        QCOMPARE(screen->presentedViewController(), nullptr);
    }

    // A screen that already presents something cannot open the camera or the album: both answer
    // cancel instead of leaving the caller waiting.
    void busyPresenterAnswersCancel()
    {
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        // An ordinary screen with nothing to do with media, since anything presented makes the
        // presenter busy.
        auto* shown = new UIViewController;
        screen->presentViewController(shown, false);
        QCOMPARE(screen->presentedViewController(), shown);
        bool cameraCancelled = false, albumCancelled = false;
        MediaPicker::presentCamera(screen, {}, [](const QImage&, UIImageOrientation) {}, [&] { cameraCancelled = true; });
        MediaPicker::pickAssets(screen, 1, [](const QList<PhotoAsset>&) {}, [&] { albumCancelled = true; });
        // Both refusals are waited for together, and the screen presented first must still be
        // there, not replaced or dismissed.
        QVERIFY(TestSupport::waitFor([&] { return cameraCancelled && albumCancelled; }));
        QCOMPARE(screen->presentedViewController(), shown);
    }

    // Two kinds of bad file, text with a .jpg name and a .png without a single byte. Each load
    // answers false, so the file's content decides and not its ending, and the camera is left
    // without a scene.
    void cameraSceneThatIsNotAPictureIsRefused()
    {
        // Never presented, so no other controller takes it over; the test deletes it itself at the
        // end.
        auto* camera = new CameraViewController({}, {}, {});
        const QString text = writeFile(m_dir.path(), "note.jpg", "not a picture at all");
        // Asking for the view builds it, so that the scene is loaded into a complete screen
        // although no window shows it.
        camera->view();
        QList<bool> answers;
        camera->loadScene(text, [&](bool ok) { answers << ok; });
        camera->loadScene(writeFile(m_dir.path(), "empty.png", QByteArray()), [&](bool ok) { answers << ok; });
        QVERIFY(TestSupport::waitFor([&] { return answers.size() == 2; }));
        QCOMPARE(answers, (QList<bool>{false, false}));
        QVERIFY(!camera->hasScene());
        delete camera;
    }

    // A large photo is decoded on the pool, never on the GUI thread: with every pool thread
    // busy the camera has no scene yet and the album has copied nothing; both follow once the
    // pool is free. "拍照" tapped meanwhile takes the scene when it is there.
    void picturesAreDecodedAndCopiedOffTheGuiThread()
    {
        const QString scene = writeFile(m_dir.path(), "big.png", png(filled(Qt::darkCyan, QSize(1200, 900))));
        auto* camera = new CameraViewController({}, [](const QImage&, UIImageOrientation) {}, {});
        camera->view();
        bool loaded = false;
        {
            // The hold lasts for this block. Its destructor frees the pool at the closing brace,
            // and the wait after it could not succeed if that came later.
            PoolHold hold;
            camera->loadScene(scene, [&](bool ok) { loaded = ok; });
            // With no free pool thread, a scene that was already there could only have been
            // decoded on the GUI thread. Checking isLoadingScene() as well shows that the work was
            // accepted and is waiting.
            QVERIFY(!camera->hasScene());
            QVERIFY(camera->isLoadingScene());
        }
        QVERIFY(TestSupport::waitFor([&] { return loaded; }));
        QVERIFY(camera->hasScene());
        delete camera;

        // A fresh folder, so the file count starts at zero. It is declared before the album screen
        // and therefore outlives it, because locals are destroyed in reverse order.
        QTemporaryDir album;
        MediaPicker::setPhotosAlbumFolder(album.path());
        PhotoAlbumViewController albumScreen(3, {}, {}, album.path(), QStringLiteral("相机胶卷"));
        albumScreen.view();
        int skipped = -1;
        {
            PoolHold hold;
            albumScreen.addFiles({scene}, [&](int s) { skipped = s; });
            // addFiles() has returned but the copy is still waiting for a thread, so the folder
            // must be empty. Once the hold is gone the same folder has one file.
            QCOMPARE(QDir(album.path()).entryList(QDir::Files).size(), 0);
        }
        QVERIFY(TestSupport::waitFor([&] { return skipped == 0; }));
        QCOMPARE(QDir(album.path()).entryList(QDir::Files).size(), 1);
        MediaPicker::setPhotosAlbumFolder({});
    }

    // The provider stands in for the album screen, so this covers what pickAssets() does with a
    // list of paths: it keeps the order, refuses too many and drops what is not a picture.
    void albumProviderKeepsOrderAndRefusesOverTheMaximum()
    {
        const QString a = writeFile(m_dir.path(), "a.png", png(filled(Qt::red)));
        const QString b = writeFile(m_dir.path(), "b.png", png(filled(Qt::green)));
        const QString c = writeFile(m_dir.path(), "c.png", png(filled(Qt::blue)));
        const QString d = writeFile(m_dir.path(), "d.png", png(filled(Qt::black)));
        // Deliberately not in name order: a result sorted by name would come back as a, b, c and
        // fail. The provider captures this list by reference, so changing it later changes the
        // next answer.
        QStringList answer{c, a, b};
        int askedMax = 0;
        MediaPicker::setAlbumProvider([&](int maxCount) {
            askedMax = maxCount;
            return answer;
        });
        QList<PhotoAsset> got;
        bool cancelled = false;
        MediaPicker::pickAssets(nullptr, 3, [&](const QList<PhotoAsset>& assets) { got = assets; }, [&] { cancelled = true; });
        QVERIFY(TestSupport::waitFor([&] { return !got.isEmpty(); }));
        QCOMPARE(askedMax, 3);
        QCOMPARE(got, QList<PhotoAsset>({PhotoAsset(c), PhotoAsset(a), PhotoAsset(b)}));

        // Four for three: refused, not cut.
        answer = {a, b, c, d};
        // Emptied so that the check after the refusal looks at this call and not at the three
        // assets from the call before.
        got.clear();
        MediaPicker::pickAssets(nullptr, 3, [&](const QList<PhotoAsset>& assets) { got = assets; }, [&] { cancelled = true; });
        QVERIFY(TestSupport::waitFor([&] { return cancelled; }));
        QVERIFY(got.isEmpty());

        // A file that is not a picture is skipped.
        answer = {writeFile(m_dir.path(), "text.png", "hello"), b};
        // Two paths for a maximum of three: the text file is dropped and b alone comes back, which
        // is an answer and not a cancel.
        MediaPicker::pickAssets(nullptr, 3, [&](const QList<PhotoAsset>& assets) { got = assets; });
        QVERIFY(TestSupport::waitFor([&] { return !got.isEmpty(); }));
        QCOMPARE(got, QList<PhotoAsset>({PhotoAsset(b)}));
    }

    void imageRequestAnswersOnceOnTheGuiThread_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<QSize>("expected");
        // The picture is seen as 400 x 300. To fit, the smaller ratio counts: min(100/400,
        // 100/300) is 0.25, giving 100 x 75.
        QTest::newRow("fit") << int(PhotoContentMode::AspectFit) << QSize(100, 100) << QSize(100, 75);
        // To fill, the larger ratio counts: max(100/400, 100/300) is one third, giving 133 x 100,
        // so one side goes past the target.
        QTest::newRow("fill") << int(PhotoContentMode::AspectFill) << QSize(100, 100) << QSize(133, 100);
        // The ratio here would be 10; it is held at 1 and the picture keeps its 400 x 300.
        QTest::newRow("never enlarged") << int(PhotoContentMode::AspectFit) << QSize(4000, 4000) << QSize(400, 300);
        // A default QSize is invalid, -1 by -1, and asks for no scaling at all.
        QTest::newRow("own size") << int(PhotoContentMode::AspectFit) << QSize() << QSize(400, 300);
    }

    void imageRequestAnswersOnceOnTheGuiThread()
    {
        QFETCH(int, mode);
        QFETCH(QSize, target);
        QFETCH(QSize, expected);
        // Stored turned, seen 400 x 300: the asset gives the picture as seen.
        const QImage seen = OrientationSamples::seenPicture(QSize(400, 300));
        const PhotoAsset asset(writeFile(m_dir.path(), "seen.jpg", OrientationSamples::cameraJpeg(seen, 8)));
        int calls = 0;
        bool onGui = false;
        QImage image;
        asset.requestImage(target, PhotoContentMode(mode), [&](const QImage& i) {
            ++calls;
            onGui = QThread::currentThread() == qApp->thread();
            image = i;
        });
        // Not answered inside the call, so a caller may finish its own setup after the request and
        // before the callback runs.
        QCOMPARE(calls, 0);
        QVERIFY(TestSupport::waitFor([&] { return calls > 0; }));
        QVERIFY(onGui);
        QCOMPARE(image.size(), expected);
        // Near and not equal, because JPEG and scaling both shift colours a little. The pixel lies
        // in the top left corner as seen, so a picture that was not turned would show another
        // corner's colour here.
        QVERIFY(OrientationSamples::near(image.pixelColor(3, 3), OrientationSamples::kTopLeft));
        // Once: a later request's answer comes and the first was not repeated.
        bool later = false;
        asset.requestImage(QSize(10, 10), PhotoContentMode::AspectFit, [&](const QImage&) { later = true; });
        QVERIFY(TestSupport::waitFor([&] { return later; }));
        QCOMPARE(calls, 1);
    }

    // The file exists while the asset is made and is gone by the time of the request. The failure
    // still answers, with a null image, so a caller waiting for the callback is not left hanging.
    void unreadableAssetAnswersANullPicture()
    {
        const QString path = writeFile(m_dir.path(), "gone.png", png(filled(Qt::red)));
        const PhotoAsset asset(path);
        QFile::remove(path);
        bool answered = false;
        // Starts as a real picture, so only the answer can make it null.
        QImage image = filled(Qt::red);
        asset.requestImage(QSize(50, 50), PhotoContentMode::AspectFit, [&](const QImage& i) {
            answered = true;
            image = i;
        });
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(image.isNull());
    }

    // Our album screen: taps pick in order with their numbers, a fourth of three is refused
    // with a message, the preview pages through the picks, "完成(3)" hands them back.
    void albumScreenPicksInOrderAndRefusesOverTheMaximum()
    {
        const QString album = MediaPicker::photosAlbumFolder();
        QDir().mkpath(album);
        // Five different colours, so a picture shown in the wrong place in the preview can be told
        // by one pixel.
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};
        for (int i = 0; i < colours.size(); ++i) {
            QVERIFY(MediaPicker::saveImageToPhotosAlbum(filled(colours[i], QSize(300, 200))));
        }
        // Has the ending of a picture but cannot be read. It must not appear among the five, and
        // the screen reports one skipped file.
        writeFile(album, "broken.jpg", "not a picture");
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        QList<PhotoAsset> got;
        bool cancelled = false;
        MediaPicker::pickAssets(screen, 3, [&](const QList<PhotoAsset>& a) { got = a; }, [&] { cancelled = true; });
        auto* nav = qobject_cast<UINavigationController*>(screen->presentedViewController());
        QVERIFY(nav);
        auto* albumScreen = qobject_cast<PhotoAlbumViewController*>(nav->topViewController());
        QVERIFY(albumScreen);
        QVERIFY(QTest::qWaitFor([&] { return albumScreen->pictures().size() == 5; }));
        QVERIFY(ui.waitForText("已跳过1个无法读取的文件"));
        // Waits for the message to go so that it is not over the grid during the taps that follow.
        QVERIFY(ui.waitForTextGone("已跳过1个无法读取的文件"));
        auto* grid = albumScreen->view()->findChild<UICollectionView*>();
        QVERIFY(grid);
        // Looks the cell up anew for each tap; the index is the place in the grid, which is also
        // the index into pictures().
        auto tapItem = [&](int i) {
            UICollectionViewCell* cell = grid->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0));
            QVERIFY(cell);
            QVERIFY(ui.tap(cell));
        };
        tapItem(2);
        tapItem(0);
        tapItem(4);
        QVERIFY(ui.hasText("完成(3)"));
        QVERIFY(ui.hasText("1") && ui.hasText("2") && ui.hasText("3"));
        // The fourth tap with a maximum of three. The refusal leaves the three picks and their
        // order alone, as checked once the message is closed.
        tapItem(1);
        QVERIFY(ui.waitForText(PhotoAlbumViewController::refusalText(3)));
        ui.screenshot("media_album_refusal");
        QVERIFY(ui.tapText("确定"));
        QVERIFY(ui.waitForTextGone(PhotoAlbumViewController::refusalText(3)));
        QCOMPARE(albumScreen->picked().size(), 3);
        // A copy, so that the later checks can still name the original picks after one has been
        // taken back.
        const QStringList order = albumScreen->picked();
        QCOMPARE(order, QStringList({albumScreen->pictures()[2], albumScreen->pictures()[0], albumScreen->pictures()[4]}));
        ui.screenshot("media_album");

        // The preview: one page per pick, in order.
        QVERIFY(ui.tapText("预览"));
        auto* preview = qobject_cast<PhotoPreviewViewController*>(nav->topViewController());
        QVERIFY(preview);
        QVERIFY(ui.waitForText("1/3"));
        // Gives a null image while the page does not exist or its picture has not arrived, which
        // lets the waits below simply ask again.
        auto pageImage = [&](int index) {
            auto* page = qobject_cast<UIImageView*>(preview->pagedView()->visiblePages().value(index));
            return page ? page->image().toImage() : QImage();
        };
        QVERIFY(QTest::qWaitFor([&] { return !pageImage(0).isNull(); }));
        // The expected colour is read from the picked file itself. The exact comparison holds at
        // any preview scale because the picture is one flat colour.
        QCOMPARE(pageImage(0).pixelColor(5, 5), QImage(order[0]).pixelColor(5, 5));
        ui.screenshot("media_album_preview");
        // Pages count from 0 while the label counts from 1, so page 2 is "3/3".
        preview->pagedView()->scrollToPage(2, 0);
        QVERIFY(ui.waitForText("3/3"));
        QVERIFY(QTest::qWaitFor([&] { return !pageImage(2).isNull(); }));
        QCOMPARE(pageImage(2).pixelColor(5, 5), QImage(order[2]).pixelColor(5, 5));
        nav->popViewControllerAnimated(false);

        // Taking a pick back renumbers the others.
        tapItem(0);
        // Item 0 was the second pick, order[1]. Without it the first and third remain in their old
        // order, and the button text falls from 3 to 2.
        QCOMPARE(albumScreen->picked(), QStringList({order[0], order[2]}));
        QVERIFY(ui.hasText("完成(2)"));
        QVERIFY(ui.tapText("完成(2)"));
        QVERIFY(TestSupport::waitFor([&] { return !got.isEmpty(); }));
        QCOMPARE(got, QList<PhotoAsset>({PhotoAsset(order[0]), PhotoAsset(order[2])}));
        QCOMPARE(screen->presentedViewController(), nullptr);
        QVERIFY(!cancelled);
    }

    void albumScreenCancelAndAddingFiles()
    {
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        bool done = false, cancelled = false;
        MediaPicker::pickAssets(screen, 1, [&](const QList<PhotoAsset>&) { done = true; }, [&] { cancelled = true; });
        auto* nav = qobject_cast<UINavigationController*>(screen->presentedViewController());
        auto* albumScreen = qobject_cast<PhotoAlbumViewController*>(nav->topViewController());
        // Attached before the event loop runs again. The listing is reported through it, so the
        // first signal is not missed.
        QSignalSpy listed(albumScreen, &PhotoAlbumViewController::albumListed);
        QVERIFY(TestSupport::waitFor([&] { return listed.size() > 0; }));
        // The shared album may hold pictures from an earlier test, so the later counts are
        // relative to this one.
        const int before = int(albumScreen->pictures().size());
        listed.clear();
        int skipped = -1;
        // One picture and one text file: the picture is added, the text file is counted as
        // skipped, and one bad file does not stop the other.
        albumScreen->addFiles({writeFile(m_dir.path(), "new.png", png(filled(Qt::cyan))), writeFile(m_dir.path(), "doc.txt", "text")},
                              [&](int s) { skipped = s; });
        QVERIFY(TestSupport::waitFor([&] { return skipped >= 0; }));
        QCOMPARE(skipped, 1);
        QVERIFY(ui.waitForText("已跳过1个不是图片的文件"));
        QVERIFY(TestSupport::waitFor([&] { return albumScreen->pictures().size() == before + 1; }));

        // Back to the album list: the camera roll and each folder in it, with their counts.
        const QString trip = MediaPicker::photosAlbumFolder() + "/旅行";
        // Made only now, after the album screen was listed, so the list has to read the folders
        // again when the user goes back to it.
        QDir().mkpath(trip);
        writeFile(trip, "t1.png", png(filled(Qt::darkGreen)));
        // The navigation stack starts with the album list, with the camera roll's screen pushed on
        // top of it. That is why the back button has somewhere to go.
        auto* list = qobject_cast<PhotoAlbumListViewController*>(nav->viewControllers().first());
        QVERIFY(list);
        QSignalSpy albums(list, &PhotoAlbumListViewController::albumsListed);
        QVERIFY(ui.tap(nav->navigationBar()->backButton()));
        QVERIFY(TestSupport::waitFor([&] { return albums.size() > 0 && list->albums().size() == 2; }));
        // The camera roll counts the files lying directly in it: the earlier ones plus new.png.
        // The picture in the subfolder belongs to that folder's own count.
        QVERIFY(ui.waitForText(QStringLiteral("相机胶卷 (%1)").arg(before + 1)));
        QVERIFY(ui.hasText("旅行 (1)"));
        ui.screenshot("media_album_list");
        QVERIFY(ui.tapText("旅行 (1)"));
        auto* tripScreen = qobject_cast<PhotoAlbumViewController*>(nav->topViewController());
        QVERIFY(tripScreen && tripScreen->title() == "旅行");
        QVERIFY(QTest::qWaitFor([&] { return tripScreen->pictures().size() == 1; }));
        // Cancelling from an album opened through the list ends the whole pick, not just that
        // screen.
        QVERIFY(ui.tapText("取消"));
        QVERIFY(TestSupport::waitFor([&] { return cancelled; }));
        QVERIFY(!done);
    }

    // 添加照片 opens the desktop's file chooser over the phone window: as large as the window,
    // placed on it, and speaking Chinese like the rest of the app (Qt's own texts translated);
    // so do a text field's context menu.
    void fileChooserFitsThePhoneWindowAndSpeaksChinese()
    {
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        QCOMPARE(window.size(), QSize(375, 667));
        ScreenDriver ui(&window);
        MediaPicker::pickAssets(screen, 3, [](const QList<PhotoAsset>&) {});
        auto* nav = qobject_cast<UINavigationController*>(screen->presentedViewController());
        QVERIFY(nav);
        auto* albumScreen = qobject_cast<PhotoAlbumViewController*>(nav->topViewController());
        QVERIFY(albumScreen);
        QVERIFY(ui.tapText("添加照片"));
        QFileDialog* dialog = nullptr;
        // The chooser is looked up as a child of the album's view and may appear a little after
        // the tap, so it is searched for until it is visible.
        QVERIFY(TestSupport::waitFor([&] {
            dialog = albumScreen->view()->findChild<QFileDialog*>();
            return dialog && dialog->isVisible();
        }));
        QVERIFY(TestSupport::settle());
        // Its content takes the window's place (the desktop's frame, if any, goes around it).
        QCOMPARE(dialog->geometry(), window.geometry());
        QStringList texts;
        // Hidden labels and buttons are left out: the user does not see them, so their texts do
        // not matter here.
        for (auto* label : dialog->findChildren<QLabel*>())
            if (label->isVisible()) texts << label->text();
        for (auto* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && !button->text().isEmpty()) texts << button->text();
        const QString all = texts.join(QLatin1Char('|'));
        for (const char* english : {"Look in", "File name", "Files of type", "Cancel", "Open"})
            QVERIFY2(!all.contains(QLatin1String(english)), qPrintable(all));
        // The checks for English words would also pass on an empty list. Finding one Chinese label
        // proves that texts were collected.
        QVERIFY2(all.contains(QStringLiteral("文件名")), qPrintable(all));
        ScreenDriver(dialog).screenshot("media_file_chooser");
        dialog->reject();

        UITextField field;
        // createStandardContextMenu() leaves the menu to its caller, hence the unique_ptr. It is
        // declared after the field and so is destroyed before it.
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList actions;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) actions << action->text();
        const QString menuTexts = actions.join(QLatin1Char('|'));
        // Looking for a part of the text still finds a word that carries a mnemonic sign or a
        // shortcut, such as "&Copy" followed by its keys.
        for (const char* english : {"Undo", "Copy", "Paste", "Select All"})
            QVERIFY2(!menuTexts.contains(QLatin1String(english)), qPrintable(menuTexts));
        QVERIFY2(menuTexts.contains(QStringLiteral("复制")), qPrintable(menuTexts));
    }

    // The crop screen: starts at the centred square, a corner drag keeps it square inside the
    // picture, "完成" gives that region's pixels at full resolution, "取消" nothing.
    void cropScreenCropsASquare()
    {
        // 600 x 400: left half red, right half blue, a green block at (300..400, 100..200).
        QImage photo(600, 400, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QPainter p(&photo);
        p.fillRect(300, 0, 300, 400, Qt::blue);
        p.fillRect(300, 100, 100, 100, Qt::green);
        // Ends the painting before the image is handed to the crop screen.
        p.end();
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        auto* crop = new ImageCropViewController(photo);
        crop->setTitle("图片剪裁");
        crop->setKeepingCropAspectRatio(true);
        crop->setToolbarHidden(true);
        // The largest centred square: 400 high, and (600 - 400) / 2 = 100 from the left.
        crop->setCropRect(QRect(100, 0, 400, 400));
        QImage result;
        int finished = 0, cancelled = 0;
        // The crop screen does not close itself; its owner does so in the callback, here and in
        // onCancelled.
        crop->onFinished = [&](const QImage& image) {
            ++finished;
            result = image;
            crop->dismissStack(false);
        };
        crop->onCancelled = [&] {
            ++cancelled;
            crop->dismissStack(false);
        };
        ImageCropViewController::present(screen, crop, false);
        QVERIFY(ui.waitForText("图片剪裁"));
        QCOMPARE(crop->cropRect(), QRect(100, 0, 400, 400));
        ui.screenshot("media_crop_initial");

        // Drag the bottom-right corner up-left by 100 view points.
        const QRectF frame = crop->cropFrameInView();
        // View points per picture pixel, needed because drags are made in view points while
        // cropRect() counts picture pixels.
        const double scale = crop->imageFrame().width() / 600.0;
        // Two points inside the corner, so that the press lands on the crop frame and not beside
        // it.
        const QPoint corner = crop->view()->mapTo(&window, frame.bottomRight().toPoint() - QPoint(2, 2));
        ui.drag(corner, QPoint(-100, -100));
        const QRect r = crop->cropRect();
        QCOMPARE(r.width(), r.height());
        QCOMPARE(r.topLeft(), QPoint(100, 0));   // the opposite corner stays
        // The corner goes to where the finger ends, 100 + 2 points from where it was. Were the
        // picture 375 points wide, scale would be 0.625 and 102 / 0.625 = 163, leaving a side of
        // about 237 pixels. Four pixels are allowed for rounding.
        QVERIFY2(qAbs(r.width() - (400 - 102 / scale)) <= 4, qPrintable(QString::number(r.width())));
        // Move it so that it covers the green block exactly, then push it out: it stays inside.
        crop->setCropRect(QRect(300, 100, 100, 100));
        const QPoint inside = crop->view()->mapTo(&window, crop->cropFrameInView().center().toPoint());
        // Far more than there is room for. The left edge stops at 0, while the size and the top
        // edge at 100 stay as they were: a move never shrinks the rectangle.
        ui.drag(inside, QPoint(-1000, 0));
        QCOMPARE(crop->cropRect(), QRect(0, 100, 100, 100));
        // 300 picture pixels to the right, turned into view points. The cut to a whole number can
        // lose part of a point, hence the tolerance of 2.
        ui.drag(crop->view()->mapTo(&window, crop->cropFrameInView().center().toPoint()), QPoint(int(300 * scale), 0));
        QVERIFY(qAbs(crop->cropRect().left() - 300) <= 2);
        // Set exactly, as the drag may end a pixel or two off and the corner pixels checked below
        // would then be red or blue.
        crop->setCropRect(QRect(300, 100, 100, 100));
        ui.screenshot("media_crop_moved");
        QVERIFY(ui.tapText("完成"));
        // No waiting: onFinished has run by the time the tap returns.
        QCOMPARE(finished, 1);
        QCOMPARE(result.size(), QSize(100, 100));
        QCOMPARE(result.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(result.pixelColor(99, 99), QColor(Qt::green));
        QCOMPARE(screen->presentedViewController(), nullptr);   // the stack went as a whole
        QCOMPARE(cancelled, 0);
    }

    void cropRectangleIsClampedAndAnEmptyOneCannotFinish_data()
    {
        QTest::addColumn<QRect>("asked");
        QTest::addColumn<QRect>("clamped");
        QTest::newRow("inside") << QRect(10, 10, 50, 50) << QRect(10, 10, 50, 50);
        // The part inside the 600 x 400 picture is 100 wide and 300 high, and keeping the square
        // cuts it to 100 x 100. The translated() brings the expected top back to 0.
        QTest::newRow("past the right") << QRect(500, 0, 300, 300) << QRect(500, 100, 100, 100).translated(0, -100);
        // The right and bottom edges stay at 150 while the left and top move to 0, so the 200
        // square becomes 150.
        QTest::newRow("negative") << QRect(-50, -50, 200, 200) << QRect(0, 0, 150, 150);
        // No overlap with the picture at all, so the result is empty, not a rectangle pushed back
        // inside.
        QTest::newRow("outside") << QRect(700, 500, 10, 10) << QRect();
    }

    void cropRectangleIsClampedAndAnEmptyOneCannotFinish()
    {
        QFETCH(QRect, asked);
        QFETCH(QRect, clamped);
        ImageCropViewController crop(filled(Qt::red, QSize(600, 400)));
        crop.setKeepingCropAspectRatio(true);
        crop.setCropRect(asked);
        if (clamped.isEmpty()) {
            QVERIFY(crop.cropRect().isEmpty());
            QVERIFY(crop.croppedImage().isNull());
            // The button belongs to the screen's view, so the view is built before its state is
            // checked.
            crop.view();
            QVERIFY(!crop.navigationItem()->rightBarButtonItem()->isEnabled());
        } else {
            // With a square kept, the test fixes the size and that the rectangle lies inside the
            // picture, but not where exactly it ends up.
            QCOMPARE(crop.cropRect().width(), crop.cropRect().height());
            QVERIFY(QRect(0, 0, 600, 400).contains(crop.cropRect()));
            QCOMPARE(crop.cropRect().size(), clamped.size());
        }
    }

    // The caller keeps the screen while it uploads: a second tap of "完成", or a "取消" after
    // it, hands back nothing more, even when the buttons are reached past their disabled look.
    void cropHandsBackOnce()
    {
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        auto* crop = new ImageCropViewController(filled(Qt::red, QSize(300, 300)));
        crop->setTitle("图片剪裁");
        int finished = 0, cancelled = 0;
        // Leaves the screen open, unlike the other crop tests, since only a screen that stays can
        // be tapped twice.
        crop->onFinished = [&](const QImage&) { ++finished; };
        crop->onCancelled = [&] { ++cancelled; };
        ImageCropViewController::present(screen, crop, false);
        QVERIFY(ui.waitForText("完成"));
        QVERIFY(ui.tapText("完成"));
        // The result is not checked, as the button is disabled by now and the tap may find nothing
        // to press. What counts is that finished stays at 1.
        ui.tapText("完成");
        QCOMPARE(finished, 1);
        QVERIFY(!crop->navigationItem()->rightBarButtonItem()->isEnabled());
        // The actions themselves, as a queued second tap would run them.
        crop->navigationItem()->rightBarButtonItem()->setEnabled(true);
        // Both are enabled by hand, so the taps below reach the actions and the screen must
        // remember by itself that it has answered.
        crop->navigationItem()->leftBarButtonItem()->setEnabled(true);
        QVERIFY(ui.tapText("完成"));
        QVERIFY(ui.tapText("取消"));
        QCOMPARE(finished, 1);
        QCOMPARE(cancelled, 0);
        // Neither callback closed the screen, so the test does it, as a caller would after its
        // upload.
        crop->dismissStack(false);
        QCOMPARE(screen->presentedViewController(), nullptr);
    }

    // Here onCancelled closes the stack, and the counts show that a cancel does not also run
    // onFinished.
    void cropCancelHandsBackNothing()
    {
        UIWindow window;
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        window.show();
        ScreenDriver ui(&window);
        auto* crop = new ImageCropViewController(filled(Qt::red, QSize(300, 300)));
        crop->setTitle("图片剪裁");
        int finished = 0, cancelled = 0;
        crop->onFinished = [&](const QImage&) { ++finished; };
        crop->onCancelled = [&] {
            ++cancelled;
            crop->dismissStack(false);
        };
        ImageCropViewController::present(screen, crop, false);
        QVERIFY(ui.waitForText("取消"));
        QVERIFY(ui.tapText("取消"));
        QCOMPARE(cancelled, 1);
        QCOMPARE(finished, 0);
        QCOMPARE(screen->presentedViewController(), nullptr);
    }
};

// The .moc file is included after this because a Q_OBJECT class is declared in a .cpp file; its
// generated meta-object code, through which Qt Test finds the slots, has to see the class first.
SA_TEST_MAIN(TstMediaKit)
#include "tst_media_kit.moc"
