/*
 * Builds a glass text field: an inner Box paints the translucent fill and a border whose
 * brightness follows a single focus animation, and a row inside it holds the symbol, a frameless
 * transparent QLineEdit and a hidden eye button, with an error label below the box. An event
 * filter on the line edit animates the focus value between 0 and 1. Each step repaints the box and
 * asks for its shadow to be repainted, so Box::paintShadow crossfades from a dark drop shadow to a
 * white glow. The eye passes clicks to the caller's toggle and flips its own enlarged look;
 * setPasswordVisible changes only the eye's symbol and accessible name.
 */
#include "shell/GlassyIconField.h"

#include "ui/AnimatedValue.h"
#include "ui/Colors.h"
#include "ui/FocusRing.h"
#include "ui/Fonts.h"
#include "ui/PaintCache.h"
#include "ui/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace quillmoor {

namespace {
// Shared by the fill, the border and both shadows so their outlines match.
constexpr double kFieldRadius = 18;
constexpr double kFieldSymbolSize = 14;

// Linear blend of every channel, alpha included, with no clamping of t; for example white at alpha
// 0.1 and white at alpha 0.4 with t = 0.5 give alpha 0.25.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
}  // namespace

// The glass box itself; its shadow is painted by the enclosing card.
class GlassyIconField::Box final : public QWidget, public ui::ShadowSource {
public:
    Box(ui::AnimatedValue* focus, QWidget* parent) : QWidget(parent), m_focus(focus) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    void paintShadow(QPainter& painter, const QRectF& rect) const override {
        // At f = 0 only the dark shadow is drawn (alpha 0.25); at f = 1 only the white glow (alpha
        // 0.2); at f = 0.5 both are drawn at half strength (0.125 and 0.1).
        const double f = m_focus->value();
        if (f < 1.0)
            ui::paintShadow(painter, rect, kFieldRadius, {ui::black(0.25 * (1.0 - f)), 6, {0, 6}});
        if (f > 0.0)
            ui::paintShadow(painter, rect, kFieldRadius, {ui::white(0.2 * f), 14, {0, 6}});
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const double focus = m_focus->value();
        // The cache is keyed on the focus value, so every animation step renders again, while a
        // settled 0 or 1 reuses the stored image.
        m_cache.paint(p, *this, {focus}, [this, focus](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF r = rect();
            painter.setPen(Qt::NoPen);
            painter.setBrush(ui::white(0.05));
            painter.drawPath(ui::roundedRectPath(r, kFieldRadius));
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(mix(ui::white(0.1), ui::white(0.4), focus), 1.0));
            // The half-point inset puts the 1-point border on whole pixels, and the radius shrinks
            // to stay concentric with the fill.
            painter.drawPath(ui::roundedRectPath(r.adjusted(0.5, 0.5, -0.5, -0.5), kFieldRadius - 0.5));
        });
    }

private:
    ui::AnimatedValue* m_focus;
    ui::PaintCache m_cache;
};

// The eye: alternates between an enlarged, slightly faded look and the normal one on every click.
class GlassyIconField::EyeButton final : public QAbstractButton {
public:
    explicit EyeButton(QWidget* parent)
        : QAbstractButton(parent), m_look(new ui::AnimatedValue(0.0, this)), m_focusRing(new ui::FocusRing(this)) {
        // Reached by Tab after the password, like every button (Space shows or hides the password).
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(QStringLiteral("Show password"));
        connect(m_look, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    }

    void setSymbol(const QString& name) {
        m_symbol = name;
        update();
    }
    QString symbol() const { return m_symbol; }
    // Animates over 0.25 s; the look value drives both scale() and opacity().
    void setEnlarged(bool enlarged) { m_look->animateTo(enlarged ? 1.0 : 0.0, 0.25); }
    // At a look of 1 the glyph is drawn 1.2 times larger and at opacity 0.85.
    double scale() const { return 1.0 + 0.2 * m_look->value(); }
    double opacity() const { return 1.0 - 0.15 * m_look->value(); }

    QSize sizeHint() const override {
        // A square of the glyph size plus 3 points on each side.
        const int side = ui::Symbols::glyphPixelSize(kFieldSymbolSize) + 6;
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity());
        const QPointF c = QRectF(rect()).center();
        // Translating to the centre, scaling, then translating back makes the glyph grow around
        // its middle rather than from the top-left corner.
        p.translate(c);
        p.scale(scale(), scale());
        p.translate(-c);
        ui::Symbols::paint(p, rect(), m_symbol, ui::white(0.6), kFieldSymbolSize);
        // The transform and opacity are reset first, so the focus ring is drawn at normal size and
        // full strength.
        p.resetTransform();
        p.setOpacity(1.0);
        m_focusRing->paint(p, rect(), height() / 2.0);
    }

private:
    ui::AnimatedValue* m_look;
    ui::FocusRing* m_focusRing;
    QString m_symbol = QStringLiteral("eye.fill");
};

