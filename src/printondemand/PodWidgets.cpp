/*
 * Print-on-demand widgets and the helpers they share, most of them painted by hand with QPainter
 * and rounded paths. SectionCard eases an AnimatedValue between 0 and 1 on hover; each step
 * rescales the surface and remixes a drop shadow that is attached on the card's first show.
 * PodButton centres an icon slot and its text, and a child Spinner takes over the icon slot while
 * the button is busy. ItemTypePickerSection places its ItemTypeChip grid by hand on every resize,
 * reports its height through heightForWidth, and shows a coloured custom-type row only while the
 * custom type is selected.
 */
#include "printondemand/PodWidgets.h"

#include "platform/Calendar.h"
#include "records/Theme.h"
#include "ui/AnimatedValue.h"
#include "ui/Card.h"
#include "ui/Colors.h"
#include "ui/Cursor.h"
#include "ui/DropShadow.h"
#include "ui/Fonts.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/SymbolButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QDialog>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quillmoor::printondemand {

namespace {

// The locale's best pattern for an ICU skeleton ("yMMMd": abbreviated date; "yMMMdjmm": with the
// short time of day), falling back to the US English form.
QString bestPattern(const char* skeleton, const QString& fallback) {
    // ICU functions skip their work when the status passed in has already failed, so the status
    // starts clear and one variable serves both calls.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !generator)
        return fallback;
    const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status) || pattern.isEmpty())
        return fallback;
    // UTF-16 code units copy straight into QChars by length.
    return QString(reinterpret_cast<const QChar*>(pattern.getBuffer()), pattern.length());
}

// The row behind the custom item-type field: a fill over the whole rectangle with a 10-radius
// outline drawn on top. Its colours are set from ItemTypePickerSection::updateCustomRow.
class OutlinedRow final : public QWidget {
public:
    explicit OutlinedRow(QWidget* parent = nullptr) : QWidget(parent) {}
    void setColors(const QColor& fill, const QColor& stroke) {
        m_fill = fill;
        m_stroke = stroke;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A half-pixel inset puts the 1-pixel pen on pixel centres, so the outline is crisp and
        // not clipped. A 100-wide row is stroked from 0.5 to 99.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillRect(rect(), m_fill);
        p.setPen(QPen(m_stroke, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ui::roundedRectPath(r, 10));
    }

private:
    QColor m_fill;
    QColor m_stroke;
};

}  // namespace

QColor themeColor(const Color& color) { return ui::toQColor(color); }


QWidget* padded(QWidget* inner, QWidget* parent, int left, int top, int right, int bottom) {
    auto* host = new QWidget(parent);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(left, top, right, bottom);
    inner->setParent(host);
    layout->addWidget(inner);
    return host;
}

// `symbol`, when not null, receives the header's icon label, so the caller can recolour it later
// and locate its tile for painting. The tile's rounded background is not drawn here; SectionCard
// paints it.
QWidget* makeCardHeader(const QString& title, const QString& icon, const QColor& color, ui::SymbolLabel** symbol,
                        QWidget* parent) {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 8);
    row->setSpacing(8);
    auto* tile = new ui::SymbolLabel(icon, 12, color, header);
    tile->setFixedSize(28, 28);
    row->addWidget(tile);
    if (symbol)
        *symbol = tile;
    QFont titleFont = ui::Fonts::font(12, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    // The title is shown in capitals with 0.8 pixels of extra letter spacing.
    row->addWidget(makeLabel(title.toUpper(), titleFont, themeColor(Theme::textSecondary()), header));
    row->addStretch(1);
    return header;
}

// The sheet must have no layout yet. The close button is circular (radius closeSide / 2) and
// rejects the dialog, and both scroll bars are hidden while wheel scrolling still moves 24 pixels
// a step.
QScrollArea* buildSheetFrame(QDialog* sheet, int insetH, int closeSide, double closeSymbolSize) {
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* toolbar = new QWidget(sheet);
    auto* toolbarRow = new QHBoxLayout(toolbar);
    toolbarRow->setContentsMargins(insetH, 12, insetH, 4);
    auto* close = new ui::SymbolButton(QStringLiteral("xmark"), closeSymbolSize, themeColor(Theme::textSecondary()),
                                          QSize(closeSide, closeSide), toolbar);
    close->setBackground(themeColor(Theme::surface()), closeSide / 2.0, themeColor(Theme::hairline()));
    close->setAccessibleName(QStringLiteral("Close"));
    QObject::connect(close, &QAbstractButton::clicked, sheet, &QDialog::reject);
    toolbarRow->addWidget(close);
    toolbarRow->addStretch(1);
    outer->addWidget(toolbar);

    auto* scroll = new QScrollArea(sheet);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    scroll->verticalScrollBar()->setSingleStep(24);
    outer->addWidget(scroll, 1);
    return scroll;
}

