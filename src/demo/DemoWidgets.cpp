/*
 * Implements the demo's shared building blocks: colour and font shortcuts, painted primitives
 * (divider, shrinking text, icon tile, surface box, badge, filter chip), composed rows and cards,
 * the search bar, the clickable row card, the detail sheet dialog, and scroll helpers. Most
 * widgets paint a rounded surface with a hairline through fillRounded and lay their children out
 * in box layouts. DemoDetailCard and DemoRowCard attach a drop shadow each time their parent
 * changes, deleting the earlier one first. DemoDetailSheet builds a top bar and a scroll column
 * without scroll bars that subclasses fill through column().
 */
#include "demo/DemoWidgets.h"

#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/Palette.h"
#include "ui/SymbolButton.h"
#include "ui/Symbols.h"
#include "ui/WrappedText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillmoor::demo {

using ui::fillRounded;

// Converts the record colour, then applies opacity with ui::withOpacity.
QColor qcolor(const Color& color, double opacity) { return ui::withOpacity(ui::toQColor(color), opacity); }

QFont demoFont(double size, QFont::Weight weight) { return ui::typeface(size, weight); }
QFont demoRoundedFont(double size, QFont::Weight weight) { return ui::roundedFont(size, weight); }
QFont demoMonoFont(double size, QFont::Weight weight) {
    return ui::typeface(size, weight, ui::FontDesign::Monospaced);
}

QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    // ui::makeLabel builds the label; only its foreground role is changed afterwards.
    QLabel* label = ui::makeLabel(text, font, color, parent);
    // Inside a button the inherited role would be ButtonText.
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

namespace {

// Interpolates each RGBA channel linearly in floating point. t = 0 gives a, t = 1 gives b, and t =
// 0.5 between alpha 1.0 and 0.0 gives 0.5. t is not clamped here, so callers clamp it.
QColor mixColor(const QColor& a, const QColor& b, double t) {
    auto mix = [t](float x, float y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()),
                            mix(a.alphaF(), b.alphaF()));
}

// The advance width of the text in font, in fractional pixels.
double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

// Deletes any earlier shadow and attaches a new one only when the widget has a parent widget, so
// the pointer is null while the widget is unparented. Running this on every parent change keeps at
// most one shadow per widget.
void attachShadow(QWidget* widget, ui::DropShadow*& shadow, const ui::ShadowSpec& spec, double radius) {
    delete shadow;
    shadow = nullptr;
    if (widget->parentWidget())
        shadow = ui::DropShadow::attach(widget, spec, radius);
}

}  // namespace

// DemoDivider ------------------------------------------------------------------------------------

DemoDivider::DemoDivider(QWidget* parent, Qt::Orientation orientation, int length) : QWidget(parent) {
    // Horizontal dividers are 1 tall and stretch across; vertical ones are fixed at 1 × length.
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedSize(1, length);
    }
}

void DemoDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The whole 1-pixel strip is filled with the hairline colour.
    p.fillRect(rect(), qcolor(Theme::hairline()));
}

// ShrinkText -------------------------------------------------------------------------------------

ShrinkText::ShrinkText(const QString& text, QFont font, QColor color, double minimumScale, QWidget* parent)
    : QWidget(parent), m_text(text), m_font(std::move(font)), m_color(std::move(color)), m_minimumScale(minimumScale) {
    // An Ignored width lets the layout give the text any width, even one below its hint. The
    // height stays fixed at one line of the full-size font.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(QFontMetricsF(m_font).height())));
}

double ShrinkText::shownSize() const {
    const double full = m_font.pixelSize();
    const double needed = textWidth(m_font, m_text);
    // Text that fits, and text with no measurable width, keeps its full size.
    if (needed <= width() || needed <= 0.0)
        return full;
    // Otherwise the size shrinks in proportion to the room, but not below minimumScale. With full
    // 13 and needed 130, a width of 110 gives 11. A width of 80 gives max(9.1, 8) = 9.1, and
    // paintEvent elides what still does not fit.
    return std::max(full * m_minimumScale, full * width() / needed);
}

