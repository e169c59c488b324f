/*
 * Builds the catalogue's widgets: a painted button, the message banner, a section card that grows
 * on hover, a hairline, the add-form field, a remote image area with a fade-in, an inline editable
 * row, and image picking through a file dialog or a drop. PaintedButton's contentWidth feeds
 * sizeHint, placeSpinner and paintEvent, so the spinner, symbol and text line up. ItemImageBody
 * counts its loads and ignores any answer from a load that has since been replaced. Image picks
 * read their size bounds from the shared ServiceConfig.
 */
#include "catalogue/CatalogueWidgets.h"

#include "ui/AnimatedValue.h"
#include "ui/Animations.h"
#include "ui/Card.h"
#include "ui/Cursor.h"
#include "api/ServiceConfig.h"
#include "ui/BoundedImages.h"
#include "ui/DropShadow.h"
#include "ui/RemoteImage.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/Palette.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::catalogue {

using namespace ui::palette;

// The same accent values the catalogue uses elsewhere: mint "#34D399" and violet "#A78BFA", with
// the alpha taken from withOpacity.
QColor mint(double opacity) { return ui::withOpacity(QColor(0x34, 0xD3, 0x99), opacity); }
QColor violet(double opacity) { return ui::withOpacity(QColor(0xA7, 0x8B, 0xFA), opacity); }

// A 28 px circle (radius 14) with no padding, named "Close" for accessibility.
PaintedButton* sheetCloseButton(QWidget* parent) {
    PaintedButton::Look look;
    look.symbol = QStringLiteral("xmark");
    look.symbolSize = 11;
    look.foreground = textSecondary();
    look.fill = surface();
    look.stroke = hairline();
    look.radius = 14;
    look.padding = QMargins(0, 0, 0, 0);
    auto* button = new PaintedButton(look, parent);
    button->setFixedSize(28, 28);
    button->setAccessibleName(QStringLiteral("Close"));
    return button;
}

// Fills the background and then lays a radial mint glow centred at the top middle of the rect.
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
    // Translates by the page's position inside the window so the window-wide backdrop stays
    // aligned; returning false lets the page paint normally on top of it.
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

// Both scroll bars are hidden here. The filter, parented to the page, paints the backdrop because
// autoFillBackground is turned off.
QScrollArea* sheetScrollArea(QWidget* page, QWidget* parent, double glowOpacity, double glowRadius) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    page->setAutoFillBackground(false);
    page->installEventFilter(new BackdropFilter(glowOpacity, glowRadius, page));
    return scroll;
}

namespace {

// A frameless, transparent input: the palette gives the text and selection colours, and the
// stylesheet removes the border and padding.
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

}  // namespace

// PaintedButton -------------------------------------------------------------------------------------

PaintedButton::PaintedButton(Look look, QWidget* parent) : QAbstractButton(parent), m_look(std::move(look)) {
    // A translucent background lets the parent show through the corners outside the rounded shape.
    // The button takes focus by Tab only, and its width policy follows fullWidth.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
    setSizePolicy(m_look.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_look.text);
}

// `fill` and `stroke` are opacities applied to `accent`, so one colour drives the text, the fill
// and the border. The result is a full-width button with 16/10 padding.
PaintedButton::Look PaintedButton::tinted(const QColor& accent, const QString& symbol, double symbolSize,
                                          const QString& text, double fontSize, double spacing, double fill, double stroke) {
    Look look;
    look.symbol = symbol;
    look.symbolSize = symbolSize;
    look.text = text;
    look.font = typeface(fontSize, QFont::DemiBold);
    look.foreground = accent;
    look.fill = ui::withOpacity(accent, fill);
    look.stroke = ui::withOpacity(accent, stroke);
    look.spacing = spacing;
    look.padding = QMargins(16, 10, 16, 10);
    look.fullWidth = true;
    return look;
}

// Replacing the whole look derives the size policy and accessible name again, then relayouts,
// moves the spinner and repaints.
void PaintedButton::setLook(const Look& look) {
    m_look = look;
    setSizePolicy(m_look.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_look.text);
    updateGeometry();
    placeSpinner();
    update();
}

