/*
 * Paints a widget's background as a filled and outlined rounded shape from its stored colours and
 * radius. The refreshing strip is built on it, with a spinner and a label laid out inside.
 */
#include "ui/TintedBox.h"

#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/Spinner.h"

#include <QHBoxLayout>
#include <QPainter>

namespace quillmoor::ui {

TintedBox::TintedBox(QColor fill, QColor stroke, double radius, QWidget* parent)
    : QWidget(parent), m_fill(std::move(fill)), m_stroke(std::move(stroke)), m_radius(radius) {}

void TintedBox::setColors(const QColor& fill, const QColor& stroke) {
    m_fill = fill;
    m_stroke = stroke;
    update();
}

void TintedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF r = rect();
    // A negative radius asks for a capsule, computed from the current rect so it follows resizes.
    fillRounded(p, r, m_radius < 0 ? capsuleRadius(r) : m_radius, m_fill, m_stroke);
}

TintedBox* makeRefreshingStrip(const QColor& tint, const QColor& spinnerColor, int spinnerSize, QWidget* parent) {
    auto* strip = new TintedBox(tint, Qt::transparent, 0, parent);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    row->addWidget(new Spinner(strip, spinnerSize, spinnerColor));
    row->addWidget(makeLabel(QStringLiteral("Refreshing…"), typeface(11), textTertiary(), strip));
    // The stretch keeps the spinner and the text together at the left edge.
    row->addStretch(1);
    return strip;
}

}  // namespace quillmoor::ui

#include "moc_TintedBox.cpp"