QSize ShrinkText::sizeHint() const {
    // One pixel on top of the rounded-up advance keeps the full text from being elided at exactly
    // its hint width.
    return {int(std::ceil(textWidth(m_font, m_text))) + 1, int(std::ceil(QFontMetricsF(m_font).height()))};
}

// A minimum width of 10 lets the text be squeezed far below its natural width, relying on
// shrinking and eliding.
QSize ShrinkText::minimumSizeHint() const { return {10, sizeHint().height()}; }

void ShrinkText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = m_font;
    // The size is floored to whole pixels and kept at least 1, so 9.1 becomes 9.
    f.setPixelSize(std::max(1, int(std::floor(shownSize()))));
    p.setFont(f);
    p.setPen(m_color);
    // Elision is measured with the shrunk font, so text that is still too wide at the minimum
    // scale ends in an ellipsis.
    const QString shown = QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

// DemoIconTile -----------------------------------------------------------------------------------

DemoIconTile::DemoIconTile(const QString& icon, double pointSize, QColor color, int side, double radius, QColor tint,
                           QWidget* parent)
    : QWidget(parent), m_icon(icon), m_pointSize(pointSize), m_color(std::move(color)), m_radius(radius),
      m_tint(std::move(tint)) {
    // The tile is square and fixed; the radius rounds its corners.
    setFixedSize(side, side);
}

void DemoIconTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The tint is painted first, then the symbol centred over the whole tile.
    fillRounded(p, QRectF(rect()), m_radius, m_tint);
    ui::Symbols::paint(p, QRectF(rect()), m_icon, m_color, m_pointSize);
}

// DemoSurfaceBox ---------------------------------------------------------------------------------

DemoSurfaceBox::DemoSurfaceBox(double radius, QWidget* parent) : QWidget(parent), m_radius(radius) {}

void DemoSurfaceBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill and the hairline are painted with the given radius; children sit on top.
    fillRounded(p, QRectF(rect()), m_radius, qcolor(Theme::surface()), qcolor(Theme::hairline()));
}

// DemoBadge --------------------------------------------------------------------------------------

DemoBadge::DemoBadge(const QString& text, QColor color, BadgeStyle style, QWidget* parent)
    : QWidget(parent), m_text(text), m_color(std::move(color)), m_style(std::move(style)) {
    // A fixed policy makes the badge always take exactly its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize DemoBadge::sizeHint() const {
    const QFont f = demoFont(m_style.textSize, m_style.weight);
    double lead = 0.0, leadHeight = 0.0;
    // A dot takes precedence over a symbol. With neither, there is no lead and no spacing, so the
    // text starts right after the inset.
    if (m_style.dot > 0) {
        lead = leadHeight = m_style.dot;
    } else if (!m_style.symbol.isEmpty()) {
        lead = leadHeight = ui::Symbols::glyphPixelSize(m_style.symbolSize);
    }
    // Example: hInset 7, dot 5, spacing 3 and text 40 wide give 14 + 5 + 3 + 40 = 62.
    const double w = m_style.hInset * 2 + lead + (lead > 0 ? m_style.spacing : 0) + textWidth(f, m_text);
    // The height is the taller of the lead and one text line, plus vInset above and below.
    const double h = std::max(leadHeight, QFontMetricsF(f).height()) + m_style.vInset * 2;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void DemoBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a 1-pixel outline on whole pixels, and a radius of half the height
    // makes a capsule.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // With outlineOpacity at 0 or below, the outline is transparent and only the tinted fill
    // shows.
    fillRounded(p, r, r.height() / 2, ui::withOpacity(m_color, m_style.fillOpacity),
                m_style.outlineOpacity > 0 ? ui::withOpacity(m_color, m_style.outlineOpacity) : QColor(Qt::transparent));
    // x walks left to right in the same order sizeHint adds up: inset, lead, spacing, then text.
    double x = m_style.hInset;
    if (m_style.dot > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(x, (height() - m_style.dot) / 2.0, m_style.dot, m_style.dot));
        x += m_style.dot + m_style.spacing;
    } else if (!m_style.symbol.isEmpty()) {
        const double glyph = ui::Symbols::glyphPixelSize(m_style.symbolSize);
        ui::Symbols::paint(p, QRectF(x, 0, glyph, height()), m_style.symbol, m_color, m_style.symbolSize);
        x += glyph + m_style.spacing;
    }
    p.setFont(demoFont(m_style.textSize, m_style.weight));
    p.setPen(m_color);
    // The text gets the rest of the width from x onward and is centred vertically on one line.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}