// Returns early when nothing changes, which avoids a relayout and repaint on repeated calls.
void PaintedButton::setSymbolAndText(const QString& symbol, const QString& text) {
    if (symbol == m_look.symbol && text == m_look.text)
        return;
    m_look.symbol = symbol;
    m_look.text = text;
    setAccessibleName(text);
    updateGeometry();
    placeSpinner();
    update();
}

// The spinner is created on the first busy call and kept afterwards, only hidden while idle; it
// takes the foreground colour the look has at that moment. It ignores the mouse, so clicks still
// reach the button.
void PaintedButton::setBusy(bool busy, const QString& busyText) {
    if (busy == m_busy && busyText == m_busyText)
        return;
    m_busy = busy;
    m_busyText = busyText;
    if (busy && !m_spinner) {
        m_spinner = new ui::Spinner(this, 14, m_look.foreground);
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_spinner)
        m_spinner->setVisible(busy);
    updateGeometry();
    placeSpinner();
    update();
}

// The shadow is attached only once the button has a parent widget; called before that, and with no
// shadow yet, the call does nothing.
void PaintedButton::setShadow(const QColor& color, double radius, QPointF offset) {
    const ui::ShadowSpec spec{color, radius, offset};
    if (!m_shadow && parentWidget())
        m_shadow = ui::DropShadow::attach(this, spec, m_look.radius);
    else if (m_shadow)
        m_shadow->setSpec(spec);
}

// The width is the text's advance, plus the lead (14 px for the spinner while busy, else the
// symbol's glyph size), plus spacing only when there is text. For example, 60 px of text with a 16
// px lead and spacing 8 gives 84.
double PaintedButton::contentWidth() const {
    const QString text = shownText();
    double w = text.isEmpty() ? 0.0 : QFontMetricsF(m_look.font).horizontalAdvance(text);
    const bool hasLead = m_busy || !m_look.symbol.isEmpty();
    if (hasLead) {
        const double lead = m_busy ? 14.0 : ui::Symbols::glyphPixelSize(m_look.symbolSize);
        w += lead + (text.isEmpty() ? 0.0 : m_look.spacing);
    }
    return w;
}

// The height uses the symbol's glyph size even while busy, and both sides are rounded up with ceil
// so the content is not clipped.
QSize PaintedButton::sizeHint() const {
    const double textHeight = QFontMetricsF(m_look.font).height();
    const double lead = m_look.symbol.isEmpty() ? 0.0 : ui::Symbols::glyphPixelSize(m_look.symbolSize);
    const double h = std::max(textHeight, lead) + m_look.padding.top() + m_look.padding.bottom();
    const double w = contentWidth() + m_look.padding.left() + m_look.padding.right();
    return {int(std::ceil(w)), int(std::ceil(h))};
}

// A full-width button may shrink to 80 px, or to its hint when that is narrower; any other button
// keeps its full hint.
QSize PaintedButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return m_look.fullWidth ? QSize(std::min(hint.width(), 80), hint.height()) : hint;
}

// Uses the same x rule as paintEvent, left padding or centred content, so the spinner sits where
// the symbol would be; it is centred vertically as a 14 px square.
void PaintedButton::placeSpinner() {
    if (!m_spinner || !m_busy)
        return;
    const double w = contentWidth();
    double x = m_look.padding.left();
    if (m_look.alignment & Qt::AlignHCenter)
        x = (width() - w) / 2.0;
    m_spinner->setGeometry(int(std::lround(x)), (height() - 14) / 2, 14, 14);
}

void PaintedButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeSpinner();
}

// Any change of the enabled state schedules a repaint.
void PaintedButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

