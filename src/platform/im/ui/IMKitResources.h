#pragma once
// Pictures of the kit's screens. The app's own pictures of the same purpose win when present
// ("default_user_portrait", "default_group_portrait").
#include <QPixmap>

namespace IMKitResources {
QPixmap image(const QString& name, QSize size = QSize());
QPixmap defaultUserPortrait();
QPixmap defaultGroupPortrait();
QPixmap defaultPortraitFor(int conversationType);
} // namespace IMKitResources
