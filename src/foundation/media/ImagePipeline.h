#pragma once
// The one road of every picture the client uploads, and the small picture operations the
// screens share. Static functions without shared state: safe on any thread.
//
//   QImage upright = ImagePipeline::upright(shot, UIImageOrientation::Right);
//   QByteArray data = ImagePipeline::uploadData(picture, 0.7, ImagePipeline::kPictureShrinkStep);
//   ImagePipeline::uploadDataAsync(picture, ImagePipeline::kDefaultQuality, 0, [](const QByteArray& jpeg) { ... });
//   AFNHttpTool::requestWithUrl(url, params, {data}, ...);        // sent as "image/jpeg"
//
// Upload data is always JPEG. With a shrink step the factor comes from the size of the JPEG
// bytes: k = ceil(floor(n / 1000) / step); with k > 1 the picture is redrawn once at 1/k of its
// width and height (scale 1, smooth) and encoded again at the same quality.
#include "platform/media/UIImageOrientation.h"
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <functional>

class ImagePipeline {
public:
    // Quality where a screen gives none of its own (the screens that used to send PNG bytes).
    static constexpr double kDefaultQuality = 0.7;
    // Quality of stored and shrunk face photos.
    static constexpr double kFacePhotoQuality = 0.5;
    // Shrink steps in thousands of bytes: face photos shrink from 201000 bytes, other
    // pictures (leave pictures, portraits of users and groups) from 4001000 bytes.
    static constexpr int kFaceShrinkStep = 200;
    static constexpr int kPictureShrinkStep = 4000;
    static inline const QByteArray kContentType = QByteArrayLiteral("image/jpeg");

    // The picture as it is meant to be seen; "up" hands it back unchanged.
    static QImage upright(const QImage& image, UIImageOrientation orientation);

    // JPEG bytes at `quality` (0 to 1); empty for a null picture.
    static QByteArray jpegData(const QImage& image, double quality);
    static QByteArray pngData(const QImage& image);
    // The picture redrawn smoothly at `size` pixels (scale 1).
    static QImage redraw(const QImage& image, const QSize& size);
    // The centred square of a picture of `size`: side the smaller of width and height.
    static QRect centredSquare(const QSize& size);

    // k = ceil(floor(byteCount / 1000) / step); 1 means unchanged (also for step <= 0).
    static int shrinkFactor(qint64 byteCount, int step);
    // `image` at 1/k of its width and height (at least one pixel); unchanged for k <= 1.
    static QImage shrunk(const QImage& image, int k);

    // The bytes to upload: JPEG at `quality`, shrunk once by `shrinkStep` (0: no shrink rule).
    static QByteArray uploadData(const QImage& image, double quality = kDefaultQuality, int shrinkStep = 0);
    // The same on the pool; `done` runs once on the GUI thread.
    static void uploadDataAsync(const QImage& image, double quality, int shrinkStep,
                                std::function<void(const QByteArray& data)> done);

    ImagePipeline() = delete;
};