// The path is inset by half a pixel so the 1 px stroke lands on whole pixels inside the rect. When
// fillEnd is set, the fill runs left to right from fill to fillEnd; a fully transparent fill or
// stroke is skipped.
void PaintedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    const QPainterPath shape = ui::roundedRectPath(r.adjusted(0.5, 0.5, -0.5, -0.5), m_look.radius);
    if (m_look.fillEnd) {
        QLinearGradient gradient(r.topLeft(), r.topRight());
        gradient.setColorAt(0, m_look.fill);
        gradient.setColorAt(1, *m_look.fillEnd);
        p.fillPath(shape, gradient);
    } else if (m_look.fill.alpha() > 0) {
        p.fillPath(shape, m_look.fill);
    }
    if (m_look.stroke.alpha() > 0) {
        p.setPen(QPen(m_look.stroke, 1.0));
        p.drawPath(shape);
    }
    const QString text = shownText();
    const double w = contentWidth();
    double x = m_look.padding.left();
    if (m_look.alignment & Qt::AlignHCenter)
        x = (width() - w) / 2.0;
    // While pressed, the symbol and text are drawn at 70 % of the foreground's opacity.
    const QColor fg = isDown() ? ui::withOpacity(m_look.foreground, 0.7) : m_look.foreground;
    // While busy, the spinner child covers the lead, so only its 14 px, plus spacing, are skipped
    // here and the symbol is not drawn.
    if (m_busy) {
        x += 14.0 + (text.isEmpty() ? 0.0 : m_look.spacing);
    } else if (!m_look.symbol.isEmpty()) {
        const double side = ui::Symbols::glyphPixelSize(m_look.symbolSize);
        ui::Symbols::paint(p, QRectF(x, 0, side, height()), m_look.symbol, fg, m_look.symbolSize);
        x += side + (text.isEmpty() ? 0.0 : m_look.spacing);
    }
    if (!text.isEmpty()) {
        p.setFont(m_look.font);
        p.setPen(fg);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
}

// BannerRow ------------------------------------------------------------------------------------------

BannerRow::BannerRow(QColor color, const QString& symbol, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {
    // A banner with 16/8 margins: the symbol, the word-wrapped text taking the spare width, then
    // the close button, all in `m_color`.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(symbol, 13, m_color, this), 0, Qt::AlignVCenter);
    m_text = makeLabel(QString(), typeface(12), m_color, this);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    PaintedButton::Look look;
    look.symbol = QStringLiteral("xmark");
    look.symbolSize = 11;
    look.foreground = m_color;
    look.padding = QMargins(2, 2, 2, 2);
    auto* close = new PaintedButton(look, this);
    close->setAccessibleName(QStringLiteral("Dismiss"));
    // The banner's close button keeps the arrow cursor.
    close->unsetCursor();
    m_close = close;
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    // The close button only emits dismissed; hiding or removing the banner is left to whoever
    // listens.
    connect(m_close, &QAbstractButton::clicked, this, &BannerRow::dismissed);
}

void BannerRow::setText(const QString& text) { m_text->setText(text); }
QString BannerRow::text() const { return m_text->text(); }

// A rounded rect of radius 10, filled with the colour at 10 % and ringed with it at 30 %.
void BannerRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    fillRounded(p, QRectF(rect()), 10.0, ui::withOpacity(m_color, 0.1), ui::withOpacity(m_color, 0.3));
}

// SectionCard ----------------------------------------------------------------------------------------

namespace {
// When hovered, the card grows by 0.3 % over 0.18 s.
constexpr double kSectionHoverScale = 1.003;
constexpr double kSectionHoverSeconds = 0.18;

// The card's shadow at hover amount `t` (0 at rest, 1 hovered).
ui::ShadowSpec sectionShadow(double t) {
    const double h = std::clamp(t, 0.0, 1.0);
    return {ui::black(0.14 + 0.14 * h), 8.0 + 8.0 * h, QPointF(0, 3.0 + 3.0 * h)};
}
}  // namespace