// DemoDetailCard ---------------------------------------------------------------------------------

DemoDetailCard::DemoDetailCard(const QString& title, const QString& icon, QWidget* content, QWidget* parent)
    : QWidget(parent), m_title(title), m_content(content) {
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With a header, the body gets 14 margins except on top, because the header's divider already
    // separates the two.
    if (hasHeader()) {
        auto* header = new QWidget(this);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(14, 14, 14, 10);
        row->setSpacing(8);
        // A 28 tile with radius 7, 12-point symbol and a 12 % purple tint, the same tint as the
        // role badge.
        row->addWidget(new DemoIconTile(icon, 12, qcolor(Theme::purple()), 28, 7.0, qcolor(Theme::purple(), 0.12), header));
        QFont titleFont = demoFont(12, QFont::Bold);
        titleFont.setCapitalization(QFont::AllUppercase);
        titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        auto* label = makeLabel(title, titleFont, qcolor(Theme::textSecondary()), header);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        column->addWidget(header);
        column->addWidget(new DemoDivider(this));
    }
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    // Without a header, the content fills the card edge to edge.
    const int margin = hasHeader() ? 14 : 0;
    bodyLayout->setContentsMargins(margin, 0, margin, margin);
    bodyLayout->setSpacing(0);
    // The content is reparented into the body, so the card owns it from here on.
    content->setParent(body);
    bodyLayout->addWidget(content);
    column->addWidget(body);
}

void DemoDetailCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        attachShadow(this, m_shadow, {ui::black(0.14), 8.0, QPointF(0, 3)}, 16.0);
    QWidget::changeEvent(event);
}

void DemoDetailCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A surface fill with a hairline outline, drawn behind the header and the body.
    fillRounded(p, QRectF(rect()), 16.0, qcolor(Theme::surface()), qcolor(Theme::hairline()));
}

// DemoInfoRow ------------------------------------------------------------------------------------

