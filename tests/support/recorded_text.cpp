/*
 * A QPaintDevice whose engine drops every drawing operation except text. Each drawTextItem call
 * appends a DrawnText holding the string, the font's pixel size and a box positioned through the
 * painter's transform. TextRecorder owns the engine and reports fixed metrics so that QPainter can
 * begin on it. texts() reads the engine's list back.
 */
#include "tests/support/recorded_text.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QTextItem>
#include <climits>

namespace testing_paint {

namespace {

class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating operations, so text arrives here as
    // text items.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // Returning true lets QPainter::begin succeed on this device.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Lines, rectangles and paths leave no text.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& baseline, const QTextItem& item) override {
        const QFontMetricsF metrics(item.font());
        // Only the baseline point goes through the transform, while width, ascent and descent stay
        // unscaled. After translate(10, 20), baseline (5, 30) becomes (15, 50) and the box top is
        // 50 minus the ascent.
        const QPointF origin = painter()->transform().map(baseline);
        // QFont::pixelSize is -1 for a font set in points.
        texts.push_back({item.text(), item.font().pixelSize(),
                         QRectF(origin.x(), origin.y() - metrics.ascent(), item.width(),
                                metrics.ascent() + metrics.descent())});
    }

    std::vector<DrawnText> texts;
};

}  // namespace

TextRecorder::TextRecorder(const QSize& size) : m_size(size), m_engine(std::make_unique<RecordingEngine>()) {}

TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const { return m_engine.get(); }

const std::vector<DrawnText>& TextRecorder::texts() const {
    // The cast holds because the constructor always creates a RecordingEngine.
    return static_cast<const RecordingEngine&>(*m_engine).texts;
}

int TextRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

}  // namespace testing_paint
