#pragma once
// The symbols of the screens. Every symbol name the screens use (the design's names, such as
// "envelope.fill" or "xmark.circle.fill") maps to one glyph of the Material Icons font. Write names as
// string literals in calls to these functions or to SymbolLabel; a test scans the sources and checks
// that each name used resolves.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QStringList>
#include <QStringView>
#include <QWidget>

#include <optional>

class QPainter;

namespace quillmoor::ui {

namespace Symbols {

// The family name of the symbol font ("Material Icons"); registers the font file when needed.
QString loadFont();
bool fontAvailable();

// The glyph of `name`, or nullopt for a name that is not in the table.
std::optional<char16_t> codepoint(QStringView name);
bool contains(QStringView name);
QStringList names();

// A symbol "of font size N" (the design's point size of the symbol) is drawn with a glyph box of this
// many pixels, so that it matches the text it sits beside.
int glyphPixelSize(double pointSize);
QFont font(double pointSize);
// The glyph as text; empty for an unknown name.
QString text(QStringView name);

// Paints the symbol centred in `rect` (or aligned as given).
void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, double pointSize,
           Qt::Alignment alignment = Qt::AlignCenter);
QPixmap pixmap(QStringView name, double pointSize, const QColor& color, qreal devicePixelRatio = 1.0);

}  // namespace Symbols

// A widget that shows one symbol.
class SymbolLabel : public QWidget {
    Q_OBJECT
public:
    explicit SymbolLabel(QStringView name, double pointSize = 13, QColor color = Qt::white, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setName(QStringView name);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setPointSize(double pointSize);
    // Scale about the centre and opacity applied when painting (for small hover and press effects).
    void setScale(double scale);
    void setOpacity(double opacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    double m_pointSize;
    QColor m_color;
    double m_scale = 1.0;
    double m_opacity = 1.0;
};

}  // namespace quillmoor::ui