QString abbreviatedDate(const QDateTime& instant) {
    static const QString pattern = bestPattern("yMMMd", QStringLiteral("MMM d, y"));
    return Calendar::current().format(instant, pattern);
}

QString abbreviatedDateTime(const QDateTime& instant) {
    static const QString pattern = bestPattern("yMMMdjmm", QStringLiteral("MMM d, y, h:mm a"));
    return Calendar::current().format(instant, pattern);
}

// ---- HairlineDivider

HairlineDivider::HairlineDivider(QWidget* parent) : QWidget(parent), m_color(themeColor(Theme::hairline())) {
    // One pixel tall and as wide as its layout allows.
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HairlineDivider::setColor(const QColor& color) {
    m_color = color;
    update();
}

void HairlineDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

// ---- SectionCard

SectionCard::SectionCard(const QString& title, const QString& icon, const QColor& color, QWidget* content,
                         QWidget* parent)
    : QWidget(parent), m_titleText(title), m_color(color), m_hover(new ui::AnimatedValue(0.0, this)), m_content(content) {
    // WA_Hover is needed for the enter and leave events that drive the hover animation.
    setAttribute(Qt::WA_Hover);
    // Every animation step both remixes the shadow and repaints, because the surface scale and the
    // shadow depend on the same hover amount.
    connect(m_hover, &ui::AnimatedValue::valueChanged, this, [this] {
        updateShadow();
        update();
    });
    auto* column = new QVBoxLayout(this);
    // kHoverRoom on every side leaves space outside the surface for its hover growth and its
    // shadow.
    column->setContentsMargins(kHoverRoom, kHoverRoom, kHoverRoom, kHoverRoom);
    column->setSpacing(0);

    QWidget* header = makeCardHeader(title, icon, color, &m_icon, this);
    // m_tile keeps the header icon so paintEvent can find where to draw its background tile.
    m_tile = m_icon;
    // The cast relies on makeCardHeader giving the header a QHBoxLayout. The badge is added after
    // that layout's stretch, so it sits at the right end.
    auto* row = static_cast<QHBoxLayout*>(header->layout());
    m_badge = new QLabel(QStringLiteral("Required"), header);
    m_badge->setFont(ui::Fonts::font(10, QFont::DemiBold));
    m_badge->setContentsMargins(7, 3, 7, 3);
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; }")
                               .arg(themeColor(Theme::red()).name(QColor::HexArgb),
                                    ui::withOpacity(themeColor(Theme::red()), 0.12).name(QColor::HexArgb)));
    m_badge->hide();
    row->addWidget(m_badge);
    column->addWidget(header);

    m_divider = new HairlineDivider(this);
    column->addWidget(m_divider);
    // With no content the card shows only the header and divider. Given content is reparented into
    // the card.
    if (m_content) {
        m_content->setParent(this);
        column->addWidget(m_content);
    }
}

void SectionCard::setColor(const QColor& color) {
    m_color = color;
    // m_icon is always set, because the constructor passes &m_icon to makeCardHeader.
    m_icon->setColor(color);
    update();
}

void SectionCard::setShowRequiredBadge(bool show) {
    if (m_required == show)
        return;
    m_required = show;
    m_badge->setVisible(show);
    // While required, the divider turns red at 40 % opacity to match the red outline that
    // paintEvent draws.
    m_divider->setColor(show ? ui::withOpacity(themeColor(Theme::red()), 0.4) : themeColor(Theme::hairline()));
    update();
}

// Clamping keeps the scale and shadow mix inside 0 to 1, whatever value the animation reports.
double SectionCard::hoverAmount() const { return std::clamp(m_hover->value(), 0.0, 1.0); }