// The kHoverRoom margins leave room around the card for its growth and shadow. Each step of the
// hover animation updates the shadow and repaints.
SectionCard::SectionCard(const QString& title, const QString& icon, QColor accent, QWidget* parent)
    : QWidget(parent), m_title(title), m_accent(std::move(accent)), m_hover(new ui::AnimatedValue(0.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, [this](double value) {
        if (m_shadow)
            m_shadow->setSpec(sectionShadow(value));
        update();
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kHoverRoom, kHoverRoom, kHoverRoom, kHoverRoom);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    m_tile = new ui::SymbolLabel(icon, 12, m_accent, header);
    m_tile->setFixedSize(28, 28);
    row->addWidget(m_tile);
    QFont titleFont = typeface(12, QFont::Bold);
    titleFont.setCapitalization(QFont::AllUppercase);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    row->addWidget(makeLabel(title, titleFont, textSecondary(), header));
    row->addStretch(1);
    column->addWidget(header);
    column->addWidget(new Hairline(this));
    m_body = new QWidget(this);
    column->addWidget(m_body);
}

// The shadow needs a parent widget, so it is rebuilt on each parent change, and dropped when there
// is no parent. Its inset of kHoverRoom keeps it under the card's surface rather than under the
// margin.
void SectionCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        delete m_shadow;
        m_shadow = nullptr;
        if (parentWidget()) {
            m_shadow = ui::DropShadow::attach(this, sectionShadow(m_hover->value()), 24.0);
            m_shadow->setInset(kHoverRoom);
        }
    }
    QWidget::changeEvent(event);
}

double SectionCard::cardScale() const {
    return 1.0 + (kSectionHoverScale - 1.0) * std::clamp(m_hover->value(), 0.0, 1.0);
}

// The guard stops repeated enter or leave events from restarting the animation.
void SectionCard::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover->animateTo(hovering ? 1.0 : 0.0, kSectionHoverSeconds, ui::easeInOut());
}

void SectionCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void SectionCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

// The card is drawn at cardScale around its own centre while the child widgets keep their places;
// the accent tile is painted at the symbol label's mapped position, beneath it.
void SectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The surface grows about its centre while hovered; the content stays put.
    const QRectF card = QRectF(rect()).adjusted(kHoverRoom, kHoverRoom, -kHoverRoom, -kHoverRoom);
    const QSizeF grown = card.size() * cardScale();
    fillRounded(p, QRectF(card.center() - QPointF(grown.width(), grown.height()) / 2.0, grown), 24.0, surface(),
                hairline());
    const QRectF tile(m_tile->mapTo(this, QPoint(0, 0)), QSizeF(m_tile->size()));
    fillRounded(p, tile, 10.0, ui::withOpacity(m_accent, 0.12));
}

// Hairline -------------------------------------------------------------------------------------------

Hairline::Hairline(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), hairline());
}

// ItemAddField ---------------------------------------------------------------------------------------

ItemAddField::ItemAddField(const QString& icon, QColor accent, const QString& placeholder, bool isRequired,
                           PlatformKeyboardType keyboardType, QWidget* parent)
    : QWidget(parent), m_accent(std::move(accent)), m_required(isRequired), m_keyboardType(keyboardType) {
    // The keyboard type is only stored. The "*" marker exists only for required fields, so
    // markerText is empty for the others.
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
    // Watching the input's focus events lets the whole row restyle and tint while the input has
    // the focus.
    m_input->installEventFilter(this);
    row->addWidget(m_input, 1);
    if (m_required) {
        m_marker = makeLabel(QStringLiteral("*"), typeface(11, QFont::Bold), textTertiary(0.4), this);
        row->addWidget(m_marker);
    }
    connect(m_input, &QLineEdit::textChanged, this, &ItemAddField::textChanged);
    restyle();
}

QString ItemAddField::text() const { return m_input->text(); }
QString ItemAddField::markerText() const { return m_marker ? m_marker->text() : QString(); }

void ItemAddField::setShowError(bool showError) {
    if (showError == m_showError)
        return;
    m_showError = showError;
    restyle();
}

// Colour precedence: an error shows red, then the focus shows the accent, else tertiary. The
// marker turns red on error and otherwise stays at a faded tertiary.
void ItemAddField::restyle() {
    m_icon->setColor(m_showError ? red() : m_focused ? m_accent : textTertiary());
    if (m_marker) {
        QPalette pal = m_marker->palette();
        pal.setColor(QPalette::WindowText, m_showError ? red() : textTertiary(0.4));
        m_marker->setPalette(pal);
    }
    update();
}

// Passes the event on, so the input still handles its own focus changes.
bool ItemAddField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        restyle();
    }
    return QWidget::eventFilter(watched, event);
}