DemoInfoRow::DemoInfoRow(const QString& icon, const QString& label, const QString& value, QColor color, QWidget* parent)
    : QWidget(parent), m_label(label), m_value(value) {
    setAccessibleName(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    auto* symbol = new ui::SymbolLabel(icon, 13, color, this);
    // Fixed widths for the symbol (20) and the caption (100) line these up into columns across
    // stacked rows.
    symbol->setFixedWidth(20);
    row->addWidget(symbol);
    auto* caption = makeLabel(label, demoFont(12), qcolor(Theme::textTertiary()), this);
    caption->setWordWrap(true);
    caption->setFixedWidth(100);
    row->addWidget(caption);
    row->addStretch(1);
    auto* text = new ui::WrappedText(value, demoFont(13, QFont::Medium), qcolor(Theme::textPrimary()), 2,
                                        Qt::AlignRight | Qt::AlignVCenter, this);
    text->setObjectName(QStringLiteral("value"));
    // Stretch 100 against the spacer's 1 gives almost all the spare width to the right-aligned
    // value.
    row->addWidget(text, 100);
}

// DemoStatPill -----------------------------------------------------------------------------------

DemoStatPill::DemoStatPill(const QString& icon, const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), m_label(label), m_value(value) {
    setAccessibleName(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(2);
    column->addWidget(new ui::SymbolLabel(icon, 11, qcolor(Theme::textTertiary()), this), 0, Qt::AlignHCenter);
    // The value shrinks to 0.7 of its 13 size before it is elided, so long locations still mostly
    // show.
    column->addWidget(new ShrinkText(value, demoFont(13, QFont::DemiBold), qcolor(Theme::textPrimary()), 0.7, this));
    auto* caption = makeLabel(label, demoFont(9), qcolor(Theme::textTertiary()), this);
    caption->setAlignment(Qt::AlignHCenter);
    column->addWidget(caption);
    // Expanding width lets pills with equal stretch share a row equally.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// DemoFilterChip ---------------------------------------------------------------------------------

DemoFilterChip::DemoFilterChip(const QString& title, const QString& icon, QColor color, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_color(std::move(color)), m_selection(new ui::AnimatedValue(0.0, this)) {
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
    // Each step of the animated value repaints the chip.
    connect(m_selection, &ui::AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
}

void DemoFilterChip::setSelected(bool selected) {
    // A repeat call with the same state starts no animation.
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Animates towards 1 when selected and 0 otherwise; paintEvent blends the colours by the
    // current value.
    m_selection->animateTo(selected ? 1.0 : 0.0, 0.15);
}

QSize DemoFilterChip::sizeHint() const {
    const QFont f = demoFont(11, QFont::DemiBold);
    const double glyph = ui::Symbols::glyphPixelSize(10);
    // The same layout as paintEvent: inset 10, glyph, a 5 gap, text, inset 10. The height adds 7
    // above and 7 below the taller of glyph and text line.
    const double w = 10 + glyph + 5 + textWidth(f, text()) + 10;
    const double h = std::max(glyph, QFontMetricsF(f).height()) + 14;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void DemoFilterChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Clamping keeps mixColor between its two colours.
    const double t = std::clamp(m_selection->value(), 0.0, 1.0);
    // At t = 0 the chip is the plain surface with a hairline and tertiary text. At t = 1 it has a
    // 15 % tint of the colour, a half-opaque outline, and text in the colour itself.
    const QColor fill = mixColor(qcolor(Theme::surface()), ui::withOpacity(m_color, 0.15), t);
    const QColor outline = mixColor(qcolor(Theme::hairline()), ui::withOpacity(m_color, 0.5), t);
    const QColor fg = mixColor(qcolor(Theme::textTertiary()), m_color, t);
    // A tint over the surface: paint the surface first so the capsule stays opaque.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    fillRounded(p, r, r.height() / 2, qcolor(Theme::surface()));
    fillRounded(p, r, r.height() / 2, fill, outline);
    const double glyph = ui::Symbols::glyphPixelSize(10);
    ui::Symbols::paint(p, QRectF(10, 0, glyph, height()), m_icon, fg, 10);
    p.setFont(demoFont(11, QFont::DemiBold));
    p.setPen(fg);
    p.drawText(QRectF(10 + glyph + 5, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               text());
}

// Close button -----------------------------------------------------------------------------------

QAbstractButton* demoCloseButton(QWidget* parent) {
    auto* button = new ui::SymbolButton(QStringLiteral("xmark"), 11, qcolor(Theme::textSecondary()), QSize(28, 28),
                                           parent);
    button->setBackground(qcolor(Theme::surface()), 14.0, qcolor(Theme::hairline()));
    button->setAccessibleName(QStringLiteral("Close"));
    return button;
}

// DemoListHeader ---------------------------------------------------------------------------------

DemoListHeader::DemoListHeader(const QString& title, const QString& count, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // Margins of 16 × 12; the stretch pushes the title and count to the left.
    row->setContentsMargins(16, 12, 16, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = makeLabel(title, demoFont(20, QFont::Bold), qcolor(Theme::textPrimary()), this);
    titleLabel->setObjectName(QStringLiteral("title"));
    texts->addWidget(titleLabel);
    auto* countLabel = makeLabel(count, demoFont(12), qcolor(Theme::textTertiary()), this);
    countLabel->setObjectName(QStringLiteral("count"));
    texts->addWidget(countLabel);
    row->addLayout(texts);
    row->addStretch(1);
}

// DemoSearchBar ----------------------------------------------------------------------------------

DemoSearchBar::DemoSearchBar(const QString& placeholder, QColor tint, QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 9, 12, 9);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"magnifyingglass", 13, qcolor(Theme::textTertiary()), this));
    // The bar paints its own rounded surface, so the field draws no frame, background or padding
    // of its own.
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    m_field->setFont(demoFont(13));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, qcolor(Theme::textPrimary()));
    pal.setColor(QPalette::PlaceholderText, qcolor(Theme::textTertiary()));
    // Selected text is highlighted in the screen's tint at 45 %.
    pal.setColor(QPalette::Highlight, ui::withOpacity(tint, 0.45));
    pal.setColor(QPalette::HighlightedText, qcolor(Theme::textPrimary()));
    m_field->setPalette(pal);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(m_field, 1);
    m_clear = new ui::SymbolButton(QStringLiteral("xmark.circle.fill"), 13, qcolor(Theme::textTertiary()),
                                      QSize(16, 16), this);
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    // The clear button starts hidden because the field starts empty.
    m_clear->hide();
    row->addWidget(m_clear);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    // Clearing empties the field, which emits textChanged with an empty string and hides the
    // button through the connection above.
    connect(m_clear, &QAbstractButton::clicked, m_field, &QLineEdit::clear);
}

void DemoSearchBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    fillRounded(p, QRectF(rect()), 10.0, qcolor(Theme::surface()), qcolor(Theme::hairline()));
}

// DemoRowCard ------------------------------------------------------------------------------------

DemoRowCard::DemoRowCard(QWidget* parent) : QAbstractButton(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // TabFocus means a click does not take focus, so the purple outline in paintEvent shows only
    // focus that came from the keyboard or from code.
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
}

// Makes every descendant let mouse events through, so a click anywhere on the card reaches the
// button. It must be called after all children exist, because children added later are not
// affected.
void DemoRowCard::finishContent() {
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DemoRowCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        attachShadow(this, m_shadow, {ui::black(0.12), 6.0, QPointF(0, 2)}, 16.0);
    QAbstractButton::changeEvent(event);
}

void DemoRowCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    fillRounded(p, QRectF(rect()), 16.0, qcolor(Theme::surface()),
                hasFocus() ? qcolor(Theme::purple(), 0.6) : qcolor(Theme::hairline()));
}

// DemoDetailSheet --------------------------------------------------------------------------------

DemoDetailSheet::DemoDetailSheet(const QString& title, QColor glow, double glowRadius, QWidget* parent)
    : QDialog(parent), m_title(title), m_glow(std::move(glow)), m_glowRadius(glowRadius) {
    // The sheet is window-modal to the parent's window and is deleted when closed, so callers must
    // not keep the pointer past closing.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qcolor(Theme::background()));
    setPalette(pal);
    setMinimumSize(360, 420);
    // The sheet is 20 smaller than the parent window, kept within 360–460 wide and 420–720 tall. A
    // 400 × 600 window gives 380 × 580, and a 1200 × 900 one gives 460 × 720. Without a parent,
    // the room is 480 × 680, which gives 460 × 660.
    const QSize room = parent && parent->window() ? parent->window()->size() : QSize(480, 680);
    resize(std::min(460, std::max(360, room.width() - 20)), std::min(720, std::max(420, room.height() - 20)));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new QWidget(this);
    auto* bar = new QGridLayout(m_bar);
    bar->setContentsMargins(14, 12, 14, 8);
    // Columns 0 and 2 share the spare width equally, so the title in column 1 stays near the
    // middle between the close button and any trailing item.
    bar->setColumnStretch(0, 1);
    bar->setColumnStretch(2, 1);
    m_close = demoCloseButton(m_bar);
    bar->addWidget(m_close, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto* titleLabel = makeLabel(title, demoFont(13, QFont::DemiBold), qcolor(Theme::textPrimary()), m_bar);
    titleLabel->setObjectName(QStringLiteral("sheetTitle"));
    bar->addWidget(titleLabel, 0, 1, Qt::AlignCenter);
    column->addWidget(m_bar);

    // The column widget has no parent until makeScrollArea makes it the scroll area's widget.
    m_columnWidget = new QWidget;
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_scroll = makeScrollArea(m_columnWidget, this);
    column->addWidget(m_scroll, 1);
    // Close rejects the dialog, and with WA_DeleteOnClose set, that also deletes the sheet.
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
}

void DemoDetailSheet::setTrailingItem(QWidget* item) {
    // Reparents item into the bar and puts it in column 2, at the right. The static_cast relies on
    // the bar's layout being the QGridLayout made in the constructor.
    item->setParent(m_bar);
    static_cast<QGridLayout*>(m_bar->layout())->addWidget(item, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
}

void DemoDetailSheet::setGlow(QColor glow) {
    m_glow = std::move(glow);
    // Repaints so the new glow shows at once.
    update();
}

void DemoDetailSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), qcolor(Theme::background()));
    // The glow is a radial gradient centred at the top middle that fades to transparent at
    // glowRadius; beyond that only the background shows.
    QRadialGradient gradient(QPointF(width() / 2.0, 0.0), m_glowRadius);
    gradient.setColorAt(0.0, m_glow);
    gradient.setColorAt(1.0, ui::withOpacity(m_glow, 0.0));
    p.fillRect(rect(), gradient);
}

