/*
 * Finds out what text a widget paints by painting it once on a device that puts nothing on screen.
 * UIPaintedText::of renders the widget on a TextKeepingDevice, whose engine stores an item for
 * each text item QPainter hands it and ignores shapes and pixmaps. runsOf then walks those items
 * in drawing order and merges neighbours on one baseline into runs. The items live in the device's
 * engine, so they are copied out before the device goes.
 */
#include "platform/ui/UIDrawnText.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>
#include <cmath>

namespace {

// A paint engine that draws nothing and keeps the text items it is asked to draw.
class TextKeeper : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating missing ones, which could turn text
    // into other drawing calls.
    TextKeeper() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter becomes active only if this returns true.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        // Points arrive in the painter's logical coordinates; any translation the paint made is
        // added here.
        const QTransform toDevice = painter()->deviceTransform();
        UIPaintedText::Item item;
        item.text = ti.text();
        item.font = ti.font();
        item.baselineStart = toDevice.map(p);
        item.width = ti.width();
        item.ascent = ti.ascent();
        item.descent = ti.descent();
        // Without clipping the item's clip stays empty.
        if (painter()->hasClipping()) item.clip = toDevice.mapRect(painter()->clipBoundingRect());
        items << item;
    }
    Type type() const override { return QPaintEngine::User; }

    QList<UIPaintedText::Item> items;
};

// A device as large and as dense as the widget, painted on by the keeper.
class TextKeepingDevice : public QPaintDevice {
public:
    explicit TextKeepingDevice(const QWidget* w) : m_widget(w) {}
    QPaintEngine* paintEngine() const override { return &m_keeper; }
    TextKeeper& keeper() { return m_keeper; }

protected:
    // The widget's own size and resolution are reported, so layout and font sizes come out as they
    // do on the widget.
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_widget->width();
        case PdmHeight: return m_widget->height();
        case PdmWidthMM: return m_widget->widthMM();
        case PdmHeightMM: return m_widget->heightMM();
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: return m_widget->logicalDpiX();
        case PdmDpiY: return m_widget->logicalDpiY();
        case PdmPhysicalDpiX: return m_widget->physicalDpiX();
        case PdmPhysicalDpiY: return m_widget->physicalDpiY();
        default: return QPaintDevice::metric(m);
        }
    }

private:
    const QWidget* m_widget;
    // Mutable because paintEngine() is const but must hand out an engine that collects items.
    mutable TextKeeper m_keeper;
};

} // namespace

QList<UIPaintedText::Item> UIPaintedText::of(const QWidget* widget)
{
    if (!widget || widget->width() <= 0 || widget->height() <= 0) return {};
    // The empty RenderFlags leave out DrawChildren, so child widgets add no items.
    TextKeepingDevice device(widget);
    // The paint reads the widget and changes nothing of it.
    const_cast<QWidget*>(widget)->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.keeper().items;
}

QList<UIDrawnTextRun> UIPaintedText::runsOf(const QWidget* widget, const QString& whole)
{
    QList<UIDrawnTextRun> runs;
    // Right end of the last item, where a following item must start.
    qreal end = 0;
    for (const Item& item : of(widget)) {
        // Half a pixel of rounding is allowed: after an item at x 4 with width 30, one at 34.3 on
        // the same baseline joins, one at 36 starts a new run.
        const bool follows = !runs.isEmpty() && std::abs(runs.last().rect.y() - item.baselineStart.y()) < 0.5
                             && std::abs(end - item.baselineStart.x()) < 0.5 && runs.last().clip == item.clip;
        if (follows) {
            UIDrawnTextRun& run = runs.last();
            run.text += item.text;
            run.rect.setWidth(run.rect.width() + item.width);
        } else {
            UIDrawnTextRun run;
            run.text = item.text;
            run.font = item.font;
            run.fromBaseline = true;
            run.rect = QRectF(item.baselineStart, QSizeF(item.width, item.ascent + item.descent));
            run.clip = item.clip.isEmpty() ? QRectF(widget->rect()) : item.clip;
            runs << run;
        }
        end = item.baselineStart.x() + item.width;
    }
    // With two or more runs, no single one stands for the caller's text, so each stands for its
    // own.
    for (UIDrawnTextRun& run : runs) run.whole = runs.size() == 1 && !whole.isEmpty() ? whole : run.text;
    return runs;
}
