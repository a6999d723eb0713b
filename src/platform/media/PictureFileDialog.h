#pragma once
// The desktop's chooser of picture files, made for the app's phone window: Qt's own dialog
// (its texts in Chinese once ProcessStart::loadQtTranslations has run), as large as the window
// it opens over and placed on it. The sidebar of places and the buttons that make folders or
// change the view are left out: a phone-wide window has no room for them.
//
//   QFileDialog* dialog = PictureFileDialog::create(view(), "添加照片", QDir::homePath(),
//                                                    "图片 (*.jpg *.png)");
//   dialog->setFileMode(QFileDialog::ExistingFiles);
//   connect(dialog, &QFileDialog::filesSelected, ...);
//   dialog->open();
// The dialog deletes itself when closed.
#include <QString>

class QFileDialog;
class QWidget;

namespace PictureFileDialog {
QFileDialog* create(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
} // namespace PictureFileDialog
