#pragma once
// What a paint shows as text, in the order the eye reads it. The paint is recorded on a paint device
// of its own that keeps every run of text Qt's text layout hands to the paint engine (after the bidi
// algorithm has split the text into runs and put them in visual order), with where it lies and its
// direction. Read left to right, a right-to-left run's characters are reversed; invisible format
// characters (the direction controls, U+200B…) and the symbols' glyphs (private use characters of
// the symbol font) are left out. So a text that a U+202E turns around
// reads backwards here, as it does on screen, and text that a stray control moved shows moved.
//
// It records what is painted as text, not pixels: pixmaps (a list's cached rows, blurred shadows) and
// what a graphics effect paints through a pixmap are not seen; paint rows with their painter, and
// render the widget that holds the text, not an ancestor under an effect.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QWidget;

namespace quillmoor::test {

struct ShownRun {
    QPointF at;           // the run's left end on its baseline, in the device's coordinates
    QString text;         // its characters in logical order
    bool rightToLeft = false;
    qreal width = 0;
    qreal ascent = 0;     // how far its font reaches above and below the baseline
    qreal descent = 0;
};

class ShownText {
public:
    // Records what `paint` draws on a device of `width` × `height` pixels.
    static ShownText ofPaint(const std::function<void(QPainter&)>& paint, int width = 2000, int height = 2000);
    // Records what `widget` and its children paint (QWidget::render).
    static ShownText ofWidget(QWidget* widget);
    // `text` as QPainter::drawText shows it on one line, left to right (a label, a notice body).
    static ShownText ofText(const QString& text);

    const QList<ShownRun>& runs() const { return m_runs; }
    // Each line of text, top to bottom, its characters left to right. Runs are on one line when their
    // baselines are less than a quarter of the smaller one's height apart: a run in a fallback font,
    // or a text painted beside another in a font of its own, may sit a pixel or two off the other's
    // baseline (which fonts the machine has decides that), but the next line of a paragraph is a
    // whole line's height away. Texts apart on a line (a name and a badge after it, a title and a
    // price at the right end) are parted by a tab; the runs of one text touch.
    QStringList lines() const;
    // The lines joined with "\n".
    QString visual() const { return lines().join(u'\n'); }

private:
    QList<ShownRun> m_runs;
};

}  // namespace quillmoor::test