// A faint 4 % accent wash while focused; nothing is painted otherwise.
void ItemAddField::paintEvent(QPaintEvent*) {
    if (!m_focused)
        return;
    QPainter p(this);
    p.fillRect(rect(), ui::withOpacity(m_accent, 0.04));
}

// ItemImageBody --------------------------------------------------------------------------------------

namespace {
// The height used for the placeholder, loading and failed states, before a picture's aspect ratio
// is known.
constexpr int kPlaceholderHeight = 140;
}

// The arrival starts at 1, so nothing fades until a load actually completes. Height-for-width lets
// the layout give a loaded picture its aspect ratio.
ItemImageBody::ItemImageBody(QWidget* parent) : QWidget(parent), m_arrival(new ui::AnimatedValue(1.0, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_arrival, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_spinner = new ui::Spinner(this, 18, textTertiary());
    m_spinner->hide();
    PaintedButton::Look look;
    look.symbol = QStringLiteral("arrow.clockwise");
    look.symbolSize = 12;
    look.text = QStringLiteral("Retry");
    look.font = typeface(12, QFont::DemiBold);
    look.foreground = themeColor(Theme::purple());
    look.padding = QMargins(4, 2, 4, 2);
    look.spacing = 4;
    auto* retry = new PaintedButton(look, this);
    // The retry link keeps the arrow cursor.
    retry->unsetCursor();
    m_retry = retry;
    m_retry->hide();
    connect(m_retry, &QAbstractButton::clicked, this, &ItemImageBody::retry);
}

// The same address is skipped unless the body shows its placeholder, so a failed load is fetched
// again only through retry.
void ItemImageBody::setAddress(const std::optional<QString>& address) {
    const std::optional<QUrl> url = webAddress(address);
    if (url == m_url && m_state != State::placeholder)
        return;
    m_url = url;
    load();
}

void ItemImageBody::retry() {
    // Failed downloads are never cached: asking again fetches the address anew.
    load();
}

// Raising the generation makes any earlier load's callback a no-op. With no URL the body goes to
// the placeholder without fetching; the QPointer drops a callback that arrives after the widget is
// gone.
void ItemImageBody::load() {
    ++m_generation;
    m_image = QImage();
    if (!m_url) {
        setState(State::placeholder);
        return;
    }
    setState(State::loading);
    const int generation = m_generation;
    QPointer<ItemImageBody> self(this);
    ui::RemoteImageLoader::shared().load(*m_url, this, [self, generation](const QImage& image) {
        if (!self || generation != self->m_generation)
            return;
        self->m_image = image;
        self->setState(image.isNull() ? State::failed : State::loaded);
    });
}

// The fade-in starts only on the change into loaded. Calling resizeEvent directly puts the spinner
// and retry button back in place at once, since the state can change the height; that handler
// ignores its argument, so nullptr is accepted.
void ItemImageBody::setState(State state) {
    if (state == State::loaded && m_state != State::loaded) {
        m_arrival->setValue(0.0);
        m_arrival->animateTo(1.0, 0.25, ui::easeInOut());
    }
    m_state = state;
    m_spinner->setVisible(state == State::loading);
    m_retry->setVisible(state == State::failed);
    updateGeometry();
    resizeEvent(nullptr);
    update();
    Q_EMIT stateChanged(state);
}

// Keeps the picture's aspect ratio, at least 1 px: a 1200 × 800 image at width 300 gives 200.
int ItemImageBody::heightForWidth(int width) const {
    if (m_state == State::loaded && !m_image.isNull() && m_image.width() > 0)
        return std::max(1, int(std::lround(double(width) * m_image.height() / m_image.width())));
    return kPlaceholderHeight;
}

QSize ItemImageBody::sizeHint() const { return {300, heightForWidth(300)}; }

// The retry button sits 22 px below the centre, under the message text that paintEvent draws.
void ItemImageBody::resizeEvent(QResizeEvent*) {
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    const QSize retry = m_retry->sizeHint();
    m_retry->setGeometry((width() - retry.width()) / 2, height() / 2 + 22, retry.width(), retry.height());
}

// The picture is stretched to the rect and clipped to radius 10; the height from heightForWidth
// keeps that from distorting it.
void ItemImageBody::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r(rect());
    if (m_state == State::loaded) {
        const double t = std::clamp(m_arrival->value(), 0.0, 1.0);
        if (t < 1.0) {
            // The placeholder fades out while the picture fades in and grows into place.
            p.fillPath(ui::roundedRectPath(r, 10.0), background(0.5 * (1.0 - t)));
            p.setOpacity(t);
            p.translate(r.center());
            p.scale(0.97 + 0.03 * t, 0.97 + 0.03 * t);
            p.translate(-r.center());
        }
        p.setClipPath(ui::roundedRectPath(r, 10.0));
        p.drawImage(r, m_image);
        return;
    }
    p.fillPath(ui::roundedRectPath(r, 10.0), background(0.5));
    if (m_state == State::loading)
        return;
    // In the failed state, the symbol and text start 12 px higher to leave room for the retry
    // button below them.
    const double top = m_state == State::failed ? r.center().y() - 42 : r.center().y() - 30;
    ui::Symbols::paint(p, QRectF(0, top, r.width(), 36), u"photo.badge.exclamationmark", textTertiary(), 28);
    p.setFont(typeface(12));
    p.setPen(textTertiary());
    p.drawText(QRectF(0, top + 40, r.width(), 18), Qt::AlignCenter,
               m_state == State::failed ? QStringLiteral("Failed to load image") : QStringLiteral("No image available"));
}

