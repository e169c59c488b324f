/*
 * Builds plain-text labels whose text passes through wire::isolated, and recolours them through
 * their palette.
 */
#include "ui/Labels.h"

#include "records/WireText.h"

#include <QPalette>

namespace quillmoor::ui {

QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(wire::isolated(text), parent);
    label->setFont(font);
    // Plain text, so markup in a service-supplied string is shown literally rather than rendered.
    label->setTextFormat(Qt::PlainText);
    setLabelColor(label, color);
    return label;
}

void setLabelColor(QLabel* label, const QColor& color) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    label->setPalette(pal);
}

}  // namespace quillmoor::ui
