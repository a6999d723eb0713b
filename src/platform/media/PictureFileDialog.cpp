#include "platform/media/PictureFileDialog.h"

#include <QComboBox>
#include <QFileDialog>

namespace PictureFileDialog {

QFileDialog* create(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    auto* dialog = new QFileDialog(parent, title, folder, filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own widgets: a desktop's native chooser would take the size it likes.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // A phone-wide window has no room for the sidebar of places, nor for the buttons that make
    // folders or switch between the list and the detailed view.
    for (const char* name : {"sidebar", "newFolderButton", "listModeButton", "detailModeButton"}) {
        if (auto* child = dialog->findChild<QWidget*>(QLatin1String(name))) {
            child->hide();
        }
    }
    // The list of file types names every picture suffix: it may be cut short rather than widen
    // the dialog past the window.
    for (auto* combo : dialog->findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    }
    dialog->setMinimumSize(0, 0);
    if (QWidget* window = parent ? parent->window() : nullptr) {
        dialog->setGeometry(window->geometry());
    }
    return dialog;
}

} // namespace PictureFileDialog