// EditableRow ----------------------------------------------------------------------------------------

EditableRow::EditableRow(const QString& icon, QColor accent, const QString& label, const QString& placeholder,
                         PlatformKeyboardType keyboardType, QWidget* parent)
    : QWidget(parent), m_label(label), m_keyboardType(keyboardType) {
    // The row has two faces: a display line (label and value) and an editor (input and a
    // full-width save button), swapped by setEditing.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 16, 0);
    header->addStretch(1);
    PaintedButton::Look editLook;
    editLook.text = QStringLiteral("Edit");
    editLook.font = typeface(12, QFont::DemiBold);
    editLook.foreground = themeColor(Theme::purple());
    editLook.padding = QMargins(0, 0, 0, 0);
    m_edit = new PaintedButton(editLook, this);
    header->addWidget(m_edit);
    column->addLayout(header);

    m_display = new QWidget(this);
    auto* display = new QHBoxLayout(m_display);
    display->setContentsMargins(16, 10, 16, 10);
    display->setSpacing(16);
    auto* displayIcon = new ui::SymbolLabel(icon, 13, accent, m_display);
    displayIcon->setFixedWidth(20);
    display->addWidget(displayIcon);
    display->addWidget(makeLabel(label, typeface(12), textTertiary(), m_display));
    display->addStretch(1);
    m_value = makeLabel(QString(), typeface(13, QFont::Medium), textPrimary(), m_display);
    m_value->setWordWrap(true);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->addWidget(m_value, 1);
    column->addWidget(m_display);

    m_editor = new QWidget(this);
    auto* editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(0);
    auto* fieldLine = new QHBoxLayout;
    fieldLine->setContentsMargins(16, 10, 16, 10);
    fieldLine->setSpacing(16);
    auto* editIcon = new ui::SymbolLabel(icon, 13, accent, m_editor);
    editIcon->setFixedWidth(20);
    fieldLine->addWidget(editIcon);
    m_input = new QLineEdit(m_editor);
    styleLineEdit(m_input, typeface(13), themeColor(Theme::purple()));
    m_input->setPlaceholderText(placeholder);
    fieldLine->addWidget(m_input, 1);
    editor->addLayout(fieldLine);
    PaintedButton::Look saveLook;
    saveLook.symbol = QStringLiteral("checkmark.circle.fill");
    saveLook.symbolSize = 13;
    saveLook.text = QStringLiteral("Save ") + label;
    saveLook.font = typeface(13, QFont::DemiBold);
    saveLook.fill = accent;
    saveLook.spacing = 8;
    saveLook.radius = 10;
    saveLook.fullWidth = true;
    m_save = new PaintedButton(saveLook, m_editor);
    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(16, 16, 16, 16);
    saveRow->addWidget(m_save);
    editor->addLayout(saveRow);
    m_editor->hide();
    column->addWidget(m_editor);

    // The button only emits a signal that depends on the current mode; the row's mode changes only
    // when its owner calls setEditing.
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        if (m_editing)
            Q_EMIT cancelClicked();
        else
            Q_EMIT editClicked();
    });
    connect(m_save, &QAbstractButton::clicked, this, &EditableRow::saveClicked);
    // textEdited fires only for the user's typing, so setDraft does not echo back as draftEdited.
    connect(m_input, &QLineEdit::textEdited, this, &EditableRow::draftEdited);
}

