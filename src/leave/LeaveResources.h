#pragma once
// The leave screens' own pictures (resources/leave.qrc): the row arrow and the dots of the
// approval timeline. Screens call ensureLoaded() before they use them.
#include <QString>

namespace LeaveResources {
void ensureLoaded();
inline const QString kArrow = QStringLiteral("gay_jiantou");
inline const QString kGrayDot = QStringLiteral("gray_round_ask");
inline const QString kGreenDot = QStringLiteral("green_round_ask");
inline const QString kPlaceHolder = QStringLiteral("PlaceHolder");
} // namespace LeaveResources
