/*
 * Records the text that a paint draws, not its pixels. A paint device of its own hands QPainter an
 * engine that drops every drawing call except drawTextItem, which keeps each run with its
 * position, direction and scaled size. ofPaint, ofWidget and ofText paint onto such a device and
 * copy the runs out. lines groups the runs into rows by baseline, orders each row by x and joins
 * the runs' visible characters.
 */
#include "ShownText.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillmoor::test {

namespace {

// Keeps the runs of text; everything else is let go of.
class RecordingEngine final : public QPaintEngine {
public:
    // With every feature claimed, QPainter does not emulate any of them itself, so text reaches
    // drawTextItem as text items.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    // Position and sizes are mapped through the device transform, so text painted by a rendered
    // widget's children lands in the device's coordinates. A run at (10,20) under scale 2 and a
    // shift of (5,0) is kept at (25,40), and a width of 30 becomes 60. Only the scale entries are
    // applied to the sizes.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (item.text().isEmpty())
            return;
        const QTransform& transform = painter()->deviceTransform();
        runs.append({transform.map(at), item.text(), item.renderFlags().testFlag(QTextItem::RightToLeft),
                     item.width() * transform.m11(), item.ascent() * transform.m22(),
                     item.descent() * transform.m22()});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<ShownRun> runs;
};

class RecordingDevice final : public QPaintDevice {
public:
    RecordingDevice(int width, int height) : m_width(width), m_height(height) {}
    ~RecordingDevice() override = default;
    // The engine lives as long as the device, so its runs can still be read after the painter has
    // ended.
    QPaintEngine* paintEngine() const override { return &engine; }

    mutable RecordingEngine engine;

protected:
    // The device claims 96 dpi with one pixel per point. Its size in millimetres follows from
    // that: 960 pixels give 254 mm (960 / 96 × 25.4).
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        case PdmWidthMM: return m_width * 254 / 960;
        case PdmHeightMM: return m_height * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width;
    int m_height;
};

// A run's characters as they stand on screen, left to right, without invisible format characters and
// the symbols' glyphs (private use characters of the symbol font).
QString shownCharacters(const ShownRun& run) {
    // The text is walked as UCS-4 so that a character outside the basic plane is tested as one
    // code point rather than as two surrogates.
    QList<char32_t> points;
    for (const char32_t c : run.text.toUcs4())
        if (QChar::category(c) != QChar::Other_Format && QChar::category(c) != QChar::Other_PrivateUse)
            points.append(c);
    // Runs keep their text in logical order. Reversing a right-to-left run gives screen order, so
    // logical "abc" in such a run reads "cba".
    if (run.rightToLeft)
        std::reverse(points.begin(), points.end());
    return QString::fromUcs4(points.constData(), points.size());
}

}  // namespace

ShownText ShownText::ofPaint(const std::function<void(QPainter&)>& paint, int width, int height) {
    RecordingDevice device(width, height);
    {
        // The painter lives in its own scope so that it has ended before the runs are read.
        QPainter painter(&device);
        paint(painter);
    }
    ShownText shown;
    shown.m_runs = device.engine.runs;
    return shown;
}

ShownText ShownText::ofWidget(QWidget* widget) {
    // A zero-sized widget still gets a 1×1 device. The empty region tells render to paint the
    // whole widget.
    RecordingDevice device(std::max(1, widget->width()), std::max(1, widget->height()));
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    ShownText shown;
    shown.m_runs = device.engine.runs;
    return shown;
}

ShownText ShownText::ofText(const QString& text) {
    // The rectangle is 100000 pixels wide so a long text is not cut off at its edge.
    return ofPaint([&](QPainter& p) { p.drawText(QRectF(0, 0, 100000, 100), Qt::AlignLeft | Qt::TextSingleLine, text); },
                   100000, 100);
}

QStringList ShownText::lines() const {
    QList<ShownRun> sorted = m_runs;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ShownRun& a, const ShownRun& b) { return a.at.y() < b.at.y(); });
    const auto height = [](const ShownRun& run) { return std::max<qreal>(run.ascent + run.descent, 1); };
    QList<QList<ShownRun>> rows;
    for (const ShownRun& run : std::as_const(sorted)) {
        if (!rows.isEmpty()) {
            const ShownRun& first = rows.last().first();
            // Each run is compared with the row's first run, not its last, so a row cannot drift
            // downward one run at a time. With ascent 12 and descent 4 the height is 16 and a
            // quarter is 4: baselines at 100 and 102 share a row, while 100 and 120 do not.
            if (run.at.y() - first.at.y() < std::min(height(first), height(run)) / 4) {
                rows.last().append(run);
                continue;
            }
        }
        rows.append({run});
    }
    QStringList lines;
    for (QList<ShownRun>& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const ShownRun& a, const ShownRun& b) { return a.at.x() < b.at.x(); });
        QString line;
        std::optional<qreal> end;  // where the text read so far ends on the line
        for (const ShownRun& run : std::as_const(row)) {
            const QString characters = shownCharacters(run);
            if (characters.isEmpty())
                continue;
            // A gap wider than a third of the run's height counts as separate texts. At height 16,
            // runs more than about 5.3 pixels apart get a tab between them.
            if (end && run.at.x() - *end > height(run) / 3)
                line += u'\t';
            line += characters;
            // `end` keeps the furthest right edge seen so far, so a short run lying inside an
            // earlier one does not pull it back.
            end = std::max(end.value_or(run.at.x()), run.at.x() + run.width);
        }
        lines.append(line);
    }
    return lines;
}

}  // namespace quillmoor::test
