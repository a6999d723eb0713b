#pragma once
// What the bed-allocation screens share besides their records: the pictures (resources/dorm.qrc),
// the text of a floor value, the caption above a list, and the arrow beside a floor title that
// turns while the floor picker is open.
#include "dorm/allocation/BedAllocationRecords.h"

#include <QWidget>

namespace DormAllocationViews {
void ensureLoaded();
inline const QString kTriangle = QStringLiteral("Triangle");

// A floor value as it is shown ("%@" of the value): a whole number without decimals, a text as
// it is; anything else (null, a list) shows nothing.
QString floorText(const DormFloorValue& floor);

// The caption view above a list: `width` wide, `height` high, clear, the text 18 from the left
// edge and centred vertically.
QWidget* captionHeader(const QString& text, const QColor& color, int width, int height);
} // namespace DormAllocationViews

// The "Triangle" arrow, drawn turned by `rotation` degrees about its centre.
class DormTriangleView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
public:
    explicit DormTriangleView(QWidget* parent = nullptr);
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_rotation = 0;
};