GlassyIconField::GlassyIconField(const QString& icon, const QString& placeholder, QWidget* parent)
    : QWidget(parent), m_focus(new ui::AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The box reads the same focus animation the field drives; the animation is owned by the
    // field.
    m_box = new Box(m_focus, this);
    auto* row = new QHBoxLayout(m_box);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);

    m_icon = new ui::SymbolLabel(icon, kFieldSymbolSize, ui::white(0.6), m_box);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    m_edit = new QLineEdit(m_box);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setAccessibleName(placeholder);
    m_edit->setFont(ui::Fonts::font(14));
    // The macOS native focus rectangle is turned off; the box's border and glow show focus
    // instead.
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::PlaceholderText, ui::white(0.35));
    pal.setColor(QPalette::Highlight, ui::white(0.3));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    m_edit->setPalette(pal);
    // The style sheet also removes the style's own background, border and padding, so only the Box
    // shows behind the text.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    // Lets eventFilter see the entry's FocusIn and FocusOut.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    connect(m_edit, &QLineEdit::textEdited, this, &GlassyIconField::textEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &GlassyIconField::returnPressed);

    m_eye = new EyeButton(m_box);
    // Hidden until setToggleVisibility supplies a non-empty toggle.
    m_eye->hide();
    // The entry is as tall as the eye, so a field with the eye and one without are the same height.
    m_edit->setMinimumHeight(m_eye->sizeHint().height());
    row->addWidget(m_eye, 0, Qt::AlignVCenter);
    // The caller's toggle runs first; the eye's look then flips on every click, whether or not a
    // toggle is set.
    connect(m_eye, &QAbstractButton::clicked, this, [this] {
        if (m_toggle)
            m_toggle();
        m_iconAnimation = !m_iconAnimation;
        m_eye->setEnlarged(m_iconAnimation);
    });

    m_errorLabel = new QLabel(this);
    m_errorLabel->setFont(ui::Fonts::font(ui::TextStyle::Footnote));
    m_errorLabel->setWordWrap(true);
    QPalette errorPalette = m_errorLabel->palette();
    errorPalette.setColor(QPalette::WindowText, ui::withOpacity(ui::SystemColor::red(), 0.9));
    m_errorLabel->setPalette(errorPalette);
    // At least one text line tall.
    m_errorLabel->setMinimumHeight(QFontMetrics(m_errorLabel->font()).height());
    m_errorLabel->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_box);
    column->addWidget(m_errorLabel);

    // Each focus step repaints the box's fill and border and its shadow, which is painted outside
    // the box.
    connect(m_focus, &ui::AnimatedValue::valueChanged, this, [this] {
        m_box->update();
        ui::requestShadowRepaint(m_box);
    });
}

QAbstractButton* GlassyIconField::eyeButton() const { return m_eye; }

QWidget* GlassyIconField::box() const { return m_box; }

QString GlassyIconField::text() const { return m_edit->text(); }

void GlassyIconField::setText(const QString& text) {
    // Comparing first means text bound back from a view model that matches what was just typed
    // does not reset the cursor or clear the undo history.
    if (m_edit->text() != text)
        m_edit->setText(text);
}

void GlassyIconField::setSecure(bool secure) { m_edit->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal); }

bool GlassyIconField::isSecure() const { return m_edit->echoMode() == QLineEdit::Password; }

void GlassyIconField::setToggleVisibility(std::function<void()> toggle) {
    m_toggle = std::move(toggle);
    // An empty function hides the eye again.
    m_eye->setVisible(bool(m_toggle));
}

void GlassyIconField::setPasswordVisible(bool visible) {
    m_passwordVisible = visible;
    m_eye->setSymbol(visible ? QStringLiteral("eye.slash.fill") : QStringLiteral("eye.fill"));
    m_eye->setAccessibleName(visible ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
}

void GlassyIconField::setError(const std::optional<QString>& error) {
    m_error = error;
    // nullopt clears and hides the line; any value, even an empty string, shows it.
    m_errorLabel->setText(error.value_or(QString()));
    m_errorLabel->setVisible(error.has_value());
}

bool GlassyIconField::isFocused() const { return m_edit->hasFocus(); }

bool GlassyIconField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusIn)
            m_focus->animateTo(1.0, 0.2);
        else if (event->type() == QEvent::FocusOut)
            m_focus->animateTo(0.0, 0.2);
    }
    // Returns the base result and never consumes the event, so the entry still handles its own
    // focus changes.
    return QWidget::eventFilter(watched, event);
}

}  // namespace quillmoor

#include "moc_GlassyIconField.cpp"
