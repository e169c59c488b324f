/*
 * Draws one input row of the new-item form and animates its focus look. An AnimatedValue running
 * from 0 to 1 follows the line edit's focus through an event filter. Each step calls restyle,
 * which blends the symbol from the tertiary text colour to the accent. The row's paint fills a
 * tint whose opacity grows with the same value. setShowError overrides the symbol and marker
 * colours with red at once, and RequiredMark is a painted asterisk placed after the input only for
 * required fields.
 */
#include "catalogue/ItemAddField.h"

#include "catalogue/CatalogueStyle.h"
#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Palette.h"
#include "ui/Symbols.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillmoor::catalogue {

using namespace ui::palette;

// The "*" of a required field at 11 points bold. The face's own asterisk is a speck at that size, so
// it is drawn as the glyph's six spokes, in the place the glyph takes: its top at the capital height.
class RequiredMark final : public QWidget {
public:
    explicit RequiredMark(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        const QFontMetricsF metrics(typeface(11, QFont::Bold));
        // Width is ceil(3.3 × 2 + 2) = 9, room for the spokes and their round caps; height is one
        // line of the 11-point bold face, so the mark sits on the input's line.
        setFixedSize(int(std::ceil(kRadius * 2 + 2)), int(std::ceil(metrics.height())));
    }
    void setColor(const QColor& color) {
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFontMetricsF metrics(typeface(11, QFont::Bold));
        // ascent − capHeight is the y of the capital height; adding kRadius puts the centre there,
        // so the top spoke ends at that height.
        const QPointF centre(width() / 2.0, metrics.ascent() - metrics.capHeight() + kRadius);
        p.setPen(QPen(m_color, 1.6, Qt::SolidLine, Qt::RoundCap));
        // Three strokes through the centre, at 90, 30 and −30 degrees, give the six spokes; sin is
        // negated because y grows downward.
        for (double degrees : {90.0, 30.0, -30.0}) {
            const double a = degrees * std::numbers::pi / 180.0;
            const QPointF spoke(std::cos(a) * kRadius, -std::sin(a) * kRadius);
            p.drawLine(centre - spoke, centre + spoke);
        }
    }

private:
    static constexpr double kRadius = 3.3;
    QColor m_color;
};

ItemAddField::ItemAddField(const QString& icon, QColor accent, const QString& placeholder, bool isRequired,
                           PlatformKeyboardType keyboardType, QWidget* parent)
    : QWidget(parent), m_accent(std::move(accent)), m_required(isRequired), m_keyboardType(keyboardType),
      m_focus(new ui::AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    m_icon = new ui::SymbolLabel(icon, 13, textTertiary(), this);
    m_icon->setFixedWidth(20);
    row->addWidget(m_icon);
    m_input = new QLineEdit(this);
    styleLineEdit(m_input, typeface(13), themeColor(Theme::purple()));
    m_input->setPlaceholderText(placeholder);
    // The input's focus changes reach this widget only through the filter; it drives the focus
    // animation.
    m_input->installEventFilter(this);
    row->addWidget(m_input, 1);
    if (m_required) {
        m_marker = new RequiredMark(this);
        row->addWidget(m_marker);
    }
    connect(m_input, &QLineEdit::textChanged, this, &ItemAddField::textChanged);
    // Each animation step restyles, so the symbol colour follows the tint frame by frame.
    connect(m_focus, &ui::AnimatedValue::valueChanged, this, &ItemAddField::restyle);
    // Sets the unfocused colours before the first paint.
    restyle();
}

QString ItemAddField::text() const { return m_input->text(); }
QString ItemAddField::markerText() const { return m_marker ? QStringLiteral("*") : QString(); }
QWidget* ItemAddField::marker() const { return m_marker; }
double ItemAddField::focusAmount() const { return m_focus->value(); }
QColor ItemAddField::symbolColor() const { return m_icon->color(); }

QColor ItemAddField::rowTint() const {
    // At full focus the tint is the accent at 4% opacity; halfway through the animation it is 2%.
    return ui::withOpacity(m_accent, 0.04 * std::clamp(m_focus->value(), 0.0, 1.0));
}

void ItemAddField::setShowError(bool showError) {
    if (showError == m_showError)
        return;
    m_showError = showError;
    restyle();
}

void ItemAddField::restyle() {
    const double focus = std::clamp(m_focus->value(), 0.0, 1.0);
    // An error overrides the focus blend: the symbol is red whatever the focus value.
    m_icon->setColor(m_showError ? red() : mixColor(textTertiary(), m_accent, focus));
    if (m_marker)
        m_marker->setColor(m_showError ? red() : textTertiary(0.4));
    // Repaints the row so paintEvent picks up the tint for the new focus value.
    update();
}

bool ItemAddField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_focus->animateTo(event->type() == QEvent::FocusIn ? 1.0 : 0.0, 0.15, ui::easeInOut());
    // Returns the base result, so the input still receives its focus events.
    return QWidget::eventFilter(watched, event);
}

void ItemAddField::paintEvent(QPaintEvent*) {
    const QColor tint = rowTint();
    // With no focus the alpha is zero and nothing is painted.
    if (tint.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), tint);
}

}  // namespace quillmoor::catalogue

#include "moc_ItemAddField.cpp"