namespace {

// Sets up scroll to show content without scroll bars or a frame over a transparent background.
void prepareScrollArea(QScrollArea* scroll, QWidget* content) {
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);  // setWidget turns it on
}

}  // namespace

// Returns a new area parented to parent, which now holds content.
QScrollArea* makeScrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    prepareScrollArea(scroll, content);
    return scroll;
}

DemoHorizontalBand::DemoHorizontalBand(QWidget* content, bool onSurface, QWidget* parent)
    : QScrollArea(parent), m_onSurface(onSurface) {
    prepareScrollArea(this, content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is fixed once, to the content's hint height, so the band never scrolls
    // vertically.
    setFixedHeight(content->sizeHint().height());
}

void DemoHorizontalBand::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // Both wheel axes drive the horizontal bar: the horizontal delta wins when present, otherwise
    // the vertical one is used. A usual notch of 120 moves the bar by 60.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step / 2);
    event->accept();
}

void DemoHorizontalBand::paintEvent(QPaintEvent* event) {
    // When the band sits on a surface, the viewport is filled with the surface colour before the
    // scroll area paints.
    if (m_onSurface) {
        QPainter p(viewport());
        p.fillRect(viewport()->rect(), qcolor(Theme::surface()));
    }
    QScrollArea::paintEvent(event);
}

// The layout reparents each row into box, and box belongs to the caller. Three rows give row,
// divider, row, divider, row; an empty list gives an empty box.
QWidget* rowsWithDividers(const QList<QWidget*>& rows) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(new DemoDivider(box));
        column->addWidget(rows[i]);
    }
    return box;
}

QWidget* padded(QWidget* inner, int left, int top, int right, int bottom, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    // Reparenting before addWidget takes inner out of any earlier parent, so box owns it.
    inner->setParent(box);
    layout->addWidget(inner);
    return box;
}

}  // namespace quillmoor::demo
