#pragma once
// A paint device that keeps the texts drawn on it, with where and in which size they
// stand, so that a test can read what a sheet says rather than guess it from pixels.

#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace testing_paint {

struct DrawnText {
    QString text;
    int pixelSize;
    QRectF box;  // from the left end of its baseline: advance wide, ascent up, descent down
};

class TextRecorder : public QPaintDevice {
public:
    // A sheet of size pixels; the sheets set their fonts in pixels, so the resolution
    // does not matter.
    explicit TextRecorder(const QSize& size);
    ~TextRecorder() override;

    QPaintEngine* paintEngine() const override;
    const std::vector<DrawnText>& texts() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<QPaintEngine> m_engine;
};

}  // namespace testing_paint