// The surface grows by at most 0.3 % about its centre. A 400 × 200 surface at full hover becomes
// 401.2 × 200.6, gaining 0.6 and 0.3 pixels per side, well inside kHoverRoom.
QRectF SectionCard::surfaceRect() const {
    const QRectF r = QRectF(rect()).adjusted(kHoverRoom, kHoverRoom, -kHoverRoom, -kHoverRoom);
    const double scale = 1.0 + 0.003 * hoverAmount();
    const QSizeF grown = r.size() * scale;
    return QRectF(r.center() - QPointF(grown.width() / 2, grown.height() / 2), grown);
}

void SectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A required card is outlined 1.5 wide. The rectangle is inset by half the stroke so the whole
    // line stays inside the surface.
    const double stroke = m_required ? 1.5 : 1.0;
    // Scaling the rectangle rather than the painter keeps the corner radius and the outline width.
    const QRectF r = surfaceRect().adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    const QPainterPath path = ui::roundedRectPath(r, 24);
    p.fillPath(path, themeColor(Theme::surface()));
    // The symbol tile behind the header icon.
    const QRectF tile(m_tile->mapTo(this, QPoint(0, 0)), QSizeF(28, 28));
    p.fillPath(ui::roundedRectPath(tile, 10), ui::withOpacity(m_color, 0.12));
    p.setPen(QPen(m_required ? ui::withOpacity(themeColor(Theme::red()), 0.5) : themeColor(Theme::hairline()), stroke));
    p.drawPath(path);
}

void SectionCard::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    // Eases toward full hover over 0.18. leaveEvent eases back to 0 with the same duration, so a
    // quick pass reverses smoothly from wherever it is.
    m_hover->animateTo(1.0, 0.18);
    QWidget::enterEvent(event);
}

void SectionCard::leaveEvent(QEvent* event) {
    m_hovering = false;
    m_hover->animateTo(0.0, 0.18);
    QWidget::leaveEvent(event);
}

void SectionCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The shadow is attached only on a show while the card has a parent. If attach returns null,
    // m_shadow stays empty and the next show tries again.
    if (!m_shadow && parentWidget()) {
        m_shadow = ui::DropShadow::attach(this, {}, 24);
        if (m_shadow)
            m_shadow->setInset(kHoverRoom);
        updateShadow();
    }
}

void SectionCard::updateShadow() {
    if (!m_shadow)
        return;
    const double h = hoverAmount();
    // Linear mix between rest and hovered values. At h = 0.5 the shadow is 0.21 black, blur
    // round(12) = 12 and offset 4.5.
    auto mix = [h](double rest, double hovered) { return rest + (hovered - rest) * h; };
    // Whole-point blur radii keep the number of cached shadow pictures small while it eases.
    m_shadow->setSpec({ui::black(mix(0.14, 0.28)), std::round(mix(8, 16)), QPointF(0, mix(3, 6))});
}

// ---- DetailRow

DetailRow::DetailRow(const QString& icon, const QColor& color, const QString& label, const QString& value,
                     QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    // A 20-wide icon column, then the label, a stretch and the value, so the value sits against
    // the right edge.
    row->setSpacing(16);
    m_icon = new ui::SymbolLabel(icon, 13, color, this);
    m_icon->setFixedWidth(20);
    row->addWidget(m_icon);
    m_label = new QLabel(label, this);
    m_label->setFont(ui::Fonts::font(12));
    QPalette lp = m_label->palette();
    lp.setColor(QPalette::WindowText, themeColor(Theme::textTertiary()));
    m_label->setPalette(lp);
    row->addWidget(m_label);
    row->addStretch(1);
    m_value = new QLabel(value, this);
    m_value->setFont(ui::Fonts::font(13, QFont::Medium));
    // Plain text keeps any markup in the value from being rendered. Word wrap with stretch 3 lets
    // long values wrap rather than push the label aside.
    m_value->setTextFormat(Qt::PlainText);
    m_value->setWordWrap(true);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette vp = m_value->palette();
    vp.setColor(QPalette::WindowText, themeColor(Theme::textPrimary()));
    m_value->setPalette(vp);
    row->addWidget(m_value, 3);
}

void DetailRow::setValue(const QString& value) { m_value->setText(value); }
// The icon is swapped by name on the existing label, with no new widget.
void DetailRow::setIcon(const QString& icon) { m_icon->setName(icon); }
QString DetailRow::label() const { return m_label->text(); }
QString DetailRow::value() const { return m_value->text(); }

// ---- ErrorBanner

