/*
 * Shared helpers for the dormitory screens: resource loading, floor texts and caption headers.
 */
#include "dorm/allocation/DormAllocationViews.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

#include <cmath>

// Stays outside the namespace because Q_INIT_RESOURCE declares an external function, which would
// not link from inside one.
static void initDormResources()
{
    Q_INIT_RESOURCE(dorm);
}

namespace DormAllocationViews {
void ensureLoaded()
{
    // A function-local static runs its initializer once, so repeated calls are harmless.
    static const bool loaded = [] {
        initDormResources();
        return true;
    }();
    Q_UNUSED(loaded);
}

QString floorText(const DormFloorValue& floor)
{
    if (floor.isString()) return floor.toString();
    if (floor.isDouble()) {
        const double v = floor.toDouble();
        // 12.0 gives "12" and 2.5 gives "2.5"; the bound keeps the cast exact and within qint64.
        if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9.0e15) return QString::number(qint64(v));
        return QString::number(v);
    }
    return {};
}

QWidget* captionHeader(const QString& text, const QColor& color, int width, int height)
{
    // Made without a parent, so the caller has to take ownership.
    auto* header = new QWidget;
    header->resize(width, height);
    auto* label = ViewUtil::label(header, Palette::kFontDetail, color, text);
    const int textHeight = label->sizeThatFits(width).height();
    label->setGeometry(18, (height - textHeight) / 2, qMax(0, width - 36), textHeight);
    return header;
}
} // namespace DormAllocationViews

#include "moc_DormAllocationViews.cpp"
