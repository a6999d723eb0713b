#pragma once
// The activity screens' pictures (resources/activity.qrc): the icons of the activity rows and
// of the detail and sign-up screens. The poster placeholder comes with the shared pictures.
// Screens call ensureLoaded() before use.
#include <QString>

namespace ActivityResources {
void ensureLoaded();
inline const QString kTime = QStringLiteral("time_activity");
inline const QString kAddress = QStringLiteral("adress_activity");
inline const QString kHost = QStringLiteral("zhubanfang");
inline const QString kLevel = QStringLiteral("grade");
inline const QString kType = QStringLiteral("class");
inline const QString kSex = QStringLiteral("sex");
inline const QString kNumber = QStringLiteral("number");
inline const QString kCollege = QStringLiteral("college");
inline const QString kPlaceHolder = QStringLiteral("PlaceHolder");
} // namespace ActivityResources
