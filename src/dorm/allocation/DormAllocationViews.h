#pragma once
// What the bed-allocation screens share besides their records: the pictures (resources/dorm.qrc),
// the text of a floor value and the caption above a list.
#include "dorm/allocation/BedAllocationRecords.h"

#include <QWidget>

namespace DormAllocationViews {
void ensureLoaded();

// A floor value as it is shown ("%@" of the value): a whole number without decimals, a text as
// it is; anything else (null, a list) shows nothing.
QString floorText(const DormFloorValue& floor);

// The caption view above a list: `width` wide, `height` high, clear, the text 18 from the left
// edge and centred vertically.
QWidget* captionHeader(const QString& text, const QColor& color, int width, int height);
} // namespace DormAllocationViews
