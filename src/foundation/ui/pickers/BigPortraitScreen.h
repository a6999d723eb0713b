#pragma once
// A portrait as large as the screen allows, aspect-fit on white (white until it is there and
// when it cannot be loaded), and its replacement: "More" on the right of the bar opens the photo
// source sheet (PhotoSourcePicker: the camera's photo as shot, an album photo cropped to a
// square). The registration photo and the user's portrait are two of these; each names itself,
// shows its picture and uploads the one picked.
//
//   class MyPortrait : public BigPortraitScreen {
//   public:
//       MyPortrait() : BigPortraitScreen(QStringLiteral("我的照片")) {}
//   protected:
//       void portraitPicked(const QImage& image) override { upload(image); }
//   };
#include "foundation/ui/BaseViewController.h"

#include <QImage>

class ImageCropViewController;
class PhotoSourcePicker;
class UIButton;
class UIImageView;

class BigPortraitScreen : public BaseViewController {
    Q_OBJECT
public:
    UIImageView* bigImageView() const { return m_bigImageView; }
    UIButton* moreButton() const { return m_moreButton; }
    // The crop screen of the current album pick, while it is open.
    ImageCropViewController* cropController() const;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void showActionSheet();

protected:
    explicit BigPortraitScreen(const QString& title, QObject* parent = nullptr);
    // The picture picked for the new portrait.
    virtual void portraitPicked(const QImage& image) = 0;
    // Made in viewDidLoad().
    PhotoSourcePicker* source() const { return m_source; }

private:
    QString m_title;
    UIImageView* m_bigImageView = nullptr;
    UIButton* m_moreButton = nullptr;
    PhotoSourcePicker* m_source = nullptr;
};