ErrorBanner::ErrorBanner(QWidget* parent) : QWidget(parent) {
    const QColor red = themeColor(Theme::red());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolLabel(u"exclamationmark.circle.fill", 13, red, this));
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(ui::Fonts::font(12));
    QPalette pal = m_text->palette();
    pal.setColor(QPalette::WindowText, red);
    m_text->setPalette(pal);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_text, 1);
    m_dismiss = new ui::SymbolButton(QStringLiteral("xmark"), 11, red, QSize(20, 20), this);
    m_dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    row->addWidget(m_dismiss);
    // The dismiss button only forwards its click as `dismissed`. The banner does not hide itself,
    // so the owner decides what happens.
    connect(m_dismiss, &QAbstractButton::clicked, this, &ErrorBanner::dismissed);
}

void ErrorBanner::setText(const QString& text) { m_text->setText(text); }
QString ErrorBanner::text() const { return m_text->text(); }
QAbstractButton* ErrorBanner::dismissButton() const { return m_dismiss; }

void ErrorBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red = themeColor(Theme::red());
    // Red at 10 % fill and 30 % outline on half-pixel-inset edges, rounded at 10.
    const QPainterPath path = ui::roundedRectPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10);
    p.fillPath(path, ui::withOpacity(red, 0.1));
    p.setPen(QPen(ui::withOpacity(red, 0.3), 1));
    p.drawPath(path);
}

// ---- PodButton

PodButton::PodButton(const QString& icon, const QString& text, const Style& style, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_style(style) {
    setText(text);
    // TabFocus only: clicks do not take focus, but keyboard users can still tab to the button.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setPointingHandCursor(this);
    // The spinner is a child hidden until setBusy(true), and is drawn in the foreground colour.
    m_spinner = new ui::Spinner(this, 16, style.foreground);
    m_spinner->hide();
}

void PodButton::setStyle(const Style& style) {
    m_style = style;
    m_spinner->setColor(style.foreground);
    // An attached shadow is updated. A style without a shadow gets a transparent, zero-blur spec
    // rather than having the shadow removed. setStyle never attaches a shadow itself; only
    // changeEvent does.
    if (m_shadow)
        m_shadow->setSpec(style.shadow ? ui::ShadowSpec{*style.shadow, 10, {0, 4}} : ui::ShadowSpec{Qt::transparent, 0, {}});
    updateGeometry();
    update();
}

void PodButton::setIcon(const QString& icon) {
    m_icon = icon;
    update();
}

void PodButton::setLabel(const QString& text) {
    setText(text);
    updateGeometry();
    // The text width moves the centred icon slot, so the spinner must follow it.
    placeSpinner();
    update();
}

void PodButton::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    m_spinner->setVisible(busy);
    placeSpinner();
    update();
}

QFont PodButton::textFont() const { return ui::Fonts::font(m_style.textSize, m_style.textWeight); }

QSize PodButton::sizeHint() const {
    const QFontMetrics fm(textFont());
    // An icon slot (glyph plus an 8-pixel gap) is reserved when there is an icon or a spinner. For
    // a 16-pixel glyph, 60-pixel text and 20 padding, the width is 16 + 8 + 60 + 40 = 124.
    const int icon = m_icon.isEmpty() && !m_busy ? 0 : ui::Symbols::glyphPixelSize(m_style.iconSize) + 8;
    return {icon + fm.horizontalAdvance(text()) + 2 * m_style.horizontalPadding,
            std::max(fm.height(), ui::Symbols::glyphPixelSize(m_style.iconSize)) + 2 * m_style.verticalPadding};
}

// Half the preferred width is the least a layout may give the button; the height never shrinks.
QSize PodButton::minimumSizeHint() const { return {sizeHint().width() / 2, sizeHint().height()}; }

void PodButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    placeSpinner();
}

void PodButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // The shadow is attached on the first parent change while the style asks for one, shaped to
    // the button's corner radius. Later parent changes keep it.
    if (event->type() == QEvent::ParentChange && !m_shadow && m_style.shadow && parentWidget())
        m_shadow = ui::DropShadow::attach(this, {*m_style.shadow, 10, {0, 4}}, m_style.cornerRadius);
}