void EditableRow::setDisplayValue(const QString& value) { m_value->setText(value); }
QString EditableRow::displayValue() const { return m_value->text(); }
QString EditableRow::draft() const { return m_input->text(); }

// Skipping an equal text keeps the input's cursor position, because QLineEdit::setText moves the
// cursor.
void EditableRow::setDraft(const QString& draft) {
    if (m_input->text() != draft)
        m_input->setText(draft);
}

// Swaps Edit and Cancel, shows the matching face and gives the input the focus when editing opens.
void EditableRow::setEditing(bool editing) {
    if (editing == m_editing)
        return;
    m_editing = editing;
    m_edit->setSymbolAndText(QString(), editing ? QStringLiteral("Cancel") : QStringLiteral("Edit"));
    m_display->setVisible(!editing);
    m_editor->setVisible(editing);
    if (editing)
        m_input->setFocus();
}

// The save button shows "Saving..." with its spinner and stays disabled for as long as the save
// runs.
void EditableRow::setLoading(bool loading) {
    m_save->setBusy(loading, QStringLiteral("Saving..."));
    m_save->setEnabled(!loading);
}

// Picking --------------------------------------------------------------------------------------------

bool loadImageFile(const QString& path, QWidget* context, std::function<void(PickedImage)> done) {
    // A file refused by the first check shows the refusal at once and returns false. Otherwise the
    // load runs asynchronously: true means it has started, and `done` is called later only with an
    // image that loaded.
    const ui::ImageBounds bounds = ui::ImageBounds::from(ServiceConfig::shared());
    if (const auto refusal = ui::checkImageFile(path, bounds)) {
        ui::showImageRefusal(context, *refusal);
        return false;
    }
    QPointer<QWidget> window(context);
    ui::loadImageFile(path, bounds, ui::UploadBytes::asRead, context,
                      [window, done = std::move(done)](ui::ImageOutcome outcome) {
                          if (auto* loaded = std::get_if<ui::LoadedImage>(&outcome))
                              done(PickedImage{std::move(loaded->bytes), std::move(loaded->picture)});
                          else
                              ui::showImageRefusal(window, std::get<ui::ImageRefusal>(outcome));
                      });
    return true;
}

void openImagePanel(QWidget* parent, std::function<void(PickedImage)> done) {
    QStringList patterns;
    // The name filter lists every format Qt's image reader supports, such as "*.png".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    auto* dialog = new QFileDialog(parent, QStringLiteral("Choose Image"));
    // The dialog is window-modal and deletes itself when closed; open() returns at once. The
    // QPointer skips the load if the parent is gone when a file is chosen.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("Images (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    dialog->setWindowModality(Qt::WindowModal);
    QPointer<QWidget> owner(parent);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [owner, done = std::move(done)](const QString& path) {
        if (owner)
            loadImageFile(path, owner, done);
    });
    dialog->open();
}

FileDropFilter::FileDropFilter(std::function<void(const QString&)> take, QWidget* target)
    : QObject(target), m_take(std::move(take)) {
    // The filter is parented to the target, so it is deleted with the target, and it turns on drop
    // acceptance itself.
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

// A drag is accepted only when it carries a local file. Both events are consumed, so the target's
// own drag and drop handlers never run; a drop hands over the first local file's path.
bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (droppedFile(drag->mimeData()))
            drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const auto path = droppedFile(drop->mimeData())) {
            drop->acceptProposedAction();
            m_take(*path);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Returns the first local file among the URLs, skipping remote ones; null or URL-less data gives
// nullopt.
std::optional<QString> droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return std::nullopt;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return std::nullopt;
}

}  // namespace quillmoor::catalogue
