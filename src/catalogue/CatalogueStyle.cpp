/*
 * Implements the catalogue's shared look: its accent colours, the circular close button of a
 * sheet, the window background with its mint glow, the scrolling sheet column, and the two
 * line-edit styles. sheetScrollArea and BackdropFilter work together: the page stops filling its
 * own background, and the filter paints the window's backdrop into it before the page's own
 * painting runs.
 */
#include "catalogue/CatalogueStyle.h"

#include "ui/KeyboardFocus.h"
#include "ui/PaintedButton.h"
#include "ui/Palette.h"
#include "ui/SheetFit.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>

namespace quillmoor::catalogue {

using namespace ui::palette;

// Fixed RGB accents; the alpha comes from withOpacity, so mint(0) is fully transparent.
QColor mint(double opacity) { return ui::withOpacity(QColor(0x34, 0xD3, 0x99), opacity); }
QColor violet(double opacity) { return ui::withOpacity(QColor(0xA7, 0x8B, 0xFA), opacity); }

// A 28 × 28 button with radius 14 is drawn as a circle; it has no padding, so the glyph fills the
// frame.
ui::PaintedButton* sheetCloseButton(QWidget* parent) {
    ui::PaintedButton::Look look;
    look.symbol = QStringLiteral("xmark");
    look.symbolSize = 11;
    look.foreground = textSecondary();
    look.fill = surface();
    look.stroke = hairline();
    look.radius = 14;
    look.padding = QMargins(0, 0, 0, 0);
    auto* button = new ui::PaintedButton(look, parent);
    button->setFixedSize(28, 28);
    button->setAccessibleName(QStringLiteral("Close"));
    return button;
}

// The glow is centred on the top edge's midpoint and fades from the mint accent at glowOpacity to
// transparent at glowRadius; outside that radius only the plain background shows.
void paintScreenBackground(QPainter& painter, const QRect& rect, double glowOpacity, double glowRadius) {
    painter.fillRect(rect, background());
    QRadialGradient glow(QPointF(rect.center().x() + 0.5, rect.top()), glowRadius);
    glow.setColorAt(0.0, mint(glowOpacity));
    glow.setColorAt(1.0, mint(0.0));
    painter.fillRect(rect, glow);
}

namespace {

// Paints the window's background behind a scrolling page.
class BackdropFilter final : public QObject {
public:
    BackdropFilter(double opacity, double radius, QObject* parent) : QObject(parent), m_opacity(opacity), m_radius(radius) {}

protected:
    // Shifts the painter by the page's offset inside the window, so the gradient lines up with the
    // window rather than the page as the page scrolls. It returns false, so the page still gets
    // its own paint event and draws on top.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* page = static_cast<QWidget*>(watched);
            QPainter p(page);
            p.translate(-page->mapTo(page->window(), QPoint(0, 0)));
            paintScreenBackground(p, page->window()->rect(), m_opacity, m_radius);
        }
        return false;
    }

private:
    double m_opacity;
    double m_radius;
};

}  // namespace

// With autoFillBackground off, the page does not paint over the backdrop. The filter is parented
// to the page, so it is deleted together with the page.
QScrollArea* sheetScrollArea(QWidget* page, QWidget* parent, double glowOpacity, double glowRadius) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::scrollSidewaysWhereNarrow(scroll);
    ui::scrollToFocus(scroll);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);
    page->installEventFilter(new BackdropFilter(glowOpacity, glowRadius, page));
    return scroll;
}

// Sets both a palette and a stylesheet; the stylesheet removes the frame and padding, and the
// palette gives the text, placeholder and selection colours.
void styleLineEdit(QLineEdit* input, const QFont& font, const QColor& tint) {
    input->setFrame(false);
    input->setFont(font);
    input->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = input->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, textPrimary());
    pal.setColor(QPalette::PlaceholderText, textTertiary());
    pal.setColor(QPalette::Highlight, ui::withOpacity(tint, 0.45));
    pal.setColor(QPalette::HighlightedText, textPrimary());
    input->setPalette(pal);
    input->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
}

// Calls styleLineEdit first to get the font and palette, then replaces its stylesheet. Colours are
// written as HexArgb so their alpha survives into the stylesheet.
void styleFieldLineEdit(QLineEdit* input, const QFont& font, const QColor& tint) {
    styleLineEdit(input, font, tint);
    const QString sheet = QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 6px; "
                                         "padding: 4px 8px; } QLineEdit:focus { border-color: %3; }")
                              .arg(background(0.6).name(QColor::HexArgb), ui::white(0.14).name(QColor::HexArgb),
                                   ui::withOpacity(tint, 0.8).name(QColor::HexArgb));
    input->setStyleSheet(sheet);
}

}  // namespace quillmoor::catalogue