// Mirrors paintEvent's centring with the icon slot always counted, because a busy button always
// shows it. Width 200 and total 84 put the slot at x = 58, with the spinner centred inside it.
void PodButton::placeSpinner() {
    const QFontMetrics fm(textFont());
    const int iconSide = ui::Symbols::glyphPixelSize(m_style.iconSize);
    const int total = iconSide + 8 + fm.horizontalAdvance(text());
    const int x = (width() - total) / 2;
    m_spinner->move(x + (iconSide - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void PodButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = ui::roundedRectPath(r, m_style.cornerRadius);
    // An invalid fillTo means a solid fillFrom. Otherwise the fill is a left-to-right gradient
    // from fillFrom to fillTo.
    if (m_style.fillTo.isValid()) {
        QLinearGradient gradient(r.topLeft(), r.topRight());
        gradient.setColorAt(0, m_style.fillFrom);
        gradient.setColorAt(1, m_style.fillTo);
        p.fillPath(path, gradient);
    } else {
        p.fillPath(path, m_style.fillFrom);
    }
    if (m_style.stroke.alpha() > 0) {
        p.setPen(QPen(m_style.stroke, 1));
        p.drawPath(path);
    }
    // The pressed shade is laid over the fill and outline before the content, so it never darkens
    // the text.
    if (isDown())
        p.fillPath(path, ui::black(0.12));
    // The reduced opacity affects only the icon and text painted after it; the fill above stays
    // fully opaque.
    if (!isEnabled())
        p.setOpacity(0.6);
    const QFont font = textFont();
    const QFontMetrics fm(font);
    const bool showIcon = !m_icon.isEmpty() || m_busy;
    const int iconSide = ui::Symbols::glyphPixelSize(m_style.iconSize);
    const int textWidth = fm.horizontalAdvance(text());
    const int total = (showIcon ? iconSide + 8 : 0) + textWidth;
    double x = (width() - total) / 2.0;
    if (showIcon) {
        // While busy, the slot is left empty so the spinner child shows in its place, and the text
        // does not shift.
        if (!m_busy)
            ui::Symbols::paint(p, QRectF(x, (height() - iconSide) / 2.0, iconSide, iconSide), m_icon,
                               m_style.foreground, m_style.iconSize);
        x += iconSide + 8;
    }
    p.setFont(font);
    p.setPen(m_style.foreground);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---- TextButton

TextButton::TextButton(const QString& text, const QColor& color, int pixelSize, QWidget* parent)
    : QAbstractButton(parent), m_color(color), m_pixelSize(pixelSize) {
    setText(text);
    ui::setPointingHandCursor(this);
    // The size is fixed from the text at construction; setText afterwards does not resize the
    // button.
    setFixedSize(sizeHint());
}

QSize TextButton::sizeHint() const {
    const QFontMetrics fm(ui::Fonts::font(m_pixelSize, QFont::DemiBold));
    // Two pixels of margin around the semibold text on every side.
    return {fm.horizontalAdvance(text()) + 4, fm.height() + 4};
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(ui::Fonts::font(m_pixelSize, QFont::DemiBold));
    p.setPen(isDown() ? ui::withOpacity(m_color, 0.6) : m_color);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---- ItemTypeChip

ItemTypeChip::ItemTypeChip(PrintondemandItemType type, const QColor& accentColor, double symbolSize, QWidget* parent)
    : QAbstractButton(parent), m_type(type), m_accent(accentColor), m_symbolSize(symbolSize) {
    // The chip's text is the type's raw value; its symbol comes from icon(m_type) at paint time.
    setText(rawValue(type));
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    ui::setPointingHandCursor(this);
}

void ItemTypeChip::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ItemTypeChip::sizeHint() const {
    const int symbol = ui::Symbols::glyphPixelSize(m_symbolSize);
    const QFontMetrics fm(ui::Fonts::font(10));
    // A fixed 90 wide, equal to kChipMinWidth. The height is a 10 margin, the symbol, a 5 gap, one
    // text line and a 10 margin.
    return {90, 10 + symbol + 5 + fm.height() + 10};
}

void ItemTypeChip::enterEvent(QEnterEvent* event) {
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ItemTypeChip::leaveEvent(QEvent* event) {
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ItemTypeChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Only an unselected, hovered chip grows. The painter scales 1.03 about the centre and the
    // rectangle shrinks 1.5 per side, so an 88-wide shape becomes 85 × 1.03 ≈ 87.6 and stays
    // inside the widget.
    if (m_hovering && !m_selected) {
        // A slight growth under the pointer, inside the chip's own rectangle.
        r = r.adjusted(-0.0, -0.0, 0, 0);
        const double grow = 1.03;
        const QPointF c = r.center();
        p.translate(c);
        p.scale(grow, grow);
        p.translate(-c);
        r = r.adjusted(1.5, 1.5, -1.5, -1.5);
    }
    const QPainterPath path = ui::roundedRectPath(r, 10);
    p.fillPath(path, m_selected ? ui::withOpacity(m_accent, 0.12) : ui::withOpacity(themeColor(Theme::background()), 0.5));
    p.setPen(m_selected ? QPen(ui::withOpacity(m_accent, 0.45), 1.5) : QPen(themeColor(Theme::hairline()), 1));
    p.drawPath(path);
    const QColor fg = m_selected ? m_accent : themeColor(Theme::textTertiary());
    const int symbol = ui::Symbols::glyphPixelSize(m_symbolSize);
    QFont font = ui::Fonts::font(10, m_selected ? QFont::DemiBold : QFont::Normal);
    QFontMetrics fm(font);
    const double contentHeight = symbol + 5 + fm.height();
    // Symbol and label are centred as one block in the rectangle.
    const double top = r.center().y() - contentHeight / 2;
    ui::Symbols::paint(p, QRectF(r.left(), top, r.width(), symbol), quillmoor::icon(m_type), fg, m_symbolSize);
    // One line, shrunk to 80 % before it is cut short.
    const double room = r.width() - 8;
    if (fm.horizontalAdvance(text()) > room) {
        const int shrunk = std::max(8, int(std::floor(10 * std::max(0.8, room / fm.horizontalAdvance(text())))));
        font.setPixelSize(shrunk);
        fm = QFontMetrics(font);
    }
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(r.left() + 4, top + symbol + 5, room, fm.height()), Qt::AlignCenter,
               fm.elidedText(text(), Qt::ElideRight, int(room)));
}

// ---- ItemTypePickerSection

namespace {
// Chip layout constants shared by columnsFor, gridHeight and layoutChips.
constexpr int kChipMinWidth = 90;
constexpr int kChipSpacing = 8;
constexpr int kGridInset = 16;
}  // namespace

ItemTypePickerSection::ItemTypePickerSection(double symbolSize, QWidget* parent) : QWidget(parent) {
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    m_grid = new QWidget(this);
    // One chip per item type, all children of m_grid. Each click routes through setSelected, which
    // keeps exactly the matching chip selected.
    for (PrintondemandItemType type : allCases<PrintondemandItemType>()) {
        auto* chip = new ItemTypeChip(type, green, symbolSize, m_grid);
        chip->setSelected(type == m_selected);
        connect(chip, &QAbstractButton::clicked, this, [this, type] { setSelected(type); });
        m_chips.append(chip);
    }

    // The custom row is a child of the section rather than of the grid. layoutChips places it
    // below the grid by hand.
    auto* rowHost = new OutlinedRow(this);
    m_customRow = rowHost;
    auto* row = new QHBoxLayout(rowHost);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    m_pencil = new ui::SymbolLabel(u"pencil", 13, green, rowHost);
    m_pencil->setFixedWidth(20);
    row->addWidget(m_pencil);
    m_customField = new QLineEdit(rowHost);
    styleField(m_customField, QStringLiteral("Enter item type…"));
    row->addWidget(m_customField, 1);
    m_customErrorMark = new ui::SymbolLabel(u"exclamationmark.circle.fill", 12, themeColor(Theme::red()), rowHost);
    m_customErrorMark->hide();
    row->addWidget(m_customErrorMark);
    // Fires for typing and for setCustomText alike.
    connect(m_customField, &QLineEdit::textChanged, this, &ItemTypePickerSection::customTextChanged);
    updateCustomRow();
    // A fixed vertical policy, because the height comes from heightForWidth, not from a layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int ItemTypePickerSection::columnsFor(int width) {
    const int room = std::max(0, width - 2 * kGridInset);
    // Each column needs a chip plus one spacing, with the last spacing not needed. Width 420
    // leaves 388, and (388 + 8) / 98 gives 4 columns. There is always at least 1, even at zero
    // width.
    return std::max(1, (room + kChipSpacing) / (kChipMinWidth + kChipSpacing));
}

int ItemTypePickerSection::gridHeight(int width) const {
    const int columns = columnsFor(width);
    // Rows round up: 10 chips in 4 columns take 3 rows, giving 8 + 3 × height + 2 × 8. With no
    // chips the result is 0.
    const int rows = int((m_chips.size() + columns - 1) / columns);
    const int chipHeight = m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height();
    return 8 + rows * chipHeight + (rows - 1) * kChipSpacing;
}

int ItemTypePickerSection::heightForWidth(int width) const {
    // An 8-pixel bottom margin. The custom row adds an 8 gap and its own height only while custom
    // is selected.
    int h = gridHeight(width) + 8;
    if (m_selected == PrintondemandItemType::custom)
        h += 8 + m_customRow->sizeHint().height();
    return h;
}

// Preferred size assumes a width of 420.
QSize ItemTypePickerSection::sizeHint() const { return {420, heightForWidth(420)}; }

void ItemTypePickerSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChips();
}

void ItemTypePickerSection::layoutChips() {
    const int w = width();
    const int columns = columnsFor(w);
    const int room = w - 2 * kGridInset;
    // Chip width may be fractional. Rounding each left and right edge separately keeps the 8-pixel
    // gaps and lets widths differ by at most a pixel. Room 388 in 4 columns gives 91-wide chips,
    // and column 1 starts at 16 + 99 = 115.
    const double chipWidth = (room - (columns - 1) * kChipSpacing) / double(columns);
    const int chipHeight = m_chips.isEmpty() ? 0 : m_chips.first()->sizeHint().height();
    const int gh = gridHeight(w);
    m_grid->setGeometry(0, 0, w, gh);
    for (int i = 0; i < m_chips.size(); ++i) {
        const int col = i % columns;
        const int rowIndex = i / columns;
        const int x = kGridInset + int(std::lround(col * (chipWidth + kChipSpacing)));
        const int x2 = kGridInset + int(std::lround(col * (chipWidth + kChipSpacing) + chipWidth));
        m_chips[i]->setGeometry(x, 8 + rowIndex * (chipHeight + kChipSpacing), x2 - x, chipHeight);
    }
    if (m_selected == PrintondemandItemType::custom)
        m_customRow->setGeometry(16, gh + 8, w - 32, m_customRow->sizeHint().height());
}

void ItemTypePickerSection::setSelected(PrintondemandItemType type) {
    // Chips, custom row and layout are refreshed even when the type is unchanged, but
    // selectionChanged is emitted only on a change. updateGeometry makes the parent ask for the
    // new height.
    const bool changed = type != m_selected;
    m_selected = type;
    for (ItemTypeChip* chip : m_chips)
        chip->setSelected(chip->type() == type);
    updateCustomRow();
    updateGeometry();
    layoutChips();
    if (changed)
        Q_EMIT selectionChanged(type);
}

QString ItemTypePickerSection::customText() const { return m_customField->text(); }

void ItemTypePickerSection::setCustomText(const QString& text) {
    // Comparing first avoids a textChanged emission and a cursor reset when the text is already
    // the same.
    if (m_customField->text() != text)
        m_customField->setText(text);
}

void ItemTypePickerSection::setShowCustomError(bool show) {
    if (m_customError == show)
        return;
    m_customError = show;
    updateCustomRow();
}

void ItemTypePickerSection::updateCustomRow() {
    const QColor green = themeColor(Color::fromHex(u"#34D399"));
    const QColor red = themeColor(Theme::red());
    // The row is shown only for the custom type. The error flag turns pencil, fill and outline
    // from `green` to red and shows the error mark.
    m_customRow->setVisible(m_selected == PrintondemandItemType::custom);
    m_pencil->setColor(m_customError ? red : green);
    m_customErrorMark->setVisible(m_customError);
    // The cast is sound because m_customRow is always the OutlinedRow made in the constructor.
    static_cast<OutlinedRow*>(m_customRow)
        ->setColors(ui::withOpacity(m_customError ? red : green, 0.05),
                    m_customError ? ui::withOpacity(red, 0.4) : ui::withOpacity(green, 0.25));
}

// Styles a line edit as a frameless 13-pixel field: primary text, a transparent base so the row
// shows through, selection in purple at 45 %, tertiary placeholder text and no macOS focus ring.
void styleField(QLineEdit* field, const QString& placeholder) {
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setFont(ui::Fonts::font(13));
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, themeColor(Theme::textPrimary()));
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Highlight, ui::withOpacity(themeColor(Theme::purple()), 0.45));
    pal.setColor(QPalette::PlaceholderText, themeColor(Theme::textTertiary()));
    field->setPalette(pal);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
}

}  // namespace quillmoor::printondemand
